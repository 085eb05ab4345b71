# Labels with real fonts, the device language, and the platform layer (offscreen, headless).
foreach(name label locale platform)
  add_executable(${name}_test tests/engine/${name}_test.cpp)
  target_link_libraries(${name}_test PRIVATE engine_gfx GTest::gtest_main tessavor_warnings)
  gtest_discover_tests(${name}_test
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()
