# The desktop host: settings.ini, the method table, connectivity, sharing, web addresses.
add_executable(host_test tests/host/host_test.cpp)
target_link_libraries(host_test PRIVATE tessavor_host SDL2::SDL2 GTest::gtest_main tessavor_warnings)
gtest_discover_tests(host_test
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
