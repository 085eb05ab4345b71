# The audio engine: the process's backend, SDL_mixer (real sound) and recording (tests).
tessavor_layer(engine_audio
  FILES src/engine/audio/*
  USES engine_base
  LINKS SDL2::SDL2 SDL2_mixer::SDL2_mixer)
