// The forge's rules as numbers: what the chosen units give a forge, how a tap is judged and what
// each judgement does to the bar and the pointer's speed, and the power the katana ends with.
// Only consumeMaterials touches the store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/materials.h"

namespace forge {

// What one forge starts from.
struct ForgeStart {
  float power = 0;          // the sum of the units' forge powers
  float rarity = 0;         // power / 123456: raises the odds of rare metal designs
  bool metal = false;       // any mineral among the units: the metal design family
  int speed = 100;          // pointer speed, units a second: 100 + 5 x the sum of the indices
  std::vector<int> units;   // the material index of every unit taken, in list order
};

// The kind an entry of "klistCraftMate" names: decimal digits whose value is a material index
// (0 to 14). Null for anything else ("", "abc", "-1", "15").
const Material* materialFromEntry(const std::string& entry);

// The start values for these units.
ForgeStart startFor(const std::vector<int>& units);

// Takes the chosen units: reads "klistCraftMate" (a list never written means one pine and one
// oak), empties it and takes one unit of each entry's kind out of stock (a stock never written
// counts as 1; a stock never goes below 0), all in one store batch. An entry that names no
// material is skipped with one log line.
ForgeStart consumeMaterials();

enum class Judgement { Perfect, Good, Miss };

// Perfect within 0.3 of the mark's half width from its centre, good within the half width,
// else a miss (edges included).
Judgement judge(float pointerX, float markX, float markHalfWidth);

// What a judgement does: the bar's scale factors, the speed added after the sweep restarts, the
// text key of the status label. A miss leaves the bar as it is, so misses never stand in the way
// of finishing a forge and never pay: the final power only loses by them.
struct JudgementRule {
  float widen;       // the bar's horizontal scale is multiplied by this
  float flatten;     // and its vertical scale by this
  int speedUp;       // added to the speed once the sweep has restarted (hits only)
  bool restartsSweep;
  const char* textKey;
};
const JudgementRule& ruleFor(Judgement j);

// The speed after a miss: 15 slower while above 50.
int speedAfterMiss(int speed);

// The bar is done once it is this share of the visible width.
inline constexpr float kBarDoneShare = 0.8f;

// power x (1 + 0.35 x perfect) x (1 + 0.15 x good) - 0.35 x miss x power; below zero when
// misses outweigh the hits.
float finalPower(float power, int perfect, int good, int miss);

// The power a katana is made with: the final power truncated toward zero, never below 0 (a forge
// of many misses makes a katana of power 0, which sells for nothing) and never past the int32
// range.
int katanaPower(float finalPower);

}  // namespace forge
