# The web build's subset fonts (cmake/web_fonts.cmake): every character kept, labels drawn alike.
if(TESSAVOR_WEB_FONTS)
  tessavor_test(web_fonts_test ASSET_DATA
    SOURCES tests/game/web_fonts_test.cpp
    LIBS engine_gfx SDL2::SDL2 SDL2_ttf::SDL2_ttf
    INCLUDES ${RAPIDJSON_INCLUDE_DIRS}
    DEFINES
      TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}"
      TESSAVOR_WEB_FONT_DIR="${TESSAVOR_WEB_FONT_DIR}"
      TESSAVOR_WEB_FONT_RANGES="${TESSAVOR_WEB_FONT_RANGES}")
  add_dependencies(web_fonts_test tessavor_web_fonts)
endif()
