# Audio: the recording backend, and SDL_mixer for real under SDL's dummy audio driver.
add_executable(audio_test tests/engine/audio_test.cpp)
target_link_libraries(audio_test PRIVATE engine_audio SDL2::SDL2 SDL2_mixer::SDL2_mixer GTest::gtest_main tessavor_warnings)
gtest_discover_tests(audio_test
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
