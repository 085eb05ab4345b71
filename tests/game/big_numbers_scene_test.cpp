// Every label of the hub that can hold a large number, at 10^7, 10^12 and 9.2 x 10^18 in all
// eight languages: laid out in its language's compact form, it stays on the screen and clear of
// its neighbours (the buttons beside it, the labels beside it).
#include <gtest/gtest.h>

#include <algorithm>

#include "data/store_keys.h"
#include "engine/scroll_view.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"
#include "i18n/language_manager.h"
#include "screen_box.h"

namespace {

using hubtest::HubTest;
// The bounds of the screen that the boxes from screenBox are compared with.
constexpr float W = 480, H = 320;

using screenbox::describe;
using screenbox::overlap;
using screenbox::screenBox;

// One parameter of the suite: the language index handed to setLanguage and the number stored
// before the hub is built.
struct Case {
  int language;
  int64_t value;
};
// GoogleTest finds this by argument-dependent lookup and prints a failing parameter as text
// instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << "language " << c.language << " value " << c.value;
}

class BigNumbersTest : public HubTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The language and the stored values are set before buildHub, so the hub is built with them
  // already in place. Moving buildHub earlier would build it before the large values are in the
  // store.
  void SetUp() override {
    HubTest::SetUp();
    const Case& c = GetParam();
    setLanguage(c.language);
    const std::string v = std::to_string(c.value);
    st().setInt(keys::kcoin, c.value);
    st().setInt(keys::kcash, c.value);
    st().setInt(keys::qTotalCoin, c.value);
    st().setInt(keys::qTotalKill, c.value);
    // A '|' record of eight fields. The number fills the fourth, fifth and sixth, and the long
    // name takes up room in the second.
    st().setString("Kt1", "1|Katana of a long name here|img/kata/normal/5.png|" + v + "|" + v +
                              "|" + v + "|0|0");
    // The list of owned ids holds a single item, so its text is the bare id without a separator.
    st().setString(keys::kListID, "Kt1");
    buildHub();
  }
  // Allows half a unit on each side, so a right edge at 480.5 passes and one at 480.6 fails. The
  // box is added to the message to show how far it went out.
  void onScreen(const eng::Node& n, const std::string& what) {
    const eng::Rect r = screenBox(n);
    EXPECT_GE(r.minX(), -0.5f) << what << " " << describe(r);
    EXPECT_LE(r.maxX(), W + 0.5f) << what << " " << describe(r);
    EXPECT_GE(r.minY(), -0.5f) << what << " " << describe(r);
    EXPECT_LE(r.maxY(), H + 0.5f) << what << " " << describe(r);
  }
  // Works on screen boxes rather than local ones, so the two nodes may have different parents.
  void apart(const eng::Node& a, const eng::Node& b, const std::string& what) {
    EXPECT_FALSE(overlap(screenBox(a), screenBox(b)))
        << what << ": " << describe(screenBox(a)) << " and " << describe(screenBox(b));
  }
  // The text must be the compact form of the value: no label may fall back on raw digits.
  void showsCompact(const eng::Label& l, const std::string& what) {
    // The expected text comes from the language set in SetUp. It is searched for inside the label,
    // not compared with the whole string, because a label may carry other words around the number.
    const std::string shown = LanguageManager::getInstance()->numberText(GetParam().value);
    EXPECT_NE(l.getString().find(shown), std::string::npos)
        << what << ": \"" << l.getString() << "\" lacks \"" << shown << "\"";
  }
};

TEST_P(BigNumbersTest, HubMoneyStaysOnScreenAndClearOfTheButtons) {
  for (const char* name : {"lbCoin", "lbCash"}) {
    auto l = label(name);
    // ASSERT_TRUE leaves the test at once, so the dereferences below, including those after the
    // loop, meet labels that were found.
    ASSERT_TRUE(l) << name;
    showsCompact(*l, name);
    onScreen(*l, name);
    // Looks at the hub's direct children only: visible buttons whose tag is not negative.
    for (const auto& child : hub->getChildren())
      if (dynamic_cast<eng::Button*>(child.get()) && child->isVisible() && child->getTag() >= 0)
        apart(*l, *child,
              std::string(name) + " and the button of tag " + std::to_string(child->getTag()));
  }
  // The two balances are stacked as the hub lays them out: their line boxes may share the line
  // gap (0.3 of a line), never more.
  const eng::Rect coin = screenBox(*label("lbCoin")), cash = screenBox(*label("lbCash"));
  EXPECT_LE(cash.maxY() - coin.minY(), 0.35f * std::min(coin.size.height, cash.size.height))
      << describe(coin) << " and " << describe(cash);
}

TEST_P(BigNumbersTest, KatanaDetailsKeepTheStatsAndPricesApart) {
  tapTag(hub::kTagKatana);
  // Stops here if the tap did not open the panel, before its labels are looked up.
  ASSERT_TRUE(isOpen("details"));
  eng::NodePtr details = panel("details");
  auto stats = label(*details, "lbKata");
  ASSERT_TRUE(stats);
  showsCompact(*stats, "the stats");
  onScreen(*stats, "the stats");
  for (const auto& rename : withTag(*details, hub::kTagRename))
    apart(*stats, *rename, "the stats and the rename button");
  // Both lookups are checked together before use, since the last check needs the two boxes at
  // once.
  auto price = label(*details, "lbSellPrice"), price2 = label(*details, "lbSellPrice2");
  ASSERT_TRUE(price && price2);
  onScreen(*price, "the sale price");
  onScreen(*price2, "the double sale price");
  apart(*price, *price2, "the two sale prices");
}

TEST_P(BigNumbersTest, UpgradePricesStayBesideTheirButtons) {
  tapTag(hub::kTagUpgrades);
  ASSERT_TRUE(isOpen("upgrades"));
  eng::NodePtr upgrades = panel("upgrades");
  // Each pair names a row's level label and the price label that must stay clear of it.
  const std::pair<const char*, const char*> rows[] = {
      {"lbMSlot", "lbMSlot2"}, {"lbhP", "lbhP2"},         {"lbDame", "lbDame2"},
      {"lbSpeed", "lbSpeed2"}, {"lbCrit", "lbCrit2"},     {"lbCritD", "lbCritD2"},
      {"lbMRare", "lbMRare2"}, {"lbMSpeed", "lbMSpeed2"}, {"lbCDrop", "lbCDrop2"},
      {"lbDCash", "lbDCash2"}};
  for (auto [level, price] : rows) {
    auto lv = label(*upgrades, level), pr = label(*upgrades, price);
    ASSERT_TRUE(lv && pr) << price;
    const eng::Rect r = screenBox(*pr);
    // Unlike onScreen, this checks the left and right edges only and allows no half unit of slack.
    EXPECT_GE(r.minX(), 0) << price << " " << describe(r);
    EXPECT_LE(r.maxX(), W) << price << " " << describe(r);
    apart(*lv, *pr, std::string(level) + " and its price");
  }
}

TEST_P(BigNumbersTest, QuestCountsStayInTheirRows) {
  tapTag(hub::kTagQuests);
  eng::NodePtr quests = hub->getChildByName("laQuest");
  ASSERT_TRUE(quests);
  // The cast gives null both when the node is not found and when it is not a ScrollView, so one
  // assertion covers the two cases.
  auto list = std::dynamic_pointer_cast<eng::ScrollView>(find(*quests, "svSkin"));
  ASSERT_TRUE(list);
  const eng::Rect listBox = screenBox(*list);
  for (int k = 0; k < 10; ++k) {
    auto text = label(*quests, "lbQuest" + std::to_string(k));
    auto reward = label(*quests, "lbQuestPrice" + std::to_string(k));
    ASSERT_TRUE(text && reward) << k;
    const eng::Rect r = screenBox(*text);
    // The text is held to the list's sides, not to the screen. Its top and bottom are not
    // compared, as a scrolling list can hold rows beyond its visible height.
    EXPECT_GE(r.minX(), listBox.minX() - 0.5f) << k;
    EXPECT_LE(r.maxX(), listBox.maxX() + 0.5f) << k;
    apart(*text, *reward, "quest " + std::to_string(k) + "'s text and reward");
  }
}

std::vector<Case> cases() {
  std::vector<Case> out;
  // Eight languages by three values give 24 cases. The largest value, 9.2 x 10^18, still fits
  // below the int64 maximum of about 9.22 x 10^18.
  for (int language : {0, 2, 4, 5, 7, 9, 20, 21})
    for (int64_t value : {int64_t{10000000}, int64_t{1000000000000}, int64_t{9200000000000000000}})
      out.push_back({language, value});
  return out;
}

// Each of the four tests above runs once per case, 96 runs in total.
INSTANTIATE_TEST_SUITE_P(Languages, BigNumbersTest, ::testing::ValuesIn(cases()));

}  // namespace
