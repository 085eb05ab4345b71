# Fonts for the web build: each of the game's fonts cut down to the glyphs its texts can need, so
# a browser downloads well under a megabyte of fonts in place of 7 MB (the Japanese font alone is
# 6 MB). Off by default: the desktop game ships the whole fonts. With TESSAVOR_WEB_FONTS=ON the
# target tessavor_web_fonts (part of the default build) writes
# ${TESSAVOR_WEB_FONT_DIR}/fonts/<name>, under the names the game uses, for the web build to lay
# over the asset tree.
#
# Every subset holds every character of every language file and data file and of the game's
# sources (its fixed texts), and whole alphabets a player may type in a katana's name (Latin with
# the Western European and Vietnamese letters, Cyrillic, Devanagari, kana, full-width forms,
# punctuation and arrows), as far as the font has them; of the kanji, those the texts use. One
# set for all the fonts: a name typed in one language still shows after a switch to another.
# HarfBuzz's subsetter keeps the layout tables whole (every feature, and the glyphs they reach),
# so Devanagari conjuncts shape from the subset exactly as from the full font; the hinting stays,
# and so does the outline of the missing-glyph box.
option(TESSAVOR_WEB_FONTS "Make the web build's subset fonts (target tessavor_web_fonts)" OFF)
if(NOT TESSAVOR_WEB_FONTS)
  return()
endif()

find_program(TESSAVOR_HB_SUBSET hb-subset)
if(NOT TESSAVOR_HB_SUBSET)
  message(FATAL_ERROR "hb-subset not found: install the Debian package libharfbuzz-bin")
endif()

set(TESSAVOR_WEB_FONT_DIR ${CMAKE_BINARY_DIR}/web-fonts)
# Unicode ranges kept whole (hex, as hb-subset reads them).
set(TESSAVOR_WEB_FONT_RANGES
  "20-7E,A0-17F,300-36F,400-4FF,900-97F,1E00-1EFF,2000-206F,20A0-20CF,2190-21FF,3000-30FF,FF00-FFEF")

# The texts: gathered into one file, which the subsetter reads character by character.
file(GLOB_RECURSE _web_font_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/language/*.json
  ${CMAKE_SOURCE_DIR}/assets/data/*.json
  ${CMAKE_SOURCE_DIR}/src/*.cpp
  ${CMAKE_SOURCE_DIR}/src/*.h)
list(SORT _web_font_sources)
set(_web_font_list ${TESSAVOR_WEB_FONT_DIR}/texts.list)
string(REPLACE ";" "\n" _lines "${_web_font_sources}")
file(CONFIGURE OUTPUT ${_web_font_list} CONTENT "${_lines}\n")
set(_web_font_text ${TESSAVOR_WEB_FONT_DIR}/texts.txt)
add_custom_command(
  OUTPUT ${_web_font_text}
  COMMAND ${CMAKE_COMMAND} -DLIST=${_web_font_list} -DOUT=${_web_font_text}
    -P ${CMAKE_SOURCE_DIR}/cmake/modules/join_texts.cmake
  DEPENDS ${_web_font_sources} ${_web_font_list} ${CMAKE_SOURCE_DIR}/cmake/modules/join_texts.cmake
  COMMENT "Gathering the game's texts for the web fonts"
  VERBATIM)

set(_web_fonts)
foreach(entry IN LISTS TESSAVOR_FONTS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  set(full ${TESSAVOR_ASSET_DIR}/fonts/${name})
  set(subset ${TESSAVOR_WEB_FONT_DIR}/fonts/${name})
  add_custom_command(
    OUTPUT ${subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSAVOR_WEB_FONT_DIR}/fonts
    COMMAND ${TESSAVOR_HB_SUBSET} --font-file=${full} --text-file=${_web_font_text}
      --unicodes+=${TESSAVOR_WEB_FONT_RANGES} "--layout-features=*" --notdef-outline
      --output-file=${subset}
    DEPENDS ${full} ${_web_font_text}
    COMMENT "Subsetting fonts/${name} for the web"
    VERBATIM)
  list(APPEND _web_fonts ${subset})
endforeach()
add_custom_target(tessavor_web_fonts ALL DEPENDS ${_web_fonts})
add_dependencies(tessavor_web_fonts tessavor_asset_data)
