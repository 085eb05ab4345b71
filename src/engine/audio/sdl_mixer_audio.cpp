/*
 * Plays one music track and overlapping effects through SDL_mixer, or only keeps the music state
 * when no device could be opened. The constructor settles open_ once, and the other methods test
 * it before touching the mixer. track_, paused_ and music_ together describe the music, with
 * stopMusic as the common reset before a new track. Effects are loaded on first use and stay
 * cached until destruction.
 */
#include "engine/audio/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/log.h"

namespace eng {
namespace {
constexpr const char* kModule = "audio";
}  // namespace

SdlMixerAudio::SdlMixerAudio() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logWarn(kModule, std::string("no sound device, the game goes on silent: ") + SDL_GetError());
      return;
    }
    // Remembered so that the destructor shuts down only a subsystem started here, including when
    // opening the mixer fails below.
    startedAudioSubsystem_ = true;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logWarn(kModule, std::string("no sound device, the game goes on silent: ") + Mix_GetError());
    return;
  }
  Mix_AllocateChannels(16);
  open_ = true;
}

SdlMixerAudio::~SdlMixerAudio() {
  if (open_) {
    // Order matters: playback halts before its sounds are freed, and they are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
      if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (startedAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::playMusic(const std::string& assetPath, bool loop) {
  // A track that played once and ended still has its name in track_, so the isMusicPlaying() test
  // lets it fall through and start again.
  if (!track_.empty() && track_ == assetPath && isMusicPlaying()) return;  // goes on, no restart
  if (!track_.empty() && track_ == assetPath && paused_) {
    resumeMusic();
    return;
  }
  // Runs before loading, so a track that fails to load leaves silence and an empty track_, not the
  // previous music.
  stopMusic();
  looping_ = loop;
  if (!open_) {
    // Silent: keep the state so the game sees the same answers as with a device.
    track_ = assetPath;
    return;
  }
  std::string file = assetFullPath(assetPath);
  music_ = file.empty() ? nullptr : Mix_LoadMUS(file.c_str());
  if (!music_) {
    logOnce(LogLevel::Warning, kModule,
            "cannot load the music \"" + assetPath +
                "\": " + (file.empty() ? "not an asset path" : Mix_GetError()));
    return;
  }
  // For music, -1 repeats without end and 1 plays once; the count given to Mix_PlayChannel for
  // effects differs, with 0 meaning once.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    logOnce(LogLevel::Warning, kModule,
            "cannot play the music \"" + assetPath + "\": " + Mix_GetError());
    Mix_FreeMusic(music_);
    // Cleared so that stopMusic and the destructor do not free it a second time.
    music_ = nullptr;
    return;
  }
  track_ = assetPath;
  logInfo(kModule, "music \"" + assetPath + "\" plays");
}

void SdlMixerAudio::stopMusic() {
  if (open_) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
  }
  music_ = nullptr;
  track_.clear();
  paused_ = false;
}

void SdlMixerAudio::pauseMusic() {
  if (!isMusicPlaying()) return;
  if (open_) Mix_PauseMusic();
  paused_ = true;
}

void SdlMixerAudio::resumeMusic() {
  if (track_.empty() || !paused_) return;
  if (open_) Mix_ResumeMusic();
  paused_ = false;
}

void SdlMixerAudio::setMusicVolume(float volume) {
  volume_ = clampVolume(volume);
  if (open_) Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

bool SdlMixerAudio::isMusicPlaying() const {
  if (track_.empty() || paused_) return false;
  // With no device nothing reports the end of a track, so even one that is not looped counts as
  // playing until it is paused or stopped.
  if (!open_) return true;
  return Mix_PlayingMusic() != 0;
}

Mix_Chunk* SdlMixerAudio::chunk(const std::string& assetPath) {
  auto it = chunks_.find(assetPath);
  if (it != chunks_.end()) return it->second;
  std::string file = assetFullPath(assetPath);
  Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
  if (!c)
    logOnce(LogLevel::Warning, kModule,
            "cannot load the effect \"" + assetPath +
                "\": " + (file.empty() ? "not an asset path" : Mix_GetError()));
  // Failures are cached as null too, so a missing file is not looked up on disk at every play. The
  // map owns the chunks, and callers must not free them.
  chunks_.emplace(assetPath, c);
  return c;
}

void SdlMixerAudio::playEffect(const std::string& assetPath, float gain, float pitch, float pan) {
  if (!open_) return;
  if (std::fabs(pitch - 1.0f) > 1e-6f)
    logOnce(LogLevel::Info, kModule, "effects play at pitch 1 only; other pitches are ignored");
  Mix_Chunk* c = chunk(assetPath);
  if (!c) return;
  int channel = Mix_PlayChannel(-1, c, 0);
  if (channel < 0) return;  // every channel busy: this effect is skipped
  // Which sounds a session played, without a line for every coin.
  logOnce(LogLevel::Info, kModule, "effect \"" + assetPath + "\" plays (logged once)");
  float g = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
  float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  // Channels are reused: always set the panning, centre included.
  Uint8 left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
  // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and centre gives 255
  // on both.
  Uint8 right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
}

}  // namespace eng
