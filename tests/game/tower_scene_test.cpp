// The tower as a whole scene: its layout and time factor, "go", the slimes one at a time, the
// katana's attacks, the exchange's differences from the gate, floors, double speed, the panel's
// values and settlements, and a kill, a pause and an end meeting in one frame.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "engine/clock.h"
#include "modes/tower/tower_attack.h"

namespace {

using battletest::BattleTest;
using battletest::kKata1;

// Kt1 with 1 HP left of its 185: the next cut breaks it.
constexpr const char* kWornKata = "1|Katana 1|img/kata/normal/5.png|35|1|185|0|0";

class TowerTest : public BattleTest {
 protected:
  PlayTower* openTower() { return tower_ = open<PlayTower>(); }
  // The tower's blade points right of its anchor.
  eng::Vec2 stillBlade() { return stillKatana(180); }
  eng::Vec2 middle() {
    const eng::Vec2 anchor = stillBlade();
    return {anchor.x + 30, anchor.y};
  }
  // A cut by a slime that does not die: the katana worn by `wear`.
  void wear(int32_t wear) {
    strike(kit::format("cr800|%d|2000000000|2000000000", wear), middle(), PlayTower::kSlimeTag)
        ->removeFromParent();
  }
  eng::ButtonPtr endButton(const char* name) {
    return std::dynamic_pointer_cast<eng::Button>(find(*find(BattleLayer::kEndLayer), name));
  }
  // Where the katana stands between attacks.
  static eng::Vec2 home() { return {0.25f * W, 0.5f * H}; }
  // The live slimes in the arena (the katana's field), oldest first: their names are their
  // records, "cr<n>|..." for the n-th slime of the run.
  static std::vector<eng::NodePtr> liveSlimes() {
    std::vector<eng::NodePtr> out;
    for (const auto& n : katana()->getParent()->getChildren())
      if ((n->getTag() == PlayTower::kSlimeTag || n->getTag() == PlayTower::kBossTag) &&
          n->getName().rfind("cr", 0) == 0)
        out.push_back(n);
    return out;
  }
  static bool liveSlimeNumbered(int n) {
    for (const auto& s : liveSlimes())
      if (s->getName().rfind("cr" + std::to_string(n) + "|", 0) == 0) return true;
    return false;
  }
  // Frames a cut slime flashes for (its body off) before the blade can meet it again.
  int flashFrames() {
    auto s = strike("cr700|0|2000000000|2000000000", middle(), PlayTower::kSlimeTag);
    s->setPosition(5, 5);  // a corner no attack reaches, so that the body, back, meets nothing
    int n = 0;
    while (n < 120 && !s->getPhysicsBody()->isEnabled()) {
      frames(1);
      ++n;
    }
    s->removeFromParent();
    return n;
  }
  PlayTower* tower_ = nullptr;
};

TEST_F(TowerTest, LayoutAndTheChoicePanel) {
  own("Kt1", kKata1);
  openTower();
  EXPECT_EQ(sceneName(), "PlayTower");
  auto x2 = button(PlayTower::kDoubleSpeedName);
  ASSERT_TRUE(x2);
  EXPECT_TRUE(x2->isVisible());
  EXPECT_EQ(x2->getTag(), PlayTower::kTagDoubleSpeed);
  EXPECT_EQ(x2->getPosition(), (eng::Vec2{5, 0.8f * H}));
  EXPECT_NEAR(shown(*x2).height, 0.12f * H, 0.01f);
  EXPECT_EQ(button("btBack")->getLocalZOrder(), 10);
  EXPECT_EQ(find(BattleLayer::kChoicePanel)->getLocalZOrder(), 9);
  EXPECT_FALSE(find(PlayOut::kGateLabel));
  EXPECT_FALSE(find(PlayOut::kHelpButton));
  EXPECT_EQ(text(BattleLayer::kKataDetails), "Name: Katana 1\nHP: 185 \nDamage: 35");
}

struct FactorCase {
  const char* name;
  int speedLevel;
  bool doubled;
  float f;
};
void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }
class TowerFactorTest : public TowerTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(TowerFactorTest, TheKatanasReturnHomeTakesFSeconds) {
  const auto& c = GetParam();
  own("Kt1", "1|K|img/kata/normal/5.png|1000|5000|5000|0|0");
  st().setInt(keys::KKataSpeed, c.speedLevel);
  st().setBool(keys::KisX2Speed, c.doubled);
  openTower();
  EXPECT_EQ(button(PlayTower::kDoubleSpeedName)->isVisible(), !c.doubled);
  go();
  seconds(0.55f);
  auto live = liveSlimes();
  ASSERT_EQ(live.size(), 1u);
  // The blade put on it kills it: the katana goes home in f, the next slime after f.
  katana()->stopAllActions();
  katana()->setPosition(live[0]->getPositionX() - 30, live[0]->getPositionY());
  frames(1);
  EXPECT_TRUE(liveSlimes().empty());
  seconds(c.f - 1.0f / 60);
  EXPECT_TRUE(liveSlimes().empty()) << "the next slime waits f";
  EXPECT_NE(katana()->getPosition(), home());
  seconds(2.0f / 60);
  EXPECT_TRUE(liveSlimeNumbered(1));
  EXPECT_NEAR(katana()->getPositionX(), home().x, 0.01f);
  EXPECT_FLOAT_EQ(katana()->getRotation(), 180);
  // A cut's flash lasts half of f too.
  EXPECT_NEAR(flashFrames(), 0.5f * c.f * 60, 1.01f);
}

INSTANTIATE_TEST_SUITE_P(Factors, TowerFactorTest, ::testing::Values(
    FactorCase{"speed0", 0, false, 1}, FactorCase{"speed0_double", 0, true, 0.5f},
    FactorCase{"speed5", 5, false, 0.5f}, FactorCase{"speed5_double", 5, true, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TowerTest, GoTurnsTheKatanaHomeAndTheFirstSlimeComesAfterHalfASecond) {
  own("Kt1", kKata1);
  st().setInt(keys::lvTower, 3);
  openTower();
  go();
  auto k = button(BattleLayer::kKatanaName);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->getParent()->getName(), PlayTower::kArenaName);
  EXPECT_EQ(k->getTag(), PlayTower::kKatanaTag);
  EXPECT_FLOAT_EQ(k->getRotation(), 180);
  EXPECT_EQ(k->getPosition(), home());
  EXPECT_EQ(k->getAnchorPoint(), (eng::Vec2{0.85f, 0.5f}));
  EXPECT_NEAR(shown(*k).width, 0.23f * W, 0.01f);
  EXPECT_EQ(k->getNumberOfRunningActions(), 0);  // it does not spin
  seconds(0.45f);
  EXPECT_TRUE(liveSlimes().empty());
  seconds(0.1f);
  ASSERT_EQ(liveSlimes().size(), 1u);
  auto s = liveSlimes().at(0);
  EXPECT_EQ(s->getName(), "cr0|9|72|72");  // floor 3: F^2, 8 x p
  EXPECT_EQ(s->getTag(), PlayTower::kSlimeTag);
  EXPECT_NEAR(shown(*s).width, 0.13f * W, 0.01f);
  EXPECT_EQ(s->getNumberOfRunningActions(), 1);  // bouncing for ever
}

TEST_F(TowerTest, AnAttackStartsOnlyWhenTheKatanaIsIdle) {
  own("Kt1", "1|K|img/kata/normal/5.png|1|5000000|5000000|0|0");
  openTower();
  go();
  seconds(0.55f);
  auto k = katana();
  // The first timer tick after the slime arrived (at 0.7 s) starts the leap.
  int waited = 0;
  for (; waited < 60 && k->getNumberOfRunningActions() == 0; ++waited) frames(1);
  ASSERT_GT(k->getNumberOfRunningActions(), 0);
  EXPECT_NEAR(0.55f + waited / 60.0f, 2 * PlayTower::kAttackInterval, 1.01f / 60);
  // Watch it: no tick starts a second attack while one runs, and it ends at home after one
  // pattern's length (f = 1).
  int restarts = 0, lasted = 0;
  size_t lastCount = 1;
  for (; lasted < 60 * 12 && k->getNumberOfRunningActions() > 0; ++lasted) {
    frames(1);
    if (k->getNumberOfRunningActions() > static_cast<int>(lastCount)) ++restarts;
    lastCount = static_cast<size_t>(k->getNumberOfRunningActions());
  }
  EXPECT_EQ(restarts, 0);
  bool aPattern = false;
  for (float length : {5.6f, 5.2f, 4.2f, 3.8f}) aPattern |= std::abs(lasted - length * 60) <= 2;
  EXPECT_TRUE(aPattern) << "an attack of " << lasted << " frames";
  EXPECT_NEAR(k->getPositionX(), home().x, 0.01f);
  // Idle again: the next tick leaps once more.
  seconds(0.36f);
  EXPECT_GT(k->getNumberOfRunningActions(), 0);
}

struct PatternCase {
  const char* name;
  int pattern;
  float seconds;  // at f = 1
};
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }
class PatternTest : public TowerTest, public ::testing::WithParamInterface<PatternCase> {};

// The attack patterns on a blade of their own (the tower draws which one runs).
TEST_P(PatternTest, EachPatternLeapsStrikesAndComesHome) {
  openTower();
  auto blade = eng::Sprite::create("img/kata/normal/5.png");
  blade->setPosition(home());
  blade->setRotation(180);
  scene_->addChild(blade);
  const eng::Vec2 strike{150, 60};
  auto act = towerattack::attack(GetParam().pattern, strike, home(), 0.5f);  // f = 0.5
  EXPECT_NEAR(act->getDuration(), 0.5f * GetParam().seconds, 1e-4);
  blade->runAction(act);
  seconds(0.6f);  // the leap: 1.2 x f
  EXPECT_NEAR(blade->getPositionX(), strike.x, 0.01f);
  EXPECT_NEAR(blade->getPositionY(), strike.y, 0.01f);
  seconds(0.5f * GetParam().seconds);
  EXPECT_EQ(blade->getPosition(), home());
  EXPECT_FLOAT_EQ(std::fmod(blade->getRotation() + 360, 360), 180)
      << "level again, pointing at the slimes";
  EXPECT_EQ(blade->getNumberOfRunningActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternTest, ::testing::Values(
    PatternCase{"wide_sweep", 1, 1.2f + 3.2f + 1.2f}, PatternCase{"double_sweep", 2, 1.2f + 2.8f + 1.2f},
    PatternCase{"wide_sweep_again", 3, 1.2f + 3.2f + 1.2f}, PatternCase{"quick_sweep", 4, 1.2f + 1.8f + 1.2f},
    PatternCase{"three_thrusts", 5, 1.2f + 1.4f + 1.2f}),
    [](const auto& info) { return std::string(info.param.name); });

struct TowerBandCase {
  const char* name;
  float g;  // share of the blade's width from its anchor
  const char* slimeAfter;
  const char* hpAfter;
};
void PrintTo(const TowerBandCase& c, std::ostream* os) { *os << c.name; }
class TowerBandTest : public TowerTest, public ::testing::WithParamInterface<TowerBandCase> {};

TEST_P(TowerBandTest, TwoBandsAndNoSplash) {
  own("Kt1", "1|K|img/kata/normal/5.png|35|185|185|Gem1|img/effect/fireS.plist");
  st().setString("Gem1", "1|img/gem/red/r3.png|20|200|0|0");
  openTower();
  go();
  const eng::Vec2 anchor = stillBlade();
  auto s = strike("cr4|10|100|100", {anchor.x + GetParam().g * 0.23f * W, anchor.y},
                  PlayTower::kSlimeTag);
  EXPECT_EQ(s->getName(), GetParam().slimeAfter);
  EXPECT_EQ(hpShown(), GetParam().hpAfter);
  EXPECT_FALSE(find(PlayOut::kSplashName));  // a gem of level 20 splashes in the gate, never here
}

INSTANTIATE_TEST_SUITE_P(Bands, TowerBandTest, ::testing::Values(
    TowerBandCase{"hilt", 0.05f, "cr4|10|83|100", "165"},
    TowerBandCase{"middle", 0.3f, "cr4|10|65|100", "175"},
    TowerBandCase{"far_half_is_unchanged", 0.8f, "cr4|10|65|100", "175"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TowerTest, TheFlashFollowsTheTimeFactor) {
  own("Kt1", kKata1);
  st().setInt(keys::KKataSpeed, 5);
  st().setBool(keys::KisX2Speed, true);  // f = 0.25: the flash lasts 0.125 s
  openTower();
  go();
  auto s = strike("cr4|1|100|100", middle(), PlayTower::kSlimeTag);
  EXPECT_EQ(s->getName(), "cr4|1|65|100");
  parkKatana();  // so that the body, back, meets nothing
  EXPECT_FALSE(s->getPhysicsBody()->isEnabled());
  frames(6);
  EXPECT_FALSE(s->getPhysicsBody()->isEnabled());
  frames(3);
  EXPECT_TRUE(s->getPhysicsBody()->isEnabled());
}

TEST_F(TowerTest, KillsPayTheTowersCoinsAndCash) {
  own("Kt1", kKata1);
  st().setInt(keys::KupCoinDrop, 1);
  st().setInt(keys::KupCashDrop, 40);  // 120 %: the first cash is certain
  openTower();
  go();
  auto s = strike("cr3|20|10|160", middle(), PlayTower::kSlimeTag);
  // (20 x 1.135 + 1) x 1.1 = 26.07.
  EXPECT_EQ(text(BattleLayer::kCoinLabel), "26");
  EXPECT_EQ(text(BattleLayer::kCoinUpLabel), "+26");
  const int cash = st().getInt(keys::kcash, 0);
  EXPECT_GE(cash, 1);
  EXPECT_EQ(text(BattleLayer::kCashUpLabel), kit::format("+%d", cash));
  EXPECT_EQ(st().getInt(keys::qTotalCash, 0), cash);
  std::weak_ptr<eng::Node> gone = s;
  s.reset();
  seconds(0.55f);  // shrinks in 0.5 f and goes, no linger
  EXPECT_TRUE(gone.expired());
}

TEST_F(TowerTest, TheEleventhSlimeIsABossWhoseKillClimbsAFloor) {
  own("Kt1", "1|K|img/kata/normal/5.png|100000|5000000|5000000|0|0");
  openTower();
  go();
  // Let the katana fight as it does: ten ordinary slimes, then the boss.
  for (int i = 0; i < 60 * 120 && st().getInt(keys::qTotalKill, 0) < 11; ++i) frames(1);
  EXPECT_EQ(st().getInt(keys::qTotalKill, 0), 11);
  EXPECT_EQ(st().getInt(keys::qTotalLever, 0), 1);
  EXPECT_EQ(text(BattleLayer::kLevelLabel), "Level : 2");
  EXPECT_FALSE(st().has(keys::lvTower));  // saved by the panel, not by the kill
  // The next slime is of floor 2 and keeps the run's count.
  for (int i = 0; i < 60 * 3 && liveSlimes().empty(); ++i) frames(1);
  ASSERT_EQ(liveSlimes().size(), 1u);
  EXPECT_EQ(liveSlimes()[0]->getName(), "cr11|8|64|64");
  // A return from the pause panel keeps the floor.
  tap(*button("btBack"));
  tap(*endButton(BattleLayer::kEndLeft));
  EXPECT_EQ(st().getInt(keys::lvTower, 0), 2);
}

TEST_F(TowerTest, DoubleSpeedIsBoughtOnceWithTheClocksTime) {
  own("Kt1", kKata1);
  st().setInt(keys::KKataSpeed, 5);  // f = 0.5: a flash of 0.25 s
  openTower();
  go();
  EXPECT_NEAR(flashFrames(), 15, 1.01f);
  auto x2 = button(PlayTower::kDoubleSpeedName);
  tap(*x2);
  frames(1);
  EXPECT_TRUE(st().getBool(keys::KisX2Speed, false));
  EXPECT_DOUBLE_EQ(st().getDouble(keys::KX2SpeedTime, 0), static_cast<double>(scenetest::kNow));
  EXPECT_FALSE(x2->isVisible());
  EXPECT_NEAR(flashFrames(), 7.5f, 1.01f) << "f halved at once";
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 1);
  tower_->buttonPressed(x2.get(), eng::TouchEventType::Ended);
  EXPECT_NEAR(flashFrames(), 7.5f, 1.01f) << "halved once";
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 1);
}

struct TowerEndCase {
  const char* name;
  int32_t coins, kcoin;
  const char* left;
  bool repairEnabled;
  int32_t balanceAfterRepair;
  const char* sell;
};
void PrintTo(const TowerEndCase& c, std::ostream* os) { *os << c.name; }
class TowerEndTest : public TowerTest, public ::testing::WithParamInterface<TowerEndCase> {};

TEST_P(TowerEndTest, RepairInSinglePrecisionAndSell) {
  const auto& c = GetParam();
  own("Kt1", kWornKata);
  st().setInt(keys::kcoin, c.kcoin);
  st().setInt(keys::lvTower, 7);
  openTower();
  go();
  earn(c.coins, middle(), PlayTower::kSlimeTag);
  ASSERT_EQ(coinsShown(), std::to_string(c.coins));
  wear(1);  // broken: the end panel opens
  ASSERT_TRUE(panelShown());
  EXPECT_EQ(st().getInt(keys::lvTower, 0), 7);
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Game over");
  auto left = endButton(BattleLayer::kEndLeft);
  EXPECT_EQ(text(BattleLayer::kEndLeftValue), c.left);
  EXPECT_EQ(left->isEnabled(), c.repairEnabled);
  EXPECT_EQ(text(BattleLayer::kEndMiddleValue), c.sell);
  if (!c.repairEnabled) return;
  tap(*left);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), c.balanceAfterRepair);
  EXPECT_EQ(record("Kt1")[kKataHp], "185");
  EXPECT_EQ(st().getInt(keys::qTotalCoin, 0), c.coins);
}

// Full HP 185: 0.85 x 185 = 157.25 costs 158, and the left value is what the repair leaves
// (the balance after it less the purse before); the sale pays the coins and 35 x 1.85 = 64.75
// as 64.
INSTANTIATE_TEST_SUITE_P(Values, TowerEndTest, ::testing::Values(
    TowerEndCase{"coins_pay_it_all", 200, 0, "+ 42", true, 42, "+264"},
    TowerEndCase{"purse_helps", 100, 90, "-58", true, 32, "+164"},
    TowerEndCase{"exactly_the_full_hp", 100, 85, "-58", true, 27, "+164"},
    TowerEndCase{"short_of_the_full_hp", 100, 84, "-58", false, 0, "+164"},
    TowerEndCase{"nothing_at_all", 0, 0, "-158", false, 0, "+64"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TowerTest, TheAdvertReturnNeitherAsksForAVideoNorTouchesTheKatana) {
  own("Kt1", kKata1);
  st().setInt(keys::kcoin, 5);
  openTower();
  go();
  earn(30, middle(), PlayTower::kSlimeTag);
  wear(125);
  ASSERT_EQ(hpShown(), "60");
  tap(*button("btBack"));
  tap(*endButton(BattleLayer::kAd));
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 0);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 35);
  EXPECT_EQ(st().getInt(keys::lvTower, 0), 1);
  EXPECT_EQ(st().getString("Kt1"), kKata1);
}

TEST_F(TowerTest, ContinueAfterAnAdvertRestoresTheKatanaWithoutAnOverlay) {
  own("Kt1", kWornKata);
  openTower();
  go();
  wear(1);
  ASSERT_TRUE(panelShown());
  tap(*endButton(BattleLayer::kEndRight));
  frames(1);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(hpShown(), "185");
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 1);
  std::vector<eng::NodePtr> overlay;
  collect(
      *scene_,
      [](const eng::Node& n) {
        auto* l = dynamic_cast<const eng::Label*>(&n);
        return l && l->getString() == "Waiting ad";
      },
      overlay);
  EXPECT_TRUE(overlay.empty());
}

TEST_F(TowerTest, AKillThatEndsTheRunLeavesTheListAndTheArenaConsistent) {
  // A katana of 1 HP against the first slime (power 1): its first cut kills and breaks.
  own("Kt1", "1|K|img/kata/normal/5.png|1000|1|185|0|0");
  openTower();
  go();
  seconds(0.55f);
  auto live = liveSlimes();
  ASSERT_EQ(live.size(), 1u);
  std::weak_ptr<eng::Node> first = live[0];
  live.clear();
  // The katana attacks by itself.
  for (int i = 0; i < 60 * 5 && !panelShown(); ++i) frames(1);
  // Killed and ended in one exchange: dead, the panel open in end mode, paused.
  EXPECT_TRUE(liveSlimes().empty());
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Game over");
  EXPECT_EQ(st().getInt(keys::lvTower, 0), 1);
  // A pause press in the same frame changes nothing; no new slime comes while paused.
  tower_->buttonPressed(button("btBack").get(), eng::TouchEventType::Ended);
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Game over");
  seconds(3);
  EXPECT_TRUE(liveSlimes().empty());
  EXPECT_TRUE(first.expired());
  // Continue: the next slime comes f seconds later and is the only one in the arena; the
  // katana goes for it.
  tap(*endButton(BattleLayer::kEndRight));
  seconds(1.05f);
  size_t inArena = 0;
  for (auto& n : katana()->getParent()->getChildren())
    if (n->getTag() == PlayTower::kSlimeTag || n->getTag() == PlayTower::kBossTag) ++inArena;
  EXPECT_EQ(inArena, 1u);
  ASSERT_TRUE(liveSlimeNumbered(1));
  for (int i = 0; i < 60 * 5 && st().getInt(keys::qTotalKill, 0) < 2; ++i) frames(1);
  EXPECT_EQ(st().getInt(keys::qTotalKill, 0), 2);
}

TEST_F(TowerTest, TheBackKeySavesNothing) {
  own("Kt1", kKata1);
  st().setInt(keys::lvTower, 2);
  openTower();
  go();
  strike("cr801|0|0|0", middle(), PlayTower::kBossTag);  // a floor up
  earn(70, middle(), PlayTower::kSlimeTag);
  ASSERT_EQ(text(BattleLayer::kLevelLabel), "Level : 3");
  ASSERT_EQ(text(BattleLayer::kCoinLabel), "71");
  keyBack();
  seconds(1.2f);
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getInt(keys::lvTower, 0), 2);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 0);
  EXPECT_EQ(st().getString("Kt1"), kKata1);
}

}  // namespace
