// Real sound through SDL_mixer. Without a sound device the backend stays silent (one log line)
// and keeps the music state as if it played, so the game behaves the same.
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace eng {

class SdlMixerAudio : public Audio {
 public:
  // Opens the audio device (SDL's audio subsystem is started if needed).
  SdlMixerAudio();
  // Stops everything, frees the cached sounds, closes the device.
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  void playMusic(const std::string& assetPath, bool loop = true) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return volume_; }
  // A track that was not looped reads false once it has ended.
  bool isMusicPlaying() const override;
  // Gain 0..1 (clamped); pan -1 (left) .. 1 (right); pitch other than 1 is not supported
  // (played at 1, logged once).
  void playEffect(const std::string& assetPath, float gain = 1.0f, float pitch = 1.0f,
                  float pan = 0.0f) override;

  // True when a sound device is open; false means silent.
  bool hasDevice() const { return open_; }
  // Number of effect files loaded and kept (a missing file counts once, as nothing).
  size_t cachedEffects() const { return chunks_.size(); }

 private:
  Mix_Chunk* chunk(const std::string& assetPath);

  bool open_ = false;
  bool startedAudioSubsystem_ = false;
  std::string track_;  // the track loaded now; empty when stopped
  bool paused_ = false;
  float volume_ = 1;
  bool looping_ = true;
  _Mix_Music* music_ = nullptr;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr for a file that could not be loaded
};

}  // namespace eng
