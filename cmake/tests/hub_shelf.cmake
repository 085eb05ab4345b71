# The hub's layout rules, on whole hubs built in-process with the real assets and fonts.
tessavor_test(hub_shelf_test ASSETS SOURCES tests/game/hub_shelf_test.cpp
  LIBS game_app engine_render
  DEFINES TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
