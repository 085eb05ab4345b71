// The music and effect switches: "kmusic" and "ksound" (0 on, 1 off) and the sound they let
// through the process's audio engine.
#pragma once

#include <string>

namespace sound {

inline constexpr const char* kMusicFile = "sound/Eternal-Love.ogg";

void playMusic();                          // the looped music, while "kmusic" is 0
void switchMusic();                        // flips "kmusic" and starts or stops the music
void switchEffects();                      // flips "ksound"; effects already playing go on
void playEffect(const std::string& file);  // once, while "ksound" is 0

}  // namespace sound
