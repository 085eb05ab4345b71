# Gem mining: the energy arithmetic, the row draws and the reward on their own, and the whole
# scene on the generated assets, the in-memory store, the recording audio engine and the
# headless renderer.
add_executable(gem_test
  tests/game/gem_energy_test.cpp
  tests/game/gem_row_test.cpp
  tests/game/gem_scene_test.cpp
  tests/game/gem_run_test.cpp)
target_link_libraries(gem_test PRIVATE game_app engine_render GTest::gtest_main tessavor_warnings)
target_compile_definitions(gem_test PRIVATE TESSAVOR_BUILD_ASSETS="${CMAKE_BINARY_DIR}/assets")
add_dependencies(gem_test tessavor_assets)
gtest_discover_tests(gem_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
