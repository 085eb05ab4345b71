# Particle effects: the plist format, emission, lifetime, scaling and batched drawing.
add_executable(particles_test tests/engine/particles_test.cpp)
target_link_libraries(particles_test PRIVATE engine_particles engine_render GTest::gtest_main tessavor_warnings)
gtest_discover_tests(particles_test
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
