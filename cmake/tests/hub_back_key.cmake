# The back key on real hubs: the panel on top closes first, slot or not.
tessavor_test(hub_back_key_test ASSETS SOURCES tests/game/hub_back_key_test.cpp
  LIBS game_app engine_render engine_audio tessavor_host
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
