// Gate defence's pause and end panel: its values in both modes, and every settlement made once
// however the buttons, the back key and contacts meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "battle_fixture.h"
#include "caption_check.h"

namespace {

using battletest::BattleTest;
using battletest::kKata1;

// Kt1 with 1 HP left of its 185: the next cut breaks it.
constexpr const char* kWornKata = "1|Katana 1|img/kata/normal/5.png|35|1|185|0|0";

class GateEndTest : public BattleTest {
 protected:
  // A battle on Kt1 that has earned `coins` (a kill that wears nothing) and cut the katana down
  // to `hp` (a hit on a slime that does not die). "0" breaks a worn Kt1 (kWornKata), which
  // opens the end panel.
  PlayOut* battle(int32_t coins, const std::string& hp, int32_t kcoin = 0) {
    const bool broken = hp == "0";
    own("Kt1", broken ? kWornKata : kKata1);
    st().setInt(keys::kcoin, kcoin);
    gate_ = open<PlayOut>();
    go();
    const eng::Vec2 anchor = stillKatana();
    const eng::Vec2 middle{anchor.x - 30, anchor.y};
    earn(coins, middle, PlayOut::kSlimeTag);
    // The counter shows the battle's coins until a panel opens.
    EXPECT_EQ(coinsShown(), std::to_string(coins));
    const int32_t wear = broken ? 1 : 185 - codec::fieldToInt(hp);
    if (wear > 0) {
      // Taken away after the cut: back from its flash, it would meet the blade again.
      strike(kit::format("800|%d|2000000000|2000000000", wear), middle, PlayOut::kSlimeTag)
          ->removeFromParent();
    }
    EXPECT_EQ(hpShown(), hp);
    EXPECT_EQ(panelShown(), broken);
    return gate_;
  }
  // A boss of power 0 killed at the middle of the blade: one coin and a level.
  void killBoss() {
    const eng::Vec2 anchor = stillKatana();
    strike("801|0|0|0", {anchor.x - 30, anchor.y}, PlayOut::kBossTag);
  }
  void pausePanel() {
    tap(*button("btBack"));
    frames(1);
  }
  eng::ButtonPtr endButton(const char* name) {
    return std::dynamic_pointer_cast<eng::Button>(find(*find(BattleLayer::kEndLayer), name));
  }
  PlayOut* gate_ = nullptr;
};

TEST_F(GateEndTest, PausePanelOffersReturnContinueAndAReturnAfterAnAdvert) {
  battle(31, "169", 250);
  pausePanel();
  ASSERT_TRUE(panelShown());
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Paused");
  auto left = endButton(BattleLayer::kEndLeft);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->getTag(), BattleLayer::kTagReturn);
  EXPECT_TRUE(left->isEnabled());
  EXPECT_EQ(text(BattleLayer::kEndLeftValue), "+31");
  auto middle = endButton(BattleLayer::kNoAd);
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->getTag(), BattleLayer::kTagContinue);
  EXPECT_FALSE(find(BattleLayer::kEndMiddleValue)->isVisible());
  auto right = endButton(BattleLayer::kAd);
  ASSERT_TRUE(right);
  EXPECT_EQ(right->getTag(), BattleLayer::kTagReturn);
  EXPECT_TRUE(right->isEnabled());
  EXPECT_EQ(text(BattleLayer::kEndStats), "HP: 169 Damage: 35");
  EXPECT_EQ(text(BattleLayer::kCoinLabel), "250");  // the balance before banking
  EXPECT_FALSE(st().has(keys::lvOut));              // saved only on an end
  EXPECT_TRUE(gate_->isPaused());
  EXPECT_TRUE(katana()->isPaused());
}

// coins is what the battle earned and kcoin the purse before it. left and sell are compared
// character for character, so the space in "+ 12" counts.
struct EndValueCase {
  const char* name;
  int32_t coins;
  const char* hp;  // of 185
  int32_t kcoin;
  const char* left;
  bool repairEnabled;
  const char* sell;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const EndValueCase& c, std::ostream* os) { *os << c.name; }
class EndValueTest : public GateEndTest, public ::testing::WithParamInterface<EndValueCase> {};

TEST_P(EndValueTest, RepairAndSellValues) {
  const auto& c = GetParam();
  battle(c.coins, c.hp, c.kcoin);
  if (std::string(c.hp) == "185") {
    katana()->setPosition(0, 5 * H);
    // Lost at the gate with the katana whole.
    for (int i = 0; i < 10; ++i)
      slime(kit::format("%d|0|1|1", 100 + i), {30, 150}, PlayOut::kSlimeTag);
    frames(2);
  }
  ASSERT_TRUE(panelShown());
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Game over");
  auto left = endButton(BattleLayer::kEndLeft);
  EXPECT_EQ(left->getTag(), BattleLayer::kTagRepair);
  EXPECT_EQ(text(BattleLayer::kEndLeftValue), c.left);
  EXPECT_EQ(left->isEnabled(), c.repairEnabled);
  EXPECT_EQ(endButton(BattleLayer::kEndMiddle)->getTag(), BattleLayer::kTagSell);
  EXPECT_EQ(text(BattleLayer::kEndMiddleValue), c.sell);
  EXPECT_EQ(endButton(BattleLayer::kEndRight)->getTag(), BattleLayer::kTagContinue);
  EXPECT_FALSE(katana()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Values, EndValueTest, ::testing::Values(
    // Lost at the gate at full HP: the repair is free and banks the coins.
    EndValueCase{"gate_lost_whole_katana", 12, "185", 0, "+ 12", true, "+224"},
    // Broken: 185 to pay from 5 coins and an empty purse.
    // The sale pays 5 + 64.75 as 69.
    EndValueCase{"broken_unaffordable", 5, "0", 0, "-180", false, "+69"},
    EndValueCase{"broken_purse_pays", 5, "0", 180, "-180", true, "+69"},
    EndValueCase{"broken_one_coin_short", 5, "0", 179, "-180", false, "+69"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateEndTest, ReturnBanksOnceAndWritesTheWear) {
  battle(31, "169", 250);
  pausePanel();
  auto left = endButton(BattleLayer::kEndLeft);
  // A press, then the same button reported again and the back key before the next frame: one
  // settlement.
  tap(*left);
  // A direct call goes past the button's own touch handling, so the scene itself has to refuse it.
  // A second banking would leave 312 in the purse instead of 281.
  gate_->buttonPressed(left.get(), eng::TouchEventType::Ended);
  keyBack();
  seconds(1.2f);
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 281);
  EXPECT_EQ(st().getInt(keys::qTotalCoin, 0), 31);
  EXPECT_EQ(st().getInt(keys::lvOut, 0), 1);
  EXPECT_EQ(record("Kt1")[kKataHp], "169");
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 0);
}

TEST_F(GateEndTest, ReturnAfterAnAdvertLeavesTheKatanaUntouched) {
  st().setInt(keys::lvOut, 3);
  battle(30, "20", 0);
  killBoss();
  ASSERT_EQ(text(BattleLayer::kLevelLabel), "Level : 4");
  pausePanel();
  tap(*endButton(BattleLayer::kAd));
  frames(1);
  std::vector<eng::NodePtr> overlay;
  collect(
      *scene_,
      [](const eng::Node& n) {
        auto* l = dynamic_cast<const eng::Label*>(&n);
        return l && l->getString() == "Waiting ad";
      },
      overlay);
  EXPECT_EQ(overlay.size(), 1u);
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 1);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 31);
  EXPECT_EQ(st().getInt(keys::lvOut, 0), 4);
  EXPECT_EQ(st().getString("Kt1"), kKata1);
  seconds(1.2f);
  EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(GateEndTest, OfflineTheAdvertButtonIsDisabled) {
  host::setConnectivityOverride(false);
  battle(0, "169");
  pausePanel();
  EXPECT_FALSE(endButton(BattleLayer::kAd)->isEnabled());
  EXPECT_TRUE(endButton(BattleLayer::kEndLeft)->isEnabled());
}

TEST_F(GateEndTest, SellBanksTheCoinsAndSellsTheWornKatanaOnce) {
  battle(40, "0", 10);
  auto sell = endButton(BattleLayer::kEndMiddle);
  tap(*sell);
  gate_->buttonPressed(sell.get(), eng::TouchEventType::Ended);
  seconds(1.2f);
  // 40 earned + 35 x 1.85 + 0 x 0.8 = 64.75 paid as 64.
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 10 + 40 + 64);
  EXPECT_EQ(st().getInt(keys::qTotalCoin, 0), 40 + 64);
  EXPECT_EQ(st().getString(keys::kListID), "");
  EXPECT_EQ(st().getString("Kt1"), "");
  EXPECT_EQ(sceneName(), "MainMenu");
}

// The sale's label is what the purse receives, where rounding would carry the fraction of
// 35 x 1.85 up: 38 + 64.75 pays 102, 148 + 64.75 pays 212.
TEST_F(GateEndTest, TheSaleLabelShowsWhatTheSalePays) {
  for (int32_t coins : {38, 148}) {
    SCOPED_TRACE(coins);
    battle(coins, "0", 1000);
    const std::string shown = text(BattleLayer::kEndMiddleValue);
    EXPECT_EQ(shown, coins == 38 ? "+102" : "+212");
    auto sell = endButton(BattleLayer::kEndMiddle);
    tap(*sell);
    gate_->buttonPressed(sell.get(), eng::TouchEventType::Ended);
    seconds(1.2f);
    EXPECT_EQ(shown, "+" + std::to_string(st().getInt(keys::kcoin, 0) - 1000));
  }
}

// A kill's rising coins are the coins it adds: 1.5 (coin drop level 5) counts as 1.
TEST_F(GateEndTest, AKillsRisingCoinsAreWhatItAdds) {
  own("Kt1", kKata1);
  gate_ = open<PlayOut>();
  go();
  st().setInt(keys::KupCoinDrop, 5);
  const eng::Vec2 anchor = stillKatana();
  strike("900|0|0|0", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
  EXPECT_EQ(text(BattleLayer::kCoinUpLabel), "+1");
  EXPECT_EQ(coinsShown(), "1");
}

TEST_F(GateEndTest, RepairPaysTheLostHpAndRestoresIt) {
  battle(30, "0", 200);
  auto repair = endButton(BattleLayer::kEndLeft);
  tap(*repair);
  gate_->buttonPressed(repair.get(), eng::TouchEventType::Ended);
  seconds(1.2f);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 200 + 30 - 185);
  EXPECT_EQ(st().getInt(keys::qTotalCoin, 0), 30);
  EXPECT_EQ(record("Kt1")[kKataHp], "185");
  EXPECT_EQ(st().getInt(keys::lvOut, 0), 1);
}

TEST_F(GateEndTest, AnUnaffordableRepairDoesNothing) {
  battle(5, "0", 0);
  auto left = endButton(BattleLayer::kEndLeft);
  ASSERT_FALSE(left->isEnabled());
  tap(*left);
  gate_->buttonPressed(left.get(), eng::TouchEventType::Ended);  // even if it were reported
  seconds(1.2f);
  EXPECT_EQ(sceneName(), "PlayOut");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 0);
  EXPECT_EQ(st().getString("Kt1"), kWornKata);
}

TEST_F(GateEndTest, ContinueResumesWhereTheBattleStopped) {
  battle(7, "169");
  pausePanel();
  tap(*endButton(BattleLayer::kNoAd));
  frames(1);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(find(BattleLayer::kEndLayer)->isVisible());
  EXPECT_FALSE(gate_->isPaused());
  EXPECT_FALSE(katana()->isPaused());
  EXPECT_EQ(hpShown(), "169");
  EXPECT_EQ(text(BattleLayer::kCoinLabel), "7");
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 0);
  // Paused again, the panel is built anew.
  pausePanel();
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(text(BattleLayer::kEndTitle), "Paused");
}

TEST_F(GateEndTest, ContinueAfterAnAdvertRestoresTheKatanaAndTheGate) {
  battle(7, "0");
  tap(*endButton(BattleLayer::kEndRight));
  frames(1);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(hpShown(), "185");
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: 185/185");
  EXPECT_EQ(text(PlayOut::kGateLabel), "10/10");
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 1);
  EXPECT_TRUE(katana()->isEnabled());
  EXPECT_EQ(st().getString("Kt1"), kWornKata);  // nothing written by a continue
}

TEST_F(GateEndTest, BankingGoesPast32BitsAndSaturatesAtTheTopOfTheRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  battle(1000, "169", kMax - 10);
  st().setInt(keys::qTotalCoin, kMax - 1);
  pausePanel();
  tap(*endButton(BattleLayer::kEndLeft));
  EXPECT_EQ(st().getInt64(keys::kcoin, 0), int64_t{kMax} + 990);
  EXPECT_EQ(st().getInt64(keys::qTotalCoin, 0), int64_t{kMax} + 999);
}

// A ten-digit balance on the counter stays on the screen.
TEST_F(GateEndTest, ALongBalanceStaysInsideTheScreen) {
  battle(10, "169", 2000000000);
  pausePanel();
  auto counter = find(BattleLayer::kCoinLabel);
  ASSERT_TRUE(counter);
  EXPECT_EQ(text(BattleLayer::kCoinLabel), "2B");  // the compact form of 2,000,000,000
  const eng::Rect box = counter->getBoundingBox();
  EXPECT_LE(box.maxX(), W);
  EXPECT_GE(box.minX(), 0.8f * W - 0.01f);
}

TEST_F(GateEndTest, TheBackKeyOnThePanelLeavesWithoutBanking) {
  st().setInt(keys::lvOut, 5);
  const std::string before = kWornKata;
  own("Kt1", before);
  st().setInt(keys::kcoin, 3);
  gate_ = open<PlayOut>();
  go();
  killBoss();  // level 6
  earn(49, {stillKatana().x - 30, stillKatana().y}, PlayOut::kSlimeTag);
  EXPECT_EQ(coinsShown(), "50");
  const eng::Vec2 anchor = stillKatana();
  strike("802|1|2000000000|2000000000", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);  // broken
  ASSERT_TRUE(panelShown());
  EXPECT_EQ(st().getInt(keys::lvOut, 0), 6);  // saved when the end panel opened
  auto sell = endButton(BattleLayer::kEndMiddle);
  keyBack();
  gate_->buttonPressed(sell.get(), eng::TouchEventType::Ended);  // too late: the scene is leaving
  seconds(1.2f);
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 3);
  EXPECT_EQ(st().getString("Kt1"), before);
  EXPECT_EQ(st().getInt(keys::lvOut, 0), 6);
}


// The katana choice's go, the pause panel's and the end panel's buttons: every caption
// on its button's face, in every language.
TEST_F(GateEndTest, CaptionsLieOnTheirButtonsInEveryLanguage) {
  captiontest::Alphas alphas;
  for (const auto& lang : LanguageManager::languages()) {
    SCOPED_TRACE(lang.file);
    setLanguage(lang.number);
    st().setString(keys::kListID, "");
    own("Kt1", kKata1);
    gate_ = open<PlayOut>();
    std::vector<captiontest::Fit> fits = captiontest::captionsOn(*gate_, alphas);
    // The back button lies over the choice panel, so that it can be pressed while choosing.
    ASSERT_EQ(fits.size(), 2u) << "the back button and the choice's go";
    std::vector<std::string> texts = {fits[0].text, fits[1].text};
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> want = {LanguageManager::getInstance()->getStringForKey("back"),
                                     LanguageManager::getInstance()->getStringForKey("go")};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(texts, want);
    go();
    pausePanel();
    auto paused = captiontest::captionsOn(*gate_, alphas);
    EXPECT_GE(paused.size(), 2u) << "the pause panel: return and continue";
    fits.insert(fits.end(), paused.begin(), paused.end());
    tap(*endButton(BattleLayer::kNoAd));  // continue
    frames(1);
    // A cut that breaks the katana opens the end panel.
    const eng::Vec2 anchor = stillKatana();
    strike("803|1000|2000000000|2000000000", {anchor.x - 30, anchor.y}, PlayOut::kSlimeTag);
    ASSERT_TRUE(panelShown());
    auto ended = captiontest::captionsOn(*gate_, alphas);
    EXPECT_GE(ended.size(), 2u) << "the end panel: repair and sell";
    fits.insert(fits.end(), ended.begin(), ended.end());
    for (const auto& fit : fits) EXPECT_TRUE(fit.onFace) << "\"" << fit.text << "\": " << fit.why;
  }
}

// With a mouse, the shortened amounts of the battle tell every digit: the HP on the top bar while
// fighting, the values and the stats of the pause panel over the paused battle.
TEST_F(GateEndTest, ShortenedAmountsTellTheirExactNumberUnderThePointer) {
  own("Kt1", "1|Dawn|img/kata/normal/5.png|1500000000000|2000000000000|2000000000000|0|0");
  gate_ = open<PlayOut>();
  go();
  auto tip = [] {
    auto layer = eng::director().getRunningScene()->getChildByName("laAmountTip");
    return layer ? std::dynamic_pointer_cast<eng::Label>(find(*layer, "lbAmountTip")) : nullptr;
  };
  auto restOn = [](const char* name) {
    eng::input().setPointer(label(name)->getWorldCenter());
    seconds(0.5f);
  };
  EXPECT_EQ(text(BattleLayer::kHpLabel), "HP: 2T/2T");
  restOn(BattleLayer::kHpLabel);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "HP: 2,000,000,000,000/2,000,000,000,000");
  pausePanel();
  ASSERT_TRUE(panelShown());
  restOn(BattleLayer::kEndStats);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "HP: 2,000,000,000,000 Damage: 1,500,000,000,000");
  // The top bar's HP lies under the panel now: no tip for it.
  restOn(BattleLayer::kHpLabel);
  EXPECT_FALSE(tip());
  // Without a pointer (a finger, a touch screen), none.
  restOn(BattleLayer::kEndStats);
  ASSERT_TRUE(tip());
  eng::input().setPointer(std::nullopt);
  frames(1);
  EXPECT_FALSE(tip());
}

}  // namespace
