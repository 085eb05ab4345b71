# Actions that write several keys commit whole or not at all: the store's test hooks, and every
# settlement of the hub and the records cut by a kill after each of its writes (forked children
# on real SQLite files, the real hub on the generated assets).
add_executable(store_observer_test tests/engine/store_observer_test.cpp)
target_link_libraries(store_observer_test PRIVATE engine_store SQLite::SQLite3 GTest::gtest_main tessavor_warnings)
gtest_discover_tests(store_observer_test DISCOVERY_TIMEOUT 60)

add_executable(settlement_kill_test tests/game/settlement_kill_test.cpp)
target_link_libraries(settlement_kill_test PRIVATE game_app engine_render GTest::gtest_main tessavor_warnings)
target_compile_definitions(settlement_kill_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(settlement_kill_test tessavor_assets)
gtest_discover_tests(settlement_kill_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
