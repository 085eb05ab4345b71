# The forge: its rules and design draw on the real in-memory store, and the whole scene on the
# generated assets and fonts with the recording audio engine and the headless renderer.
add_executable(forge_rules_test
  tests/game/forge_rules_test.cpp
  tests/game/forge_design_test.cpp)
target_link_libraries(forge_rules_test PRIVATE game_app engine_render GTest::gtest_main tessavor_warnings)
target_compile_definitions(forge_rules_test PRIVATE TESSAVOR_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
gtest_discover_tests(forge_rules_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

add_executable(forge_scene_test
  tests/game/forge_scene_test.cpp
  tests/game/forge_result_test.cpp)
target_link_libraries(forge_scene_test PRIVATE game_app engine_render GTest::gtest_main tessavor_warnings)
target_compile_definitions(forge_scene_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(forge_scene_test tessavor_assets)
gtest_discover_tests(forge_scene_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
