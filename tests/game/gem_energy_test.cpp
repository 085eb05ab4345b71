// The mine's energy arithmetic on its own: every branch of the refresh, damaged stored values,
// times past 2038 and at the ends of the 64-bit range; and what a run's counts are worth.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "modes/gem/gem_rules.h"

namespace {

using gem::Countdown;
using gem::kRefillPeriod;

// Each case passes this as the current time, so no result depends on the machine's clock.
constexpr int64_t kNow = 1767225600;   // 2026-01-01
constexpr int64_t k2038 = 2147483647;  // the last second a signed 32-bit time holds
constexpr int64_t kHour = 3600;

// One call of gem::refresh: the four inputs, then the expected result. The columns secondsLeft,
// newEnergy and newDue are compared only when the countdown or the matching write flag says they
// apply; elsewhere the table's 0 is not checked.
struct RefreshCase {
  const char* name;
  int32_t cur, max;
  // A double, unlike the integer clock beside it, so the table can also feed in NaN and values far
  // outside the 64-bit range.
  double due;
  int64_t now;
  // expected
  int shown;
  // Stop goes with full energy, Continue with a due moment still ahead, and Start with points just
  // given while the energy stays below the maximum.
  Countdown countdown;
  int64_t secondsLeft;  // checked while the countdown runs
  // The two write flags are independent: filling up writes the energy but no due moment, while a
  // due moment too far ahead is rewritten to now plus one period with the energy left alone.
  bool writeEnergy;
  int newEnergy;
  bool writeDue;
  int64_t newDue;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

// A period is 5 hours, and the first point falls at the due moment itself. Six hours late
// therefore gives 1 + 6 / 5 = 2 points in whole-number division, and the due moment moves on by
// two periods, from 6 hours ago to 4 hours ahead. Moving it from the old due moment rather than
// from now keeps the hour already waited.
const RefreshCase kRefreshCases[] = {
    {"FreshStoreIsFull", 3, 3, 0, kNow, 3, Countdown::Stop, 0, false, 0, false, 0},
    {"AboveTheMaximumShowsTheMaximum", 7, 3, 0, kNow, 3, Countdown::Stop, 0, false, 0, false, 0},
    {"DueAheadCountsDownToIt", 1, 3, double(kNow + 100), kNow, 1, Countdown::Continue, 100, false,
     0, false, 0},
    {"DueAFullPeriodAhead", 2, 3, double(kNow + kRefillPeriod), kNow, 2, Countdown::Continue,
     kRefillPeriod, false, 0, false, 0},
    {"ClockSetBackCountsAtMostOnePeriod", 0, 3, double(kNow + 40 * kHour), kNow, 0,
     Countdown::Continue, kRefillPeriod, false, 0, true, kNow + kRefillPeriod},
    {"NegativeEnergyCountsAsNothing", -5, 3, double(kNow + 10), kNow, 0, Countdown::Continue, 10,
     false, 0, false, 0},
    {"DueThisVerySecondGivesItsPoint", 0, 3, double(kNow), kNow, 1, Countdown::Start, kRefillPeriod,
     true, 1, true, kNow + kRefillPeriod},
    {"OnePointDueAnHourAgo", 0, 3, double(kNow - kHour), kNow, 1, Countdown::Start, 4 * kHour, true,
     1, true, kNow - kHour + kRefillPeriod},
    {"TwoPointsAfterSixHours", 0, 3, double(kNow - 6 * kHour), kNow, 2, Countdown::Start, 4 * kHour,
     true, 2, true, kNow - 6 * kHour + 2 * kRefillPeriod},
    {"ExactlyOnePeriodLateGivesTwo", 0, 3, double(kNow - kRefillPeriod), kNow, 2, Countdown::Start,
     kRefillPeriod, true, 2, true, kNow + kRefillPeriod},
    {"OneSecondBeforeTheSecondPoint", 0, 3, double(kNow - kRefillPeriod + 1), kNow, 1,
     Countdown::Start, 1, true, 1, true, kNow + 1},
    {"TwelveHoursAwayFillsUp", 2, 3, double(kNow - 12 * kHour), kNow, 3, Countdown::Stop, 0, true,
     3, false, 0},
    {"NeverStartedCountsFromNineteenSeventy", 0, 3, 0, kNow, 3, Countdown::Stop, 0, true, 3, false,
     0},
    {"NegativeEnergyLongAgoFillsUp", -9, 3, double(kNow - 20 * kHour), kNow, 3, Countdown::Stop, 0,
     true, 3, false, 0},
    {"NotANumberDueCountsAsNineteenSeventy", 0, 3, std::nan(""), kNow, 3, Countdown::Stop, 0, true,
     3, false, 0},
    {"DueFarInThePastSaturates", 0, 3, -1e300, kNow, 3, Countdown::Stop, 0, true, 3, false, 0},
    {"DueFarInTheFutureSaturates", 0, 3, 1e300, kNow, 0, Countdown::Continue, kRefillPeriod, false,
     0, true, kNow + kRefillPeriod},
    {"LargerMaximum", 1, 10, double(kNow - 3 * kRefillPeriod - 5), kNow, 5, Countdown::Start,
     kRefillPeriod - 5, true, 5, true, kNow - 3 * kRefillPeriod - 5 + 4 * kRefillPeriod},
    {"NoMaximumIsAlwaysFull", 0, 0, double(kNow - kHour), kNow, 0, Countdown::Stop, 0, false, 0,
     false, 0},
    {"NegativeMaximumCountsAsNone", 2, -4, double(kNow - kHour), kNow, 0, Countdown::Stop, 0, false,
     0, false, 0},
    // Times a 32-bit integer cannot hold.
    {"DueJustBefore2038NowJustAfter", 0, 3, double(k2038 - 100), k2038 + 100, 1, Countdown::Start,
     kRefillPeriod - 200, true, 1, true, k2038 - 100 + kRefillPeriod},
    {"DueAfter2038StillAhead", 1, 3, double(k2038 + 500), k2038 + 1, 1, Countdown::Continue, 499,
     false, 0, false, 0},
    {"FarFutureClock", 0, 3, 4.0e12, int64_t(4.0e12) + kHour, 1, Countdown::Start, 4 * kHour, true,
     1, true, int64_t(4.0e12) + kRefillPeriod},
};

class EnergyRefresh : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(EnergyRefresh, ShowsCountsAndWritesAsTheRulesSay) {
  const RefreshCase& c = GetParam();
  const gem::Refresh r = gem::refresh(c.cur, c.max, c.due, c.now);
  EXPECT_EQ(r.shown, c.shown);
  EXPECT_EQ(r.countdown, c.countdown);
  // A stopped countdown has no time to show, so secondsLeft is left unchecked then.
  if (c.countdown != Countdown::Stop) {
    EXPECT_EQ(r.secondsLeft, c.secondsLeft);
  }
  EXPECT_EQ(r.writeEnergy, c.writeEnergy);
  if (c.writeEnergy) {
    EXPECT_EQ(r.newEnergy, c.newEnergy);
  }
  EXPECT_EQ(r.writeDue, c.writeDue);
  if (c.writeDue) {
    EXPECT_EQ(r.newDue, c.newDue);
  }
}

// The name column becomes part of the test's name, so each must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, EnergyRefresh, ::testing::ValuesIn(kRefreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whenever the countdown starts, the stored due moment and the countdown agree: the next point
// comes exactly when the time shown runs out, for every lateness over three periods.
TEST(EnergyRefreshRule, TheCountdownAlwaysEndsAtTheStoredMoment) {
  // Lateness stays under three periods, so at most 3 points of 5 are given and the countdown never
  // stops for being full.
  const int64_t due = kNow - 3 * kRefillPeriod;
  // The step of 599 does not divide the 18000-second period, so the samples fall at shifting
  // offsets within it. Zero is the due second itself; exactly one period late is a case of the
  // table above.
  for (int64_t late = 0; late < 3 * kRefillPeriod; late += 599) {
    // The stored -1 counts as 0, so newEnergy below equals the points given.
    const gem::Refresh r = gem::refresh(-1, 5, double(due), due + late);
    ASSERT_EQ(r.countdown, Countdown::Start) << late;
    // For 599 seconds late, 17401 remain, and together they make the one period by which the due
    // moment moved.
    EXPECT_EQ(r.newDue, due + late + r.secondsLeft) << late;
    // Zero is never shown, because a point due this very second is already given and a full period
    // starts.
    EXPECT_GT(r.secondsLeft, 0) << late;
    EXPECT_LE(r.secondsLeft, kRefillPeriod) << late;
    EXPECT_EQ(r.newEnergy, 1 + late / kRefillPeriod) << late;
  }
}

struct CountedCase {
  const char* name;
  int32_t stored, max;
  int counted;
};
void PrintTo(const CountedCase& c, std::ostream* os) { *os << c.name; }

class CountedEnergy : public ::testing::TestWithParam<CountedCase> {};

// A negative maximum counts as 0 before the limit applies, so 2 stored with a maximum of -3 gives
// 0.
TEST_P(CountedEnergy, StaysWithinNothingAndTheMaximum) {
  EXPECT_EQ(gem::countedEnergy(GetParam().stored, GetParam().max), GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(Cases, CountedEnergy,
                         ::testing::Values(CountedCase{"Within", 2, 3, 2}, CountedCase{"Nothing", 0, 3, 0},
                                           CountedCase{"Negative", -1, 3, 0},
                                           CountedCase{"LowestInt", std::numeric_limits<int32_t>::min(), 3, 0},
                                           CountedCase{"Above", 4, 3, 3},
                                           CountedCase{"HighestInt", std::numeric_limits<int32_t>::max(), 3, 3},
                                           CountedCase{"NegativeMaximum", 2, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The result is the second argument minus the first, negative when the first is later.
TEST(SecondsBetween, SaturatesInsteadOfWrapping) {
  constexpr int64_t lo = std::numeric_limits<int64_t>::min(),
                    hi = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(gem::secondsBetween(kNow - 10, kNow), 10);
  EXPECT_EQ(gem::secondsBetween(kNow + 10, kNow), -10);
  // The true difference is 2^63 + kNow, more than 64 bits can hold, so it stops at the largest
  // value.
  EXPECT_EQ(gem::secondsBetween(lo, kNow), hi);
  EXPECT_EQ(gem::secondsBetween(hi, -kNow), lo);
}

struct RewardCase {
  const char* name;
  int hits, best;
  float chance;
  int bonus;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RunReward : public ::testing::TestWithParam<RewardCase> {};

// With s = hits + 2 x best, the chance is s / 2 and the bonus is 0.3 x s cut to a whole number.
// Twenty hits and a best of 5 give s = 30, chance 15 and bonus 9.
TEST_P(RunReward, ChanceAndBonusFollowHitsAndTwiceTheBestCombo) {
  const RewardCase& c = GetParam();
  const gem::Reward r = gem::rewardFor(c.hits, c.best);
  // The largest case's chance has no exact float, so the comparison has to allow rounding.
  EXPECT_FLOAT_EQ(r.chance, c.chance);
  EXPECT_EQ(r.bonus, c.bonus);
}

// In the last case s is three times the largest int, about 6.4 billion, so the sum needs more than
// 32 bits although the bonus still fits an int. It also shows that the chance is not capped at
// 100.
INSTANTIATE_TEST_SUITE_P(Cases, RunReward,
                         ::testing::Values(RewardCase{"NoHitsNoChance", 0, 0, 0, 0},
                                           RewardCase{"TwentyHitsBestFive", 20, 5, 15, 9},
                                           RewardCase{"OneHit", 1, 1, 1.5f, 0},
                                           RewardCase{"BonusTruncates", 7, 2, 5.5f, 3},
                                           RewardCase{"CertainFromTwoHundred", 100, 50, 100, 60},
                                           RewardCase{"LargestCountsDoNotWrap", std::numeric_limits<int>::max(),
                                                      std::numeric_limits<int>::max(), 3221225470.5f, 1932735282}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
