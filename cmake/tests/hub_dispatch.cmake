# The hub's build and its button dispatch on a real hub: the generated assets and fonts, the
# in-memory store, the recording audio engine, the headless renderer.
tessavor_test(hub_dispatch_test ASSETS
  SOURCES tests/game/hub_dispatch_test.cpp tests/game/hub_build_test.cpp
  LIBS game_app engine_render
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
