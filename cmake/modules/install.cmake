# What `cmake --install` lays out under the prefix:
#   bin/tessavor                                    the game
#   share/tessavor/                                 the built asset tree (found as ../share/tessavor
#                                                   from the game's own folder)
#   share/applications/<app id>.desktop             the launcher, in the eight languages
#   share/icons/hicolor/<N>x<N>/apps/<app id>.png   the icon, and scalable/apps/<app id>.svg
#   share/metainfo/<app id>.metainfo.xml            the software-centre entry
# The folder names are fixed (not GNUInstallDirs): the game finds its assets by this very layout.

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

install(TARGETS tessavor RUNTIME DESTINATION bin)
install(DIRECTORY ${TESSAVOR_ASSET_DIR}/ DESTINATION share/tessavor)
install(FILES ${TESSAVOR_DESKTOP_FILE} DESTINATION share/applications)
install(FILES ${TESSAVOR_METAINFO_FILE} DESTINATION share/metainfo)
foreach(size IN LISTS TESSAVOR_ICON_SIZES)
  install(FILES ${TESSAVOR_ICON_DIR}/${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TESSAVOR_APP_ID}.png)
endforeach()
install(FILES ${TESSAVOR_ICON_DIR}/scalable.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME ${TESSAVOR_APP_ID}.svg)

# The fonts travel in the asset tree, and their licences with them: the copyright file of each
# Debian font package they come from (TESSAVOR_FONTS in cmake/assets.cmake).
set(TESSAVOR_FONT_PACKAGES)
foreach(entry IN LISTS TESSAVOR_FONTS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 2 package)
  list(APPEND TESSAVOR_FONT_PACKAGES ${package})
endforeach()
list(REMOVE_DUPLICATES TESSAVOR_FONT_PACKAGES)
foreach(package IN LISTS TESSAVOR_FONT_PACKAGES)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${copyright} not found: install the Debian package ${package}")
  endif()
  install(FILES ${copyright} DESTINATION share/doc/tessavor/fonts RENAME ${package}.copyright)
endforeach()
