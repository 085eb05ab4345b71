# Actions that write several keys commit whole or not at all: the store's test hooks, and every
# settlement of the hub and the records cut by a kill after each of its writes (forked children
# on real SQLite files, the real hub on the generated assets).
tessavor_test(store_observer_test SOURCES tests/engine/store_observer_test.cpp
  LIBS engine_store SQLite::SQLite3)
tessavor_test(settlement_kill_test ASSETS
  SOURCES tests/game/settlement_kill_test.cpp
  LIBS game_app engine_render tessavor_host
  DEFINES TESSAVOR_BUILD_ASSETS="${TESSAVOR_ASSET_DIR}")
