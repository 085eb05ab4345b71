# Rendering backends drawn for real in SDL's offscreen video driver.
add_executable(render_test tests/engine/render_test.cpp)
target_link_libraries(render_test PRIVATE engine_render GTest::gtest_main tessavor_warnings)
gtest_discover_tests(render_test
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
