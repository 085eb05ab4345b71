// The rules of gathering that hold whatever is on screen: which kinds pop up where, the skill
// (level, experience, the experience a level needs and the level-up), what a pick writes, the
// time between two spawns, the rarity of each spawn and the bonus burst. The values and the
// dice are handed in (rules_io.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/materials.h"
#include "modes/rules_io.h"

namespace gathering {

// Where the player gathers: "CollectMode" 0 is the mine, anything else the forest (1, the
// default).
enum class Ground { Mine, Forest };
Ground groundFromMode(int32_t collectMode);

// The kinds that pop up there, in table order: the five woods or the ten minerals.
std::vector<const Material*> kindsOf(Ground ground);

// "lvWood" / "lvMine" and "lvWoodExp" / "lvMineExp".
const char* levelKey(Ground ground);
const char* expKey(Ground ground);

// The skill as the level label shows it and the level-up reads it.
struct Skill {
  int32_t level = 1;  // read with default 1: the first level-up stores 2
  int32_t exp = 0;
  int64_t need = 5;  // 5 x level in the forest, 8 x level in the mine (wider than int32)
};
int64_t expNeeded(Ground ground, int32_t level);
Skill readSkill(const rules::Values& values, Ground ground);
// The skill after a pick worth `rank` experience: on reaching the need, one level more and the
// experience back to 0 (the surplus is dropped). Level and experience saturate at the int32 top.
Skill afterPick(Ground ground, Skill skill, int rank);

// A pick of `kind`, worth `rank` experience (its place in the ground's list, 1 for the
// commonest; 0 for a kind not of this ground, which gives none): one more in stock, the skill,
// and one more "qTotalMaterial", in one batch.
void recordPick(rules::Values& values, Ground ground, const std::string& kind, int rank);

// --- the time between two spawns ---
// The draw is uniform in [lo, hi): [1.2, 5.5) in the forest, [2.0, 5.5) in the mine.
struct DrawRange {
  double lo, hi;
};
DrawRange intervalDraw(Ground ground);
// Below this the timer would fire every frame (or never settle, for a negative interval) and
// flood the screen; the formula reaches it only at very high levels.
inline constexpr float kMinSpawnInterval = 0.1f;
// Seconds from a draw: forest (draw - 0.05 L), mine (draw - 0.05 L) x 1.5, then x (1 - 0.05 R)
// with L the level (default 1) and R "KupMateRate"; never below kMinSpawnInterval.
float spawnInterval(Ground ground, double draw, int32_t level, int32_t rateLevel);
// Draws one interval with the stored level and upgrade.
float drawSpawnInterval(Ground ground, const rules::Values& values, rules::Dice& dice);

// --- rarity ---
// The chance in percent that rarity test `test` (1 for the rarest kind, then commoner) wins:
// 0.1 x "KupMateC" + step x test, the step 0.5 x "lvWood" in the forest and 0.1 x "lvMine" in
// the mine, both levels read with default 0 (so an untouched skill adds nothing).
float rarityChance(Ground ground, int test, int32_t mateUpgrade, int32_t storedLevel);
// One rarity test: true when a uniform real in [0, 100) falls below `percent`.
bool rarityWins(float percent, rules::Dice& dice);
// The index in a ground's list of `kinds` kinds of the next spawn: rarity test i (1, 2, ...)
// wins index kinds - i when a uniform real in [0, 100) falls below its chance, the rarest kind
// first; 0 (the commonest) when none wins.
int drawKind(Ground ground, int kinds, const rules::Values& values, rules::Dice& dice);

// --- the bonus ---
// Quick spawns of a bonus burst: 3 to 8 and the forest level ("lvWood", default 0), in both
// grounds.
int32_t bonusBurst(const rules::Values& values, rules::Dice& dice);

}  // namespace gathering
