/*
 * Computes a forge from the chosen units to the finished katana. consumeMaterials turns the stored
 * choice into start values, pointerAt and judge turn the moment of a tap into a judgement, and
 * ruleFor tells what that does to the bar and the sweep. finalPower and katanaPower settle the
 * result, and the draw functions and recordDesign handle its picture. Storage and chance come in
 * as parameters, so nothing here holds state between calls.
 */
#include "modes/forge/forge_rules.h"

#include <algorithm>
#include <cmath>

#include "common/codec.h"
#include "common/numbers.h"
#include "data/store_keys.h"

namespace forge {

namespace {

// What a forge takes when no choice was ever handed over: one pine and one oak.
constexpr const char* kDefaultChoice = "0|1";

constexpr JudgementRule kPerfectRule{1.1f, 0.92f, 13, true, "perfect"};
constexpr JudgementRule kGoodRule{1.05f, 0.96f, 8, true, "good"};
constexpr JudgementRule kMissRule{1.0f, 1.0f, 0, false, "miss"};

}  // namespace

const Material* materialFromEntry(const std::string& entry) {
  // The digit loop would let an empty entry through, so it is refused first.
  if (entry.empty()) return nullptr;
  for (char c : entry)
    if (c < '0' || c > '9') return nullptr;
  return materialAt(codec::fieldToInt(entry));
}

ForgeStart startFor(const std::vector<int>& units) {
  ForgeStart start;
  start.units = units;
  int64_t indexSum = 0;
  for (int index : units) {
    const Material* m = materialAt(index);
    // An index without a material adds nothing to the sums but stays in `units`.
    if (!m) continue;
    start.power += static_cast<float>(m->forgePower);
    if (m->index >= kFirstMineral) start.metal = true;
    indexSum += m->index;
  }
  start.rarity = start.power / 123456.0f;
  // Summed in double and saturated, so a long list can't overflow the int. Indices 0 and 1 give
  // 105.
  start.speed = saturateToInt32(100.0 + 5.0 * static_cast<double>(indexSum));
  return start;
}

Taken consumeMaterials(rules::Values& values) {
  Taken taken;
  std::vector<int> units;
  values.batch([&] {
    const std::string list = values.getString(keys::klistCraftMate, kDefaultChoice);
    // Emptied in the same batch that lowers the stock, so the same choice isn't taken again by the
    // next forge.
    values.setString(keys::klistCraftMate, "");
    for (const std::string& entry : codec::splitString(list, '|')) {
      const Material* m = materialFromEntry(entry);
      if (!m) {
        taken.skipped.push_back(entry);
        continue;
      }
      const int32_t stock = values.getInt(m->name, 1);
      values.setInt(m->name, stock > 0 ? stock - 1 : 0);
      units.push_back(m->index);
    }
  });
  taken.start = startFor(units);
  return taken;
}

float pointerAt(const Sweep& sweep, double seconds) {
  const double width = double(sweep.right) - sweep.left;
  // Written as a negation so that a NaN width also ends here; past this point left < right, which
  // the clamp below requires.
  if (!(width > 0)) return sweep.left;
  if (sweep.speed <= 0 || !(seconds > 0)) return sweep.right;
  // The way travelled in the current round trip (two widths), in double: long forges stay exact.
  const double travelled = std::fmod(seconds * sweep.speed, 2 * width);
  // The first width runs leftward, the second back. For a bar from 100 to 300 at speed 100, 3 s is
  // 300 travelled and x = 200 heading right; 5 s wraps to 100 travelled and x = 200 heading left.
  const double x = travelled <= width ? sweep.right - travelled : sweep.left + (travelled - width);
  return float(std::clamp(x, double(sweep.left), double(sweep.right)));
}

Judgement judge(float pointerX, float markX, float markHalfWidth) {
  // Tested first because this band lies inside the good one. With the mark at 200 and a half width
  // of 20, perfect is 194 to 206 and good 180 to 220.
  if (markX - 0.3f * markHalfWidth <= pointerX && pointerX <= markX + 0.3f * markHalfWidth)
    return Judgement::Perfect;
  if (markX - markHalfWidth <= pointerX && pointerX <= markX + markHalfWidth)
    return Judgement::Good;
  return Judgement::Miss;
}

const JudgementRule& ruleFor(Judgement j) {
  switch (j) {
    case Judgement::Perfect: return kPerfectRule;
    case Judgement::Good: return kGoodRule;
    case Judgement::Miss: break;
  }
  return kMissRule;
}

// 51 drops to 36 and 50 stays, so a positive speed never reaches 0 by misses.
int speedAfterMiss(int speed) { return speed > 50 ? speed - 15 : speed; }

float finalPower(float power, int perfect, int good, int miss) {
  const double p = power;
  // Hits multiply, while misses subtract from the starting power: 100 with 2 perfect, 1 good and 1
  // miss is 100 x 1.7 x 1.15 - 35 = 160.5.
  return static_cast<float>(p * (1 + 0.35 * perfect) * (1 + 0.15 * good) - 0.35 * miss * p);
}

int katanaPower(float finalPower) {
  if (!(finalPower > 0)) return 0;  // NaN too
  return saturateToInt32(finalPower);
}

// --- the design ---


namespace {

// The metal family's ranges, rarest first: the chance added to the rarity, and the numbers.
struct MetalRange {
  float chance;
  int low, high;
};
// Must stay rarest first, because the first successful roll ends the draw.
constexpr MetalRange kMetalRanges[] = {
    {0.05f, 100, 115}, {2.5f, 85, 100}, {15.5f, 70, 85}, {25.0f, 50, 70}, {38.5f, 30, 50},
};
constexpr MetalRange kCommonMetal{0, 1, 30};

}  // namespace

std::string woodDesign(int number) { return "img/kata/wood/" + std::to_string(number) + ".png"; }
std::string metalDesign(int number) { return "img/kata/normal/" + std::to_string(number) + ".png"; }

int drawMetalNumber(float rarity, rules::Dice& dice) {
  for (const MetalRange& range : kMetalRanges)
    if (dice.percent(rarity + range.chance)) return dice.between(range.low, range.high);
  // Reached only when all five rolls fail.
  return dice.between(kCommonMetal.low, kCommonMetal.high);
}

float woodChance(float power, int n) {
  // Worked out in double and rounded once at the end. Power 1000 gives about 1% for design 27 and
  // 8.8% for design 20.
  return static_cast<float>(100.0 * power / (3.0 * n * std::pow(1.3, n)));
}

int drawWoodNumber(float power, rules::Dice& dice) {
  for (int n = kWoodDesigns; n >= 1; --n)
    if (dice.percent(woodChance(power, n))) return n;
  return 1;
}

bool recordDesign(const std::string& path, rules::Values& values) {
  bool added = false;
  values.batch([&] {
    const std::string stored = values.getString(keys::kListUnlock, "");
    std::vector<std::string> designs = codec::splitString(stored, '|');
    // Returns from the lambda alone, leaving the list and the counter untouched and `added` false.
    if (std::find(designs.begin(), designs.end(), path) != designs.end()) return;
    designs.push_back(path);
    // std::string orders by unsigned bytes, as the collection's order is defined.
    std::sort(designs.begin(), designs.end());
    values.setString(keys::kListUnlock, codec::dataToString(designs));
    values.add(keys::qTotalKatanaUnlocked, 1);
    added = true;
  });
  return added;
}

}  // namespace forge
