#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/recording_audio.h"

namespace eng {
namespace {
std::unique_ptr<Audio>& current() {
  static std::unique_ptr<Audio> backend = std::make_unique<RecordingAudio>();
  return backend;
}
}  // namespace

Audio& audio() { return *current(); }

float clampVolume(float volume) {
  return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
}

void setAudio(std::unique_ptr<Audio> backend) {
  // Never empty: without a backend the game talks to a recording one. The player's music volume
  // stays as it was set.
  float volume = current()->musicVolume();
  current() = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
  current()->setMusicVolume(volume);
}

}  // namespace eng
