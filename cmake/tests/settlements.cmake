# Actions that write several keys commit whole or not at all: the store's test hooks, and every
# settlement of the hub and the records cut by a kill after each of its writes (forked children
# on real SQLite files, the real hub on the generated assets).
add_executable(store_observer_test tests/engine/store_observer_test.cpp)
target_link_libraries(store_observer_test PRIVATE engine_store SQLite::SQLite3 GTest::gtest_main tessavor_warnings)
gtest_discover_tests(store_observer_test DISCOVERY_TIMEOUT 60)
