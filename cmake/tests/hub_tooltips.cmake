# The hub buttons' names and the exact numbers of shortened amounts under the mouse pointer,
# on real hubs.
tessavor_test(hub_tooltips_test ASSETS SOURCES tests/game/hub_tooltips_test.cpp tests/game/amount_tips_test.cpp
  LIBS game_app engine_render engine_audio tessavor_host
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
