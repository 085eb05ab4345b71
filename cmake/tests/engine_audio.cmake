# Audio: the recording backend, and SDL_mixer for real under SDL's dummy audio driver.
tessavor_test(audio_test SOURCES tests/engine/audio_test.cpp
  LIBS engine_audio SDL2::SDL2 SDL2_mixer::SDL2_mixer)
