#include "common/sound.h"

#include "data/store_keys.h"
#include "engine/audio/audio.h"
#include "engine/store.h"

namespace sound {

void playMusic() {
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
  if (eng::store().getInt(keys::ksound, 0) == 0) eng::audio().playEffect(file, 1.0f, 1.0f, 0.0f);
}

}  // namespace sound
