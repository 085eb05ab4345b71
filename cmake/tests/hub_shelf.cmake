# The hub's layout rules, on whole hubs built in-process with the real assets and fonts.
add_executable(hub_shelf_test tests/game/hub_shelf_test.cpp)
target_link_libraries(hub_shelf_test PRIVATE game_app engine_render GTest::gtest_main
  tessavor_warnings)
target_compile_definitions(hub_shelf_test PRIVATE TESSAVOR_ASSET_DIR="${TESSAVOR_ASSET_DIR}")
add_dependencies(hub_shelf_test tessavor_assets)
gtest_discover_tests(hub_shelf_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
