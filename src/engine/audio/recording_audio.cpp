/*
 * Logs play, stop, pause, resume and effect calls in one ordered list while a small state machine
 * tracks the music. An empty track_ means stopped, and paused_ counts only while a track is set.
 */
#include "engine/audio/recording_audio.h"

namespace eng {

void RecordingAudio::playMusic(const std::string& assetPath, bool loop) {
  requests_.push_back({AudioRequest::Type::PlayMusic, assetPath, loop});
  // An empty path never matches here, so it counts as a start although isMusicPlaying() stays
  // false afterwards.
  if (track_ == assetPath && !assetPath.empty()) {
    paused_ = false;  // the same track goes on (a paused one resumes) without restarting
    return;
  }
  track_ = assetPath;
  paused_ = false;
  ++starts_;
}

void RecordingAudio::stopMusic() {
  requests_.push_back({AudioRequest::Type::StopMusic, {}});
  track_.clear();
  paused_ = false;
}

void RecordingAudio::pauseMusic() {
  requests_.push_back({AudioRequest::Type::PauseMusic, {}});
  if (!track_.empty()) paused_ = true;
}

void RecordingAudio::resumeMusic() {
  requests_.push_back({AudioRequest::Type::ResumeMusic, {}});
  paused_ = false;
}

// Not added to requests_; a volume change shows only through musicVolume().
void RecordingAudio::setMusicVolume(float volume) { volume_ = clampVolume(volume); }

bool RecordingAudio::isMusicPlaying() const { return !track_.empty() && !paused_; }

void RecordingAudio::playEffect(const std::string& assetPath, float gain, float pitch, float pan) {
  requests_.push_back({AudioRequest::Type::PlayEffect, assetPath, false, gain, pitch, pan});
}

std::vector<std::string> RecordingAudio::effects() const {
  std::vector<std::string> paths;
  for (const auto& r : requests_)
    if (r.type == AudioRequest::Type::PlayEffect) paths.push_back(r.path);
  return paths;
}

}  // namespace eng
