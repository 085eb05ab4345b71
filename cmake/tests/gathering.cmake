# Gathering, the forest and the mine: its rules on their own, and the real scene on the
# generated assets and fonts with the in-memory store, the recording audio engine and the
# headless renderer.
add_executable(gathering_test
  tests/game/gathering_rules_test.cpp
  tests/game/gathering_screen_test.cpp
  tests/game/gathering_pick_test.cpp
  tests/game/gathering_bonus_test.cpp)
target_link_libraries(gathering_test PRIVATE game_app engine_render GTest::gtest_main tessavor_warnings)
target_compile_definitions(gathering_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(gathering_test tessavor_assets)
gtest_discover_tests(gathering_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
