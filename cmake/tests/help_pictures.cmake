# The help pictures against the texts laid on them, measured in every language's font.
tessavor_test(help_pictures_test ASSETS SOURCES tests/game/help_pictures_test.cpp
  LIBS game_state app_kit engine_render SDL2_image::SDL2_image
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}" TESSAVOR_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
# Every play mode's help panel on the real scene, in every language.
tessavor_test(mode_help_test ASSETS SOURCES tests/game/mode_help_test.cpp
  LIBS game_app engine_render tessavor_host SDL2_image::SDL2_image
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
