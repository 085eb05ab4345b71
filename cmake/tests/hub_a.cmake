# The material choice, the collection and the upgrades panel on a real hub: the generated
# assets and fonts, the in-memory store, the recording audio engine, the headless renderer.
tessavor_test(hub_a_test ASSETS
  SOURCES tests/game/hub_materials_test.cpp tests/game/hub_collection_test.cpp
    tests/game/hub_upgrades_test.cpp
  LIBS game_app engine_render
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
