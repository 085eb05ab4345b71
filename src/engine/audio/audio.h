// The audio engine: one looped music track and one-shot effects. Backends: audio/sdl_mixer (real
// sound; silent with one log line when no device opens) and audio/recording (tests read what was
// asked for). Audio never fails the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts the track looping; the same track already playing is not restarted.
  virtual void playMusic(const std::string& assetPath, bool loop = true) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;   // only a playing track pauses
  virtual void resumeMusic() = 0;  // only a paused track resumes; a stopped one stays silent
  virtual bool isMusicPlaying() const = 0;  // true while playing, false when paused or stopped
  // The music's loudness from 0 (silent, still playing) to 1 (full), kept for later tracks;
  // values outside are clamped, NaN is full.
  virtual void setMusicVolume(float volume) = 0;
  virtual float musicVolume() const = 0;
  // One-shot effect; chunks cached by path; a missing file logs once.
  virtual void playEffect(const std::string& assetPath, float gain = 1.0f, float pitch = 1.0f,
                          float pan = 0.0f) = 0;
};

// A volume made fit for setMusicVolume: within 0..1, NaN as full.
float clampVolume(float volume);

// The process's audio engine (a recording one until the desktop entry installs another).
Audio& audio();
// Replaces the process's backend (the old one is destroyed); nullptr puts a recording one back.
// The music volume carries over to the new one.
// Main thread only; no reference from audio() may be kept across this call.
void setAudio(std::unique_ptr<Audio> backend);

}  // namespace eng
