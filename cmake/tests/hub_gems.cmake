# The gem panels and gem combining on a real hub: the generated assets and fonts, the in-memory
# store, the recording audio engine, the headless renderer.
tessavor_test(hub_gems_test ASSETS SOURCES tests/game/hub_gems_test.cpp
  LIBS game_app engine_render
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
