# What `cmake --install` lays out under the prefix:
#   games/tessavor                                  the game (TESSAVOR_INSTALL_BINDIR)
#   share/tessavor/                                 the built asset tree (found as ../share/tessavor
#                                                   from the game's own folder); its fonts are links
#                                                   to the system's font files
#   share/applications/<app id>.desktop             the launcher, in the eight languages
#   share/icons/hicolor/<N>x<N>/apps/<app id>.png   the icon, and scalable/apps/<app id>.svg
#   share/metainfo/<app id>.metainfo.xml            the software-centre entry
#   share/man/man6/tessavor.6.gz                    the manual page, made from --help
#   share/doc/tessavor/                             copyright, changelog.Debian.gz (package.cmake)
# The folder names are fixed (not GNUInstallDirs): the game finds its assets by this very layout.

# Games go to games/, as Debian keeps them (/usr/games, /usr/local/games are on its players'
# PATH); -DTESSAVOR_INSTALL_BINDIR=bin for a prefix such as ~/.local.
set(TESSAVOR_INSTALL_BINDIR games CACHE STRING "Where under the prefix the game is installed")

set(TESSAVOR_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The software-centre pictures: taken by the game itself (packaging/screenshots/store_page.scn)
# at 1200 x 800, published at TESSAVOR_SCREENSHOT_URL. name | caption; the first is the default.
set(TESSAVOR_SCREENSHOTS
  "hub|The smithy: katanas on the shelf, materials in the tray, the way to every mode"
  "katana|A katana with a fire gem in its socket, ready to keep or sell"
  "forest|The forest: tap wood and ore before they vanish"
  "collection|The collection of katana designs found so far")
set(TESSAVOR_METAINFO_SCREENSHOTS "")
set(_shots)
foreach(entry IN LISTS TESSAVOR_SCREENSHOTS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 shot)
  list(GET parts 1 caption)
  set(kind "")
  if(NOT _shots)
    set(kind " type=\"default\"")
  endif()
  string(APPEND TESSAVOR_METAINFO_SCREENSHOTS
    "    <screenshot${kind}>\n"
    "      <caption>${caption}</caption>\n"
    "      <image type=\"source\" width=\"1200\" height=\"800\">${TESSAVOR_SCREENSHOT_URL}/${shot}.png</image>\n"
    "    </screenshot>\n")
  list(APPEND _shots ${TESSAVOR_PACKAGING_DIR}/screenshots/${shot}.png)
endforeach()
string(STRIP "${TESSAVOR_METAINFO_SCREENSHOTS}" TESSAVOR_METAINFO_SCREENSHOTS)
set(TESSAVOR_METAINFO_SCREENSHOTS "    ${TESSAVOR_METAINFO_SCREENSHOTS}")

set(TESSAVOR_DESKTOP_FILE ${TESSAVOR_PACKAGING_DIR}/${TESSAVOR_APP_ID}.desktop)
set(TESSAVOR_METAINFO_FILE ${TESSAVOR_PACKAGING_DIR}/${TESSAVOR_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tessavor.desktop.in ${TESSAVOR_DESKTOP_FILE} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tessavor.metainfo.xml.in ${TESSAVOR_METAINFO_FILE} @ONLY)

# The pictures for publishing (not installed): `cmake --build --preset release --target
# tessavor_screenshots` plays the scenario on a fresh store, in English, on the fixed clock.
set(_shot_work ${TESSAVOR_PACKAGING_DIR}/screenshot-run)
file(MAKE_DIRECTORY ${TESSAVOR_PACKAGING_DIR}/screenshots)
add_custom_command(
  OUTPUT ${_shots}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_shot_work}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    XDG_DATA_HOME=${_shot_work}/data XDG_CONFIG_HOME=${_shot_work}/config
    $<TARGET_FILE:tessavor> --headless --seed 1 --lang en --clock 1767225600 --window 1200x800
    --store ${_shot_work}/store.sqlite --script ${CMAKE_SOURCE_DIR}/packaging/screenshots/store_page.scn
  WORKING_DIRECTORY ${TESSAVOR_PACKAGING_DIR}/screenshots
  DEPENDS tessavor tessavor_assets ${CMAKE_SOURCE_DIR}/packaging/screenshots/store_page.scn
  COMMENT "Taking the software-centre screenshots"
  VERBATIM)
add_custom_target(tessavor_screenshots DEPENDS ${_shots})

# The manual page, from the game's own --help at every build of the game.
set(TESSAVOR_MANPAGE ${TESSAVOR_PACKAGING_DIR}/tessavor.6)
add_custom_command(
  OUTPUT ${TESSAVOR_MANPAGE} ${TESSAVOR_MANPAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:tessavor>
    -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/tessavor.6.in -DOUT=${TESSAVOR_MANPAGE}
    -DPROJECT_VERSION=${PROJECT_VERSION} -DTESSAVOR_RELEASE_DATE=${TESSAVOR_RELEASE_DATE}
    -DTESSAVOR_BUGTRACKER=${TESSAVOR_BUGTRACKER}
    -P ${CMAKE_SOURCE_DIR}/cmake/modules/manpage.cmake
  DEPENDS tessavor ${CMAKE_SOURCE_DIR}/packaging/tessavor.6.in
    ${CMAKE_SOURCE_DIR}/cmake/modules/manpage.cmake
  COMMENT "Making the manual page from tessavor --help"
  VERBATIM)
add_custom_target(tessavor_manpage ALL DEPENDS ${TESSAVOR_MANPAGE}.gz)

install(TARGETS tessavor RUNTIME DESTINATION ${TESSAVOR_INSTALL_BINDIR})
# A stripped install (the package's) also drops what Debian's own stripping drops.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TESSAVOR_INSTALL_BINDIR}/tessavor\")
endif()")
install(FILES ${TESSAVOR_MANPAGE}.gz DESTINATION share/man/man6)
install(DIRECTORY ${TESSAVOR_ASSET_DIR}/ DESTINATION share/tessavor PATTERN fonts EXCLUDE)

# The fonts are Debian's: each is a link to the font package's own file (the package depends on
# those packages), relative where the file lies under the prefix (/usr), else absolute.
foreach(entry IN LISTS TESSAVOR_FONT_FILES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 font_file)
  install(CODE "
    set(_dir \"\${CMAKE_INSTALL_PREFIX}/share/tessavor/fonts\")
    set(_target \"${font_file}\")
    string(FIND \"${font_file}\" \"\${CMAKE_INSTALL_PREFIX}/\" _at)
    if(_at EQUAL 0)
      file(RELATIVE_PATH _target \"\${_dir}\" \"${font_file}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${_dir}\")
    file(REMOVE \"\$ENV{DESTDIR}\${_dir}/${name}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${_dir}/${name} -> \${_target}\")
    file(CREATE_LINK \"\${_target}\" \"\$ENV{DESTDIR}\${_dir}/${name}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_dir}/${name}\")")
endforeach()
install(FILES ${TESSAVOR_DESKTOP_FILE} DESTINATION share/applications)
install(FILES ${TESSAVOR_METAINFO_FILE} DESTINATION share/metainfo)
foreach(size IN LISTS TESSAVOR_ICON_SIZES)
  install(FILES ${TESSAVOR_ICON_DIR}/${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TESSAVOR_APP_ID}.png)
endforeach()
install(FILES ${TESSAVOR_ICON_DIR}/scalable.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME ${TESSAVOR_APP_ID}.svg)

