# Installs the build into a fresh prefix and checks what a desktop needs is there, then starts the
# installed game headless on a scenario, away from the build tree:
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DICON_SIZES=16;22;... -DSCENARIO=...
#         -DFONT_PACKAGES=fonts-a;fonts-b;... -P install_tree.cmake
# The validators then run on the installed files as tests of their own.
include(${CMAKE_CURRENT_LIST_DIR}/script_helpers.cmake)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  fail("cmake --install failed (${code}):\n${out}\n${err}")
endif()

# The program, its launcher, its software-centre entry.
set(game ${PREFIX}/bin/tessavor)
if(NOT EXISTS ${game} OR IS_DIRECTORY ${game})
  fail("no ${game}")
endif()
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop desktop)
foreach(line "Exec=tessavor" "Icon=${APP_ID}" "Type=Application")
  string(FIND "${desktop}" "\n${line}\n" at)
  if(at EQUAL -1)
    fail("${APP_ID}.desktop lacks the line \"${line}\"")
  endif()
endforeach()
foreach(lang de es fr hi ja ru vi)
  foreach(key Name Comment)
    string(FIND "${desktop}" "\n${key}[${lang}]=" at)
    if(at EQUAL -1)
      fail("${APP_ID}.desktop has no ${key}[${lang}]")
    endif()
  endforeach()
endforeach()
if(NOT EXISTS ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
  fail("no share/metainfo/${APP_ID}.metainfo.xml")
endif()

# The icon in every size of the theme, each PNG as large as its folder says (IHDR width and
# height), and the scalable one.
foreach(size IN LISTS ICON_SIZES)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${icon})
    fail("no icon ${icon}")
  endif()
  file(READ ${icon} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 w)
  string(SUBSTRING "${header}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    fail("${icon} is ${w} x ${h}, not ${size} x ${size}")
  endif()
endforeach()
file(READ ${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg svg LIMIT 400)
string(FIND "${svg}" "<svg" at)
if(at EQUAL -1)
  fail("the scalable icon is not an SVG")
endif()

# The whole asset tree, byte for byte as built.
file(GLOB_RECURSE built RELATIVE ${BUILD_DIR}/assets ${BUILD_DIR}/assets/*)
list(LENGTH built count)
if(count LESS 300)
  fail("only ${count} files in the built asset tree")
endif()
foreach(rel IN LISTS built)
  set(copy ${PREFIX}/share/tessavor/${rel})
  if(NOT EXISTS ${copy})
    fail("share/tessavor/${rel} is missing")
  endif()
  file(SHA256 ${BUILD_DIR}/assets/${rel} a)
  file(SHA256 ${copy} b)
  if(NOT a STREQUAL b)
    fail("share/tessavor/${rel} differs from the built one")
  endif()
endforeach()

# The licence of every font the asset tree carries.
foreach(package IN LISTS FONT_PACKAGES)
  set(licence ${PREFIX}/share/doc/tessavor/fonts/${package}.copyright)
  if(NOT EXISTS ${licence})
    fail("no licence ${licence} for the fonts taken from ${package}")
  endif()
endforeach()

# No path into the build tree is compiled into the program.
file(STRINGS ${game} build_paths REGEX "${BUILD_DIR}/assets")
if(build_paths)
  fail("the installed program names the build's asset tree: ${build_paths}")
endif()

# The installed game plays a scenario: started from elsewhere, with its own data and settings
# folders, it finds its assets as ../share/tessavor from its own folder.
set(home ${PREFIX}-home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME=${home}
    ${game} --headless --seed 1 --lang en --clock 1767225600 --script ${SCENARIO}
  WORKING_DIRECTORY ${home}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  fail("the installed game failed its scenario (${code}):\n${out}\n${err}")
endif()
string(FIND "${err}" "asset tree \"${PREFIX}/share/tessavor\"" at)
if(at EQUAL -1)
  fail("the installed game did not take its assets from ${PREFIX}/share/tessavor:\n${err}")
endif()
foreach(made ".local/share/tessavor/store.sqlite" ".config/tessavor" "installed-hub.png")
  if(NOT EXISTS ${home}/${made})
    fail("the installed game made no ${home}/${made}")
  endif()
endforeach()
