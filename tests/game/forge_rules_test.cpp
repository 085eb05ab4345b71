// The forge's rules: what the chosen units give, the judgement of a tap, the speed, the final
// power and the katana's power, on the real in-memory store.
#include "modes/forge/forge_rules.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "case_name.h"
#include "data/store_keys.h"
#include "engine/store.h"
#include "rules_fixture.h"

namespace {

using namespace forge;

using testcases::caseName;

// --- the final power: power x (1 + 0.35 perfect) x (1 + 0.15 good) - 0.35 miss x power ---

struct PowerCase {
  const char* name;
  float power;
  int perfect, good, miss;
  float final;
  int katana;  // the power the katana is made with
};

class FinalPowerTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(FinalPowerTest, ScalesByTheCountsAndTheKatanaNeverGoesBelowZero) {
  const PowerCase& c = GetParam();
  const float final = finalPower(c.power, c.perfect, c.good, c.miss);
  EXPECT_FLOAT_EQ(final, c.final);
  EXPECT_EQ(katanaPower(final), c.katana);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinalPowerTest, ::testing::Values(
    PowerCase{"ElevenPerfectThreeMisses", 100, 11, 0, 3, 380, 380},
    PowerCase{"OnePineElevenPerfect", 10, 11, 0, 0, 48.5f, 48},
    PowerCase{"OnePlutoniumElevenPerfect", 333333, 11, 0, 0, 1616665.0f, 1616665},
    PowerCase{"TwentyOneGood", 1160, 0, 21, 0, 1160 * 4.15f, 4814},
    PowerCase{"Mixed", 200, 6, 9, 2, 200 * 3.1f * 2.35f - 140, 1317},
    PowerCase{"NothingHit", 40, 0, 0, 0, 40, 40},
    // Misses outweigh the hits: the formula goes below zero, the katana stays at 0.
    PowerCase{"JustBelowZero", 10, 11, 0, 14, -0.5f, 0},
    PowerCase{"ManyMisses", 333333, 0, 0, 40, 333333 - 0.35f * 40 * 333333, 0}),
    caseName<PowerCase>);

struct KatanaPowerCase {
  const char* name;
  float final;
  int katana;
};

class KatanaPowerTest : public ::testing::TestWithParam<KatanaPowerCase> {};

TEST_P(KatanaPowerTest, TruncatesTowardZeroWithinRange) {
  EXPECT_EQ(katanaPower(GetParam().final), GetParam().katana);
}

INSTANTIATE_TEST_SUITE_P(Cases, KatanaPowerTest, ::testing::Values(
    KatanaPowerCase{"Fraction", 48.99f, 48},
    KatanaPowerCase{"Whole", 380, 380},
    KatanaPowerCase{"BelowOne", 0.75f, 0},
    KatanaPowerCase{"Negative", -17.5f, 0},
    KatanaPowerCase{"Huge", 1e12f, std::numeric_limits<int32_t>::max()},
    KatanaPowerCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0},
    KatanaPowerCase{"Infinite", std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}),
    caseName<KatanaPowerCase>);

// --- the speed: hits raise it (after the sweep restarts), a miss lowers it while above 50 ---

struct SpeedCase {
  const char* name;
  int before, after;
};

class MissSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(MissSpeedTest, FifteenSlowerWhileAboveFifty) {
  EXPECT_EQ(speedAfterMiss(GetParam().before), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissSpeedTest, ::testing::Values(
    SpeedCase{"Sixty", 60, 45}, SpeedCase{"Fifty", 50, 50}, SpeedCase{"FiftyOne", 51, 36},
    SpeedCase{"Start", 100, 85}, SpeedCase{"Lowest", 36, 36}, SpeedCase{"Fast", 300, 285}),
    caseName<SpeedCase>);

TEST(JudgementRules, HitsWidenTheBarAndRaiseTheSpeedAMissChangesNeither) {
  const JudgementRule& perfect = ruleFor(Judgement::Perfect);
  const JudgementRule& good = ruleFor(Judgement::Good);
  const JudgementRule& miss = ruleFor(Judgement::Miss);
  EXPECT_EQ(std::string(perfect.textKey), "perfect");
  EXPECT_EQ(std::string(good.textKey), "good");
  EXPECT_EQ(std::string(miss.textKey), "miss");
  EXPECT_TRUE(perfect.restartsSweep && good.restartsSweep);
  EXPECT_FALSE(miss.restartsSweep);
  EXPECT_EQ(perfect.speedUp, 13);
  EXPECT_EQ(good.speedUp, 8);
  EXPECT_EQ(miss.speedUp, 0);
  EXPECT_FLOAT_EQ(miss.widen, 1);
  EXPECT_FLOAT_EQ(miss.flatten, 1);

  // From 30% of the width: 11 perfect hits in a row or 21 good ones reach 80%, never fewer.
  auto hitsToFinish = [](const JudgementRule& r) {
    float width = 0.3f;
    int hits = 0;
    while (width < kBarDoneShare && hits < 100) {
      width *= r.widen;
      ++hits;
    }
    return hits;
  };
  EXPECT_EQ(hitsToFinish(perfect), 11);
  EXPECT_EQ(hitsToFinish(good), 21);
}

// --- the judgement: the pointer against the mark's centre, in shares of its half width ---

struct JudgeCase {
  const char* name;
  float offset;  // pointer - mark, in half widths of the mark
  Judgement want;
};

class JudgeTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTest, ByThePointersDistanceFromTheMark) {
  const float mark = 240, half = 16;
  EXPECT_EQ(judge(mark + GetParam().offset * half, mark, half), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Cases, JudgeTest, ::testing::Values(
    JudgeCase{"OnTheMark", 0, Judgement::Perfect},
    JudgeCase{"PerfectEdgeRight", 0.3f, Judgement::Perfect},
    JudgeCase{"PerfectEdgeLeft", -0.3f, Judgement::Perfect},
    JudgeCase{"JustPastPerfectRight", 0.31f, Judgement::Good},
    JudgeCase{"JustPastPerfectLeft", -0.31f, Judgement::Good},
    JudgeCase{"GoodEdgeRight", 1.0f, Judgement::Good},
    JudgeCase{"GoodEdgeLeft", -1.0f, Judgement::Good},
    JudgeCase{"JustPastGood", 1.02f, Judgement::Miss},
    JudgeCase{"FarLeft", -4, Judgement::Miss}),
    caseName<JudgeCase>);

// --- a strike judged at its moment ---

// The fastest sweep the upgrades lead to: four Plutonium units (four material slots, the
// upgrade's last level) and twenty good hits before the one that ends the forge.
int topSpeed() { return startFor({14, 14, 14, 14}).speed + 20 * ruleFor(Judgement::Good).speedUp; }

// The sweep on the opening bar (144 wide at the centre), written out leg by leg: leftwards from
// the right end, then back.
constexpr float kLeft = 168, kRight = 312;
float sweptTo(int speed, double t) {
  const double leg = (kRight - kLeft) / double(speed);
  const double phase = std::fmod(t, 2 * leg);
  return float(phase <= leg ? kRight - speed * phase : kLeft + speed * (phase - leg));
}

TEST(ForgeSweep, ThePointerRunsEndToEndAndBackAtItsSpeed) {
  const Sweep sweep{kLeft, kRight, 144};  // one second a leg
  struct At {
    double t;
    float x;
  } at[] = {{-1, kRight}, {0, kRight}, {0.25, 276}, {1, kLeft},
            {1.5, 240},   {2, kRight}, {2.75, 204}, {1000.5, 240}};
  for (const At& a : at) EXPECT_NEAR(pointerAt(sweep, a.t), a.x, 1e-3f) << "at " << a.t << " s";
  // No speed or no width: it rests at the right end.
  EXPECT_EQ(pointerAt({kLeft, kRight, 0}, 0.5), kRight);
  EXPECT_EQ(pointerAt({kLeft, kLeft, 100}, 0.5), kLeft);
}

struct StrikeCase {
  const char* name;
  int speed;                // 0: the top speed
  double frameAt;           // when the last frame was drawn, seconds into the sweep
  float frame;              // the frame's length (a hitch makes it longer)
  float keyAt;              // the key, as a share of the frame after it
  float markOffset;         // the mark's distance from where the pointer is at the key, in perfect
                            // half-windows (0.3 of the mark's half width): within 1 is perfect
  bool frameSaysOtherwise;  // judged where the pointer was drawn, the answer differs
};
void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }
class StrikeTest : public ::testing::TestWithParam<StrikeCase> {};

// The pointer at a key's moment is the drawn frame's moved on by the sweep for the key's time
// after it: perfect exactly when that lies within the window, whatever the frame showed.
TEST_P(StrikeTest, PerfectExactlyWhenThePointerWasInTheWindowAtTheKey) {
  const StrikeCase& c = GetParam();
  const int speed = c.speed ? c.speed : topSpeed();
  const Sweep sweep{kLeft, kRight, speed};
  const double keyAt = c.frameAt + double(c.keyAt) * c.frame;
  const float half = 16;  // the mark's half width on the opening bar
  const float mark = sweptTo(speed, keyAt) + c.markOffset * 0.3f * half;
  const bool within = std::abs(c.markOffset) <= 1;

  const float drawn = pointerAt(sweep, c.frameAt);
  const float struck = pointerAt(sweep, keyAt);
  EXPECT_NEAR(struck, sweptTo(speed, keyAt), 1e-3f);
  EXPECT_EQ(judge(struck, mark, half) == Judgement::Perfect, within);
  EXPECT_EQ((judge(drawn, mark, half) == Judgement::Perfect) != within, c.frameSaysOtherwise)
      << "the case shows what judging at the drawn frame did";
}

INSTANTIATE_TEST_SUITE_P(Cases, StrikeTest, ::testing::Values(
    // On the way left, a key late in a frame: the drawn pointer stood that far behind, on the
    // other side of the mark from where the pointer was at the key.
    StrikeCase{"slowest_on_the_mark", 100, 0.5, 1 / 60.0f, 0.9f, 0, false},
    StrikeCase{"plutonium_late_in_the_frame", 170, 0.3, 1 / 60.0f, 0.95f, -0.9f, true},
    StrikeCase{"four_units_late_in_the_frame", 380, 0.1, 1 / 60.0f, 0.9f, -0.5f, true},
    StrikeCase{"top_speed_late_in_the_frame", 0, 0.1, 1 / 60.0f, 0.9f, 0, true},
    StrikeCase{"top_speed_early_in_the_frame", 0, 0.1, 1 / 60.0f, 0.1f, 0.9f, false},
    StrikeCase{"top_speed_at_the_frame", 0, 0.1, 1 / 60.0f, 0, 0.5f, false},
    // Just outside the window at the key: no perfect, though the drawn pointer was within it
    // (the pointer had passed the mark by the key).
    StrikeCase{"top_speed_just_past", 0, 0.1, 1 / 60.0f, 0.9f, 1.1f, true},
    StrikeCase{"top_speed_just_short", 0, 0.1, 1 / 60.0f, 0.9f, -1.05f, false},
    // A hitch: four frames' time before the next.
    StrikeCase{"top_speed_after_a_hitch", 0, 0.1, 4 / 60.0f, 0.6f, -0.5f, true},
    // The pointer turns at the left end inside the frame (a leg takes 144 / 540 s): a key at
    // the turn finds it at the end, one after it on its way back, both far from where the
    // frame drew it (and from where the next frame draws it: 18 units from the end).
    StrikeCase{"bounce_at_the_left_end", 0, 144.0 / 540 - 2 / 60.0, 4 / 60.0f, 0.5f, 0.5f, true},
    StrikeCase{"bounce_on_the_way_back", 0, 144.0 / 540 - 2 / 60.0, 4 / 60.0f, 0.9f, -0.9f, true},
    StrikeCase{"bounce_just_past", 0, 144.0 / 540 - 2 / 60.0, 4 / 60.0f, 0.5f, 1.1f, false},
    // And at the right end, after a whole round trip.
    StrikeCase{"bounce_at_the_right_end", 380, 288.0 / 380 - 1 / 60.0, 4 / 60.0f, 0.25f, -0.2f,
               true}),
    caseName<StrikeCase>);

// --- the chosen units ---

struct EntryCase {
  const char* name;
  const char* entry;
  int index;  // -1: no material
};

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, OnlyDecimalIndicesOfTheTableNameAMaterial) {
  const Material* m = materialFromEntry(GetParam().entry);
  if (GetParam().index < 0) {
    EXPECT_EQ(m, nullptr);
  } else {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->index, GetParam().index);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryTest, ::testing::Values(
    EntryCase{"Pine", "0", 0}, EntryCase{"Plutonium", "14", 14}, EntryCase{"LeadingZero", "07", 7},
    EntryCase{"PastTheTable", "15", -1}, EntryCase{"Negative", "-1", -1}, EntryCase{"Empty", "", -1},
    EntryCase{"Word", "oak", -1}, EntryCase{"Trailing", "4x", -1}, EntryCase{"Spaced", " 4", -1},
    EntryCase{"Huge", "99999999999999", -1}),
    caseName<EntryCase>);

struct StartCase {
  const char* name;
  std::vector<int> units;
  float power;
  int speed;
  bool metal;
  float rarity;
};

class StartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTest, PowerSpeedFamilyAndRarityFromTheUnits) {
  const StartCase& c = GetParam();
  const ForgeStart s = startFor(c.units);
  EXPECT_FLOAT_EQ(s.power, c.power);
  EXPECT_EQ(s.speed, c.speed);
  EXPECT_EQ(s.metal, c.metal);
  EXPECT_NEAR(s.rarity, c.rarity, 1e-4f * std::max(1.0f, c.rarity));
  EXPECT_EQ(s.units, c.units);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartTest, ::testing::Values(
    StartCase{"OnePine", {0}, 10, 100, false, 10 / 123456.0f},
    StartCase{"OnePlutonium", {14}, 333333, 170, true, 2.7f},
    StartCase{"TwoRedwood", {4, 4}, 1160, 140, false, 1160 / 123456.0f},
    StartCase{"PineAndOak", {0, 1}, 40, 105, false, 40 / 123456.0f},
    StartCase{"WoodWithOneCopper", {4, 5}, 780, 145, true, 780 / 123456.0f},
    StartCase{"Nothing", {}, 0, 100, false, 0}),
    caseName<StartCase>);

// --- taking the units out of stock ---

class ConsumeTest : public rulestest::RulesTest {
 protected:
  eng::Store& st = eng::store();
};

struct ConsumeCase {
  const char* name;
  const char* list;                                      // nullptr: never written
  std::vector<std::pair<const char*, int>> stockBefore;  // unset kinds are left out
  std::vector<std::pair<const char*, int>> stockAfter;
  std::vector<int> units;
  std::vector<std::string> skipped;  // handed back, for the forge to log
};

class ConsumeCaseTest : public ConsumeTest, public ::testing::WithParamInterface<ConsumeCase> {};

TEST_P(ConsumeCaseTest, TakesOneUnitPerEntryAndEmptiesTheChoice) {
  const ConsumeCase& c = GetParam();
  if (c.list) st.setString(keys::klistCraftMate, c.list);
  for (const auto& [kind, n] : c.stockBefore) st.setInt(kind, n);
  const Taken taken = consumeMaterials(values);
  EXPECT_EQ(taken.start.units, c.units);
  EXPECT_EQ(st.getString(keys::klistCraftMate, "(unset)"), "");
  for (const auto& [kind, n] : c.stockAfter) EXPECT_EQ(st.getInt(kind, -99), n) << kind;
  EXPECT_EQ(taken.skipped, c.skipped);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsumeCaseTest, ::testing::Values(
    ConsumeCase{"OnePine", "0", {{"pine", 3}}, {{"pine", 2}}, {0}, {}},
    ConsumeCase{"TwoOfAKind", "4|4|7", {{"redwood", 2}, {"sliver", 5}}, {{"redwood", 0}, {"sliver", 4}},
                {4, 4, 7}, {}},
    // Never handed over: one pine and one oak, their unset stock read as 1.
    ConsumeCase{"NeverWritten", nullptr, {}, {{"pine", 0}, {"oak", 0}}, {0, 1}, {}},
    // A stock already at 0 (or below) stays at 0.
    ConsumeCase{"StockAtZero", "3", {{"wallnut", 0}}, {{"wallnut", 0}}, {3}, {}},
    ConsumeCase{"StockNegative", "3|3", {{"wallnut", -5}}, {{"wallnut", 0}}, {3, 3}, {}},
    ConsumeCase{"LowestStock", "9", {{"Titanium", std::numeric_limits<int32_t>::min()}}, {{"Titanium", 0}},
                {9}, {}},
    // Entries that name no material are skipped and handed back; the rest are taken.
    ConsumeCase{"NoMaterials", "0|15|abc||-2|14", {{"pine", 1}, {"Plutonium", 1}},
                {{"pine", 0}, {"Plutonium", 0}}, {0, 14}, {"15", "abc", "", "-2"}},
    ConsumeCase{"EmptyList", "", {{"pine", 2}}, {{"pine", 2}}, {}, {}}),
    caseName<ConsumeCase>);

TEST_F(ConsumeTest, TheChoiceIsTakenOnce) {
  st.setString(keys::klistCraftMate, "2|2");
  st.setInt("mapple", 5);
  EXPECT_EQ(consumeMaterials(values).start.units, (std::vector<int>{2, 2}));
  EXPECT_EQ(st.getInt("mapple", 0), 3);
  // A second forge opened without a new choice takes nothing more of it.
  EXPECT_TRUE(consumeMaterials(values).start.units.empty());
  EXPECT_EQ(st.getInt("mapple", 0), 3);
}

}  // namespace
