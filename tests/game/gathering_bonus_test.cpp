// What the draws of gathering come to over many rounds of a seeded engine (the kind to spawn,
// the rarity roll), and the bonus button with its burst of quick spawns.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "gathering_fixture.h"
#include "rules_fixture.h"

namespace {

using gathertest::GatheringTest;
using gathertest::Ground;

// --- the kind to spawn ---

struct KindCase {
  const char* name;
  Ground ground;
  int32_t upgrade;              // "KupMateC"
  int32_t level;                // "lvWood" / "lvMine"; 0 leaves it unset
  std::vector<double> chances;  // percent of tests 1, 2, ... (test i picks index n - i)
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class KindDraws : public rulestest::RulesTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindDraws, TheRarestIsTestedFirstEachCommonerOneWithALargerChance) {
  const KindCase& c = GetParam();
  if (c.upgrade) eng::store().setInt(keys::KupMateC, c.upgrade);
  if (c.level) eng::store().setInt(gathering::levelKey(c.ground), c.level);
  const int n = c.ground == Ground::Forest ? 5 : 10;
  ASSERT_EQ(c.chances.size(), static_cast<size_t>(n - 1));

  // The share each index should get: test i wins after every earlier test lost.
  std::vector<double> want(static_cast<size_t>(n), 0);
  double allLost = 1;
  for (int i = 1; i < n; ++i) {
    const double p = std::min(1.0, c.chances[static_cast<size_t>(i - 1)] / 100);
    want[static_cast<size_t>(n - i)] = allLost * p;
    allLost *= 1 - p;
  }
  want[0] = allLost;

  constexpr int kDraws = 20000;
  std::vector<int> got(static_cast<size_t>(n), 0);
  for (int d = 0; d < kDraws; ++d) {
    const int index = gathering::drawKind(c.ground, n, values, dice);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, n);
    ++got[static_cast<size_t>(index)];
  }
  for (int i = 0; i < n; ++i) {
    const double p = want[static_cast<size_t>(i)];
    const double sigma = std::sqrt(kDraws * p * (1 - p));
    EXPECT_NEAR(got[static_cast<size_t>(i)], kDraws * p, 5 * sigma + 0.5) << "index " << i;
  }
}

// The names end up in the test names, so they may hold only letters, digits and underscores, and
// must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, KindDraws,
    ::testing::Values(
        // Before any level-up and without the upgrade: only the commonest kind.
        KindCase{"forest_new", Ground::Forest, 0, 0, {0, 0, 0, 0}},
        KindCase{"mine_new", Ground::Mine, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        KindCase{"forest_first_level_up", Ground::Forest, 0, 2, {1, 2, 3, 4}},
        KindCase{"forest_level_8", Ground::Forest, 0, 8, {4, 8, 12, 16}},
        // The upgrade alone: 0.1% per level on every test.
        KindCase{"forest_upgrade_50", Ground::Forest, 50, 0, {5, 5, 5, 5}},
        KindCase{"mine_level_20_upgrade_10", Ground::Mine, 10, 20, {3, 5, 7, 9, 11, 13, 15, 17, 19}},
        // Oak's test is certain at level 50: pine never comes.
        KindCase{"forest_level_50", Ground::Forest, 0, 50, {25, 50, 75, 100}},
        KindCase{"forest_level_300", Ground::Forest, 0, 300, {150, 300, 450, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RollCase {
  const char* name;
  float percent;
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class PercentRoll : public rulestest::RulesTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(PercentRoll, TrueAsOftenAsThePercentSays) {
  const double p = std::clamp(GetParam().percent / 100.0, 0.0, 1.0);
  constexpr int kDraws = 20000;
  int wins = 0;
  for (int d = 0; d < kDraws; ++d) wins += gathering::rarityWins(GetParam().percent, dice) ? 1 : 0;
  EXPECT_NEAR(wins, kDraws * p, 5 * std::sqrt(kDraws * p * (1 - p)) + 0.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentRoll,
                         ::testing::Values(RollCase{"zero_never", 0}, RollCase{"below_zero_never", -3},
                                           RollCase{"tenth", 0.1f}, RollCase{"half", 50},
                                           RollCase{"all_but_a_tenth", 99.9f}, RollCase{"hundred_always", 100},
                                           RollCase{"above_hundred_always", 250}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the bonus button ---

TEST_F(GatheringTest, TheBonusButtonShowsOnItsOwnFixedTimer) {
  openGround(Ground::Forest);
  // Long enough for two buttons even at the slowest pace: with 50 seconds between them they come
  // at 50 and 100.
  watch(PlayCollect::kTagBonus, 105);
  const auto& seen = watched();
  ASSERT_GE(seen.size(), 2u);
  // Every 30 to 50 whole seconds, the same interval all visit long.
  const int every = seen[0].born;
  EXPECT_GE(every, 30 * 60);
  EXPECT_LE(every, 50 * 60 + 1);
  EXPECT_NEAR(every, 60 * std::lround(every / 60.0), 1) << "whole seconds";
  for (size_t i = 0; i < seen.size(); ++i) {
    const gathertest::PopUp& p = seen[i];
    SCOPED_TRACE(i);
    // `openGround` sets the frame counter to 0, so births are counted from the opening. A first
    // birth at frame 2400 puts the second near 4800.
    EXPECT_NEAR(p.born, every * static_cast<int>(i + 1), 1);
    EXPECT_EQ(p.name, PlayCollect::kBonusButton);
    EXPECT_EQ(p.picture, "img/icon/btBonus.png");
    EXPECT_EQ(p.anchor, (eng::Vec2{0, 1}));
    EXPECT_FLOAT_EQ(p.startScale, 0.01f);
    EXPECT_GE(p.position.x, 50);
    EXPECT_LE(p.position.x, W - 50);
    EXPECT_GE(p.position.y, 50);
    EXPECT_LE(p.position.y, H - 50);
    // A button still on screen when the watch ended has no lifetime yet, and may not have reached
    // the frame where its grown width is measured.
    if (p.gone < 0) continue;
    EXPECT_NEAR(p.grownWidth, 0.08f * W, 0.01f);
    const int life = p.gone - p.born;
    // A button left alone lasts 1.5 to 3.5 seconds, with a little slack for frame rounding.
    EXPECT_GE(life, 90 - 1);
    EXPECT_LE(life, 210 + 2);
  }
  EXPECT_FALSE(st().has(keys::qTotalAdsWatched)) << "a bonus left alone asks for no advert";
}

struct BurstCase {
  const char* name;
  Ground ground;
  int32_t lvWood, lvMine;  // 0 leaves a key unset
  // In the cases below the range runs from `lvWood` + 3 to `lvWood` + 8, with an unset level
  // counting as 0.
  int lo, hi;              // the counter's range after a press
  double normalLo;         // the interval rule's lower bound afterwards, seconds
};
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }

class BonusBurst : public GatheringTest, public ::testing::WithParamInterface<BurstCase> {};

// The quick spawns among those seen since the frame `pressed`: the first ones, half a second
// apart from the press on.
int quickSpawns(const std::vector<gathertest::PopUp>& seen, int pressed) {
  int k = 0;
  while (k < static_cast<int>(seen.size()) &&
         std::abs(seen[static_cast<size_t>(k)].born - pressed - 30 * (k + 1)) <= 1)
    ++k;
  return k;
}

TEST_P(BonusBurst, CountPlusOneSpawnsHalfASecondApartThenTheNormalPace) {
  const BurstCase& c = GetParam();
  if (c.lvWood) st().setInt(keys::lvWood, c.lvWood);
  if (c.lvMine) st().setInt(keys::lvMine, c.lvMine);
  st().setInt(keys::qTotalAdsWatched, 2);
  openGround(c.ground);
  auto bonus = waitFor(PlayCollect::kTagBonus, 51);
  ASSERT_TRUE(bonus);
  frames(31);
  const eng::Vec2 centre = bonus->getWorldCenter();

  watchTag(PlayCollect::kTagMate);
  forget();
  const int pressed = frame();
  tapAt(centre);
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 3) << "the advert is asked for once";
  EXPECT_FALSE(bonus->isVisible());
  EXPECT_NE(bonus->getParent(), nullptr) << "hidden, not removed";
  // The hidden button takes no second press.
  tapAt(centre);
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 3);

  for (int i = 0; i < (c.hi + 1) * 30 + 8 * 60; ++i) step();
  const auto& seen = watched();
  // The count drawn, and one more: half a second apart from the press.
  const int quick = quickSpawns(seen, pressed);
  EXPECT_GE(quick - 1, c.lo);
  EXPECT_LE(quick - 1, c.hi);
  ASSERT_GT(seen.size(), static_cast<size_t>(quick));
  const double after =
      (seen[static_cast<size_t>(quick)].born - seen[static_cast<size_t>(quick - 1)].born) / 60.0;
  EXPECT_GE(after, c.normalLo - 1.0 / 60) << "the last quick spawn draws a normal interval";
  // And the pace stays normal: no burst is left over.
  for (size_t k = static_cast<size_t>(quick) + 1; k < seen.size(); ++k)
    EXPECT_GE((seen[k].born - seen[k - 1].born) / 60.0, c.normalLo - 1.0 / 60) << "spawn " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BonusBurst,
    ::testing::Values(BurstCase{"forest_new", Ground::Forest, 0, 0, 3, 8, 1.15},
                      BurstCase{"forest_level_2", Ground::Forest, 2, 0, 5, 10, 1.1},
                      // The mine's burst grows with the forest level, not the mine's.
                      BurstCase{"mine_by_forest_level", Ground::Mine, 8, 30, 11, 16, 0.75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatheringTest, ASecondBonusDuringABurstSetsTheCountAnew) {
  // Level 150: a burst of 153 to 158 quick spawns, longer than the bonus button's 30 to 50 s.
  st().setInt(keys::lvWood, 150);
  openGround(Ground::Forest);
  auto first = waitFor(PlayCollect::kTagBonus, 51);
  ASSERT_TRUE(first);
  frames(31);
  watchTag(PlayCollect::kTagMate);
  forget();
  const int firstPress = frame();
  tap(*first);

  auto second = waitFor(PlayCollect::kTagBonus, 51);  // the materials watched meanwhile
  ASSERT_TRUE(second);
  for (int i = 0; i < 31; ++i) step();
  const int before = quickSpawns(watched(), firstPress);
  EXPECT_GT(before, 50) << "the burst went on meanwhile";
  EXPECT_LT(before, 153) << "and was not over yet";

  forget();
  const int secondPress = frame();
  tap(*second);
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 2);
  for (int i = 0; i < 160 * 30 + 8 * 60; ++i) step();
  const int after = quickSpawns(watched(), secondPress);
  EXPECT_GE(after - 1, 153);
  EXPECT_LE(after - 1, 158) << "set anew, not added to what was left";
}

}  // namespace
