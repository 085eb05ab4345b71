// Gate defence as a whole scene: the choice panel, "go", steering, spawning, the exchange at
// chosen points along the blade, kills and their rewards, the hit flash, the splash skill, the
// gate, the back key and what a left scene leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle_fixture.h"
#include "engine/held_keys.h"
#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "modes/gate/gate_rules.h"

namespace {

using battletest::BattleTest;
using battletest::kKata1;
using battletest::kKata2;

// These tests run the whole scene: records and settings go into storage, the scene opens, go()
// starts the battle, and the checks read labels, node names and storage. A slime carries its state
// in its node's name as key|power|HP|full HP, so an exchange shows up as a changed name.
class GateTest : public BattleTest {
 protected:
  PlayOut* openGate() { return open<PlayOut>(); }
  // The live slimes of the field (name still a record).
  static std::vector<eng::NodePtr> slimes() {
    // A killed slime is renamed to kDead, so looking for '|' keeps those that can still fight.
    // Plain slimes come first and bosses after them, so the list is not in spawning order; a test
    // that needs that order must sort by key().
    std::vector<eng::NodePtr> out;
    for (int tag : {PlayOut::kSlimeTag, PlayOut::kBossTag})
      for (auto& n : withTag(tag))
        if (n->getName().find('|') != std::string::npos) out.push_back(n);
    return out;
  }
  // A slime's key: the first field of its record, the number of slimes spawned before it.
  static int key(const eng::Node& slime) {
    // The same number tags the slime's pending hop on the gate layer, which is why tests can ask
    // getActionByTag(key) whether a hop is left over.
    return codec::fieldToInt(codec::splitString(slime.getName(), '|')[0]);
  }
  // A slime (at least one) the katana's gem splashed out, waiting for it over up to `strikes`
  // exchanges in the middle of the still blade.
  static eng::ButtonPtr waitForSplash(int strikes) {
    // A splash comes by chance, so the caller gives a number of tries large enough for the gem's
    // power and must check the result, which is null if none came. Power 0 leaves the katana
    // unworn, 2,000,000,000 HP keeps the target alive, and taking it away stops it meeting the
    // blade again after its flash.
    const eng::Vec2 anchor = stillKatana();
    for (int i = 0; i < strikes && !find(PlayOut::kSplashName); ++i)
      strike(kit::format("%d|0|2000000000|2000000000", 500 + i), {anchor.x - 30, anchor.y},
             PlayOut::kSlimeTag)
          ->removeFromParent();
    return button(PlayOut::kSplashName);
  }
};

TEST_F(GateTest, ChoicePanelListsTheShelfWithTheFirstKatanaChosen) {
  own("Kt1", kKata1);
  own("Kt2", kKata2);
  openGate();
  EXPECT_EQ(sceneName(), "PlayOut");
  ASSERT_TRUE(find(BattleLayer::kChoicePanel));
  EXPECT_TRUE(find(BattleLayer::kChoicePanel)->isVisible());
  EXPECT_EQ(text(BattleLayer::kKataDetails), "Name: Katana 1\nHP: 185 \nDamage: 35");
  EXPECT_LE(shown(*label(BattleLayer::kKataDetails)).width, 0.435f * W + 0.01f);
  auto frame = find(BattleLayer::kSelectFrame);
  // This pointer is kept across the tap below, so the later comparison shows that the same frame
  // node moves to the new row.
  ASSERT_TRUE(frame);

  // The second row's picture chooses it: the frame follows, the details change.
  std::vector<eng::NodePtr> rows;
  // Plank and picture both bear the katana's key as their name. The picture is collected last, so
  // rows.back() is the node that takes the tap and that the frame is laid on.
  collect(
      *find(BattleLayer::kKataList), [](const eng::Node& n) { return n.getName() == "Kt2"; }, rows);
  ASSERT_EQ(rows.size(), 2u);  // the plank and the picture
  tap(*rows.back());
  frames(1);
  EXPECT_EQ(frame->getPosition(), rows.back()->getPosition());
  EXPECT_EQ(text(BattleLayer::kKataDetails), "Name: Blade of dawn\nHP: 300 \nDamage: 50");
  // "go" takes the katana chosen.
  go();
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: 300/300");
}

// The list builds rows as they scroll into view. The choice and its frame must therefore hold when
// the row they belong to is dropped and others are made.
TEST_F(GateTest, AChoiceOfManyKatanasHoldsTheRowsItShowsAndChoosesOneScrolledTo) {
  std::string list;
  for (int i = 1; i <= 400; ++i) {
    const std::string key = "Kt" + std::to_string(i);
    st().setString(key, std::string(kKata1));
    list += (i > 1 ? "|" : "") + key;
  }
  // The last katana alone differs from the other 399, so the details and the starting HP tell
  // whether the row scrolled to was really the one chosen.
  st().setString("Kt400", kKata2);
  st().setString(keys::kListID, list);
  openGate();
  auto view = std::dynamic_pointer_cast<eng::ScrollView>(find(BattleLayer::kKataList));
  ASSERT_TRUE(view);
  EXPECT_LE(view->madeRows().size(), 8u) << "a few rows of four hundred";
  EXPECT_EQ(text(BattleLayer::kKataDetails), "Name: Katana 1\nHP: 185 \nDamage: 35");
  view->scrollToBottom();
  frames(1);
  std::vector<eng::NodePtr> rows;
  collect(
      *view, [](const eng::Node& n) { return n.getName() == "Kt400"; }, rows);
  ASSERT_EQ(rows.size(), 2u) << "the last row, made as it came into view";
  tap(*rows.back());
  frames(1);
  EXPECT_EQ(text(BattleLayer::kKataDetails), "Name: Blade of dawn\nHP: 300 \nDamage: 50");
  auto frame = find(BattleLayer::kSelectFrame);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->getPosition(), rows.back()->getPosition()) << "the frame is on it";
  // Back at the top the first rows are made again; the frame stays where it was put.
  view->scrollToTop();
  frames(1);
  // The old pointers would keep rows of the bottom in the vector, so it is emptied before the top
  // rows are collected.
  rows.clear();
  collect(
      *view, [](const eng::Node& n) { return n.getName() == "Kt1"; }, rows);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(find(BattleLayer::kSelectFrame)->getPosition(), frame->getPosition());
  go();
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: 300/300") << "the katana scrolled to fights";
}

// The list doubles as the storage key of the record, so a case can hold one katana at most; with
// an empty list no record is written.
struct NoFighterCase {
  const char* name;
  const char* list;
  const char* record;
};
// GoogleTest prints a failing parameter through this, giving the case's name instead of the
// struct's raw bytes.
void PrintTo(const NoFighterCase& c, std::ostream* os) { *os << c.name; }

class NoFighterTest : public GateTest, public ::testing::WithParamInterface<NoFighterCase> {};

TEST_P(NoFighterTest, GoDoesNothingButLogOneLine) {
  st().setString(keys::kListID, GetParam().list);
  if (*GetParam().list) st().setString(GetParam().list, GetParam().record);
  openGate();
  // Lines logged while the scene opened are dropped, so the count of one below belongs to go() and
  // the frames after it.
  logs.clear();
  go();
  // At 60 frames a second this is about 3.3 s, longer than the 2.5 s a level 1 battle takes to its
  // first slime, so a clock started by mistake would show.
  frames(200);
  EXPECT_FALSE(started());
  EXPECT_TRUE(find(BattleLayer::kChoicePanel)->isVisible());
  EXPECT_FALSE(find(BattleLayer::kKatanaName));
  EXPECT_TRUE(slimes().empty());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("no katana that can fight"), std::string::npos) << logs[0];
}

// A full record has eight fields; the short one stops after five, so it lacks the full HP, the gem
// and the effect.
INSTANTIATE_TEST_SUITE_P(NoFighter, NoFighterTest, ::testing::Values(
    NoFighterCase{"empty_list", "", ""},
    NoFighterCase{"empty_record", "Kt1", ""},
    NoFighterCase{"short_record", "Kt1", "1|Katana 1|img/kata/normal/5.png|35|185"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTest, GoPlacesTheSpinningKatanaAndCountsTheGate) {
  // The last two fields name the gem's record and its particle effect; a katana without a gem has
  // 0 in both.
  own("Kt1", "1|Katana 1|img/kata/normal/5.png|35|185|185|Gem1|img/effect/fireS.plist");
  st().setString("Gem1", "1|img/gem/red/r3.png|3|30|0|0");
  openGate();
  go();
  EXPECT_TRUE(started());
  EXPECT_FALSE(find(BattleLayer::kChoicePanel)->isVisible());
  auto katana = button(BattleLayer::kKatanaName);
  ASSERT_TRUE(katana);
  EXPECT_EQ(katana->getTag(), PlayOut::kBladeTag);
  EXPECT_NEAR(katana->getContentSize().width * katana->getScaleX(), 0.2f * W, 0.01f);
  // The anchor lies near the right end of the picture, so the blade turns about its hilt and
  // reaches to the left at rest. That is why the tests strike at anchor.x minus a distance.
  EXPECT_EQ(katana->getAnchorPoint(), (eng::Vec2{0.9f, 0.5f}));
  EXPECT_EQ(katana->getPosition(), (eng::Vec2{0.5f * W, 0.1f * H}));
  ASSERT_TRUE(katana->getPhysicsBody());
  EXPECT_EQ(katana->getPhysicsBody()->shape(), eng::PhysicsBody::Shape::Box);
  // The body is measured in the picture's own units, before scaling, so it is compared with the
  // content size and not with the 0.2 W shown on the screen.
  EXPECT_NEAR(katana->getPhysicsBody()->size().width, 0.95f * katana->getContentSize().width,
              0.01f);
  EXPECT_NEAR(katana->getPhysicsBody()->size().height, 0.58f * katana->getContentSize().height,
              0.01f);
  // The gem glows on the blade.
  auto glow = std::dynamic_pointer_cast<eng::ParticleSystem>(katana->getChildren().at(0));
  ASSERT_TRUE(glow);
  EXPECT_NEAR(glow->getPositionX(), 0.285f * katana->getContentSize().width, 0.01f);
  const float before = katana->getRotation();
  seconds(0.75f);
  // Half of the 1.5 s turn gives 180 degrees. Adding 720 keeps fmod's argument positive if the
  // angle falls or wraps, so a turn in either direction passes.
  EXPECT_NEAR(std::fmod(katana->getRotation() - before + 720, 360), 180,
              3);  // 360 degrees in 1.5 s
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: 185/185");
  EXPECT_TRUE(find(BattleLayer::kHpLabel)->isVisible());
  EXPECT_EQ(text(PlayOut::kGateLabel), "10/10");
  EXPECT_EQ(text(BattleLayer::kLevelLabel), "Level : 1");
  // The gem's level 3 makes a skill power of 15: a splash of 15 x 0.2 times 0.125 H.
  auto splash = waitForSplash(200);
  ASSERT_TRUE(splash);
  EXPECT_NEAR(shown(*splash).height, 0.125f * H * 15 * 0.2f, 0.5f);
}

struct IntervalCase {
  const char* name;
  int level;
  float firstSpawn;
};
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }
class SpawnClockTest : public GateTest, public ::testing::WithParamInterface<IntervalCase> {};

// The field is looked at 0.05 s before and 0.05 s after the expected moment: at level 1 it is
// empty at 2.45 s and holds a slime at 2.55 s.
TEST_P(SpawnClockTest, FirstSlimeAfterOneIntervalFromTheRightEdge) {
  own("Kt1", kKata1);
  st().setInt(keys::lvOut, GetParam().level);
  openGate();
  go();
  seconds(GetParam().firstSpawn - 0.05f);
  EXPECT_TRUE(slimes().empty());
  seconds(0.1f);
  // Not exactly one, because a tick may bring further slimes by chance.
  ASSERT_GE(slimes().size(), 1u);
  auto first = slimes().front();
  const auto f = codec::splitString(first->getName(), '|');
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0], "0");
  // HP equals full HP on a slime that nothing has touched.
  EXPECT_EQ(f[2], f[3]);
  EXPECT_GT(first->getPositionX(), 1.0f * W);  // still hopping in from 1.1 w
  EXPECT_GE(first->getPositionY(), 0.15f * H - 35);
  EXPECT_LE(first->getPositionY(), 0.85f * H + 35);
  ASSERT_TRUE(first->getPhysicsBody());
  EXPECT_EQ(first->getPhysicsBody()->shape(), eng::PhysicsBody::Shape::Circle);
}

INSTANTIATE_TEST_SUITE_P(Clock, SpawnClockTest, ::testing::Values(
    IntervalCase{"level1", 1, 2.5f}, IntervalCase{"level150", 150, 1.5f}, IntervalCase{"level250", 250, 0.92f}),
    [](const auto& info) { return std::string(info.param.name); });

// Slimes are random here, so the test checks the exact parts (keys, power, tick spacing) slime by
// slime and the chances by their totals, with bounds of four standard deviations.
TEST_F(GateTest, ExtraSpawnsChainWithTheLevelsChance) {
  // Level 500: every 0.92 s a slime comes, and then more with 50 % each, so about two a tick.
  own("Kt1", "1|K|img/kata/normal/5.png|1|2000000000|2000000000|0|0");
  st().setInt(keys::lvOut, 500);
  openGate();
  go();
  parkKatana();
  // Each slime is noted in the frame it comes and taken off the field, so the gate never falls.
  constexpr int kTicks = 200;
  std::vector<int> perTick;
  int winged = 0, total = 0, lastFrame = -1000, nextKey = 0;
  // 200 ticks of 0.92 s take about 184 s; the limit of 240 s ends the loop if the clock stalls,
  // and the size check after it then fails.
  for (int frame = 0; static_cast<int>(perTick.size()) < kTicks && frame < 60 * 240; ++frame) {
    frames(1);
    auto come = slimes();
    // slimes() puts bosses behind plain slimes, so without the sort the running key check would
    // fail on a tick that brings a boss before a plain slime.
    std::sort(come.begin(), come.end(),
              [](const auto& a, const auto& b) { return key(*a) < key(*b); });
    for (auto& s : come) {
      const auto f = codec::splitString(s->getName(), '|');
      EXPECT_EQ(key(*s), nextKey++) << "slimes are counted in the order they come";
      // The unwinged row for the same level and key is the yardstick: the slime on the field must
      // have that power or exactly twice it.
      const auto plain = gate::gateSlime(500, key(*s), false);
      const int64_t power = codec::fieldToInt64(f[1]);
      ASSERT_TRUE(power == plain.power || power == 2 * plain.power) << s->getName();
      EXPECT_EQ(s->getTag(), plain.tag);
      // One in ten is winged: its power is double its row's, and its picture a wing around it.
      if (power == 2 * plain.power) {
        ++winged;
        EXPECT_EQ(s->getChildrenCount(), 1u);  // the wing holds the body
      }
      ++total;
      // Slimes seen in the same frame belong to one tick; a new frame opens the next. 0.92 s is
      // 55.2 frames, so ticks fall 55 or 56 frames apart, which the tolerance of 1.01 admits.
      if (frame != lastFrame) {
        if (!perTick.empty()) {
          EXPECT_NEAR(frame - lastFrame, 0.92f * 60, 1.01f) << "tick " << perTick.size();
        }
        perTick.push_back(0);
      }
      ++perTick.back();
      lastFrame = frame;
      // Taken off at once, a slime is counted a single time, since the next frame's list holds new
      // arrivals alone.
      s->removeFromParent();
    }
  }
  ASSERT_EQ(perTick.size(), static_cast<size_t>(kTicks));
  // Mean 2 a tick, standard deviation sqrt(2) a tick: 400 +- 4 x 20 in all.
  EXPECT_GT(total, 320);
  EXPECT_LT(total, 480);
  // A single extra slime a tick would stop at two, so a tick of four or more can come only from a
  // chain.
  EXPECT_GT(*std::max_element(perTick.begin(), perTick.end()), 3) << "the extra spawns chain";
  // With about 400 slimes the standard deviation of the share is sqrt(0.1 x 0.9 / 400) = 0.015, so
  // roughly 0.04 to 0.16 passes.
  EXPECT_NEAR(double(winged) / total, 0.1, 4 * std::sqrt(0.09 / total));
}

TEST_F(GateTest, CriticalsComeAtTheUpgradesRate) {
  // HP of 2,000,000,000 outlasts 2,000 exchanges. The middle of the blade deals the plain damage
  // of 10, so a critical at x 2 is exactly 20 and the two cannot be confused.
  own("Kt1", "1|K|img/kata/normal/5.png|10|2000000000|2000000000|0|0");
  st().setInt(keys::kUpCrit, 4);      // 20 %
  st().setInt(keys::kUpCritDame, 5);  // x 2
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  const int n = 2000;
  int critical = 0;
  for (int i = 0; i < n; ++i) {
    auto s = strike(kit::format("%d|1|1000000|1000000", i), {anchor.x - 30, anchor.y},
                    PlayOut::kSlimeTag);
    const int dealt = 1000000 - codec::fieldToInt(codec::splitString(s->getName(), '|')[2]);
    ASSERT_TRUE(dealt == 10 || dealt == 20) << dealt;
    if (dealt == 20) ++critical;
    s->removeFromParent();  // its body would meet the blade again after the flash
  }
  // The standard deviation is sqrt(0.2 x 0.8 / 2000), about 0.009, so shares from about 0.164 to
  // 0.236 pass.
  EXPECT_NEAR(double(critical) / n, 0.2, 4 * std::sqrt(0.16 / n));
}

struct SpeedCase {
  const char* name;
  int speedLevel;
  float unitsPerSecond;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
class SteeringTest : public GateTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SteeringTest, AClickSendsTheKatanaAtItsSpeed) {
  own("Kt1", kKata1);
  st().setInt(keys::KKataSpeed, GetParam().speedLevel);
  openGate();
  go();
  const eng::Vec2 from = katana()->getPosition();
  // 120 across and 160 up make a 3-4-5 triangle, hence exactly 200 units: 2 s at speed 100, 1.33 s
  // at 150, 20 s at 10.
  const eng::Vec2 to{0.5f * W + 120, 0.1f * H + 160};  // 200 units away
  tapAt(to);
  auto move = katana()->getActionByTag(PlayOut::kMoveTag);
  ASSERT_TRUE(move);
  EXPECT_NEAR(move->getDuration(), 200 / GetParam().unitsPerSecond, 1e-3);
  seconds(200 / GetParam().unitsPerSecond + 0.05f);
  EXPECT_NEAR(katana()->getPositionX(), to.x, 0.01f);
  EXPECT_NEAR(katana()->getPositionY(), to.y, 0.01f);
  EXPECT_NE(from, katana()->getPosition());
}

TEST_P(SteeringTest, AHeldArrowSteersTheKatanaAtTheSameSpeed) {
  own("Kt1", kKata1);
  st().setInt(keys::KKataSpeed, GetParam().speedLevel);
  openGate();
  go();
  tapAt({0.5f * W, 0.9f * H});  // a point the arrow takes over from
  const eng::Vec2 from = katana()->getPosition();
  eng::heldKeys().changed(eng::HeldKey::Right, true);
  seconds(1);
  eng::heldKeys().changed(eng::HeldKey::Right, false);
  EXPECT_FALSE(katana()->getActionByTag(PlayOut::kMoveTag)) << "the click's move is dropped";
  // One frame's step either way of a second's travel.
  EXPECT_NEAR(katana()->getPositionX() - from.x, GetParam().unitsPerSecond,
              GetParam().unitsPerSecond / 30);
  // The click's target lay above, so an unchanged height shows that its move no longer acts while
  // the arrow steers.
  EXPECT_NEAR(katana()->getPositionY(), from.y, 0.01f);
  const eng::Vec2 stopped = katana()->getPosition();
  seconds(0.5f);
  EXPECT_EQ(katana()->getPosition(), stopped) << "let go, it stays";
}

// A speed level of -50 still gives 10 units a second, so a garbled setting neither stops the
// katana nor turns it round; the duration also stays finite.
INSTANTIATE_TEST_SUITE_P(Speeds, SteeringTest, ::testing::Values(
    SpeedCase{"no_upgrade", 0, 100}, SpeedCase{"level5", 5, 150}, SpeedCase{"garbled_negative", -50, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTest, AHeldButtonDraggedKeepsSteering) {
  own("Kt1", kKata1);
  openGate();
  go();
  // The katana ends where the drag ended, not where the button went down, so the target must
  // follow the pointer while it is held.
  drag({100, 100}, {400, 250}, 0.5f);
  auto move = katana()->getActionByTag(PlayOut::kMoveTag);
  ASSERT_TRUE(move);
  seconds(5);
  EXPECT_NEAR(katana()->getPositionX(), 400, 0.01f);
  EXPECT_NEAR(katana()->getPositionY(), 250, 0.01f);
}

TEST_F(GateTest, FirstSlimeDiesAtTheFirstTouchForOneCoin) {
  own("Kt1", kKata1);
  auto* gate = openGate();
  go();
  // Just past the 2.5 s of level 1's clock, so the one slime is key 0; the check for a pending hop
  // below uses that number as its tag.
  seconds(2.6f);
  ASSERT_EQ(slimes().size(), 1u);
  eng::NodePtr first = slimes().front();
  // Steer onto it as a player would, a tap on it now and then.
  for (int i = 0; i < 60 && st().getInt(keys::qTotalKill, 0) == 0; ++i) {
    tapAt(first->getWorldCenter());
    seconds(0.25f);
  }
  EXPECT_EQ(st().getInt(keys::qTotalKill, 0), 1);
  EXPECT_EQ(first->getName(), BattleLayer::kDead);
  EXPECT_EQ(text(BattleLayer::kCoinLabel), "1");
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: 185/185");  // power 0 wears nothing
  EXPECT_FALSE(first->getPhysicsBody()->isEnabled());
  EXPECT_FALSE(gate->getActionByTag(0)) << "the dead slime's next hop is still pending";
  // The test's own strong pointer must go first, or the node would stay alive after the scene has
  // dropped it and expired() could never be true.
  std::weak_ptr<eng::Node> gone = first;
  first.reset();
  seconds(5.6f);
  EXPECT_TRUE(gone.expired());
}

// The nearer the hilt, the weaker the cut and the greater the wear.
struct BandCase {
  const char* name;
  float g;  // distance from the anchor, as a share of the blade's displayed width
  const char* slimeAfter;
  const char* hpAfter;
  const char* wearText;
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
class GateBandTest : public GateTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(GateBandTest, WhereTheBladeMetTheSlime) {
  own("Kt1", kKata1);
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  const float blade = 0.2f * W;
  // The distance is scaled by the blade's displayed width of 0.2 W, so g is the same share on a
  // screen of another size.
  auto s = strike("7|10|100|100", {anchor.x - GetParam().g * blade, anchor.y}, PlayOut::kSlimeTag);
  EXPECT_EQ(s->getName(), GetParam().slimeAfter);
  EXPECT_EQ(hpShown(), GetParam().hpAfter);
  EXPECT_EQ(text(BattleLayer::kHpLabel), std::string("HP: ") + GetParam().hpAfter + "/185");
  EXPECT_EQ(text(BattleLayer::kWearLabel), GetParam().wearText);
  EXPECT_EQ(text(BattleLayer::kDamageLabel).substr(0, 1), "-");
}

// With damage 35 and slime power 10, the hilt cuts 17 (half, truncated) and costs 20 HP, the
// middle cuts 35 for 10, and the tip cuts 70 for 5. So 100 becomes 83, 65 or 30, and 185 becomes
// 165, 175 or 180.
INSTANTIATE_TEST_SUITE_P(Bands, GateBandTest, ::testing::Values(
    BandCase{"hilt", 0.05f, "7|10|83|100", "165", "-20"},
    BandCase{"middle", 0.3f, "7|10|65|100", "175", "-10"},
    BandCase{"tip", 0.7f, "7|10|30|100", "180", "-5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTest, ACriticalHitShowsLargeAndRed) {
  own("Kt1", kKata1);
  st().setInt(keys::kUpCrit, 40);     // 200 %: certain
  st().setInt(keys::kUpCritDame, 5);  // x 2
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  // In the middle band the plain cut is 35; doubled it is 70, which leaves 30 of the slime's 100.
  auto s = strike("7|10|100|100", {anchor.x - 0.3f * 0.2f * W, anchor.y}, PlayOut::kSlimeTag);
  EXPECT_EQ(s->getName(), "7|10|30|100");
  auto hit = label(BattleLayer::kDamageLabel);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->getString(), "-70");
  EXPECT_FLOAT_EQ(hit->getScale(), 1.35f);
  EXPECT_EQ(hit->getColor(), eng::colors::red);
}

TEST_F(GateTest, AHitFlashesAndTheBodyComesBackAfterHalfASecond) {
  own("Kt1", kKata1);
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  auto s = strike("7|10|100|100", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  EXPECT_EQ(s->getName(), "7|10|65|100");
  parkKatana();  // so that the body, back, meets nothing
  EXPECT_FALSE(s->getPhysicsBody()->isEnabled());
  // The checks close in on half a second: 15 frames are 0.25 s, the next 0.2 s reach 0.45 s with
  // the body still off, and 0.1 s more reach 0.55 s, when it is back.
  frames(15);
  EXPECT_LT(s->getOpacity(), 255);
  seconds(0.2f);
  EXPECT_FALSE(s->getPhysicsBody()->isEnabled());
  seconds(0.1f);
  EXPECT_TRUE(s->getPhysicsBody()->isEnabled());
  EXPECT_EQ(s->getOpacity(), 255);
}

TEST_F(GateTest, KillsPayCoinsWithTheUpgradeAndBossesRaiseTheLevel) {
  own("Kt1", kKata1);
  st().setInt(keys::KupCoinDrop, 2);
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  const eng::Vec2 middle{anchor.x - 30, anchor.y};
  auto ordinary = strike("3|8|20|36", middle, PlayOut::kSlimeTag);
  // (8 x 0.85 + 1) x 1.2 = 9.36.
  EXPECT_EQ(text(BattleLayer::kCoinUpLabel), "+9");
  EXPECT_EQ(text(BattleLayer::kCoinLabel), "9");
  EXPECT_EQ(ordinary->getName(), BattleLayer::kDead);
  EXPECT_EQ(text(BattleLayer::kLevelLabel), "Level : 1");

  // Power 0 still earns the base coin: (0 x 0.85 + 1) x 1.2 = 1.2. The boss adds to the kill count
  // as well as to the level.
  auto boss = strike("10|0|0|0", middle, PlayOut::kBossTag);
  EXPECT_EQ(st().getInt(keys::qTotalLever, 0), 1);
  EXPECT_EQ(st().getInt(keys::qTotalKill, 0), 2);
  EXPECT_EQ(text(BattleLayer::kLevelLabel), "Level : 2");
  EXPECT_EQ(text(BattleLayer::kCoinLabel), "10") << "+ 1.2, truncated with the sum";
  EXPECT_FALSE(st().has(keys::lvOut)) << "saved by the panel, not by the kill";
}

// After a boss the level label says "level" in the player's language (it used to be the
// English "Lever" in every language).
TEST_F(GateTest, TheLevelAfterABossIsSaidInThePlayersLanguage) {
  struct Case {
    int language;
    const char* said;
  };
  // A boss kill does not store the level, so each new scene starts at level 1 again and the same
  // number 2 is expected in each language.
  for (const Case& c : {Case{0, "Level : 2"}, Case{4, "Stufe : 2"}, Case{21, "स्तर : 2"}}) {
    SCOPED_TRACE(c.said);
    setLanguage(c.language);
    own("Kt1", kKata1);
    openGate();
    go();
    const eng::Vec2 anchor = stillKatana();
    auto boss = strike("10|0|0|0", {anchor.x - 30, anchor.y}, PlayOut::kBossTag);
    EXPECT_EQ(text(BattleLayer::kLevelLabel), c.said);
  }
}

TEST_F(GateTest, CashAtLevelHundredIsCertainAndBankedAtOnce) {
  own("Kt1", kKata1);
  st().setInt(keys::lvOut, 100);
  st().setInt(keys::kcash, 5);
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  auto s = strike("3|0|0|0", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  // The amount varies, so the gain over the starting 5 is measured, and the running total and the
  // rising label must agree with it.
  const int cash = st().getInt(keys::kcash, 0) - 5;
  EXPECT_GE(cash, 1);
  EXPECT_EQ(st().getInt(keys::qTotalCash, 0), cash);
  EXPECT_EQ(text(BattleLayer::kCashUpLabel), kit::format("+%d $", cash));
}

TEST_F(GateTest, CountersSaturateInsteadOfWrapping) {
  own("Kt1", kKata1);
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  st().setInt(keys::lvOut, 100);
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  st().setInt(keys::kcash, kMax64);
  // One below the top: a gain of 1 just reaches the limit and a larger one would pass it, so both
  // must end on the same value.
  st().setInt(keys::qTotalCash, kMax64 - 1);
  st().setInt(keys::qTotalKill, kMax64);
  st().setInt(keys::KupCoinDrop, kMax);  // a tenth of the 32-bit range a kill
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  // Twelve slimes lie on one spot of the blade and are all met within the single frame that
  // follows, so several kills add to the counters at once.
  for (int i = 0; i < 12; ++i)
    slime(kit::format("%d|0|0|0", i), {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  frames(1);
  EXPECT_EQ(st().getInt64(keys::kcash, 0), kMax64);
  EXPECT_EQ(st().getInt64(keys::qTotalCash, 0), kMax64);
  EXPECT_EQ(st().getInt64(keys::qTotalKill, 0), kMax64);
  // Twelve kills of 214,748,365.7 coins each: past 32 bits, every whole coin counted, and
  // banked so by a return.
  tap(*button("btBack"));
  tap(*button(BattleLayer::kEndLeft));
  // Each kill is paid in whole coins: 12 x 214,748,365 = 2,576,980,380, beyond the 32-bit limit of
  // 2,147,483,647. Carrying the fractions along would end in 388 instead.
  EXPECT_EQ(st().getInt64(keys::kcoin, 0), 12 * int64_t{214748365});
}

TEST_F(GateTest, GarbledFieldsReadAsNumbersAndNeverCrash) {
  // The fields after the picture are damage, HP and full HP, so this katana has damage 0, HP -40
  // and full HP 0.
  own("Kt1", "1|K|img/kata/normal/5.png|abc|-40|x9|0|0");
  openGate();
  go();
  ASSERT_TRUE(started());
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: -40/0");  // "x9" reads 0
  const eng::Vec2 anchor = stillKatana();
  auto s = strike("5|z|--|7", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  // Damage "abc" reads 0, HP "--" reads 0: the slime dies; the katana's -40 is already broken.
  EXPECT_EQ(s->getName(), BattleLayer::kDead);
  // Before the exchange the label shows the stored -40; the exchange brings the HP to 0 and opens
  // the end panel.
  EXPECT_EQ(hpShown(), "0");
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Game over");
}

TEST_F(GateTest, WhenTheKatanaBreaksTheEndPanelOpens) {
  own("Kt1", "1|K|img/kata/normal/5.png|10|5|185|0|0");
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  // In the middle of the blade the wear equals the slime's power: 9 from the 5 HP left stops at 0
  // and does not go to -4.
  auto s = strike("3|9|100|100", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  EXPECT_EQ(hpShown(), "0");
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: 0/185");
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(st().getInt(keys::lvOut, 0), 1);
  const auto& played = audio().effects();
  ASSERT_FALSE(played.empty());
  // The end panel's sound must be the last one played, after those of the hit itself.
  EXPECT_EQ(played.back(), "sound/level-completed.wav");
  // No exchange while the panel is open.
  auto other = strike("4|9|100|100", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  EXPECT_EQ(other->getName(), "4|9|100|100");
}

// At skill power 100 a single exchange is enough to release the splash, so no waiting loop is
// needed here.
TEST_F(GateTest, TheGemsSplashCutsWithoutWearingTheKatana) {
  own("Kt1", "1|K|img/kata/normal/5.png|100|185|185|Gem1|img/effect/earthS.plist");
  st().setString("Gem1", "1|img/gem/yellow/y3.png|20|200|0|3");  // level 20: skill power 100
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  auto s = strike("3|5|1000|1000", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  auto splash = button(PlayOut::kSplashName);
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->getTag(), PlayOut::kBladeTag);
  EXPECT_EQ(splash->getColor(), (eng::Color3{255, 255, 0}));
  EXPECT_NEAR(shown(*splash).height, 0.125f * H * 100 * 0.2f, 0.5f);
  ASSERT_TRUE(splash->getPhysicsBody());
  frames(1);
  EXPECT_NEAR(splash->getPositionX(), anchor.x - 30, 20);  // it jumped to the contact point

  // Read after the first exchange, so that its wear is not taken for wear by the splash.
  const std::string hp = hpShown();
  // Three tenths of the splash's width from its centre, where it is in the next frame: the
  // middle band.
  const eng::Vec2 centre = splash->getParent()->convertToWorldSpace(splash->getPosition());
  // The splash crosses 0.05 W x 100 = 5 W in its life of 100 x 0.58 x 0.2 = 11.6 s; divided by 60,
  // that is its way in one frame. Without this lead the slime would be placed where the splash has
  // just been.
  const float step = 0.05f * W * 100 / (100 * 0.58f * 0.2f) / 60;
  auto cut = strike("4|50|5000|5000", {centre.x + step, centre.y + 0.3f * shown(*splash).width},
                    PlayOut::kSlimeTag);
  EXPECT_EQ(hpShown(), hp);
  // c = trunc(100 x 0.2 x 100 x 0.1) = 200 in the middle band.
  EXPECT_EQ(cut->getName(), "4|50|4800|5000");
  std::weak_ptr<eng::Node> gone = splash;
  splash.reset();
  seconds(100 * 0.58f * 0.2f + 0.1f);
  EXPECT_TRUE(gone.expired());
}

TEST_F(GateTest, WithoutAGemNoSplashIsEverReleased) {
  // HP of 100,000 outlasts the exchanges; a broken katana would open the panel and end them, and
  // the missing splash would prove nothing.
  own("Kt1", "1|K|img/kata/normal/5.png|100|100000|100000|0|0");
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  for (int i = 0; i < 50; ++i) {
    auto s = strike(kit::format("%d|1|1000|1000", i), {anchor.x - 30, anchor.y},
                    PlayOut::kSlimeTag);
  }
  EXPECT_FALSE(find(PlayOut::kSplashName));
}

TEST_F(GateTest, LeftAloneTheGateFallsAndTheLevelIsSavedAtOnce) {
  own("Kt1", kKata1);
  st().setInt(keys::lvOut, 3);
  auto* gate = openGate();
  go();
  parkKatana();
  int bossesSeen = 0, spawned = 0;
  // The limit is 120 s of play; if the gate still stands then, the panel check after the loop
  // fails instead of the test running on.
  for (int i = 0; i < 120 * 60 && !panelShown(); ++i) {
    frames(1);
    // Keys count up from 0, so the highest key seen plus one is the number of slimes that have
    // come.
    for (auto& s : slimes()) spawned = std::max(spawned, key(*s) + 1);
    for (auto& b : withTag(PlayOut::kBossTag))
      if (b->getPositionX() < 0.12f * W) ++bossesSeen;
  }
  ASSERT_TRUE(panelShown());
  EXPECT_EQ(text(PlayOut::kGateLabel), "0/10");
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Game over");
  EXPECT_EQ(st().getInt(keys::lvOut, 0), 3);
  EXPECT_EQ(bossesSeen, 0) << "a boss hunts the katana, not the gate";
  // Slimes that reached the gate leave no pending hop behind.
  ASSERT_GE(spawned, PlayOut::kGateFull);
  for (int k = 0; k < spawned; ++k) {
    bool alive = false;
    for (auto& s : slimes()) alive |= key(*s) == k;
    if (!alive) {
      EXPECT_FALSE(gate->getActionByTag(k)) << "slime " << k;
    }
  }
}

TEST_F(GateTest, SlimesMeetTheBladeAndTheGateButNeverOneAnother) {
  own("Kt1", kKata1);
  auto* gate = openGate();
  go();
  // Without its clock the scene adds no slimes of its own, and the test calls the spawner by hand.
  // One call may bring more than one, so the loop asks for at least three.
  gate->unschedule("spamCreep");
  while (slimes().size() < 3) gate->spamCreep(0);
  auto crowd = slimes();
  // The slimes' own actions and the katana's spin and moves are stopped, so that they do not drift
  // from the spots chosen below.
  for (auto& s : crowd) s->stopAllActions();
  katana()->stopAllActions();
  katana()->setPosition(0.5f * W, 0.2f * H);
  eng::PhysicsWorld* world = eng::physicsWorldOf(*scene_);
  ASSERT_TRUE(world);
  // Three slimes on one spot of the field, away from the blade and the gate: nothing to report.
  for (auto& s : crowd) s->setPosition(0.8f * W, 0.7f * H);
  frames(1);
  // Bodies that lie on one another are still no pair here, because slimes are not set to meet
  // slimes. Otherwise a crowd would fill the contact list with pairs that mean nothing.
  EXPECT_EQ(world->touchingPairCount(), 0u);
  const std::string before = crowd[0]->getName();
  // One of them on the blade: that pair alone touches, and the exchange follows.
  crowd[0]->setPosition(katana()->getWorldCenter());
  frames(1);
  EXPECT_EQ(world->touchingPairCount(), 1u);
  EXPECT_NE(crowd[0]->getName(), before);
  // Another at the gate (a plain slime's hit costs the gate a point).
  crowd[1]->setTag(PlayOut::kSlimeTag);
  crowd[1]->setPosition(find(PlayOut::kGateName)->getWorldCenter());
  frames(1);
  EXPECT_EQ(text(PlayOut::kGateLabel), "9/10");
}

TEST_F(GateTest, TheBackKeyLeavesWithoutSavingAnything) {
  own("Kt1", kKata1);
  st().setInt(keys::kcoin, 40);
  openGate();
  go();
  const eng::Vec2 anchor = stillKatana();
  // HP 0 makes it die at the touch, yet its power of 30 still wears the katana from 185 to 155.
  // Both coins and wear are thus unsaved when the back key comes.
  strike("5|30|0|0", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  ASSERT_EQ(text(BattleLayer::kCoinLabel), "26");  // 30 x 0.85 + 1
  ASSERT_EQ(hpShown(), "155");
  keyBack();
  seconds(1.2f);
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 40);
  EXPECT_EQ(st().getString("Kt1"), kKata1);
  EXPECT_FALSE(st().has(keys::lvOut));
}

TEST_F(GateTest, ALeftSceneLeavesNoSlimeOrPendingHopBehind) {
  own("Kt1", kKata1);
  // At level 250 slimes come every 0.92 s, so the 3 s below bring at least three ticks.
  st().setInt(keys::lvOut, 250);
  openGate();
  go();
  parkKatana();
  seconds(3);
  // Weak pointers watch the slimes without keeping them alive.
  std::vector<std::weak_ptr<eng::Node>> spawned;
  for (auto& s : slimes()) spawned.push_back(s);
  ASSERT_FALSE(spawned.empty());
  keyBack();
  frames(1);
  EXPECT_TRUE(eng::director().isInTransition()) << "on the way to the hub";
  seconds(1.5f);
  EXPECT_EQ(sceneName(), "MainMenu");
  // The fixture holds the old scene too; until it lets go, the scene's slimes would stay alive
  // however cleanly the change was made.
  scene_.reset();
  frames(2);
  for (auto& s : spawned) EXPECT_TRUE(s.expired());
}

TEST_F(GateTest, FirstVisitShowsTheHelpOnceAndTheHelpButtonAgain) {
  own("Kt1", kKata1);
  // 0 marks the help as not yet seen. The flag is set when the page is shown, not when it is
  // closed, so leaving with the page open still counts as a visit.
  st().setInt(keys::kfirstH2, 0);
  openGate();
  ASSERT_TRUE(find(PlayOut::kHelpName));
  EXPECT_EQ(st().getInt(keys::kfirstH2, 0), 1);
  // The help layer and the page button inside it share one name, so the outer find gives the layer
  // and the inner one the button to tap.
  auto page = std::dynamic_pointer_cast<eng::Button>(
      find(*find(PlayOut::kHelpName), PlayOut::kHelpName));
  ASSERT_TRUE(page);
  tap(*page);
  frames(1);
  EXPECT_FALSE(find(PlayOut::kHelpName));
  tap(*button(PlayOut::kHelpButton));
  frames(1);
  EXPECT_TRUE(find(PlayOut::kHelpName));
}

}  // namespace
