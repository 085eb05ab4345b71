# The audio engine: the process's backend, SDL_mixer (real sound) and recording (tests).
add_library(engine_audio STATIC
  src/engine/audio/audio.cpp
  src/engine/audio/recording_audio.cpp
  src/engine/audio/sdl_mixer_audio.cpp
)
target_link_libraries(engine_audio
  PUBLIC engine_base
  PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer tessavor_warnings)
