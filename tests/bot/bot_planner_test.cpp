// The bot's decisions: which upgrades it buys in which order, which katanas it keeps, sells,
// fights with and gives gems, where it gathers, how often it forges and mines gems.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "case_name.h"
#include "planner.h"
#include "upgrades.h"

namespace {

std::array<int, 10> newLevels() { return bot::upgradeLevels(bot::StoreDump::parse("")); }

struct UpgradeCase {
  const char* name;
  int coins, cash, reserve;
  std::vector<int> tags;  // bought, in order
};
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class ChooseUpgrades : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(ChooseUpgrades, BuysInTheBotsOrderWhatThePurseAllows) {
  const UpgradeCase& c = GetParam();
  EXPECT_EQ(bot::chooseUpgrades(newLevels(), c.coins, c.cash, c.reserve), c.tags);
}

// New levels: a second material slot costs 250, damage 11.5 (12 paid), HP 22.25, speed 100;
// every cash row 5 but gathering speed 8 and critical chance 10.
const UpgradeCase kUpgrades[] = {
    {"NothingWithAnEmptyPurse", 0, 0, 0, {}},
    // Saving for the slot: only what is small change beside it (a twentieth of 250).
    {"SavesForTheSlotButTakesSmallChange", 100, 0, 0, {0}},
    // The slot, then the cheapest: damage (12, then 23 at level 2) before HP (23) by order.
    {"TheSlotFirstThenTheCheapest", 300, 0, 0, {2, 0, 0}},
    {"KeepsTheRepairBack", 300, 0, 100, {0}},
    {"AllTheReserveNothingBought", 100, 0, 100, {}},
    // Cash: the cheapest row; among equals coin drops, critical damage, cash drops, rare materials.
    {"CashGoesToTheCheapestRows", 0, 20, 0, {8, 5, 9, 6}},
    {"CashJustShort", 0, 4, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChooseUpgrades, ::testing::ValuesIn(kUpgrades),
                         testcases::caseName<UpgradeCase>);

TEST(ChooseUpgradesLimits, RowsAtTheirTopLevelAreNeverBought) {
  auto levels = newLevels();
  levels[4] = 15;  // critical chance
  levels[7] = 10;  // gathering speed
  auto tags = bot::chooseUpgrades(levels, 0, 100000, 0);
  EXPECT_FALSE(tags.empty());
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 4), 0);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 7), 0);
  // One short of the top and the cheapest row: bought once, then no more.
  levels[4] = 14;
  for (size_t other : {5, 6, 8, 9}) levels[other] = 100;
  tags = bot::chooseUpgrades(levels, 0, 100000, 0);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 4), 1);
}

TEST(ChooseUpgradesLimits, APurseOfMillionsIsSpentInAFewDozenPresses) {
  auto tags = bot::chooseUpgrades(newLevels(), 2000000000, 2000000000, 0);
  EXPECT_LE(tags.size(), 40u) << "a round's upgrade panel stays a short visit";
  EXPECT_EQ(tags.front(), 2);
}

TEST(UpgradePrices, AsThePanelShowsThem) {
  struct Case {
    int tag, level;
    double price;
  };
  const Case cases[] = {{2, 1, 250}, {2, 2, 62500}, {1, 1, 22.25}, {0, 1, 11.5}, {3, 4, 1e8},
                        {4, 14, 150}, {7, 9, 80}, {8, 0, 5}, {9, 3, 20}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(bot::upgradePrice(*bot::upgradeRowOfTag(c.tag), c.level), c.price) << "tag " << c.tag;
  EXPECT_EQ(bot::upgradeRowOfTag(12), nullptr);
}

bot::Katana katana(int id, int damage, int hp, int maxHp, bool gem = false) {
  return {"Kt" + std::to_string(id), id, damage, hp, maxHp, gem};
}

class PlanRound : public ::testing::Test {
 protected:
  bot::RoundPlan plan(const bot::Player& p, int round = 1, int64_t now = 1767225600) {
    return bot::planRound(p, newLevels(), now, round, policy, rng);
  }
  bot::Policy policy;
  std::mt19937 rng{7};
};

TEST_F(PlanRound, KeepsTheThreeStrongestSellsTheRestInShelfOrder) {
  bot::Player p;
  p.katanas = {katana(1, 50, 10, 100), katana(2, 10, 50, 50), katana(3, 90, 300, 300),
               katana(4, 5, 20, 20), katana(5, 60, 200, 200)};
  auto r = plan(p);
  EXPECT_EQ(r.sales, (std::vector<std::string>{"Kt2", "Kt4"}));
  // The strongest kept one fights; the katanas worth recording are the kept and the new.
  EXPECT_EQ(r.battleKatana, "Kt3");
  ASSERT_GE(r.katanaColumns.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(r.katanaColumns.begin(), r.katanaColumns.begin() + 3),
            (std::vector<std::string>{"Kt3", "Kt5", "Kt1"}));
}

TEST_F(PlanRound, AKatanaWornBelowHalfStaysHomeWhileAnotherCanFight) {
  bot::Player p;
  p.katanas = {katana(1, 90, 40, 300), katana(2, 60, 200, 200)};
  EXPECT_EQ(plan(p).battleKatana, "Kt2");
  p.katanas = {katana(1, 90, 40, 300)};
  EXPECT_EQ(plan(p).battleKatana, "Kt1") << "the only katana fights all the same";
  p.katanas.clear();
  EXPECT_EQ(plan(p).battleKatana, "") << "no katana, no battle";
}

TEST_F(PlanRound, TheBestFreeGemsGoToTheStrongestKeptKatanasWithoutOne) {
  bot::Player p;
  p.katanas = {katana(1, 50, 100, 100), katana(2, 90, 100, 100, true), katana(3, 70, 100, 100),
               katana(4, 1, 1, 1)};
  p.gems = {{"Gem1", "img/gem/red/r1.png", 1, 0, false},
            {"Gem2", "img/gem/red/r3.png", 3, 0, true},
            {"Gem3", "img/gem/blue/b2.png", 2, 1, false},
            {"Gem4", "img/gem/blue/b2.png", 2, 1, false}};
  auto r = plan(p);
  ASSERT_EQ(r.sockets.size(), 2u);
  // Kt2 has a gem; Kt3 is next: the level-2 blue group by its first free id; then Kt1 takes
  // the next best, the other blue one.
  EXPECT_EQ(r.sockets[0].katana, "Kt3");
  EXPECT_EQ(r.sockets[0].gem, "Gem3");
  EXPECT_EQ(r.sockets[1].katana, "Kt1");
  EXPECT_EQ(r.sockets[1].gem, "Gem4");
}

TEST_F(PlanRound, GathersInTheForestUntilTheMineOpensThenMostlyInTheMine) {
  bot::Player p;
  p.woodLevel = 7;
  for (int round = 1; round <= 6; ++round) EXPECT_EQ(plan(p, round).ground, bot::Ground::Forest);
  p.woodLevel = 8;
  int mine = 0;
  for (int round = 1; round <= 6; ++round) mine += plan(p, round).ground == bot::Ground::Mine;
  EXPECT_EQ(mine, 4);
  EXPECT_EQ(plan(p).gatherBlocks, 6) << "90 s in blocks of 15 s";
}

TEST_F(PlanRound, MinesGemsWithTheEnergyThereIsOnceTheMineIsAtLevelEight) {
  bot::Player p;
  p.mineLevel = 7;
  EXPECT_EQ(plan(p).gemRuns, 0);
  p.mineLevel = 8;
  auto r = plan(p);
  EXPECT_EQ(r.gemRuns, 3);
  ASSERT_EQ(r.gemSlips.size(), 3u);
  EXPECT_EQ(r.gemSlips[0].size(), static_cast<size_t>(policy.gemRowsPlanned));
  p.energy = 0;
  p.energyDue = 1767225600 + 100;
  EXPECT_EQ(plan(p).gemRuns, 0);
}

TEST_F(PlanRound, ForgesAsOftenAsTheStockAllowsUpToThree) {
  // A new player: one visit gathers a dozen units at the least, one unit a forge: three.
  bot::Player p;
  EXPECT_EQ(plan(p).forges.size(), 3u);
  // Units in stock and what the visit gathers at the least (12), divided by a forge's units.
  p.stock[0] = 0;
  p.maxMaterials = 5;
  EXPECT_EQ(plan(p).forges.size(), 2u);
  p.maxMaterials = 13;
  EXPECT_EQ(plan(p).forges.size(), 1u);
  p.katanasForged = 41;
  auto r = plan(p);
  EXPECT_EQ(r.katanaColumns.back(), "Kt" + std::to_string(41 + static_cast<int>(r.forges.size())));
}

TEST_F(PlanRound, StrikesAreMostlyGoodSomePerfectSomeMissedAndSeeded) {
  policy.strikesPlanned = 4000;
  auto strikes = plan(bot::Player{}).forges.at(0);
  auto share = [&](bot::Strike s) {
    return static_cast<double>(std::count(strikes.begin(), strikes.end(), s)) / static_cast<double>(strikes.size());
  };
  EXPECT_NEAR(share(bot::Strike::Perfect), 0.20, 0.03);
  EXPECT_NEAR(share(bot::Strike::Miss), 0.15, 0.03);
  EXPECT_NEAR(share(bot::Strike::Good), 0.65, 0.03);
  std::mt19937 again{7};
  EXPECT_EQ(bot::planRound(bot::Player{}, newLevels(), 0, 1, policy, again).forges.at(0), strikes)
      << "the same seed, the same hand";
}

}  // namespace
