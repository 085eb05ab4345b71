#include "engine/audio/audio.h"

#include "engine/audio/recording_audio.h"

namespace eng {
namespace {
std::unique_ptr<Audio>& current() {
  static std::unique_ptr<Audio> backend = std::make_unique<RecordingAudio>();
  return backend;
}
}  // namespace

Audio& audio() { return *current(); }

void setAudio(std::unique_ptr<Audio> backend) {
  // Never empty: without a backend the game talks to a recording one.
  current() = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
}

}  // namespace eng
