# The banner that tells the player progress is not being saved, over a real hub on a store file.
add_executable(save_warning_test tests/game/save_warning_test.cpp)
target_link_libraries(save_warning_test PRIVATE game_app engine_gfx engine_render engine_audio tessavor_host
  SQLite::SQLite3 test_support GTest::gtest_main tessavor_warnings)
target_compile_definitions(save_warning_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(save_warning_test tessavor_assets)
gtest_discover_tests(save_warning_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
