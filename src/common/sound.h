// The music and effect switches: "kmusic" and "ksound" (0 on, 1 off), their volumes, and the
// sound they let through the process's audio engine.
#pragma once

#include <string>

namespace sound {

inline constexpr const char* kMusicFile = "sound/Eternal-Love.ogg";

void playMusic();                          // the looped music, while "kmusic" is 0
void switchMusic();                        // flips "kmusic" and starts or stops the music
void switchEffects();                      // flips "ksound"; effects already playing go on
void playEffect(const std::string& file);  // once, while "ksound" is 0, at the sound volume

// The volumes in percent, 0 to 100 ("kMusicVolume", "kSoundVolume"; 100 when never set, a stored
// value outside read clamped). The switches above still rule: off is silent whatever the volume.
int musicVolume();
int effectsVolume();
void setMusicVolume(int percent);    // clamped, stored, and heard at once
void setEffectsVolume(int percent);  // clamped and stored; the next effect plays at it

}  // namespace sound
