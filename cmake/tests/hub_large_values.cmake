# Stored values near the 32-bit limits in the login reward and the upgrades, on a real hub.
add_executable(hub_large_values_test tests/game/hub_large_values_test.cpp)
target_link_libraries(hub_large_values_test PRIVATE game_app engine_render test_support GTest::gtest_main tessavor_warnings)
target_compile_definitions(hub_large_values_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(hub_large_values_test tessavor_assets)
gtest_discover_tests(hub_large_values_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
