/*
 * Picks a katana design by a series of chance rolls and keeps the collection of designs in the
 * global store. A drawn number becomes a picture path through woodDesign or metalDesign, and that
 * path is what recordDesign stores.
 */
#include "modes/forge/design_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/codec.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/store_keys.h"
#include "engine/random.h"
#include "engine/store.h"

namespace forge {

namespace {

// The metal family's ranges, rarest first: the chance added to the rarity, and the numbers.
struct MetalRange {
  float chance;
  int low, high;
};
// The order matters: drawMetalNumber stops at the first range whose roll succeeds.
constexpr MetalRange kMetalRanges[] = {
    {0.05f, 100, 115}, {2.5f, 85, 100}, {15.5f, 70, 85}, {25.0f, 50, 70}, {38.5f, 30, 50},
};
constexpr MetalRange kCommonMetal{0, 1, 30};

}  // namespace

std::string woodDesign(int number) { return "img/kata/wood/" + std::to_string(number) + ".png"; }
std::string metalDesign(int number) { return "img/kata/normal/" + std::to_string(number) + ".png"; }

int drawMetalNumber(float rarity) {
  FastCode* fast = FastCode::getInstance();
  // Each range gets a fresh roll, so later chances apply only to what is left: at rarity 0 the
  // 15.5% range is reached about 97.5% of the time and wins about 15.1% overall.
  for (const MetalRange& range : kMetalRanges)
    if (fast->getranDom(rarity + range.chance)) return eng::randomInt(range.low, range.high);
  return eng::randomInt(kCommonMetal.low, kCommonMetal.high);
}

// n must be at least 1, as 0 would divide by zero. Power 100 gives about 24.2% for design 10.
float woodChance(float power, int n) {
  return static_cast<float>(100.0 * power / (3.0 * n * std::pow(1.3, n)));
}

int drawWoodNumber(float power) {
  FastCode* fast = FastCode::getInstance();
  for (int n = kWoodDesigns; n >= 1; --n)
    if (fast->getranDom(woodChance(power, n))) return n;
  return 1;
}

bool recordDesign(const std::string& path) {
  eng::Store& st = eng::store();
  bool added = false;
  st.batch([&] {
    const std::string stored = st.getString(keys::kListUnlock, "");
    std::vector<std::string> designs = codec::splitString(stored, '|');
    // Leaves only the lambda: nothing is written and `added` stays false, so a known design isn't
    // counted twice.
    if (std::find(designs.begin(), designs.end(), path) != designs.end()) return;
    designs.push_back(path);
    // std::string orders by unsigned bytes, as the collection's order is defined.
    std::sort(designs.begin(), designs.end());
    st.setString(keys::kListUnlock, codec::dataToString(designs));
    addToStoreInt(keys::qTotalKatanaUnlocked, int64_t{1});
    added = true;
  });
  return added;
}

}  // namespace forge
