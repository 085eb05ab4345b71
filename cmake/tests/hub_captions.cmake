# Captions on their buttons' faces in every language, on real hub panels with the built assets.
tessavor_test(hub_captions_test ASSETS SOURCES tests/game/hub_captions_test.cpp
  LIBS game_app engine_gfx engine_render engine_audio tessavor_host SDL2_image::SDL2_image
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
