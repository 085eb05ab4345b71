// The bot's decisions: which upgrades it buys in which order and which it leaves, which katanas
// it keeps, sells, fights with and gives gems, which gems it combines, whether and where it
// gathers, how often it forges and mines gems, which adverts it takes, how long it fights.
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
  EXPECT_EQ(bot::chooseUpgrades(newLevels(),
                                {.coins = c.coins, .cash = c.cash, .coinReserve = c.reserve}),
            c.tags);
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
    // Cash: what adds most for its price. At gate level 1 a kill's cash chance of 1.3 % rises to
    // 4.3 % with the first cash-drop level and 7.3 % with the second; then coin drops. Critical
    // damage adds nothing without a critical chance.
    {"CashGoesWhereItAddsMostForItsPrice", 0, 20, 0, {9, 9, 8}},
    {"CashJustShort", 0, 4, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChooseUpgrades, ::testing::ValuesIn(kUpgrades),
                         testcases::caseName<UpgradeCase>);

TEST(ChooseUpgradesLimits, RowsAtTheirTopLevelAreNeverBought) {
  auto levels = newLevels();
  levels[4] = 15;  // critical chance
  levels[7] = 10;  // gathering speed
  auto tags = bot::chooseUpgrades(levels, {.cash = 100000});
  EXPECT_FALSE(tags.empty());
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 4), 0);
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 7), 0);
  // One short of the top and the cheapest row: bought once, then no more.
  levels[4] = 14;
  for (size_t other : {5, 6, 8, 9}) levels[other] = 100;
  tags = bot::chooseUpgrades(levels, {.cash = 100000});
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 4), 1);
}

TEST(ChooseUpgradesWorth, ARowThatAddsTooLittleForThePlayItsPriceCostsIsLeftAlone) {
  auto levels = newLevels();
  levels[2] = 60;  // damage: the next level costs 1.5^60 + 600 coins and adds 0.05 / 3.35 of it
  levels[0] = 4;   // the slot and speed rows at their ends, so nothing is saved for
  levels[3] = 5;
  levels[1] = 60;  // and HP no cheaper
  bot::UpgradeBudget budget{.coins = 100000000000, .paybackMinutes = 600};
  auto has = [](const std::vector<int>& tags, int tag) {
    return std::count(tags.begin(), tags.end(), tag) > 0;
  };
  EXPECT_TRUE(has(bot::chooseUpgrades(levels, budget), 0))
      << "an income not known yet: the purse decides";
  // 3.7e10 coins at 1e9 a minute are 37 minutes of play; 1.5 % of 600 minutes is 9.
  budget.coinsAMinute = 1e9;
  EXPECT_FALSE(has(bot::chooseUpgrades(levels, budget), 0));
  // At 1e10 a minute they are 3.7 minutes: worth it.
  budget.coinsAMinute = 1e10;
  EXPECT_TRUE(has(bot::chooseUpgrades(levels, budget), 0));
  // Coins lying idle, a thousand minutes of their income: the level costs no play.
  budget.coinsAMinute = 1e9;
  budget.coins = 1000000000000;
  EXPECT_TRUE(has(bot::chooseUpgrades(levels, budget), 0));
}

TEST(ChooseUpgradesWorth, CoinsLyingIdleMakeMoreCoinsAKillWorthLess) {
  auto levels = newLevels();
  levels[0] = 4, levels[1] = 80, levels[2] = 80, levels[3] = 5;  // nothing worth the coins
  levels[4] = 15, levels[5] = 100, levels[8] = 100;              // critical damage and coins a kill
  levels[7] = 10, levels[9] = 1000;                              // the others at their top or dear
  bot::UpgradeBudget budget{.coins = 1000,
                            .cash = 505,
                            .coinsAMinute = 1e9,
                            .cashAMinute = 100,
                            .standing = {.materialsMatter = false}};
  // Coins spent as they come: a tenth more coins a kill is worth a little more than a tenth more
  // critical damage at 75 %.
  EXPECT_EQ(bot::chooseUpgrades(levels, budget), (std::vector<int>{8}));
  // Two hours of coins lying unspent: the cash goes to the battles' damage.
  budget.coins = 120000000000;
  EXPECT_EQ(bot::chooseUpgrades(levels, budget), (std::vector<int>{5}));
}

TEST(ChooseUpgradesWorth, WhatALevelAdds) {
  auto levels = newLevels();
  bot::Standing standing;
  auto gain = [&](int tag) {
    return bot::upgradeGain(*bot::upgradeRowOfTag(tag), levels, standing);
  };
  // Damage and HP of new katanas: the first purchase stores level 2 where the effect read 0.
  EXPECT_NEAR(gain(0), 0.10 / 0.35, 1e-12);
  EXPECT_NEAR(gain(1), 0.10 / 1.85, 1e-12);
  levels[2] = 10;
  EXPECT_NEAR(gain(0), 0.05 / 0.85, 1e-12);
  // Critical damage adds nothing without a critical chance; with 75 % a tenth of the multiplier.
  EXPECT_EQ(gain(5), 0);
  levels[4] = 15;
  EXPECT_NEAR(gain(5), 0.75 * 0.1 / 1.375, 1e-12);
  EXPECT_EQ(gain(4), 0) << "critical chance at its top level";
  // Materials: nothing once the best one is in plenty.
  EXPECT_GT(gain(6), 0);
  standing.materialsMatter = false;
  EXPECT_EQ(gain(6), 0);
  EXPECT_EQ(gain(7), 0);
  // A cash drop that is certain many times over gains little from 3 % more.
  standing.gateLevel = 700;
  standing.towerFloor = 900;
  levels[9] = 300;
  EXPECT_LT(gain(9), 0.01);
  EXPECT_NEAR(bot::expectedCashAKill(50), 0.5 * (1 + 0.25 * (1 + 0.125 * (1 + 0.0625))), 0.01);
}

TEST(ChooseUpgradesLimits, APurseOfMillionsIsSpentInAFewDozenPresses) {
  auto tags = bot::chooseUpgrades(newLevels(), {.coins = 2000000000, .cash = 2000000000});
  EXPECT_LE(tags.size(), 40u) << "a round's upgrade panel stays a short visit";
  EXPECT_EQ(tags.front(), 2);
}

TEST(UpgradePrices, AsThePanelShowsThem) {
  struct Case {
    int tag, level;
    double price;
  };
  const Case cases[] = {{2, 1, 250},  {2, 2, 62500}, {1, 1, 22.25}, {0, 1, 11.5}, {3, 4, 1e8},
                        {4, 14, 150}, {7, 9, 80},    {8, 0, 5},     {9, 3, 20}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(bot::upgradePrice(*bot::upgradeRowOfTag(c.tag), c.level), c.price)
        << "tag " << c.tag;
  EXPECT_EQ(bot::upgradeRowOfTag(12), nullptr);
}

bot::Katana katana(int id, int damage, int hp, int maxHp, bool gem = false) {
  return {"Kt" + std::to_string(id), id, damage, hp, maxHp, gem};
}

class PlanRound : public ::testing::Test {
 protected:
  bot::RoundPlan plan(const bot::Player& p, int round = 1, int64_t now = 1767225600) {
    return bot::planRound(p, newLevels(), {.now = now, .round = round}, policy, rng);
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

TEST_F(PlanRound, ANewKatanaThatABestGemWouldMakeTheStrongestIsKeptAndGetsIt) {
  bot::Player p;
  // Kt1 carries a gem; Kt4, newer and without one, would pass it with the level-5 gem.
  p.katanas = {katana(1, 1400, 100, 100, true), katana(2, 1200, 100, 100, true),
               katana(3, 1300, 100, 100, true), katana(4, 1100, 100, 100)};
  p.gems = {{"Gem9", "img/gem/red/r5.png", 5, 0, false}};
  auto r = plan(p);
  EXPECT_EQ(r.sales, (std::vector<std::string>{"Kt2"}));
  ASSERT_EQ(r.sockets.size(), 1u);
  EXPECT_EQ(r.sockets[0].katana, "Kt4");
  EXPECT_EQ(bot::potentialDamage(p.katanas[3], 5), 1650);
  EXPECT_EQ(bot::potentialDamage(p.katanas[0], 5), 1400) << "a katana holds one gem";
  EXPECT_EQ(bot::potentialDamage(katana(5, 7, 1, 1), 1), 7) << "7 x 10 / 100 truncates to 0";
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

TEST_F(PlanRound, GathersInTheForestUntilTheMineOpensThenInTheMineWhileItPays) {
  bot::Player p;
  p.woodLevel = 7;
  for (int round = 1; round <= 3; ++round) EXPECT_EQ(plan(p, round).ground, bot::Ground::Forest);
  p.stock[4] = 200;  // redwood, the forest's best, for many rounds of forges
  EXPECT_EQ(plan(p).gatherBlocks, 0) << "nothing better to find there";
  p.woodLevel = 8;
  for (int round = 1; round <= 3; ++round) EXPECT_EQ(plan(p, round).ground, bot::Ground::Mine);
  EXPECT_EQ(plan(p).gatherBlocks, 6) << "90 s in blocks of 15 s";
  EXPECT_TRUE(plan(p).gatherBonus);
  // The mine's best for ten rounds of three forges of four units: gathering waits.
  p.maxMaterials = 4;
  p.stock[14] = 119;
  EXPECT_EQ(plan(p).gatherBlocks, 6);
  p.stock[14] = 120;
  EXPECT_EQ(plan(p).gatherBlocks, 0);
  EXPECT_EQ(plan(p).forges.size(), 3u) << "the stock feeds the forges";
}

TEST_F(PlanRound, MinesGemsWithTheEnergyThereIsAndWhatAdvertsRefillWhileGemsAreWanted) {
  bot::Player p;
  p.mineLevel = 7;
  EXPECT_EQ(plan(p).gemVisits, 0);
  p.mineLevel = 8;
  auto r = plan(p);
  EXPECT_EQ(r.gemRuns, 3);
  EXPECT_TRUE(r.gemRefill);
  EXPECT_EQ(r.gemVisits, policy.gemVisits);
  // The energy's three runs, then a refilled run a visit.
  ASSERT_EQ(r.gemSlips.size(), static_cast<size_t>(3 + policy.gemVisits));
  EXPECT_EQ(r.gemSlips[0].size(), static_cast<size_t>(policy.gemRowsPlanned));
  p.energy = 0;
  p.energyDue = 1767225600 + 100;
  EXPECT_EQ(plan(p).gemRuns, 0);
  EXPECT_EQ(plan(p).gemVisits, policy.gemVisits) << "the refills do not wait for the energy";
  // Gems enough: mining waits for its own energy, and there is none.
  for (int i = 0; i < policy.gemsWanted; ++i)
    p.gems.push_back({"Gem" + std::to_string(i), "img/gem/red/r1.png", 1, 0, false});
  EXPECT_EQ(plan(p).gemVisits, 0);
  p.energy = 2;
  r = plan(p);
  EXPECT_EQ(r.gemVisits, 1);
  EXPECT_FALSE(r.gemRefill);
  EXPECT_EQ(r.gemSlips.size(), 2u);
  policy.adverts = false;
  p.gems.clear();
  EXPECT_FALSE(plan(p).gemRefill) << "no adverts, no refills";
}

TEST_F(PlanRound, EachForgeTakesAllOfTheStrongestKindBeforeAnyOfTheNext) {
  bot::Player p;
  p.maxMaterials = 4;
  p.stock[14] = 5;   // Plutonium
  p.stock[13] = 10;  // Lithium
  p.stock[5] = 3;    // copper, weaker than redwood
  p.stock[4] = 1;    // redwood
  auto r = plan(p);
  ASSERT_EQ(r.forgeMaterials.size(), 3u);
  EXPECT_EQ(r.forgeMaterials[0], (std::vector<int>{14, 14, 14, 14}));
  EXPECT_EQ(r.forgeMaterials[1], (std::vector<int>{14, 13, 13, 13}));
  EXPECT_EQ(r.forgeMaterials[2], (std::vector<int>{13, 13, 13, 13}));
  p.stock = {};
  p.stock[5] = 3;
  p.stock[4] = 2;
  r = plan(p);
  ASSERT_FALSE(r.forgeMaterials.empty());
  EXPECT_EQ(r.forgeMaterials[0], (std::vector<int>{4, 4, 5, 5}))
      << "redwood's 580 before copper's 200";
}

TEST_F(PlanRound, LongWithoutABetterKatanaForgingSlowsToOneARound) {
  bot::Player p;
  p.stock[14] = 1000;
  p.maxMaterials = 4;
  auto forges = [&](int since) {
    return bot::planRound(p, newLevels(), {.forgesSinceRecord = since}, policy, rng).forges.size();
  };
  EXPECT_EQ(forges(0), 3u);
  EXPECT_EQ(forges(policy.forgesWithoutRecord), 3u);
  EXPECT_EQ(forges(policy.forgesWithoutRecord + 1), 1u);
}

TEST_F(PlanRound, TakesTheAdvertsTheGameOffers) {
  bot::Player p;
  p.katanas = {katana(1, 50, 100, 100), katana(2, 10, 50, 50), katana(3, 90, 300, 300),
               katana(4, 5, 20, 20)};
  auto r = plan(p);
  EXPECT_TRUE(r.sellDouble);
  EXPECT_TRUE(r.doubleSpeed);
  EXPECT_TRUE(r.freeReturn);
  EXPECT_EQ(r.continues, policy.continues);
  policy.adverts = false;
  r = plan(p);
  EXPECT_FALSE(r.sellDouble || r.doubleSpeed || r.freeReturn || r.gatherBonus);
  EXPECT_EQ(r.continues, 0);
}

TEST_F(PlanRound, TheBattlesFitTheTimeLeftInTheSession) {
  bot::Player p;
  p.katanas = {katana(1, 50, 100, 100)};
  auto blocks = [&](double left) {
    return bot::planRound(p, newLevels(), {.secondsLeft = left}, policy, rng).battleBlocks;
  };
  EXPECT_EQ(blocks(1800), policy.battleBlocks) << "a fresh session: the longest battles";
  const int shorter = blocks(600);
  EXPECT_LT(shorter, policy.battleBlocks);
  EXPECT_GE(shorter, 5);
  EXPECT_EQ(blocks(60), 1) << "the end of a session: a short fight all the same";
}

TEST_F(PlanRound, TheWeakestGemsAreCombinedWhileThatMakesABetterOneAndTheBestAreKept) {
  bot::Player p;
  // Five level-1 fire gems and three good ones; four of the level-1 ones would not be worth it
  // alone against the kept three, so: the five weakest, the three best kept out.
  for (int i = 1; i <= 5; ++i)
    p.gems.push_back({"Gem" + std::to_string(i), "img/gem/red/r1.png", 1, 0, false});
  p.gems.push_back({"Gem6", "img/gem/blue/b4.png", 4, 1, false});
  p.gems.push_back({"Gem7", "img/gem/blue/b4.png", 4, 1, false});
  p.gems.push_back({"Gem8", "img/gem/red/r5.png", 5, 0, false});
  p.totalGems = 8;
  auto r = plan(p);
  ASSERT_EQ(r.combines.size(), 1u);
  // One grid button stands for the picture: pressed five times, named by its first free gem.
  EXPECT_EQ(r.combines[0], std::vector<std::string>(5, "Gem1|lbimg/gem/red/r1.png"));
  // Level-4 and level-5 gems are worth more than what they would make together.
  p.gems.erase(p.gems.begin(), p.gems.begin() + 5);
  p.gems.push_back({"Gem9", "img/gem/red/r4.png", 4, 0, false});
  p.gems.push_back({"Gem10", "img/gem/red/r4.png", 4, 0, false});
  EXPECT_TRUE(plan(p).combines.empty());
  // The rules' odds: five level-1 gems give a chance of 195 for the first step (level 2 for
  // sure), then 68.25, 23.9, 8.4, 2.9 %: 2 + 0.6825 + 0.163 + 0.0136 + 0.0004 on average.
  EXPECT_NEAR(bot::expectedCombinedLevel(5, 0), 2.86, 0.005);
  EXPECT_NEAR(bot::expectedGemLevel(0), 1, 1e-12);
  EXPECT_LT(bot::expectedCombinedLevel(25, 0), 5) << "five level-5 gems make less than level 5";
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
    return static_cast<double>(std::count(strikes.begin(), strikes.end(), s)) /
           static_cast<double>(strikes.size());
  };
  EXPECT_NEAR(share(bot::Strike::Perfect), 0.20, 0.03);
  EXPECT_NEAR(share(bot::Strike::Miss), 0.15, 0.03);
  EXPECT_NEAR(share(bot::Strike::Good), 0.65, 0.03);
  std::mt19937 again{7};
  EXPECT_EQ(bot::planRound(bot::Player{}, newLevels(), {}, policy, again).forges.at(0), strikes)
      << "the same seed, the same hand";
}

}  // namespace
