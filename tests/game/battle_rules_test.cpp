// The battle's arithmetic: the blade bands, one exchange (critical, splash, bands, kills,
// saturation), the rewards of a kill with the real percentage roll on a seeded engine, the
// slime rows of both modes, the gate's spawn interval and the tower's time factor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "modes/battle/battle_rules.h"
#include "modes/gate/gate_rules.h"
#include "modes/rules_io.h"
#include "modes/tower/tower_rules.h"

namespace {

using battle::Band;
// Limits for the rows that push past a type's range. A case that needs twice kMax widens it to
// int64_t first, because 2 * kMax in int32_t would overflow in the test itself.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// --- bands ---

struct BandCase {
  const char* name;
  // Arguments of bandFor in the order it takes them. The rows use f = 10, which puts the band
  // edges at 10 and 50.
  float g, f;
  bool tipBand;
  Band want;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BandCase. Without it a failure would print the struct's raw bytes instead of the case's name.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandTest, DistanceFromTheAnchorPicksTheBand) {
  const auto& c = GetParam();
  EXPECT_EQ(battle::bandFor(c.g, c.f, c.tipBand), c.want);
}

// Each edge belongs to the band further out: with f = 10, 9.99 is still Hilt and 10 is Middle,
// 49.9 is Middle and 50 is Tip. With tipBand false there is no third band, so 70 and 150 both stay
// Middle. The lambda turns the name into part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bands, BandTest, ::testing::Values(
    BandCase{"gate_at_anchor", 0, 10, true, Band::Hilt},
    BandCase{"gate_just_inside_hilt", 9.99f, 10, true, Band::Hilt},
    BandCase{"gate_hilt_edge_is_middle", 10, 10, true, Band::Middle},
    BandCase{"gate_just_before_tip", 49.9f, 10, true, Band::Middle},
    BandCase{"gate_tip_edge", 50, 10, true, Band::Tip},
    BandCase{"gate_near_the_end", 99.9f, 10, true, Band::Tip},
    BandCase{"gate_beyond_full_width_is_tip", 100, 10, true, Band::Tip},
    BandCase{"gate_far_beyond", 1000, 10, true, Band::Tip},
    BandCase{"tower_at_anchor", 0, 10, false, Band::Hilt},
    BandCase{"tower_hilt_edge", 10, 10, false, Band::Middle},
    BandCase{"tower_far_half_is_unchanged", 70, 10, false, Band::Middle},
    BandCase{"tower_beyond_full_width_is_unchanged", 150, 10, false, Band::Middle}),
    [](const auto& info) { return std::string(info.param.name); });

// --- one exchange ---

struct ExchangeCase {
  const char* name;
  battle::ExchangeIn in;
  // Expected results, not inputs: both HPs are what remains after the exchange, and neither stops
  // at zero. A slime with 0 HP cut for 35 ends at -35.
  int64_t damage, wear, slimeHp, bladeHp;
  // Tells of the slime only: true once its remaining HP is 0 or less. A blade worn down to -4
  // leaves it false.
  bool kill;
};
void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

// Builds the input of one exchange. The defaults describe a plain cut, middle band, multiplier 1,
// no splash, so a row spells out only what it is about. skill matters to the splash rows, which is
// why it comes last.
battle::ExchangeIn hit(int64_t dmg, int64_t hp, int64_t power, int64_t slimeHp,
                       Band band = Band::Middle, float m = 1, bool splash = false,
                       int32_t skill = 0) {
  battle::ExchangeIn in;
  in.bladeDamage = dmg;
  in.bladeHp = hp;
  in.slimePower = power;
  in.slimeHp = slimeHp;
  in.band = band;
  in.multiplier = m;
  in.splash = splash;
  in.skillPower = skill;
  return in;
}

class ExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeTest, DamageWearAndBothHps) {
  const auto& c = GetParam();
  const battle::ExchangeOut out = battle::exchange(c.in);
  EXPECT_EQ(out.damage, c.damage);
  EXPECT_EQ(out.wear, c.wear);
  EXPECT_EQ(out.slimeHp, c.slimeHp);
  EXPECT_EQ(out.bladeHp, c.bladeHp);
  EXPECT_EQ(out.kill, c.kill);
}

// Halves are cut off, not rounded: on the hilt 35 / 2 gives 17 damage and 9 x 2 gives 18 wear,
// leaving 100 - 17 = 83 and 185 - 18 = 167; on the tip 9 / 2 gives 4 wear. Multiplier and band
// combine, 10 x 2.0 x 2 = 40. The splash row works out as 15 x 0.2 x 100 x 0.1 = 30.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so that row fails if the damage passes
// through one. In the last saturation row the blade's HP stops at kMin64.
INSTANTIATE_TEST_SUITE_P(Exchanges, ExchangeTest, ::testing::Values(
    // The first slime at level 1: power 0, HP 0; it dies and wears nothing.
    ExchangeCase{"first_slime_dies_unharmed", hit(35, 185, 0, 0), 35, 0, -35, 185, true},
    ExchangeCase{"middle_band_as_is", hit(35, 185, 8, 36), 35, 8, 1, 177, false},
    ExchangeCase{"exactly_one_hp_left_survives", hit(10, 50, 3, 11), 10, 3, 1, 47, false},
    ExchangeCase{"zero_hp_left_dies", hit(10, 50, 3, 10), 10, 3, 0, 47, true},
    ExchangeCase{"hilt_halves_damage_doubles_wear", hit(35, 185, 9, 100, Band::Hilt), 17, 18, 83, 167, false},
    ExchangeCase{"tip_doubles_damage_halves_wear", hit(35, 185, 9, 100, Band::Tip), 70, 4, 30, 181, false},
    ExchangeCase{"critical_150_percent_truncates", hit(35, 185, 2, 100, Band::Middle, 1.5f), 52, 2, 48, 183, false},
    ExchangeCase{"critical_with_bonus_on_the_tip", hit(10, 100, 2, 100, Band::Tip, 2.0f), 40, 1, 60, 99, false},
    // The splash: c = trunc(skill x 0.2 x c x 0.1) and no wear, bands still apply.
    ExchangeCase{"splash_level_3_gem", hit(100, 50, 40, 500, Band::Middle, 1, true, 15), 30, 0, 470, 50, false},
    ExchangeCase{"splash_on_its_hilt", hit(100, 50, 40, 500, Band::Hilt, 1, true, 15), 15, 0, 485, 50, false},
    ExchangeCase{"splash_critical", hit(100, 50, 40, 500, Band::Middle, 1.5f, true, 25), 75, 0, 425, 50, false},
    ExchangeCase{"wear_below_zero_hp", hit(1, 5, 9, 100), 1, 9, 99, -4, false},
    // Garbled or huge fields never wrap.
    // Past 32 bits the numbers go on; at the 64-bit ends they stop.
    ExchangeCase{"damage_past_32_bits_doubles_on_the_tip", hit(kMax, 10, 1, 10, Band::Tip), 2 * int64_t{kMax}, 0,
                 10 - 2 * int64_t{kMax}, 10, true},
    ExchangeCase{"damage_past_2_to_the_53_stays_exact", hit(9007199254740993, 10, 1, 9007199254740995), 9007199254740993, 1,
                 2, 9, false},
    ExchangeCase{"huge_damage_on_the_tip_saturates", hit(kMax64, 10, 1, 10, Band::Tip), kMax64, 0, kMin64 + 11, 10, true},
    ExchangeCase{"huge_wear_on_the_hilt_saturates", hit(1, kMin64 + 5, kMax64, 10, Band::Hilt), 0, kMax64, 10, kMin64, false},
    ExchangeCase{"negative_damage_heals_the_slime", hit(-20, 10, 1, 10), -20, 1, 30, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bonus adds to the 1.5, it does not multiply it: 0.7 + 1.5 = 2.2. Without a critical the
// bonus is ignored and the factor stays 1.
TEST(CriticalTest, MultiplierIsBonusPlusOneAndAHalfOnlyOnACritical) {
  EXPECT_FLOAT_EQ(battle::criticalMultiplier(false, 0.7f), 1.0f);
  EXPECT_FLOAT_EQ(battle::criticalMultiplier(true, 0), 1.5f);
  EXPECT_FLOAT_EQ(battle::criticalMultiplier(true, 0.7f), 2.2f);
}

// --- rewards ---

struct CoinCase {
  const char* name;
  int32_t power;
  double factor;
  int32_t upgrade;
  // A fraction of a coin is kept, as in 1.3, so the reward is compared as a double with a tiny
  // tolerance.
  double want;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }
class CoinTest : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinTest, CoinsOfAKill) {
  const auto& c = GetParam();
  EXPECT_NEAR(battle::coinReward(c.power, c.factor, c.upgrade), c.want, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinTest, ::testing::Values(
    CoinCase{"gate_first_slime_one_coin", 0, 0.85, 0, 1},
    CoinCase{"gate_first_slime_with_upgrade_3", 0, 0.85, 3, 1.3},
    CoinCase{"gate_power_8", 8, 0.85, 0, 7.8},
    CoinCase{"gate_power_8_upgrade_10", 8, 0.85, 10, 15.6},
    CoinCase{"tower_power_1", 1, 1.135, 0, 2.135},
    CoinCase{"tower_power_40_upgrade_2", 40, 1.135, 2, 55.68}),
    [](const auto& info) { return std::string(info.param.name); });

// Dice whose percentage roll succeeds a given number of times, then fails; they note the
// chances asked.
struct CountedDice : rules::Dice {
  explicit CountedDice(int successes) : left(successes) {}
  bool percent(float chance) override {
    // Noted before the answer is given, so the chance of the failing roll is in the list too.
    asked.push_back(chance);
    // Compares first, then counts down: with 3 the first three rolls succeed, and the fourth and
    // later ones fail.
    return left-- > 0;
  }
  // The other two draws give their low end and are not noted, so asked holds percentage rolls
  // only.
  int between(int lo, int) override { return lo; }
  double real(double lo, double) override { return lo; }
  int left;
  std::vector<float> asked;
};

TEST(CashTest, ChanceHalvesAfterEverySuccess) {
  CountedDice dice(3);
  EXPECT_EQ(battle::cashRoll(40, dice), 3);
  // Four chances for three successes: the roll at 5 is the one that fails and ends the loop.
  // Halving 40 is exact in float, so comparing with == is sound here.
  EXPECT_EQ(dice.asked, (std::vector<float>{40, 20, 10, 5}));
}

TEST(CashTest, EndsEvenWhenEveryRollWouldSucceed) {
  // The real roll: a huge chance is certain while it stays above 100 (93 halvings from 1e30),
  // then halves below the smallest draw (0.001) and stops.
  std::mt19937 engine(3);
  rules::EngineDice dice(engine);
  const int32_t k = battle::cashRoll(1e30, dice);
  EXPECT_GE(k, 93);
  // After 110 halvings 1e30 is down to about 0.0008, below the smallest draw, so the loop must
  // have ended by then; 120 leaves some room.
  EXPECT_LT(k, 120);
}

TEST(CashTest, LevelHundredMakesTheFirstCashCertain) {
  std::mt19937 engine(11);
  rules::EngineDice dice(engine);
  // One lucky roll would prove little, so 200 must all succeed. A chance of only 95 would get
  // through that less than once in 20,000 runs.
  for (int i = 0; i < 200; ++i) EXPECT_GE(battle::cashRoll(gate::cashChance(100, 0), dice), 1);
}

TEST(CashTest, DistributionOfTheHalvingLoopOnASeededEngine) {
  // q = 60: P(k >= 1) = 0.6, P(k >= 2) = 0.6 x 0.3 = 0.18, P(k >= 3) = 0.18 x 0.15 = 0.027.
  std::mt19937 engine(5);
  rules::EngineDice dice(engine);
  const int n = 20000;
  // Indexed by k from 1 to 3; slot 0 stays unused.
  int atLeast[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const int k = battle::cashRoll(60, dice);
    // Counts are cumulative: a roll of 3 adds to slots 1, 2 and 3, and a higher one does the same,
    // which matches the P(k >= j) in p.
    for (int j = 1; j <= 3; ++j)
      if (k >= j) ++atLeast[j];
  }
  const double p[4] = {0, 0.6, 0.18, 0.027};
  for (int j = 1; j <= 3; ++j) {
    // Four standard deviations of a share measured over n rolls: for p = 0.6 about 0.014, so 0.586
    // to 0.614 passes. The draw starting at 0.001 instead of 0 shifts the true share by only about
    // 0.000004, far inside that.
    const double spread = 4 * std::sqrt(p[j] * (1 - p[j]) / n);
    EXPECT_NEAR(double(atLeast[j]) / n, p[j], spread) << "k >= " << j;
  }
}

// --- slime rows ---

struct GateRowCase {
  const char* name;
  // n is the slime's place in the battle, counted from 0, so the eleventh slime has n = 10.
  int32_t level, n;
  bool winged;
  int64_t power, hp;
  bool boss;
  int tag;
  float width;
};
void PrintTo(const GateRowCase& c, std::ostream* os) { *os << c.name; }
class GateRowTest : public ::testing::TestWithParam<GateRowCase> {};

TEST_P(GateRowTest, PowerHpKindAndSize) {
  const auto& c = GetParam();
  const auto s = gate::gateSlime(c.level, c.n, c.winged);
  EXPECT_EQ(s.power, c.power);
  EXPECT_EQ(s.maxHp, c.hp);
  EXPECT_EQ(s.boss, c.boss);
  EXPECT_EQ(s.winged, c.winged);
  EXPECT_EQ(s.tag, c.tag);
  EXPECT_FLOAT_EQ(s.widthShare, c.width);
}

// The ordinary rows fit power = trunc(0.8 x level x level x (n mod 10 + 1)), doubled with wings,
// and HP = trunc(4.5 x power). Level 10 with n = 13: 0.8 x 100 x 4 = 320, winged 640, HP 2880. A
// boss comes at n = 10, 20, 30 but not at 0, and multiplies by five after truncating: at level 3,
// 7.2 becomes 7, then 35, and HP 157.5 becomes 157. At level 1 the same order turns 0.8 into 0,
// hence the boss without power.
INSTANTIATE_TEST_SUITE_P(GateRows, GateRowTest, ::testing::Values(
    GateRowCase{"level1_first_is_harmless", 1, 0, false, 0, 0, false, 0, 0.0885f},
    GateRowCase{"level1_second", 1, 1, false, 1, 4, false, 0, 0.0885f},
    GateRowCase{"level1_tenth", 1, 9, false, 8, 36, false, 0, 0.0885f},
    GateRowCase{"level1_eleventh_is_a_zero_boss", 1, 10, false, 0, 0, true, 1, 0.2f},
    GateRowCase{"level3_boss", 3, 20, false, 35, 157, true, 1, 0.2f},
    GateRowCase{"level3_winged_boss_doubles_after_five_fold", 3, 30, true, 70, 315, true, 1, 0.2f},
    GateRowCase{"level10_n13_winged", 10, 13, true, 640, 2880, false, 0, 0.0885f},
    GateRowCase{"level500_n7", 500, 7, false, 1600000, 7200000, false, 0, 0.0885f},
    GateRowCase{"level_past_46341_goes_past_32_bits", 100000, 9, true, 160000000000, 720000000000, false, 0, 0.0885f},
    GateRowCase{"huge_level_saturates", kMax, 9, true, kMax64, kMax64, false, 0, 0.0885f}),
    [](const auto& info) { return std::string(info.param.name); });

struct TowerRowCase {
  const char* name;
  int32_t floor, n;
  int64_t power, hp;
  bool boss;
  int tag;
  float width;
};
void PrintTo(const TowerRowCase& c, std::ostream* os) { *os << c.name; }
class TowerRowTest : public ::testing::TestWithParam<TowerRowCase> {};

TEST_P(TowerRowTest, PowerHpKindAndSize) {
  const auto& c = GetParam();
  const auto s = tower::towerSlime(c.floor, c.n);
  EXPECT_EQ(s.power, c.power);
  EXPECT_EQ(s.maxHp, c.hp);
  EXPECT_EQ(s.boss, c.boss);
  // In the tower wings go with the boss and with nothing else, so the case has no field of its own
  // for them.
  EXPECT_EQ(s.winged, c.boss);
  EXPECT_EQ(s.tag, c.tag);
  EXPECT_FLOAT_EQ(s.widthShare, c.width);
}

// From the second slime on, power fits 2 x floor x floor, and 10 x floor x floor for a boss; HP is
// eight times the power. Floor 4 with n = 20: 10 x 16 = 160, HP 1280. The very first slime, n = 0,
// has half the usual power, 1 instead of 2 on floor 1.
INSTANTIATE_TEST_SUITE_P(TowerRows, TowerRowTest, ::testing::Values(
    TowerRowCase{"floor1_first_is_weaker", 1, 0, 1, 8, false, 33, 0.13f},
    TowerRowCase{"floor1_second", 1, 1, 2, 16, false, 33, 0.13f},
    TowerRowCase{"floor1_tenth", 1, 9, 2, 16, false, 33, 0.13f},
    TowerRowCase{"floor1_eleventh_is_the_boss", 1, 10, 10, 80, true, 333, 0.25f},
    TowerRowCase{"floor2_after_the_boss_keeps_counting", 2, 11, 8, 64, false, 33, 0.13f},
    TowerRowCase{"floor4_twenty_first_boss", 4, 20, 160, 1280, true, 333, 0.25f},
    TowerRowCase{"floor_past_32_bits", 60000, 5, 7200000000, 57600000000, false, 33, 0.13f},
    TowerRowCase{"huge_floor_saturates", kMax, 10, kMax64, kMax64, true, 333, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- clocks of the two scenes ---

struct IntervalCase {
  const char* name;
  int level;
  float seconds;
};
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }
class SpawnIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SpawnIntervalTest, ByHundredsOfLevels) {
  EXPECT_FLOAT_EQ(gate::spawnInterval(GetParam().level), GetParam().seconds);
}

// Two steps, each taken on the round level itself: 99 still waits 2.5 seconds and 100 waits 1.5.
// From 200 on the interval no longer shrinks, so level 5000 equals level 200.
INSTANTIATE_TEST_SUITE_P(Intervals, SpawnIntervalTest, ::testing::Values(
    IntervalCase{"level1", 1, 2.5f}, IntervalCase{"level99", 99, 2.5f}, IntervalCase{"level100", 100, 1.5f},
    IntervalCase{"level199", 199, 1.5f}, IntervalCase{"level200", 200, 0.92f}, IntervalCase{"level5000", 5000, 0.92f}),
    [](const auto& info) { return std::string(info.param.name); });

struct FactorCase {
  const char* name;
  double level;
  bool doubled;
  float f;
};
void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }
class TimeFactorTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(TimeFactorTest, SpeedLevelAndDoubleSpeed) {
  EXPECT_FLOAT_EQ(tower::timeFactorFor(GetParam().level, GetParam().doubled), GetParam().f);
}

// The rows fit 1 - 0.1 x level, halved at double speed: level 5 gives 0.5, then 0.25. Level 12
// would come out at -0.2 and is held at 0.05, so the factor stays above zero; a negative level has
// no such stop and gives 1.2.
INSTANTIATE_TEST_SUITE_P(Factors, TimeFactorTest, ::testing::Values(
    FactorCase{"level0", 0, false, 1}, FactorCase{"level0_double", 0, true, 0.5f},
    FactorCase{"level5", 5, false, 0.5f}, FactorCase{"level5_double", 5, true, 0.25f},
    FactorCase{"garbled_level12_keeps_time_moving", 12, false, 0.05f},
    FactorCase{"garbled_negative_level_is_slower", -2, false, 1.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the end panel's repair offer ---

struct RepairCase {
  const char* name;
  bool tower;
  // kcoin is the purse before the battle's coins are added. The tower rows leave hp at 0, since
  // its terms do not take it.
  int64_t coins, hp, maxHp, kcoin;
  int64_t net;  // what the repair leaves in the purse, as the panel shows it
  bool affordable;
  int64_t cost;     // taken once the battle's coins are in
  // Checked only when affordable is true; the other rows carry a 0 that nothing reads.
  int64_t balance;  // after a repair that can be paid
};
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }
class RepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairTest, WhatTheRepairCostsAndWhetherThePurseCanPay) {
  const auto& c = GetParam();
  // The gate's price depends on the HP lost, the tower's on the full HP alone, so only the gate is
  // given hp.
  const battle::RepairTerms t = c.tower ? tower::repairTerms(c.coins, c.maxHp, c.kcoin)
                                        : gate::repairTerms(c.coins, c.hp, c.maxHp, c.kcoin);
  EXPECT_EQ(t.net, c.net);
  EXPECT_EQ(t.net, c.coins - t.cost) << "the value shown is what the repair leaves";
  EXPECT_EQ(t.affordable, c.affordable);
  EXPECT_EQ(t.cost, c.cost);
  if (c.affordable) {
    EXPECT_EQ(c.kcoin + c.coins - t.cost, c.balance);
  }
}

// Gate: a broken katana of 185 costs 185, so a purse of 179 with 5 coins is one short and 180 just
// pays, leaving 0. Tower: 0.85 x 185 = 157.25 is charged as 158, yet the purse and coins must
// reach 185. So 174 + 10 = 184 is refused although it exceeds the price, while 175 + 10 pays and
// leaves 27.
INSTANTIATE_TEST_SUITE_P(Terms, RepairTest, ::testing::Values(
    // Gate defence pays the HP lost out of the battle's coins.
    RepairCase{"gate_whole_katana_banks_the_coins", false, 12, 185, 185, 0, 12, true, 0, 12},
    RepairCase{"gate_broken_purse_short", false, 5, 0, 185, 179, -180, false, 185, 0},
    RepairCase{"gate_broken_purse_pays", false, 5, 0, 185, 180, -180, true, 185, 0},
    RepairCase{"gate_past_32_bits", false, 3000000000, 185, 185, 2000000000, 3000000000, true, 0, 5000000000},
    RepairCase{"gate_katana_above_full_costs_nothing", false, 7, 300, 185, 0, 7, true, 0, 7},
    RepairCase{"gate_big_katana", false, 0, 0, 4000000000000, 4000000000000, -4000000000000, true, 4000000000000, 0},
    // The tower charges 85 % of the full HP, a fraction of a coin as a whole one; payable once
    // purse and coins reach the full HP.
    RepairCase{"tower_pays_from_the_coins", true, 200, 0, 185, 0, 42, true, 158, 42},
    RepairCase{"tower_one_short", true, 10, 0, 185, 174, -148, false, 158, 0},
    RepairCase{"tower_just_enough", true, 10, 0, 185, 175, -148, true, 158, 27},
    RepairCase{"tower_exact_at_any_size", true, 0, 0, 1000000000000001, 1000000000000001,
               -850000000000001, true, 850000000000001, 150000000000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TowerPattern, ThrustsWinATenthAndTheOthersShareTheRest) {
  std::mt19937 engine(17);
  rules::EngineDice dice(engine);
  const int n = 20000;
  // Six slots so that patterns 1 to 5 index it directly.
  int counts[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const int pattern = tower::drawPattern(dice);
    // ASSERT, not EXPECT: it leaves the test before a pattern out of range could write outside
    // counts.
    ASSERT_GE(pattern, 1);
    ASSERT_LE(pattern, 5);
    ++counts[pattern];
  }
  // The roll passes below 10 of [0.001, 100): a share of 9.999 / 99.999.
  const double thrusts = 9.999 / 99.999;
  // Pattern 5 is the thrusts. The share is about 0.1, and four standard deviations over 20,000
  // draws allow about 0.0085 either way.
  EXPECT_NEAR(double(counts[5]) / n, thrusts, 4 * std::sqrt(thrusts * (1 - thrusts) / n));
  // The other four split what is left evenly, about 0.225 each, with about 0.012 allowed either
  // way.
  for (int p = 1; p <= 4; ++p) {
    const double share = (1 - thrusts) / 4;
    EXPECT_NEAR(double(counts[p]) / n, share, 4 * std::sqrt(share * (1 - share) / n))
        << "pattern " << p;
  }
}

}  // namespace
