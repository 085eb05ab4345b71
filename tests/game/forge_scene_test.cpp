// The forge scene played through the real input: the units taken as it opens and their flight,
// the board and its timed reveal, the sweep and its speed, the judgement of a tap, the end at 80%
// of the width, the keys, pause and help.
#include <algorithm>
#include <cmath>
#include <vector>

#include "caption_check.h"
#include "case_name.h"
#include "engine/particles.h"
#include "forge_fixture.h"

namespace {

using namespace forgetest;

using testcases::caseName;

// --- opening ---

// What the units give the forge in power and design family shows in the katana it makes
// (forge_result_test.cpp) and is tabled in forge_rules_test.cpp; here, what a player sees as the
// forge opens: the stock taken, the units flying in and the pace of the first sweep.
struct OpenCase {
  const char* name;
  const char* list;  // nullptr: never written
  std::vector<std::pair<const char*, int>> before, after;
  int speed;  // the first sweep's pace, units a second
  int units;
  size_t skipped;  // log lines for entries that name no material
};

class ForgeOpening : public ForgeTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ForgeOpening, TakesTheUnitsAndSetsTheForge) {
  const OpenCase& c = GetParam();
  for (const auto& [kind, n] : c.before) st().setInt(kind, n);
  ASSERT_TRUE(openForge(c.list));
  EXPECT_EQ(sceneName(), "PlayCraft");
  EXPECT_EQ(st().getString(keys::klistCraftMate, "(unset)"), "");
  for (const auto& [kind, n] : c.after) EXPECT_EQ(st().getInt(kind, -99), n) << kind;

  std::vector<eng::NodePtr> flying;
  collect(
      *forge_, [](const eng::Node& n) { return n.getName() == names::kFlyingUnit; }, flying);
  ASSERT_EQ(flying.size(), static_cast<size_t>(c.units));
  for (size_t k = 0; k < flying.size(); ++k) {
    EXPECT_NEAR(flying[k]->getPositionX(), (0.3f + 0.1f * static_cast<float>(k)) * W, 0.01f);
    EXPECT_NEAR(flying[k]->getPositionY(), 0.85f * H, 0.01f);
    EXPECT_NEAR(shown(*flying[k]).width, 0.08f * W, 0.01f);
  }
  size_t skipped = 0;
  for (const auto& l : logs) skipped += l.find("skipped") != std::string::npos;
  EXPECT_EQ(skipped, c.skipped);

  seconds(2.6f);
  EXPECT_NEAR(sweepSpeed(), c.speed, 1);
  EXPECT_EQ(status(), text("tapS")) << "nothing judged yet";
  EXPECT_EQ(judged(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, ForgeOpening, ::testing::Values(
    OpenCase{"OnePine", "0", {{"pine", 4}}, {{"pine", 3}}, 100, 1, 0},
    OpenCase{"OnePlutonium", "14", {{"Plutonium", 1}}, {{"Plutonium", 0}}, 170, 1, 0},
    OpenCase{"TwoRedwood", "4|4", {{"redwood", 2}}, {{"redwood", 0}}, 140, 2, 0},
    OpenCase{"WoodAndMineral", "2|4|7", {{"mapple", 1}, {"redwood", 1}, {"sliver", 3}},
             {{"mapple", 0}, {"redwood", 0}, {"sliver", 2}}, 165, 3, 0},
    // Never handed over: one pine and one oak, their unset stock driven to 0.
    OpenCase{"NeverChosen", nullptr, {}, {{"pine", 0}, {"oak", 0}}, 105, 2, 0},
    // A stock already empty stays at 0; entries that are no material are skipped and logged.
    OpenCase{"EmptyStockAndBadEntries", "0|99|x|1", {{"pine", 0}}, {{"pine", 0}, {"oak", 0}}, 105, 2, 2}),
    caseName<OpenCase>);

TEST_F(ForgeTest, UnitsWaitASecondThenFlyIntoTheBarAndGo) {
  st().setInt("redwood", 2);
  ASSERT_TRUE(openForge("4|4"));
  const eng::Vec2 target{0.5f * W, 0.25f * H + 0.5f * 0.23f * H};
  auto unitsNow = [&] {
    std::vector<eng::NodePtr> v;
    collect(
        *forge_, [](const eng::Node& n) { return n.getName() == names::kFlyingUnit; }, v);
    return v;
  };
  seconds(0.9f);
  ASSERT_EQ(unitsNow().size(), 2u);
  EXPECT_NEAR(unitsNow()[1]->getPositionY(), 0.85f * H, 0.01f) << "still waiting";
  seconds(0.6f);
  ASSERT_EQ(unitsNow().size(), 2u);
  for (const auto& u : unitsNow()) {
    EXPECT_LT(u->getPositionY(), 0.85f * H - 10) << "on its way";
    EXPECT_GT(u->getPositionY(), target.y + 10);
  }
  seconds(0.45f);  // 1.95 s: nearly there
  for (const auto& u : unitsNow()) {
    EXPECT_NEAR(u->getPositionY(), target.y, 0.1f * (0.85f * H - target.y));
    EXPECT_NEAR(u->getPositionX(), target.x, 0.1f * 0.1f * W + 0.01f);
  }
  seconds(0.1f);
  EXPECT_TRUE(unitsNow().empty());
}

// --- the board ---

TEST_F(ForgeTest, BoardLayout) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openForge("0"));
  eng::Node& b = bar();
  EXPECT_EQ(b.getTag(), PlayCraft::kTagBar);
  EXPECT_NEAR(shown(b).width, 0.3f * W, 0.01f);
  EXPECT_NEAR(shown(b).height, 0.23f * H, 0.01f);
  EXPECT_NEAR(b.getPositionX(), 0.5f * W, 0.01f);
  EXPECT_NEAR(b.getBoundingBox().minY(), 0.25f * H, 0.01f);

  eng::Node& p = pointer();
  EXPECT_NEAR(shown(p).width, 0.08f * W, 0.01f);
  EXPECT_NEAR(p.getPositionX(), 0.5f * W + 0.15f * W, 0.01f) << "the bar's right end";
  EXPECT_NEAR(p.getBoundingBox().minY(), 0.55f * H, 0.01f);
  eng::Node& m = mark();
  EXPECT_FLOAT_EQ(m.getScaleX(), p.getScaleX());
  EXPECT_NEAR(m.getBoundingBox().maxY(), 0.55f * H, 0.01f);
  EXPECT_GE(m.getPositionX(), 0.35f * W);
  EXPECT_LT(m.getPositionX(), 0.65f * W);

  auto status = label(names::kStatus);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->getString(), text("tapS"));
  EXPECT_EQ(status->getColor(), eng::colors::yellow);
  EXPECT_LE(shown(*status).width, 0.8f * W + 0.01f);
  EXPECT_NEAR(status->getBoundingBox().minY(), 0.8f * H, 0.01f);

  auto pause = button(names::kPauseButton);
  ASSERT_TRUE(pause);
  EXPECT_EQ(pause->getTag(), PlayCraft::kTagPause);
  EXPECT_NEAR(shown(*pause).height, 0.12f * H, 0.01f);
  EXPECT_NEAR(pause->getBoundingBox().minX(), 5, 0.01f);
  EXPECT_NEAR(pause->getBoundingBox().maxY(), H - 5, 0.01f);
  auto help = button(names::kHelpButton);
  ASSERT_TRUE(help);
  EXPECT_EQ(help->getTag(), PlayCraft::kTagHelp);
  EXPECT_EQ(help->getLocalZOrder(), 100);
  EXPECT_NEAR(shown(*help).width, 0.1f * W, 0.01f);
  EXPECT_NEAR(help->getBoundingBox().maxX(), 0.985f * W, 0.01f);
  EXPECT_NEAR(help->getBoundingBox().maxY(), 0.985f * H, 0.01f);
  auto anvil = find(names::kAnvil);
  ASSERT_TRUE(anvil);
  EXPECT_NEAR(shown(*anvil).width, 0.7f * W, 0.01f);
  EXPECT_NEAR(shown(*anvil).height, 0.3f * H, 0.01f);
  EXPECT_FALSE(anvil->takesTouches());

  auto sun = std::dynamic_pointer_cast<eng::ParticleSystem>(find(names::kSun));
  ASSERT_TRUE(sun);
  EXPECT_TRUE(sun->isValid());
  EXPECT_FLOAT_EQ(sun->getScale(), 0.58f);
  EXPECT_NEAR(sun->getPositionY(), 0.25f * H + 0.115f * H, 0.01f);
  auto panel = find(names::kPauseUnfilled);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->getLocalZOrder(), 99);
}

TEST_F(ForgeTest, RevealAtTwoThenPointerAndMarkThenTheFirstSweep) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openForge("0"));
  const float right = pointer().getPositionX();
  // Before the bar shows it cannot be tapped.
  seconds(1.0f);
  tapAt({0.5f * W, 0.3f * H});
  pressSpace();
  EXPECT_EQ(judged(), 0);
  EXPECT_EQ(status(), text("tapS"));
  seconds(0.9f);
  EXPECT_FALSE(bar().isVisible());
  seconds(0.15f);  // 2.05 s
  EXPECT_TRUE(bar().isVisible());
  EXPECT_FALSE(pointer().isVisible());
  EXPECT_FALSE(mark().isVisible());
  seconds(0.35f);  // 2.4 s
  EXPECT_TRUE(pointer().isVisible());
  EXPECT_TRUE(mark().isVisible());
  EXPECT_TRUE(find(names::kStatus)->isVisible());
  EXPECT_FLOAT_EQ(pointer().getPositionX(), right) << "resting until the first sweep";
  seconds(0.2f);  // 2.6 s
  EXPECT_LT(pointer().getPositionX(), right - 3);
}

TEST_F(ForgeTest, ATapBeforeTheFirstSweepIsJudgedAtTheRightEnd) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openForge("0"));
  seconds(2.1f);
  const forge::Judgement want = forge::judge(pointer().getPositionX(), mark().getPositionX(),
                                             halfMark());
  tap(bar());
  EXPECT_EQ(status(), statusFor(want, 1));
  EXPECT_EQ(judged(), 1);
}

// --- a strike at its moment ---

struct MomentCase {
  const char* name;
  float keyAt;  // the key's moment, as a share of the frame after the one drawn
  Judgement judged;
  int count;
};
void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }
class ForgeMoment : public ForgeTest, public ::testing::WithParamInterface<MomentCase> {};

// At the fastest sweep the forge reaches (four Plutonium units, then twenty good hits: 532
// units a second, nine units a frame), the mark lies where the pointer will be nine tenths into
// the next frame: a key pressed at that moment strikes perfect; judged at the frame drawn, the
// same key was only good (and, the twenty-first good, ended the forge).
TEST_P(ForgeMoment, AKeyIsJudgedWhereThePointerWasWhenItWentDown) {
  const MomentCase& c = GetParam();
  st().setInt("Plutonium", 4);
  ASSERT_TRUE(openAndStart("14|14|14|14"));
  for (int i = 0; i < 20; ++i) {
    pointer().setPositionX(mark().getPositionX() + 0.6f * halfMark());
    tap(bar());
  }
  ASSERT_EQ(status(), statusFor(Judgement::Good, 20));
  ASSERT_FALSE(find(names::kResult));
  const float speed = 380 + 8 * 19;
  // A frame on the way left, well clear of the left end.
  const float left = bar().getBoundingBox().minX();
  float x = pointer().getPositionX();
  for (int i = 0; i < 600; ++i) {
    frames(1);
    const float now = pointer().getPositionX();
    const bool goingLeft = now < x;
    x = now;
    if (goingLeft && x - left > 40) break;
  }
  ASSERT_GT(x - left, 40);
  EXPECT_NEAR(sweepSpeed(), speed, 2);
  x = pointer().getPositionX();
  frames(1);
  const float before = pointer().getPositionX();
  ASSERT_LT(before, x) << "still on the way left";
  mark().setPositionX(before - 0.9f * speed / 60);
  ASSERT_GT(std::abs(before - mark().getPositionX()), 0.3f * halfMark())
      << "the drawn pointer is outside the perfect window";

  eng::input().setEventTime(c.keyAt / 60);
  pressSpace();
  eng::input().setEventTime(0);
  EXPECT_EQ(status(), statusFor(c.judged, c.count));
}

INSTANTIATE_TEST_SUITE_P(Moments, ForgeMoment, ::testing::Values(
    MomentCase{"AtThePointersMoment", 0.9f, Judgement::Perfect, 1},
    MomentCase{"AtTheFrameDrawn", 0, Judgement::Good, 21}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the sweep and its speed ---

// After each judgement, the pace of the sweep that runs. A hit restarts the sweep at the speed
// the forge holds and raises it afterwards (so the raise shows at the next hit); a miss lowers
// it while the sweep keeps its pace.
struct SpeedStep {
  Judgement judgement;
  float pace;
};

TEST_F(ForgeTest, HitsRaiseTheSpeedFromTheNextRestartAndMissesLowerIt) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  EXPECT_NEAR(sweepSpeed(), 100, 1);
  const SpeedStep steps[] = {
      {Judgement::Perfect, 100},  // 113 from the next restart
      {Judgement::Good, 113},     // 121
      {Judgement::Miss, 113},     // 106
      {Judgement::Miss, 113},     // 91
      {Judgement::Perfect, 91},   // 104
      {Judgement::Good, 104},     // 112
      {Judgement::Perfect, 112},
  };
  int n = 0;
  for (const SpeedStep& step : steps) {
    hit(step.judgement);
    EXPECT_NEAR(sweepSpeed(), step.pace, 1) << "after step " << n;
    ++n;
  }
}

TEST_F(ForgeTest, TheSweepRunsEndToEndInWidthOverSpeed) {
  st().setInt("redwood", 2);
  ASSERT_TRUE(openForge("4|4"));  // speed 140, bar 144 wide: 144 / 140 s each way
  const float right = 0.65f * W, left = 0.35f * W;
  int frame = 0;
  while (pointer().getPositionX() >= right && frame < 400) {
    frames(1);
    ++frame;
  }
  EXPECT_NEAR(frame / 60.0f, 2.5058f, 2.5f / 60) << "the first sweep starts after 2.5058 s";
  // Two round trips: the turns at the left end come 2 x 144 / 140 s apart, and the pointer
  // spans the bar, end to end.
  std::vector<float> xs;
  for (int i = 0; i < 260; ++i) {
    xs.push_back(pointer().getPositionX());
    frames(1);
  }
  std::vector<int> turns;
  for (size_t i = 1; i + 1 < xs.size(); ++i)
    if (xs[i] < xs[i - 1] && xs[i] <= xs[i + 1]) turns.push_back(static_cast<int>(i));
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_NEAR(turns[1] - turns[0], 2 * 144.0f / 140.0f * 60, 1.01f);
  const float step = 140.0f / 60;
  EXPECT_GE(*std::min_element(xs.begin(), xs.end()), left - 0.01f);
  EXPECT_LE(*std::min_element(xs.begin(), xs.end()), left + step);
  EXPECT_LE(*std::max_element(xs.begin(), xs.end()), right + 0.01f);
  EXPECT_GE(*std::max_element(xs.begin() + 5, xs.end()), right - step);
  EXPECT_NEAR(sweepSpeed(), 140, 1);
}

// --- the judgement ---

struct TapCase {
  const char* name;
  float offset;  // pointer - mark, in half widths of the mark
  const char* statusKey;
  float widen, flatten;
  int speed;  // after the tap, from 100: the pace once a later hit restarts the sweep
};

class ForgeTap : public ForgeTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ForgeTap, ThePointerNotTheFingerDecides) {
  const TapCase& c = GetParam();
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  const float sx = bar().getScaleX(), sy = bar().getScaleY();
  pointer().setPositionX(mark().getPositionX() + c.offset * halfMark());
  // Anywhere on the bar counts: its left edge here.
  tapAt({bar().getBoundingBox().minX() + 3, bar().getBoundingBox().minY() + 5});
  EXPECT_EQ(status(), text(c.statusKey) + " x1");
  EXPECT_FLOAT_EQ(bar().getScaleX(), sx * c.widen);
  EXPECT_FLOAT_EQ(bar().getScaleY(), sy * c.flatten);
  // The spark over the pointer, the clang, and a new mark within the bar as it is now.
  std::vector<eng::NodePtr> sparks;
  collect(
      *forge_,
      [](const eng::Node& n) {
        auto p = dynamic_cast<const eng::ParticleSystem*>(&n);
        return p && p->settings().texture.find("spark") != std::string::npos;
      },
      sparks);
  EXPECT_FALSE(sparks.empty());
  EXPECT_EQ(effectCount("sound/hitMetal.wav"), 1);
  EXPECT_GE(mark().getPositionX(), bar().getBoundingBox().minX());
  EXPECT_LT(mark().getPositionX(), bar().getBoundingBox().maxX());
  hit(Judgement::Perfect);
  EXPECT_NEAR(sweepSpeed(), c.speed, 1);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ForgeTap, ::testing::Values(
    TapCase{"OnTheMark", 0, "perfect", 1.1f, 0.92f, 113},
    TapCase{"PerfectEdge", -0.29f, "perfect", 1.1f, 0.92f, 113},
    TapCase{"PastPerfect", 0.32f, "good", 1.05f, 0.96f, 108},
    TapCase{"GoodEdge", -0.99f, "good", 1.05f, 0.96f, 108},
    TapCase{"PastGood", 1.02f, "miss", 1, 1, 85},
    TapCase{"FarOff", -5, "miss", 1, 1, 85}),
    caseName<TapCase>);

TEST_F(ForgeTest, CountsShowInTheStatusFittedToTheScreen) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  hits(Judgement::Miss, 3);
  EXPECT_EQ(status(), text("miss") + " x3");
  hit(Judgement::Good);
  EXPECT_EQ(status(), text("good") + " x1");
  hits(Judgement::Perfect, 2);
  EXPECT_EQ(status(), text("perfect") + " x2");
  hit(Judgement::Miss);
  EXPECT_EQ(status(), text("miss") + " x4") << "each judgement counts on from its own total";
  // Refitted: the short judgement is shown at full size, not at the opening hint's scale.
  EXPECT_FLOAT_EQ(label(names::kStatus)->getScaleX(), 1);
}

// The miss rule: a miss leaves the bar as it is, so any number of misses can be followed by the
// eleven perfect hits that end a forge, and misses only cost power.
TEST_F(ForgeTest, MissesNeverShrinkTheBarAndTheForgeCanStillBeWon) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  hits(Judgement::Perfect, 3);
  const float width = barShownWidth(), height = shown(bar()).height;
  hits(Judgement::Miss, 25);
  EXPECT_FLOAT_EQ(barShownWidth(), width);
  EXPECT_FLOAT_EQ(shown(bar()).height, height);
  EXPECT_EQ(status(), statusFor(Judgement::Miss, 25));
  hit(Judgement::Perfect);
  EXPECT_NEAR(sweepSpeed(), 139 - 6 * 15, 1) << "slowed while above 50, then held";
  hits(Judgement::Perfect, 6);
  EXPECT_FALSE(find(names::kResult));
  hit(Judgement::Perfect);
  EXPECT_TRUE(find(names::kResult));
  EXPECT_EQ(status(), statusFor(Judgement::Perfect, 11));
  EXPECT_EQ(judged(), 36);
}

// --- the end ---

struct EndCase {
  const char* name;
  int perfectFirst;    // perfect hits, then good hits until the end
  int perfect, goods;  // the counts at the end
  int hp, damage;      // of the katana one pine (power 10) makes with them
};

class ForgeEnd : public ForgeTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ForgeEnd, EndsTheMomentTheBarReachesEightyPercent) {
  const EndCase& c = GetParam();
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  hits(Judgement::Perfect, c.perfectFirst);
  for (int i = 0; i < 40 && !find(names::kResult); ++i) {
    EXPECT_LT(barShownWidth(), 0.8f * W);
    hit(Judgement::Good);
  }
  ASSERT_TRUE(find(names::kResult));
  EXPECT_GE(barShownWidth(), 0.8f * W);
  EXPECT_EQ(judged(), c.perfect + c.goods);
  EXPECT_EQ(status(), c.goods ? statusFor(Judgement::Good, c.goods)
                              : statusFor(Judgement::Perfect, c.perfect));
  // The counts make the final power: 10 x (1 + 0.35 perfect) x (1 + 0.15 good), truncated.
  EXPECT_EQ(label(names::kKatanaText)->getString(), text("Kata No") + ": 2 \n" + text("Hp") + ": " +
                                                        std::to_string(c.hp) + " " + text("Dame") +
                                                        ": " + std::to_string(c.damage));
  EXPECT_EQ(effectCount("sound/level-completed.wav"), 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, ForgeEnd, ::testing::Values(
    EndCase{"ElevenPerfect", 11, 11, 0, 89, 17},       // 48.5 -> 48
    EndCase{"TwentyOneGood", 0, 0, 21, 76, 14},        // 41.5 -> 41
    EndCase{"SixPerfectThenGood", 6, 6, 9, 133, 25}),  // 72.85 -> 72
    caseName<EndCase>);

TEST_F(ForgeTest, TheForgeEndsOnceWhateverComesAfter) {
  st().setInt("pine", 1);
  st().setInt(keys::kcoin, 10);
  ASSERT_TRUE(openAndStart("0"));
  hits(Judgement::Perfect, 10);
  ASSERT_TRUE(waitForOffset(0, 0.2f));
  // The ending tap and more in the same frame, the keys, and a player still hammering where
  // the bar was (the sell button lies there now): none of it judges, pays or forges again.
  const eng::Vec2 at = bar().getWorldCenter();
  tapAt(at);
  ASSERT_TRUE(find(names::kResult));
  tapAt(at);
  pressSpace();
  eng::input().keyPressed(eng::kKeyEnter);
  for (int i = 0; i < 5; ++i) {
    frames(5);
    tapAt(at);
    pressSpace();
  }
  EXPECT_EQ(status(), statusFor(Judgement::Perfect, 11));
  EXPECT_EQ(judged(), 11);
  EXPECT_EQ(effectCount("sound/level-completed.wav"), 1);
  EXPECT_EQ(sceneName(), "PlayCraft");
  EXPECT_EQ(st().getInt(keys::kTotalKata, 0), 2);
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt2");
  EXPECT_EQ(st().getInt(keys::qTotalKataCraft, 0), 1);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 10);
  std::vector<eng::NodePtr> panels;
  collect(
      *forge_, [](const eng::Node& n) { return n.getName() == names::kResult; }, panels);
  EXPECT_EQ(panels.size(), 1u);
  // The sweep stood still with the end.
  const float x = pointer().getPositionX();
  frames(20);
  EXPECT_FLOAT_EQ(pointer().getPositionX(), x);
}

// --- keys ---

TEST_F(ForgeTest, SpaceAndEnterTapTheBarWhileTheBoardIsShown) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  pressSpace();
  eng::input().keyPressed(eng::kKeyEnter);
  EXPECT_EQ(judged(), 2);
  EXPECT_NE(status(), text("tapS"));
  // Judged like a tap: at the mark it is perfect.
  ASSERT_TRUE(waitForOffset(0, 0.2f));
  pressSpace();
  EXPECT_EQ(status().rfind(text("perfect") + " x", 0), 0u) << status();
  const int before = judged();
  const std::string said = status();

  // Not while paused, not under the help page; other keys and the back key do nothing.
  tap(*button(names::kPauseButton));
  pressSpace();
  tap(*withTag(PlayCraft::kTagContinue).front());
  tap(*button(names::kHelpButton));
  pressSpace();
  eng::input().keyPressed('a');
  keyBack();
  EXPECT_EQ(judged(), before);
  EXPECT_EQ(status(), said);
  EXPECT_EQ(sceneName(), "PlayCraft");
}

TEST_F(ForgeTest, TheBackKeyDoesNothing) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  keyBack();
  seconds(1.5f);
  EXPECT_EQ(sceneName(), "PlayCraft");
  EXPECT_FALSE(find(names::kPause));
  EXPECT_FALSE(find(names::kPauseUnfilled)->isVisible());
}

// --- pause ---

TEST_F(ForgeTest, PauseDuringTheOpeningHoldsTheReveal) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openForge("0"));
  seconds(0.8f);
  tap(*button(names::kPauseButton));
  auto panel = find(names::kPause);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isVisible());
  seconds(3.0f);
  EXPECT_FALSE(bar().isVisible()) << "the reveal waits while paused";
  std::vector<eng::NodePtr> flying;
  collect(
      *forge_, [](const eng::Node& n) { return n.getName() == names::kFlyingUnit; }, flying);
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_NEAR(flying[0]->getPositionY(), 0.85f * H, 0.01f) << "the unit waits too";

  tap(*withTag(PlayCraft::kTagContinue).front());
  EXPECT_FALSE(panel->isVisible());
  seconds(1.1f);
  EXPECT_FALSE(bar().isVisible());
  seconds(0.2f);
  EXPECT_TRUE(bar().isVisible());
}

TEST_F(ForgeTest, PauseStopsTheBoardAndCoversIt) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  hit(Judgement::Perfect);
  const int before = judged();
  const float barWidth = barShownWidth();
  tap(*button(names::kPauseButton));
  auto panel = find(names::kPause);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(find(names::kPauseUnfilled));
  EXPECT_EQ(panel->getLocalZOrder(), 99);
  const size_t parts = panel->getChildrenCount();
  auto title = std::dynamic_pointer_cast<eng::Label>(panel->getChildren()[1]);
  ASSERT_TRUE(title);

  const float x = pointer().getPositionX();
  seconds(1.0f);
  EXPECT_FLOAT_EQ(pointer().getPositionX(), x);
  // The panel takes every touch: the bar under it cannot be struck, nor the pause pressed again.
  tap(bar());
  tap(*button(names::kPauseButton));
  EXPECT_EQ(judged(), before);
  EXPECT_EQ(status(), statusFor(Judgement::Perfect, 1));
  EXPECT_FLOAT_EQ(barShownWidth(), barWidth);

  tap(*withTag(PlayCraft::kTagContinue).front());
  EXPECT_FALSE(panel->isVisible());
  frames(10);
  EXPECT_NE(pointer().getPositionX(), x);
  // A second pause shows the same panel again, filled once.
  tap(*button(names::kPauseButton));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->getChildrenCount(), parts);
}

TEST_F(ForgeTest, ReturnLosesTheMaterialsAndMakesNoKatana) {
  st().setBool(keys::isupdate, true);  // the hub's quest counters are settled already
  st().setInt("gold", 2);
  st().setString(keys::kListID, "Kt1");
  ASSERT_TRUE(openAndStart("8"));
  hits(Judgement::Perfect, 4);
  tap(*button(names::kPauseButton));
  auto ret = withTag(PlayCraft::kTagReturn);
  ASSERT_FALSE(ret.empty());
  tap(*ret.front());
  tap(*ret.front());  // a second press during the slide goes nowhere
  seconds(1.1f);
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getInt("gold", 0), 1);
  EXPECT_EQ(st().getString(keys::klistCraftMate, "(unset)"), "");
  EXPECT_EQ(st().getInt(keys::kTotalKata, 0), 1);
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt1");
  EXPECT_FALSE(st().has(keys::qTotalKataCraft));
  EXPECT_FALSE(st().has(keys::kListUnlock));
}

TEST_F(ForgeTest, ReturnSlidesTheHubInFromTheLeftInOneSecond) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  tap(*button(names::kPauseButton));
  tap(*withTag(PlayCraft::kTagReturn).front());
  frames(1);
  EXPECT_TRUE(eng::director().isInTransition());
  EXPECT_EQ(sceneName(), "MainMenu");
  seconds(0.9f);
  EXPECT_TRUE(eng::director().isInTransition());
  seconds(0.2f);
  EXPECT_FALSE(eng::director().isInTransition());
}

// --- help ---

TEST_F(ForgeTest, HelpCoversARunningForgeUntilTapped) {
  st().setInt("pine", 1);
  ASSERT_TRUE(openAndStart("0"));
  tap(*button(names::kHelpButton));
  auto help = forge_->getChildByName(names::kHelp);
  ASSERT_TRUE(help);
  EXPECT_EQ(help->getLocalZOrder(), 999);
  auto picture = std::dynamic_pointer_cast<eng::Button>(help->getChildByName(names::kHelp));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->getTag(), PlayCraft::kTagHelpPicture);
  EXPECT_NEAR(shown(*picture).width, W, 0.01f);
  EXPECT_NEAR(shown(*picture).height, H, 0.01f);
  std::vector<eng::NodePtr> labels;
  collect(
      *help, [](const eng::Node& n) { return dynamic_cast<const eng::Label*>(&n) != nullptr; },
      labels);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(std::static_pointer_cast<eng::Label>(labels[0])->getString(), text("tapSHow"));
  EXPECT_LE(shown(*labels[0]).width, 0.55f * W + 0.01f);

  // The forge goes on underneath, but its bar cannot be struck: the page takes the tap and
  // closes.
  const float x = pointer().getPositionX();
  frames(10);
  EXPECT_NE(pointer().getPositionX(), x);
  tap(bar());
  EXPECT_EQ(judged(), 0);
  EXPECT_FALSE(forge_->getChildByName(names::kHelp));
  tap(bar());
  EXPECT_EQ(judged(), 1);
}


// The board's pause button and the pause panel's return and continue: every caption on its
// button's face, in every language.
TEST_F(ForgeTest, CaptionsLieOnTheirButtonsInEveryLanguage) {
  captiontest::Alphas alphas;
  for (const auto& lang : LanguageManager::languages()) {
    SCOPED_TRACE(lang.file);
    setLanguage(lang.number);
    st().setInt("pine", 1);
    ASSERT_TRUE(openAndStart("0"));
    auto board = captiontest::captionsOn(*forge_, alphas);
    EXPECT_EQ(board.size(), 1u) << "the pause button's caption";
    tap(*button(names::kPauseButton));
    frames(1);
    auto paused = captiontest::captionsOn(*forge_, alphas);
    EXPECT_EQ(paused.size(), 2u) << "return and continue";
    for (const auto& list : {board, paused})
      for (const auto& fit : list) EXPECT_TRUE(fit.onFace) << "\"" << fit.text << "\": " << fit.why;
  }
}

}  // namespace
