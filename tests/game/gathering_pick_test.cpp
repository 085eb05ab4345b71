// Materials popping up and being picked: where and how long they show, the time between them,
// what one pick pays (once), the level-ups, and the hint that leaves on the third pick.
#include <algorithm>
#include <limits>
#include <ostream>
#include <set>
#include <string>

#include "engine/particles.h"
#include "gathering_fixture.h"

namespace {

using gathertest::GatheringTest;
using gathertest::Ground;
constexpr int32_t kTop = std::numeric_limits<int32_t>::max();

struct SpawnCase {
  const char* name;
  Ground ground;
  double gapLo, gapHi;  // the interval rule's bounds for a new player, seconds
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class MaterialSpawns : public GatheringTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(MaterialSpawns, PopUpGrowWaitAndVanishOnTheirTimer) {
  const SpawnCase& c = GetParam();
  openGround(c.ground);
  const std::string first = c.ground == Ground::Forest ? "pine" : "copper";
  watch(PlayCollect::kTagMate, 300);
  const auto& seen = watched();
  ASSERT_GE(seen.size(), 30u);

  std::set<int> stays;
  for (size_t i = 0; i < seen.size(); ++i) {
    const gathertest::PopUp& p = seen[i];
    SCOPED_TRACE("spawn " + std::to_string(i) + " at frame " + std::to_string(p.born));
    // A new player without upgrades finds only the commonest kind.
    EXPECT_EQ(p.name, first);
    EXPECT_EQ(p.picture, "img/mate/" + first + ".png");
    EXPECT_EQ(p.anchor, (eng::Vec2{0, 1}));
    EXPECT_FLOAT_EQ(p.startScale, 0.01f);
    // A whole-unit place 50 units inside the screen's edges.
    EXPECT_EQ(p.position.x, static_cast<int>(p.position.x));
    EXPECT_EQ(p.position.y, static_cast<int>(p.position.y));
    EXPECT_GE(p.position.x, 50);
    EXPECT_LE(p.position.x, W - 50);
    EXPECT_GE(p.position.y, 50);
    EXPECT_LE(p.position.y, H - 50);
    if (p.gone < 0) continue;  // still on screen when the watch ended
    EXPECT_NEAR(p.grownWidth, 0.085f * W, 0.01f);
    // 0.5 s of growing, 1 to 3 s of waiting.
    const int life = p.gone - p.born;
    const int stay = (life - 30 + 30) / 60;
    EXPECT_NEAR(life, 30 + 60 * stay, 2) << "lived " << life << " frames";
    EXPECT_GE(stay, 1);
    EXPECT_LE(stay, 3);
    stays.insert(stay);
    if (i + 1 < seen.size()) {
      const double gap = (seen[i + 1].born - p.born) / 60.0;
      EXPECT_GE(gap, c.gapLo - 1.0 / 60);
      EXPECT_LE(gap, c.gapHi + 2.0 / 60);
    }
  }
  EXPECT_EQ(stays.size(), 3u) << "stays of 1, 2 and 3 s all occur";
}

INSTANTIATE_TEST_SUITE_P(Grounds, MaterialSpawns,
                         ::testing::Values(SpawnCase{"forest", Ground::Forest, 1.15, 5.45},
                                           SpawnCase{"mine", Ground::Mine, 2.925, 8.175}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatheringTest, APickPaysOnceAndTheMaterialShrinksAway) {
  st().setInt(keys::qTotalMaterial, 40);
  openGround(Ground::Forest);
  auto mate = grownMate();
  ASSERT_TRUE(mate);
  ASSERT_EQ(mate->getName(), "pine");
  const eng::Vec2 at = mate->getPosition();
  const eng::Vec2 centre = mate->getWorldCenter();
  const size_t soundsBefore = audio().effects().size();

  tapAt(centre);
  EXPECT_EQ(st().getInt("pine", 0), 1);
  EXPECT_EQ(st().getInt(keys::lvWoodExp, 0), 1);
  EXPECT_EQ(st().getInt(keys::qTotalMaterial, 0), 41);
  EXPECT_FALSE(st().has(keys::lvWood)) << "no level-up, nothing written";
  EXPECT_EQ(label(PlayCollect::kLevelLabel)->getString(), "Level: 1 (1/5)");
  auto effects = audio().effects();
  ASSERT_EQ(effects.size(), soundsBefore + 1);
  EXPECT_EQ(effects.back(), "sound/Pickup_Coin26.wav");

  // "+1" rises from just above the material.
  auto plus = label(PlayCollect::kPickLabel);
  ASSERT_TRUE(plus);
  EXPECT_EQ(plus->getString(), "Pine +1");
  EXPECT_EQ(plus->getColor(), eng::colors::yellow);
  EXPECT_EQ(plus->getFontSize(), 18);
  EXPECT_EQ(plus->getAnchorPoint(), (eng::Vec2{0.5f, 0}));
  EXPECT_EQ(plus->getPosition(), (eng::Vec2{at.x, at.y + 10}));
  // The sparkles where it was.
  std::shared_ptr<eng::ParticleSystem> sparkles;
  for (const auto& n : scene().getChildren())
    if (auto p = std::dynamic_pointer_cast<eng::ParticleSystem>(n)) sparkles = p;
  ASSERT_TRUE(sparkles);
  EXPECT_EQ(sparkles->getPosition(), at);
  EXPECT_FLOAT_EQ(sparkles->getScale(), 0.8f);
  EXPECT_EQ(sparkles->getLocalZOrder(), 999);

  // Tapped again while it shrinks, and again: nothing more is paid.
  frames(3);
  tapAt(centre);
  frames(3);
  tapAt(centre);
  EXPECT_EQ(st().getInt("pine", 0), 1);
  EXPECT_EQ(st().getInt(keys::lvWoodExp, 0), 1);
  EXPECT_EQ(st().getInt(keys::qTotalMaterial, 0), 41);
  EXPECT_EQ(audio().effects().size(), soundsBefore + 1);
  EXPECT_EQ(label(PlayCollect::kLevelLabel)->getString(), "Level: 1 (1/5)");

  // Gone 0.2 s after the pick; the "+1" rises 100 units in 1.5 s (halfway after 0.75 s), then
  // it is gone too.
  frames(7);
  EXPECT_EQ(mate->getParent(), nullptr);
  frames(45 - 13);
  ASSERT_TRUE(label(PlayCollect::kPickLabel));
  EXPECT_NEAR(plus->getPositionY(), at.y + 10 + 50, 0.01f);
  EXPECT_NEAR(plus->getPositionX(), at.x, 0.01f);
  frames(46);
  EXPECT_FALSE(label(PlayCollect::kPickLabel));
}

TEST_F(GatheringTest, AMaterialLeftAloneIsLost) {
  openGround(Ground::Mine);
  auto mate = waitFor(PlayCollect::kTagMate, 20);
  ASSERT_TRUE(mate);
  seconds(3.6f);
  EXPECT_EQ(mate->getParent(), nullptr);
  EXPECT_FALSE(st().has("copper"));
  EXPECT_FALSE(st().has(keys::lvMineExp));
  EXPECT_FALSE(st().has(keys::qTotalMaterial));
}

TEST_F(GatheringTest, SilentWithTheSoundSwitchedOff) {
  st().setInt(keys::ksound, 1);
  openGround(Ground::Forest);
  auto mate = grownMate();
  ASSERT_TRUE(mate);
  tap(*mate);
  EXPECT_EQ(st().getInt("pine", 0), 1);
  EXPECT_TRUE(audio().effects().empty());
}

// --- level-ups ---

struct LevelCase {
  const char* name;
  Ground ground;
  bool rarest;           // the upgrade makes every test win: only the rarest kind shows
  int32_t level, exp;    // stored before; level 0 leaves it unset
  int32_t stock, total;  // the kind's stock and "qTotalMaterial" before
  const char* kind;
  int32_t wantLevel;  // stored after; 0: still unset
  int32_t wantExp, wantStock, wantTotal;
  const char* wantLabel;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelUps : public GatheringTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelUps, OnePickOfTheKind) {
  const LevelCase& c = GetParam();
  const char* levelKey = gathering::levelKey(c.ground);
  const char* expKey = gathering::expKey(c.ground);
  if (c.rarest) st().setInt(keys::KupMateC, 1000);
  if (c.level) st().setInt(levelKey, c.level);
  st().setInt(expKey, c.exp);
  st().setInt(c.kind, c.stock);
  st().setInt(keys::qTotalMaterial, c.total);
  openGround(c.ground);
  auto mate = grownMate();
  ASSERT_TRUE(mate);
  ASSERT_EQ(mate->getName(), c.kind);
  tap(*mate);

  if (c.wantLevel) {
    EXPECT_EQ(st().getInt(levelKey, -1), c.wantLevel);
  } else {
    EXPECT_FALSE(st().has(levelKey));
  }
  EXPECT_EQ(st().getInt(expKey, -1), c.wantExp);
  EXPECT_EQ(st().getInt(c.kind, -1), c.wantStock);
  EXPECT_EQ(st().getInt(keys::qTotalMaterial, -1), c.wantTotal);
  auto level = label(PlayCollect::kLevelLabel);
  EXPECT_EQ(level->getString(), c.wantLabel);
  // Fitted again for its new text.
  EXPECT_LE(shown(*level).width, 0.35f * W + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelUps,
    ::testing::Values(
        LevelCase{"forest_fifth_pine", Ground::Forest, false, 0, 4, 4, 4, "pine", 2, 0, 5, 5, "Level: 2 (0/10)"},
        LevelCase{"forest_first_redwood", Ground::Forest, true, 0, 0, 0, 0, "redwood", 2, 0, 1, 1,
                  "Level: 2 (0/10)"},
        LevelCase{"forest_redwood_surplus_dropped", Ground::Forest, true, 0, 3, 0, 0, "redwood", 2, 0, 1, 1,
                  "Level: 2 (0/10)"},
        LevelCase{"forest_level_3", Ground::Forest, true, 3, 9, 2, 7, "redwood", 3, 14, 3, 8, "Level: 3 (14/15)"},
        LevelCase{"mine_plutonium_drops_two", Ground::Mine, true, 0, 0, 0, 0, "Plutonium", 2, 0, 1, 1,
                  "Level: 2 (0/16)"},
        LevelCase{"mine_copper", Ground::Mine, false, 0, 6, 0, 0, "copper", 0, 7, 1, 1, "Level: 1 (7/8)"},
        // Nothing wraps at the top of the 32-bit range.
        LevelCase{"stock_and_total_at_the_top", Ground::Forest, false, 0, 0, kTop, kTop, "pine", 0, 1, kTop, kTop,
                  "Level: 1 (1/5)"},
        LevelCase{"experience_at_the_top", Ground::Mine, true, kTop, kTop - 3, 5, 5, "Plutonium", kTop, kTop, 6,
                  6, "Level: 2147483647 (2147483647/17179869176)"},
        // 5 x 429496729 = 2147483645 still fits: the level rises without wrapping.
        LevelCase{"level_near_the_top", Ground::Forest, true, 429496729, 2147483640, 0, 0, "redwood", 429496730,
                  0, 1, 1, "Level: 429496730 (0/2147483650)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatheringTest, TheHintLeavesOnTheThirdPickAndReturnsNextVisit) {
  openGround(Ground::Forest);
  for (int pick = 1; pick <= 4; ++pick) {
    SCOPED_TRACE(pick);
    auto mate = grownMate();
    ASSERT_TRUE(mate);
    tap(*mate);
    EXPECT_EQ(find(PlayCollect::kHint) != nullptr, pick < 3);
  }
  EXPECT_EQ(st().getInt("pine", 0), 4);
  openGround(Ground::Forest);
  EXPECT_TRUE(find(PlayCollect::kHint));
}

}  // namespace
