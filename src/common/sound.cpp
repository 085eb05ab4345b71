/*
 * Keeps the sound settings in the store and applies them to the audio engine. Volumes are clamped
 * on both write and read, and the switches are read afresh whenever something is to play.
 */
#include "common/sound.h"

#include <algorithm>

#include "data/store_keys.h"
#include "engine/audio/audio.h"
#include "engine/store.h"

namespace sound {

namespace {
int percentStored(const char* key) { return std::clamp(eng::store().getInt(key, 100), 0, 100); }
}  // namespace

int musicVolume() { return percentStored(keys::kMusicVolume); }
int effectsVolume() { return percentStored(keys::kSoundVolume); }

void setMusicVolume(int percent) {
  eng::store().setInt(keys::kMusicVolume, std::clamp(percent, 0, 100));
  // Reads the volume back through the clamp: 150 is stored as 100 and reaches the engine as 1.0.
  eng::audio().setMusicVolume(static_cast<float>(musicVolume()) / 100);
}

void setEffectsVolume(int percent) {
  eng::store().setInt(keys::kSoundVolume, std::clamp(percent, 0, 100));
}

void playMusic() {
  // Set even while the music is off, because switchMusic starts the music without setting a
  // volume.
  eng::audio().setMusicVolume(static_cast<float>(musicVolume()) / 100);
  if (eng::store().getInt(keys::kmusic, 0) == 0) eng::audio().playMusic(kMusicFile, true);
}

void switchMusic() {
  if (eng::store().getInt(keys::kmusic, 0) != 0) {
    eng::audio().playMusic(kMusicFile, true);
    eng::store().setInt(keys::kmusic, 0);
  } else {
    eng::audio().stopMusic();
    eng::store().setInt(keys::kmusic, 1);
  }
}

void switchEffects() {
  eng::store().setInt(keys::ksound, eng::store().getInt(keys::ksound, 0) == 0 ? 1 : 0);
}

void playEffect(const std::string& file) {
  const int volume = effectsVolume();
  // A zero volume skips the engine call altogether.
  if (eng::store().getInt(keys::ksound, 0) == 0 && volume > 0)
    eng::audio().playEffect(file, static_cast<float>(volume) / 100, 1.0f, 0.0f);
}

}  // namespace sound
