// Gate defence's own numbers: the slimes it spawns, how often and how many, the katana's
// steering speed, the cash chance of a kill and what a repair costs at the end.
#pragma once

#include <cstdint>

#include "modes/battle/battle_rules.h"

namespace gate {

inline constexpr int kGateFull = 10;  // slimes the gate holds before it falls

// Level L, n slimes spawned before in this battle: every tenth after the first is a boss
// (5 x trunc(0.8 L^2)), the others trunc(L^2 x (n mod 10 + 1) x 0.8); a winged draw doubles the
// power; HP is trunc(4.5 p). Tags 0 (ordinary) and 1 (boss).
battle::SlimeStats gateSlime(int32_t level, int32_t n, bool winged);

// Seconds between spawns for a level.
float spawnInterval(int32_t level);

// The chance in percent of each extra slime after the first of a spawn: level / 10, at most 50.
float extraSpawnChance(int32_t level);

// The katana's steering speed in units a second: 100 + 10 x "KKataSpeed", at least 10 (a
// garbled negative level must not stop the blade or send it backwards in time).
double steeringSpeed(double speedLevel);

// A kill's cash chance in percent: level x 1.3 + 3 x the cash-drop upgrade.
double cashChance(int32_t level, int32_t cashDropLevel);

// The repair pays the HP the katana lost out of the battle's coins; unaffordable only when it
// costs more than the balance holds.
battle::RepairTerms repairTerms(int64_t coinsEarned, int64_t hp, int64_t maxHp, int64_t kcoin);

}  // namespace gate
