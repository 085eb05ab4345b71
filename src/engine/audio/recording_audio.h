// The audio backend for tests and headless runs: plays nothing, remembers every request in order
// and keeps the music state the real backend would have.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace eng {

struct AudioRequest {
  enum class Type { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect };
  Type type;
  std::string path;  // the track or effect; empty for stop, pause and resume
  bool loop = false;
  float gain = 1.0f, pitch = 1.0f, pan = 0.0f;
};

class RecordingAudio : public Audio {
 public:
  void playMusic(const std::string& assetPath, bool loop = true) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return volume_; }
  void playEffect(const std::string& assetPath, float gain = 1.0f, float pitch = 1.0f,
                  float pan = 0.0f) override;

  // Every request so far, as asked (a play of the track already playing included).
  const std::vector<AudioRequest>& requests() const { return requests_; }
  // The paths of the effects asked for, in order.
  std::vector<std::string> effects() const;
  // The track loaded now (playing or paused); empty when stopped.
  const std::string& currentMusic() const { return track_; }
  bool isMusicPaused() const { return !track_.empty() && paused_; }
  // How many times a track actually (re)started, which a play of the playing track does not do.
  int musicStarts() const { return starts_; }
  // Forgets the requests (the music state stays).
  void clear() { requests_.clear(); }

 private:
  std::vector<AudioRequest> requests_;
  std::string track_;
  bool paused_ = false;
  int starts_ = 0;
  float volume_ = 1;
};

}  // namespace eng
