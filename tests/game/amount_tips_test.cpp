// With a mouse, a shortened amount tells its exact number: the pointer resting on a label that
// shows 1.23T shows every digit of it after a moment, grouped as the player's language writes
// them, and only while the label is what the player sees there.
#include <ostream>

#include "data/store_keys.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

class AmountTipTest : public HubTest {
 protected:
  void TearDown() override {
    eng::input().setPointer(std::nullopt);
    HubTest::TearDown();
  }
  static eng::LabelPtr tip() {
    eng::Scene* scene = eng::director().getRunningScene();
    auto layer = scene ? scene->getChildByName("laAmountTip") : nullptr;
    return layer ? label(*layer, "lbAmountTip") : nullptr;
  }
  static void pointAt(const eng::Node& node) { eng::input().setPointer(node.getWorldCenter()); }
  static void restOn(const eng::Node& node) {
    pointAt(node);
    seconds(0.5f);
  }
  // A katana whose HP and damage are these amounts, owned alone.
  static void ownKatana(const std::string& hp, const std::string& damage) {
    st().setString(keys::kListID, "Kt1");
    st().setString("Kt1", "1|Dawn|img/kata/normal/12.png|" + damage + "|" + hp + "|" + hp + "|0|0");
  }
};

struct BalanceCase {
  int language;
  const char* shown;
  const char* exact;
};
void PrintTo(const BalanceCase& c, std::ostream* os) { *os << "language " << c.language; }

class BalanceTip : public AmountTipTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(BalanceTip, ShowsEveryDigitGroupedAsTheLanguageWritesThem) {
  const BalanceCase& c = GetParam();
  setLanguage(c.language);
  st().setInt(keys::kcoin, 1234567890123);
  buildHub();
  auto coin = label("lbCoin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->getString(), c.shown);
  pointAt(*coin);
  frames(5);
  EXPECT_FALSE(tip()) << "not at once: a pointer passing by shows nothing";
  seconds(0.4f);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), c.exact);
  EXPECT_EQ(tip()->getFontPath(), LanguageManager::getInstance()->getFontPath());
  EXPECT_GT(tip()->getOutlineWidth(), 0);
  // Beside the balance and on the screen.
  const eng::Size s = shown(*tip());
  const eng::Vec2 at = tip()->getWorldCenter();
  EXPECT_GE(at.x - s.width / 2, 0);
  EXPECT_LE(at.x + s.width / 2, W);
  EXPECT_GE(at.y - s.height / 2, 0);
  EXPECT_LE(at.y + s.height / 2, H);
  EXPECT_LT(std::abs(at.y - coin->getWorldCenter().y), shown(*coin).height / 2 + s.height + 8);
}

INSTANTIATE_TEST_SUITE_P(Languages, BalanceTip,
                         ::testing::Values(BalanceCase{0, "1.23T", "1,234,567,890,123"},
                                           BalanceCase{2, "1,23 Bn", "1\u00a0234\u00a0567\u00a0890\u00a0123"},
                                           BalanceCase{4, "1,23 Bio.", "1.234.567.890.123"},
                                           BalanceCase{9, "1.23兆", "1,234,567,890,123"},
                                           BalanceCase{21, "12.3 खरब", "12,34,56,78,90,123"}));

TEST_F(AmountTipTest, AnAmountShownInFullHasNoTip) {
  st().setInt(keys::kcoin, 9999999);  // seven digits: shown as they are
  st().setInt(keys::kcash, 12345678);
  buildHub();
  restOn(*label("lbCoin"));
  EXPECT_FALSE(tip());
  restOn(*label("lbCash"));
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "12,345,678 $");
}

TEST_F(AmountTipTest, GoesWhenThePointerLeavesOrAFingerPresses) {
  st().setInt(keys::kcoin, 1234567890123);
  st().setInt(keys::kcash, 98765432);
  buildHub();
  restOn(*label("lbCoin"));
  ASSERT_TRUE(tip());
  // To the cash: the coins' tip goes at once, the cash's comes after its moment.
  pointAt(*label("lbCash"));
  frames(1);
  EXPECT_FALSE(tip());
  seconds(0.5f);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "98,765,432 $");
  eng::input().setPointer(eng::Vec2{0.6f * W, 0.5f * H});
  frames(1);
  EXPECT_FALSE(tip());
  // A finger down, or a touch screen: no pointer, no tip.
  restOn(*label("lbCash"));
  ASSERT_TRUE(tip());
  eng::input().setPointer(std::nullopt);
  frames(1);
  EXPECT_FALSE(tip());
  seconds(1);
  EXPECT_FALSE(tip());
}

TEST_F(AmountTipTest, KatanaDetailsTellBothStatsAndThePricesInFull) {
  ownKatana("2000000000000", "1500000000000");
  buildHub();
  tapTag(hub::kTagKatana);
  ASSERT_TRUE(isOpen("details"));
  auto stats = label(*panel("details"), "lbKata");
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->getString(), "Katana No.: 1 Name: Dawn\nHP: 2T Damage: 1.5T");
  restOn(*stats);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(),
            "Katana No.: 1 Name: Dawn\nHP: 2,000,000,000,000 Damage: 1,500,000,000,000");
  // 0.8 x HP + 1.85 x damage, and twice that.
  restOn(*label(*panel("details"), "lbSellPrice"));
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "+4,375,000,000,000");
  restOn(*label(*panel("details"), "lbSellPrice2"));
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "+8,750,000,000,000");
  // The gem choice opens over the details: their stats are covered and tell nothing.
  tapTag(hub::kTagGemSlot);
  ASSERT_TRUE(isOpen("gem choice"));
  restOn(*stats);
  EXPECT_FALSE(tip());
}

TEST_F(AmountTipTest, UpgradePricesAndQuestCountsInTheirLists) {
  st().setInt(keys::kcoin, 1000000);
  st().setInt(keys::kUpDame, 60);      // 1.5^60 + 600 coins
  st().setBool(keys::isupdate, true);  // the counters stay as set here
  st().setInt(keys::qTotalCoin, 52345678901);
  buildHub();
  tapTag(hub::kTagUpgrades);
  ASSERT_TRUE(isOpen("upgrades"));
  // The damage row is among the upper rows: the list is dragged down to them.
  auto price = label(*panel("upgrades"), "lbDame2");
  ASSERT_TRUE(price);
  EXPECT_EQ(price->getString(), "+ 5%\n36.7B");
  eng::input().touchBegan({0.3f * W, 0.62f * H});
  for (int i = 1; i <= 20; ++i) {
    eng::input().touchMoved({0.3f * W, (0.62f - 0.027f * static_cast<float>(i)) * H});
    frames(1);
  }
  eng::input().touchEnded({0.3f * W, 0.08f * H});
  seconds(1);
  restOn(*price);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "+ 5%\n36,768,469,317");
  keyBack();
  frames(2);

  tapTag(hub::kTagQuests);
  auto quests = hub->getChildByName("laQuest");
  ASSERT_TRUE(quests);
  // The coin quest, claimable, in one of the first rows.
  eng::LabelPtr coinQuest;
  for (int k = 0; k < 3 && !coinQuest; ++k)
    if (auto l = label(*quests, "lbQuest" + std::to_string(k));
        l && l->getString().find("52.3B") != std::string::npos)
      coinQuest = l;
  ASSERT_TRUE(coinQuest);
  restOn(*coinQuest);
  ASSERT_TRUE(tip());
  EXPECT_NE(tip()->getString().find("(52,345,678,901/850)"), std::string::npos)
      << tip()->getString();
}

}  // namespace
