# Every label that can hold a large number, at three sizes in the eight languages, on a real hub
# and on the pause and end panels of both battles.
add_executable(big_numbers_scene_test tests/game/big_numbers_scene_test.cpp tests/game/big_numbers_battle_test.cpp)
target_link_libraries(big_numbers_scene_test PRIVATE game_app engine_render tessavor_host test_support GTest::gtest_main
  tessavor_warnings)
target_compile_definitions(big_numbers_scene_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(big_numbers_scene_test tessavor_assets)
gtest_discover_tests(big_numbers_scene_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
