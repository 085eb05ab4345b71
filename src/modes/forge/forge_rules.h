// The forge's rules as numbers: what the chosen units give a forge, how a tap is judged and what
// each judgement does to the bar and the pointer's speed, the power the katana ends with, and
// the design it is drawn. The values and the dice are handed in (rules_io.h).
#pragma once

#include <string>
#include <vector>

#include "data/materials.h"
#include "modes/rules_io.h"

namespace forge {

// What one forge starts from.
struct ForgeStart {
  float power = 0;         // the sum of the units' forge powers
  float rarity = 0;        // power / 123456: raises the odds of rare metal designs
  bool metal = false;      // any mineral among the units: the metal design family
  int speed = 100;         // pointer speed, units a second: 100 + 5 x the sum of the indices
  std::vector<int> units;  // the material index of every unit taken, in list order
};

// One forge's numbers: the power (the final power once the game has ended), the speed and the
// counts.
struct ForgeState {
  float power = 0;
  float rarity = 0;
  bool metal = false;
  int speed = 100;
  int perfect = 0, good = 0, miss = 0;
  bool newDesign = false;
};

// The kind an entry of "klistCraftMate" names: decimal digits whose value is a material index
// (0 to 14). Null for anything else ("", "abc", "-1", "15").
const Material* materialFromEntry(const std::string& entry);

// The start values for these units.
ForgeStart startFor(const std::vector<int>& units);

// Takes the chosen units: reads "klistCraftMate" (a list never written means one pine and one
// oak), empties it and takes one unit of each entry's kind out of stock (a stock never written
// counts as 1; a stock never goes below 0), all in one batch. An entry that names no material
// is skipped and handed back in `skipped` for the caller to report.
struct Taken {
  ForgeStart start;
  std::vector<std::string> skipped;
};
Taken consumeMaterials(rules::Values& values);

// The pointer's sweep: from the bar's right end to its left end and back, for ever.
struct Sweep {
  float left = 0, right = 0;  // the bar's ends when the sweep started
  int speed = 100;            // units a second
};
// Where the pointer stands `seconds` after the sweep started from the right end, turns at
// either end included: exact at any moment, so a strike is judged where the pointer was when
// the key went down, between two frames too. At the right end before the start, and for a
// speed of 0 or less; at the left end for a bar of no width.
float pointerAt(const Sweep& sweep, double seconds);

enum class Judgement { Perfect, Good, Miss };

// Perfect within 0.3 of the mark's half width from its centre, good within the half width,
// else a miss (edges included).
Judgement judge(float pointerX, float markX, float markHalfWidth);

// What a judgement does: the bar's scale factors, the speed added after the sweep restarts, the
// text key of the status label. A miss leaves the bar as it is, so misses never stand in the way
// of finishing a forge and never pay: the final power only loses by them.
struct JudgementRule {
  float widen;    // the bar's horizontal scale is multiplied by this
  float flatten;  // and its vertical scale by this
  int speedUp;    // added to the speed once the sweep has restarted (hits only)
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

// --- the design ---
// A design is its picture path: "img/kata/wood/<n>.png" (1 to 27 from the forge) or
// "img/kata/normal/<n>.png" (1 to 115).
inline constexpr int kWoodDesigns = 27;  // the forge never draws wood 28 (a collection-only design)
inline constexpr int kMetalDesigns = 115;

std::string woodDesign(int number);
std::string metalDesign(int number);

// A metal design's number: the top range (100 to 115) with (rarity + 0.05)%, else 85 to 100
// with (rarity + 2.5)%, 70 to 85 with (rarity + 15.5)%, 50 to 70 with (rarity + 25)%, 30 to 50
// with (rarity + 38.5)%, else 1 to 30. Neighbouring ranges share their end numbers.
int drawMetalNumber(float rarity, rules::Dice& dice);

// A wood design's number: from 27 down to 1, design n with a chance of
// 100 x power / (3 x n x 1.3^n) percent, the first success winning; 1 when none succeeds. A
// stronger forge reaches higher designs.
int drawWoodNumber(float power, rules::Dice& dice);

// The chance in percent (single precision) that the wood test for design n succeeds.
float woodChance(float power, int n);

// Records a design in "kListUnlock" (every design once, in ascending byte order) and counts it
// in "qTotalKatanaUnlocked" when it is new. True when it was new.
bool recordDesign(const std::string& path, rules::Values& values);

}  // namespace forge
