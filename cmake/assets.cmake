# The asset tree: every picture and sound drawn by our generator, the hand-written data under
# assets/, and the fonts, all under ${TESSAVOR_ASSET_DIR}. The target `tessavor_assets` builds it.

pkg_check_modules(STB IMPORTED_TARGET stb)
# Text on pictures is shaped by HarfBuzz and drawn by cairo from FreeType outlines.
pkg_check_modules(ASSETGEN_TEXT REQUIRED IMPORTED_TARGET harfbuzz freetype2 cairo-ft)
# The music is written as Ogg Vorbis.
pkg_check_modules(ASSETGEN_VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

# One file per family of assets.
set(TESSAVOR_ASSETGEN_SOURCES
  main.cpp output.cpp draw_util.cpp paint.cpp
  katanas.cpp gems.cpp materials.cpp monsters.cpp
  backgrounds.cpp loading.cpp icons.cpp help.cpp badges.cpp contact_sheet.cpp
  effects.cpp sounds.cpp desktop_icons.cpp atlas.cpp)
list(TRANSFORM TESSAVOR_ASSETGEN_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/tools/assetgen/)

# stb through pkg-config where Debian ships its .pc file, else the plain library.
add_library(assetgen_stb INTERFACE)
if(STB_FOUND)
  target_link_libraries(assetgen_stb INTERFACE PkgConfig::STB)
else()
  target_link_libraries(assetgen_stb INTERFACE stb)
endif()

add_executable(assetgen ${TESSAVOR_ASSETGEN_SOURCES})
target_include_directories(assetgen PRIVATE ${CMAKE_SOURCE_DIR}/tools/assetgen)
target_link_libraries(assetgen PRIVATE assetgen_stb PkgConfig::CAIRO PkgConfig::ASSETGEN_TEXT PkgConfig::FONTCONFIG
  PkgConfig::ASSETGEN_VORBIS Threads::Threads tessavor_warnings)
# Drawing is the slow part of a build: keep the generator optimised and unsanitised in every
# build type (these come after the build type's and the preset's own flags, so they win).
target_compile_options(assetgen PRIVATE -O2 -fno-sanitize=all)
target_link_options(assetgen PRIVATE -fno-sanitize=all)

set(TESSAVOR_CONTACT_SHEET ${CMAKE_BINARY_DIR}/assets-contact-sheet.png)
set(_assetgen_stamp ${CMAKE_BINARY_DIR}/assetgen.stamp)
# Every file the generator draws is a declared output of the drawing step, so deleting one makes
# the next build draw the tree again. The generator lists what it wrote in a manifest, which CMake
# reads here; when the list changes (the first build of a tree, a new family of pictures) the
# build runs CMake again first, to declare the new list.
set(TESSAVOR_ASSET_MANIFEST ${CMAKE_BINARY_DIR}/assetgen-outputs.txt)
if(NOT EXISTS ${TESSAVOR_ASSET_MANIFEST})
  file(WRITE ${TESSAVOR_ASSET_MANIFEST} "")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSAVOR_ASSET_MANIFEST})
file(STRINGS ${TESSAVOR_ASSET_MANIFEST} _assets_drawn)
list(TRANSFORM _assets_drawn PREPEND ${TESSAVOR_ASSET_DIR}/)
# Also reruns whenever the generator is rebuilt, that is when one of its sources changes.
add_custom_command(
  OUTPUT ${_assetgen_stamp} ${_assets_drawn}
  BYPRODUCTS ${TESSAVOR_CONTACT_SHEET}
  COMMAND assetgen --out ${TESSAVOR_ASSET_DIR} --sheet ${TESSAVOR_CONTACT_SHEET}
    --manifest ${TESSAVOR_ASSET_MANIFEST}
  COMMAND ${CMAKE_COMMAND} -E touch ${_assetgen_stamp}
  DEPENDS assetgen
  COMMENT "Drawing the asset tree"
  VERBATIM)

# Hand-written data, copied beside the generated files.
set(_asset_copies)
file(GLOB_RECURSE _asset_data CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
  ${CMAKE_SOURCE_DIR}/assets/language/*.json
  ${CMAKE_SOURCE_DIR}/assets/img/effect/*.plist
  ${CMAKE_SOURCE_DIR}/assets/data/*.json)
foreach(rel IN LISTS _asset_data)
  add_custom_command(
    OUTPUT ${TESSAVOR_ASSET_DIR}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/${rel} ${TESSAVOR_ASSET_DIR}/${rel}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/${rel}
    VERBATIM)
  list(APPEND _asset_copies ${TESSAVOR_ASSET_DIR}/${rel})
endforeach()

# Fonts: the game's names for them, and the system font each is copied from (the build tree's
# copies; an install links to the system's files instead, see cmake/modules/install.cmake).
# name | fontconfig pattern | Debian package that ships it
set(TESSAVOR_FONTS
  "Lora-BoldItalic.ttf|DejaVu Serif:style=Bold Italic|fonts-dejavu-extra"
  "Franc.ttf|P052:style=Bold Italic|fonts-urw-base35"
  "ger.ttf|C059:style=Bold|fonts-urw-base35"
  "spain.ttf|URW Bookman:style=Demi Italic|fonts-urw-base35"
  "rus.ttf|URW Bookman:style=Demi|fonts-urw-base35"
  "jp.ttf|IPAGothic:style=Regular|fonts-ipafont-gothic"
  "Hindindi.ttf|Lohit Devanagari:style=Regular|fonts-lohit-deva")
find_program(TESSAVOR_FC_LIST fc-list)
if(NOT TESSAVOR_FC_LIST)
  message(FATAL_ERROR "fc-list not found: install the Debian package fontconfig")
endif()
set(TESSAVOR_FONT_FILES)  # name | the system's font file | its package
foreach(entry IN LISTS TESSAVOR_FONTS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 pattern)
  list(GET parts 2 package)
  execute_process(COMMAND ${TESSAVOR_FC_LIST} "${pattern}" file
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  # One file a line, "path: "; keep the TrueType/OpenType ones (the same faces also come as Type 1).
  string(REPLACE "\n" ";" found "${found}")
  list(SORT found)
  set(font_file)
  foreach(line IN LISTS found)
    string(REGEX REPLACE ":[ ]*$" "" path "${line}")
    if(path MATCHES "\\.(ttf|otf)$")
      set(font_file ${path})
      break()
    endif()
  endforeach()
  if(NOT font_file)
    message(FATAL_ERROR "Font for fonts/${name} (${pattern}) not found: install the Debian package ${package}")
  endif()
  # The file itself, not a link the system may point elsewhere later; the install links to it.
  file(REAL_PATH ${font_file} font_file)
  list(APPEND TESSAVOR_FONT_FILES "${name}|${font_file}|${package}")
  add_custom_command(
    OUTPUT ${TESSAVOR_ASSET_DIR}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font_file} ${TESSAVOR_ASSET_DIR}/fonts/${name}
    DEPENDS ${font_file}
    VERBATIM)
  list(APPEND _asset_copies ${TESSAVOR_ASSET_DIR}/fonts/${name})
endforeach()

# Copies in a target of their own, so they need not wait for the generator to link.
add_custom_target(tessavor_asset_data DEPENDS ${_asset_copies})
add_custom_target(tessavor_assets ALL DEPENDS ${_assetgen_stamp})
add_dependencies(tessavor_assets tessavor_asset_data)

# The desktop icon in the icon theme's sizes (kDesktopIconSizes in the generator), and scalable.
set(TESSAVOR_ICON_DIR ${CMAKE_BINARY_DIR}/desktop-icons)
set(TESSAVOR_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(_icons ${TESSAVOR_ICON_DIR}/scalable.svg)
foreach(size IN LISTS TESSAVOR_ICON_SIZES)
  list(APPEND _icons ${TESSAVOR_ICON_DIR}/${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${_icons}
  COMMAND assetgen --desktop-icons ${TESSAVOR_ICON_DIR}
  DEPENDS assetgen
  COMMENT "Drawing the desktop icon"
  VERBATIM)
add_custom_target(tessavor_desktop_icons ALL DEPENDS ${_icons})

# The web app manifest's icons (kWebIconSizes and the maskable one), for the web build to serve.
set(TESSAVOR_WEB_ICON_DIR ${CMAKE_BINARY_DIR}/web-icons)
set(_web_icons ${TESSAVOR_WEB_ICON_DIR}/icon-192.png ${TESSAVOR_WEB_ICON_DIR}/icon-512.png
  ${TESSAVOR_WEB_ICON_DIR}/icon-maskable-512.png)
add_custom_command(
  OUTPUT ${_web_icons}
  COMMAND assetgen --web-icons ${TESSAVOR_WEB_ICON_DIR}
  DEPENDS assetgen
  COMMENT "Drawing the web app's icons"
  VERBATIM)
add_custom_target(tessavor_web_icons ALL DEPENDS ${_web_icons})
