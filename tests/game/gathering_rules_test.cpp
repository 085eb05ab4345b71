// The rules of gathering without a screen: the kinds of each ground, the skill's level-up, the
// time between two spawns (drawn many times from the seeded engine and checked against the bounds
// the rule gives) and the chance of each rarity test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "data/store_keys.h"
#include "engine/store.h"
#include "modes/gathering/gathering_rules.h"
#include "modes/store_values.h"

namespace {

using gathering::Ground;
constexpr int32_t kTop = std::numeric_limits<int32_t>::max();

const char* groundName(Ground g) { return g == Ground::Forest ? "forest" : "mine"; }

TEST(GatheringGround, ModeZeroIsTheMineEverythingElseTheForest) {
  EXPECT_EQ(gathering::groundFromMode(0), Ground::Mine);
  EXPECT_EQ(gathering::groundFromMode(1), Ground::Forest);
  // A value the hub never writes opens the ground that needs no skill.
  EXPECT_EQ(gathering::groundFromMode(5), Ground::Forest);
  EXPECT_EQ(gathering::groundFromMode(-1), Ground::Forest);
}

TEST(GatheringGround, TheFiveWoodsAndTheTenMineralsInTableOrder) {
  const std::vector<std::string> woods = {"pine", "oak", "mapple", "wallnut", "redwood"};
  const std::vector<std::string> minerals = {"copper",   "iron",     "sliver",  "gold",
                                             "Titanium", "diamond",  "mithirl", "Azurnium",
                                             "Lithium",  "Plutonium"};
  for (auto [ground, names] :
       {std::pair{Ground::Forest, woods}, std::pair{Ground::Mine, minerals}}) {
    SCOPED_TRACE(groundName(ground));
    auto kinds = gathering::kindsOf(ground);
    ASSERT_EQ(kinds.size(), names.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
      EXPECT_EQ(kinds[i]->name, names[i]);
      EXPECT_EQ(kinds[i]->rank, static_cast<int>(i) + 1) << "the rank is the place in the list";
    }
  }
}

// --- the skill ---

struct PickCase {
  const char* name;
  Ground ground;
  int32_t level, exp;
  int rank;
  int32_t wantLevel, wantExp;
  int64_t wantNeed;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class SkillAfterPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(SkillAfterPick, LevelsUpOnReachingTheNeedAndDropsTheSurplus) {
  const PickCase& c = GetParam();
  gathering::Skill s{c.level, c.exp, gathering::expNeeded(c.ground, c.level)};
  gathering::Skill next = gathering::afterPick(c.ground, s, c.rank);
  EXPECT_EQ(next.level, c.wantLevel);
  EXPECT_EQ(next.exp, c.wantExp);
  EXPECT_EQ(next.need, c.wantNeed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkillAfterPick,
    ::testing::Values(
        PickCase{"forest_pine_adds_its_rank", Ground::Forest, 1, 0, 1, 1, 1, 5},
        PickCase{"forest_redwood_reaches_five", Ground::Forest, 1, 0, 5, 2, 0, 10},
        PickCase{"forest_surplus_dropped", Ground::Forest, 1, 3, 5, 2, 0, 10},
        PickCase{"forest_one_short", Ground::Forest, 3, 13, 1, 3, 14, 15},
        PickCase{"mine_needs_eight", Ground::Mine, 1, 0, 5, 1, 5, 8},
        PickCase{"mine_plutonium_drops_two", Ground::Mine, 1, 0, 10, 2, 0, 16},
        PickCase{"mine_copper_exact", Ground::Mine, 1, 7, 1, 2, 0, 16},
        // 5 x 429496729 = 2147483645 still fits: the level rises without wrapping.
        PickCase{"forest_near_the_top", Ground::Forest, 429496729, 2147483644, 1, 429496730, 0, 2147483650},
        // At the top the need is out of reach: the experience stops at the top, nothing wraps.
        PickCase{"forest_at_the_top", Ground::Forest, kTop, kTop - 1, 5, kTop, kTop, 5 * int64_t{kTop}},
        PickCase{"mine_at_the_top", Ground::Mine, kTop, kTop, 10, kTop, kTop, 8 * int64_t{kTop}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the time between two spawns ---

struct IntervalCase {
  const char* name;
  Ground ground;
  int32_t level;   // stored "lvWood" / "lvMine"; 0 leaves it unset (reads 1)
  int32_t rate;    // "KupMateRate"
  double lo, hi;   // the bounds the rule gives (the floor of 0.1 s included)
  double atFloor;  // the share of draws the floor catches
};
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class SpawnInterval : public ::testing::TestWithParam<IntervalCase> {
 protected:
  void SetUp() override { eng::store().openInMemory(); }
  rules::StoreValues values{eng::store()};
  std::mt19937 engine{20260101};
  rules::EngineDice dice{engine};
};

TEST_P(SpawnInterval, DrawsFillTheRuleBoundsEvenly) {
  const IntervalCase& c = GetParam();
  eng::Store& st = eng::store();
  if (c.level != 0) st.setInt(gathering::levelKey(c.ground), c.level);
  if (c.rate != 0) st.setInt(keys::KupMateRate, c.rate);

  constexpr int kDraws = 20000;
  double lowest = 1e9, highest = -1e9, sum = 0;
  int floored = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double s = gathering::drawSpawnInterval(c.ground, values, dice);
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
    sum += s;
    if (s == gathering::kMinSpawnInterval) ++floored;
  }
  // Single precision on the way out: a float's rounding of the bounds.
  const double eps = 1e-5 * c.hi;
  EXPECT_GE(lowest, c.lo - eps);
  EXPECT_LT(highest, c.hi + eps);
  // 20000 uniform draws come within a thousandth of the range of both ends (a miss has odds
  // below e^-20).
  const double span = c.hi - c.lo;
  EXPECT_LT(lowest, c.lo + 1e-3 * span + eps);
  EXPECT_GT(highest, c.hi - 1e-3 * span - eps);

  // The share on the floor, and (without a floor) the mean in the middle, within five standard
  // deviations.
  const double share = static_cast<double>(floored) / kDraws;
  EXPECT_NEAR(share, c.atFloor,
              5 * std::sqrt(std::max(c.atFloor * (1 - c.atFloor), 1e-9) / kDraws));
  if (c.atFloor == 0) {
    EXPECT_NEAR(sum / kDraws, 0.5 * (c.lo + c.hi), 5 * span / std::sqrt(12.0 * kDraws));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnInterval,
    ::testing::Values(
        // A new player: [1.2, 5.5) - 0.05.
        IntervalCase{"forest_new", Ground::Forest, 0, 0, 1.15, 5.45, 0},
        IntervalCase{"forest_level_2", Ground::Forest, 2, 0, 1.1, 5.4, 0},
        // The upgrade at its top (10) halves the time.
        IntervalCase{"forest_level_2_rate_10", Ground::Forest, 2, 10, 0.55, 2.7, 0},
        IntervalCase{"forest_level_2_rate_5", Ground::Forest, 2, 5, 0.825, 4.05, 0},
        // The mine: ([2.0, 5.5) - 0.05 L) x 1.5.
        IntervalCase{"mine_new", Ground::Mine, 0, 0, 2.925, 8.175, 0},
        IntervalCase{"mine_level_9_rate_10", Ground::Mine, 9, 10, 1.1625, 3.7875, 0},
        // Level 30 in the forest: [-0.3, 4.0); the draws below 0.1 s (0.4 of 4.3) wait 0.1 s.
        IntervalCase{"forest_level_30_floor", Ground::Forest, 30, 0, 0.1, 4.0, 0.4 / 4.3},
        // A stored upgrade beyond the panel's limit would turn the time negative: all on the floor.
        IntervalCase{"rate_beyond_its_limit", Ground::Forest, 2, 40, 0.1, 0.1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- rarity ---

struct ChanceCase {
  const char* name;
  Ground ground;
  int32_t upgrade, level;
  std::vector<float> chances;  // tests 1, 2, ... in percent
};
void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }

class RarityChance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(RarityChance, UpgradeTenthsPlusTheLevelStepPerTest) {
  const ChanceCase& c = GetParam();
  for (size_t i = 0; i < c.chances.size(); ++i)
    EXPECT_FLOAT_EQ(gathering::rarityChance(c.ground, static_cast<int>(i) + 1, c.upgrade, c.level),
                    c.chances[i])
        << "test " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RarityChance,
    ::testing::Values(
        ChanceCase{"untouched_forest", Ground::Forest, 0, 0, {0, 0, 0, 0}},
        ChanceCase{"forest_level_8", Ground::Forest, 0, 8, {4, 8, 12, 16}},
        ChanceCase{"forest_first_level_up", Ground::Forest, 0, 2, {1, 2, 3, 4}},
        ChanceCase{"forest_upgrade_3_only", Ground::Forest, 3, 0, {0.3f, 0.3f, 0.3f, 0.3f}},
        ChanceCase{"forest_level_2_upgrade_5", Ground::Forest, 5, 2, {1.5f, 2.5f, 3.5f, 4.5f}},
        ChanceCase{"mine_level_10", Ground::Mine, 0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        ChanceCase{"mine_level_3_upgrade_2", Ground::Mine, 2, 3,
                   {0.5f, 0.8f, 1.1f, 1.4f, 1.7f, 2.0f, 2.3f, 2.6f, 2.9f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
