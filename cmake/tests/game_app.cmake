# Start-up and the loading screen, in-process on the headless platform.
add_executable(app_test tests/game/app_test.cpp)
target_link_libraries(app_test PRIVATE game_app engine_gfx engine_audio tessavor_host GTest::gtest_main
  tessavor_warnings)
add_dependencies(app_test tessavor_assets)
gtest_discover_tests(app_test
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# The scenario parser.
add_executable(scenario_parse_test tests/engine/scenario_parse_test.cpp)
target_link_libraries(scenario_parse_test PRIVATE engine_scenario GTest::gtest_main tessavor_warnings)
gtest_discover_tests(scenario_parse_test)

# The command line.
add_executable(options_test tests/game/options_test.cpp)
target_link_libraries(options_test PRIVATE game_app GTest::gtest_main tessavor_warnings)
gtest_discover_tests(options_test)

# The scenario runner against a small scene.
add_executable(scenario_runner_test tests/engine/scenario_runner_test.cpp)
target_include_directories(scenario_runner_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine)
target_link_libraries(scenario_runner_test PRIVATE engine_scenario GTest::gtest_main tessavor_warnings)
gtest_discover_tests(scenario_runner_test
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
