// The upgrades panel on a real hub: prices and the buy buttons at the exact balance, the two
// limits, what a purchase pays and raises, and the list kept where the player left it.
#include <climits>
#include <ostream>

#include "engine/scroll_view.h"
#include "hub_scene_fixture.h"
#include "screen_box.h"

// A failing case names its language file.
inline void PrintTo(const LanguageManager::Language& l, std::ostream* os) { *os << l.file; }

namespace {

using hubtest::HubTest;

class UpgradesTest : public HubTest {
 protected:
  void open() {
    auto button = withTag(*hub, 15);
    ASSERT_FALSE(button.empty());
    tap(*button.front());
    ASSERT_TRUE(list()) << "the list is made with the panel";
    ASSERT_TRUE(panel()->isVisible());
  }
  // The upgrade list, and the panel holding it (named "laDetail" like the katana details).
  std::shared_ptr<eng::ScrollView> list() const {
    return eng::findDescendantAs<eng::ScrollView>(*hub, "KTscrollView");
  }
  eng::Node* panel() const { return list()->getParent(); }
  // The buy button of the upgrade with that tag.
  eng::Button* buy(int tag) const {
    for (const auto& n : withTag(*list(), tag))
      if (n->getName() == "uppp") return static_cast<eng::Button*>(n.get());
    return nullptr;
  }
  std::string textOf(const std::string& name) const {
    auto lb = label(*list(), name);
    return lb ? lb->getString() : "(none)";
  }
  // Is the node's centre inside the list's viewport?
  bool inView(const eng::Node& n) const {
    eng::Vec2 p = n.getWorldCenter();
    return p.y >= 0 && p.y <= 0.8f * H;
  }
};

struct PriceCase {
  const char* key;  // the level set before the build ("" for none)
  int level;
  int64_t coins, cash;
  int tag;
  const char* priceName;
  const char* priceText;
  bool enabled;
};
void PrintTo(const PriceCase& c, std::ostream* os) {
  *os << "tag " << c.tag << " at level " << c.level << " with " << c.coins << " coins " << c.cash
      << " cash";
}

class UpgradePrices : public UpgradesTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(UpgradePrices, PriceShownAndButtonAtTheBalance) {
  const PriceCase& c = GetParam();
  if (*c.key) st().setInt(c.key, c.level);
  st().setInt(keys::kcoin, c.coins);
  st().setInt(keys::kcash, c.cash);
  buildHub();
  open();
  EXPECT_EQ(textOf(c.priceName), c.priceText);
  ASSERT_TRUE(buy(c.tag));
  EXPECT_EQ(buy(c.tag)->isEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UpgradePrices,
    ::testing::Values(
        // 22.25 shows as 22 and needs 23 coins; 11.5 shows as 12 and 12 coins do.
        // 22.25 costs 23: the label shows what the purse pays.
        PriceCase{"", 0, 22, 0, 1, "lbhP2", "+ 5%\n23", false},
        PriceCase{"", 0, 23, 0, 1, "lbhP2", "+ 5%\n23", true},
        PriceCase{"", 0, 11, 0, 0, "lbDame2", "+ 5%\n12", false},
        PriceCase{"", 0, 12, 0, 0, "lbDame2", "+ 5%\n12", true},
        PriceCase{"kMaxMate", 2, 62499, 0, 2, "lbMSlot2", "+ 1\n62500", false},
        PriceCase{"kMaxMate", 2, 62500, 0, 2, "lbMSlot2", "+ 1\n62500", true},
        // Eight digits and more in the compact form.
        PriceCase{"KKataSpeed", 4, 100000000, 0, 3, "lbSpeed2", "+ 10%\n100M", true},
        // The material slots and the speed end where their price passes 2,147,483,647.
        PriceCase{"kMaxMate", 4, 1000000000000, 0, 2, "lbMSlot2", "MAX", false},
        PriceCase{"KKataSpeed", 5, 1000000000000, 0, 3, "lbSpeed2", "MAX", false},
        // Damage and HP go on: 1.5^60 + 600 = 36,768,469,316.9 costs 36,768,469,317; with a 10^12 balance.
        PriceCase{"kUpDame", 60, 1000000000000, 0, 0, "lbDame2", "+ 5%\n36.7B", true},
        PriceCase{"kUpDame", 60, 36768469316, 0, 0, "lbDame2", "+ 5%\n36.7B", false},
        PriceCase{"kUpHp", 100, 1000000000000, 0, 1, "lbhP2", "+ 5%\n609Qa", false},
        // A garbled negative level reads 0.
        PriceCase{"kUpDame", -7, 1, 0, 0, "lbDame2", "+ 5%\n1", true},
        // Cash rows at the exact price.
        PriceCase{"KupCoinDrop", 2, 0, 14, 8, "lbCDrop2", "+ 10%\n15 $", false},
        PriceCase{"KupCoinDrop", 2, 0, 15, 8, "lbCDrop2", "+ 10%\n15 $", true},
        PriceCase{"", 0, 0, 4, 5, "lbCritD2", "+ 10%\n5 $", false},
        PriceCase{"", 0, 0, 5, 6, "lbMRare2", "+ 5%\n5 $", true},
        PriceCase{"KupCashDrop", 3, 0, 20, 9, "lbDCash2", "+ 3%\n20 $", true},
        // The two limits.
        PriceCase{"kUpCrit", 14, 0, 150, 4, "lbCrit2", "+ 5%\n150 $", true},
        PriceCase{"kUpCrit", 15, 0, 100000, 4, "lbCrit2", "MAX", false},
        PriceCase{"KupMateRate", 9, 0, 80, 7, "lbMSpeed2", "- 5%\n80 $", true},
        PriceCase{"KupMateRate", 10, 0, 100000, 7, "lbMSpeed2", "MAX", false}));

TEST_F(UpgradesTest, NewStoreLevelsShowOneForTheFirstFourRowsAndZeroForCash) {
  buildHub();
  open();
  EXPECT_EQ(textOf("lbMSlot"), "Material slots: Lv1");
  EXPECT_EQ(textOf("lbhP"), "Katana HP: Lv1 ");
  EXPECT_EQ(textOf("lbDame"), "Katana damage: Lv1 ");
  EXPECT_EQ(textOf("lbSpeed"), "Katana speed: Lv1 ");
  for (const char* name : {"lbCrit", "lbCritD", "lbMRare", "lbMSpeed", "lbCDrop", "lbDCash"})
    EXPECT_NE(textOf(name).find(": Lv0 "), std::string::npos) << name;
}

struct BuyCase {
  int tag;
  const char* key;
  int levelBefore;  // -1: never bought
  int coins, cash;
  int coinsAfter, cashAfter;
  int levelAfter;
};
void PrintTo(const BuyCase& c, std::ostream* os) {
  *os << "tag " << c.tag << " from level " << c.levelBefore << " with " << c.coins << " coins "
      << c.cash << " cash";
}

class UpgradeBuy : public UpgradesTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(UpgradeBuy, PaysRaisesCountsAndShows) {
  const BuyCase& c = GetParam();
  st().setInt(keys::kcoin, c.coins);
  st().setInt(keys::kcash, c.cash);
  if (c.levelBefore >= 0) st().setInt(c.key, c.levelBefore);
  buildHub();
  open();
  ASSERT_TRUE(buy(c.tag));
  const int purchases = st().getInt(keys::qTotalUpdate, 0);  // the hub's migration may have set it
  // Through the hub's own callback, wherever the row is scrolled.
  hub->buttonPressed(buy(c.tag), eng::TouchEventType::Ended);
  EXPECT_EQ(st().getInt(keys::kcoin, -1), c.coinsAfter);
  EXPECT_EQ(st().getInt(keys::kcash, -1), c.cashAfter);
  EXPECT_EQ(st().getInt(c.key, -1), c.levelAfter);
  EXPECT_EQ(st().getInt(keys::qTotalUpdate, 0), purchases + 1);
  EXPECT_EQ(label("lbCoin")->getString(), std::to_string(c.coinsAfter));
  EXPECT_EQ(label("lbCash")->getString(), std::to_string(c.cashAfter) + " $");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UpgradeBuy,
    ::testing::Values(
        // A fractional price costs its next whole number; unset levels start at 1.
        BuyCase{1, "kUpHp", -1, 100, 7, 77, 7, 2}, BuyCase{0, "kUpDame", -1, 100, 7, 88, 7, 2},
        BuyCase{0, "kUpDame", 3, 100, 0, 66, 0, 4},  // 3.375 + 30
        BuyCase{2, "kMaxMate", -1, 300, 0, 50, 0, 2}, BuyCase{3, "KKataSpeed", -1, 100, 0, 0, 0, 2},
        // Cash rows: exactly the price leaves nothing.
        BuyCase{8, "KupCoinDrop", 2, 5, 15, 5, 0, 3}, BuyCase{4, "kUpCrit", 14, 0, 150, 0, 0, 15},
        BuyCase{7, "KupMateRate", 9, 0, 100, 0, 20, 10},
        BuyCase{5, "kUpCritDame", -1, 0, 5, 0, 0, 1}));

TEST_F(UpgradesTest, DisabledAndMaxedButtonsBuyNothing) {
  st().setInt(keys::kcash, 1000);
  st().setInt(keys::kcoin, 5);
  st().setInt(keys::kUpCrit, 15);
  buildHub();
  open();
  auto* crit = buy(4);
  ASSERT_TRUE(crit);
  ASSERT_TRUE(inView(*crit));
  const int purchases = st().getInt(keys::qTotalUpdate, 0);
  tap(*crit);
  EXPECT_EQ(st().getInt(keys::kUpCrit, 0), 15);
  EXPECT_EQ(st().getInt(keys::kcash, 0), 1000);
  EXPECT_EQ(st().getInt(keys::qTotalUpdate, 0), purchases);
}

// A level at the top of its range (a garbled or long-played save) cannot be raised: the row
// shows its end, and a press that reaches it anyway pays nothing and counts nothing, on every
// row, whatever the purse holds.
struct TopLevelCase {
  int tag;
  const char* key;
  const char* priceName;
};
void PrintTo(const TopLevelCase& c, std::ostream* os) { *os << c.key; }

class UpgradeAtTopLevel : public UpgradesTest,
                          public ::testing::WithParamInterface<TopLevelCase> {};

TEST_P(UpgradeAtTopLevel, IsMaxedAndPaysNothing) {
  const TopLevelCase& c = GetParam();
  st().setInt(keys::kcoin, INT64_MAX / 2);
  st().setInt(keys::kcash, INT64_MAX / 2);
  st().setInt(c.key, INT_MAX);
  buildHub();
  open();
  ASSERT_TRUE(buy(c.tag));
  EXPECT_FALSE(buy(c.tag)->isEnabled());
  EXPECT_EQ(textOf(c.priceName), "MAX");
  const int purchases = st().getInt(keys::qTotalUpdate, 0);
  hub->buttonPressed(buy(c.tag), eng::TouchEventType::Ended);
  EXPECT_EQ(st().getInt(c.key, 0), INT_MAX);
  EXPECT_EQ(st().getInt64(keys::kcoin, 0), INT64_MAX / 2);
  EXPECT_EQ(st().getInt64(keys::kcash, 0), INT64_MAX / 2);
  EXPECT_EQ(st().getInt(keys::qTotalUpdate, 0), purchases);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UpgradeAtTopLevel,
    ::testing::Values(TopLevelCase{2, "kMaxMate", "lbMSlot2"}, TopLevelCase{1, "kUpHp", "lbhP2"},
                      TopLevelCase{0, "kUpDame", "lbDame2"},
                      TopLevelCase{3, "KKataSpeed", "lbSpeed2"},
                      TopLevelCase{4, "kUpCrit", "lbCrit2"},
                      TopLevelCase{5, "kUpCritDame", "lbCritD2"},
                      TopLevelCase{6, "KupMateC", "lbMRare2"},
                      TopLevelCase{7, "KupMateRate", "lbMSpeed2"},
                      TopLevelCase{8, "KupCoinDrop", "lbCDrop2"},
                      TopLevelCase{9, "KupCashDrop", "lbDCash2"}));

// Cash that arrives while the panel is open (here written straight to the store, as another
// part of the game would) is not lost by the next purchase: every row pays from the stored cash.
TEST_F(UpgradesTest, APurchasePaysFromTheStoredCash) {
  st().setInt(keys::kcash, 100);
  buildHub();
  open();
  st().setInt(keys::kcash, 40);
  auto* coinDrops = buy(8);  // 5 cash at level 0
  ASSERT_TRUE(coinDrops);
  hub->buttonPressed(coinDrops, eng::TouchEventType::Ended);
  EXPECT_EQ(st().getInt(keys::kcash, -1), 35);
  EXPECT_EQ(label("lbCash")->getString(), "35 $");
  st().setInt(keys::kcash, 60);
  hub->buttonPressed(buy(8), eng::TouchEventType::Ended);  // 10 cash at level 1
  EXPECT_EQ(st().getInt(keys::kcash, -1), 50);
}

TEST_F(UpgradesTest, ListOpensAtTheBottomAndKeepsItsPlaceThroughPurchasesAndReopening) {
  st().setInt(keys::kcoin, 1000);
  st().setInt(keys::kcash, 1000);
  buildHub();
  open();
  const float opened = list()->getInnerContainerPosition().y;
  EXPECT_TRUE(inView(*buy(9))) << "the last row shows first";
  EXPECT_FALSE(inView(*buy(1))) << "the HP row is above the view";

  // Pull the list down to its top, then buy the HP row with a tap.
  eng::Vec2 from{0.5f * W, 0.7f * H}, to{0.5f * W, 0.2f * H};
  eng::input().touchBegan(from);
  for (int i = 1; i <= 10; ++i) {
    frames(1);
    eng::input().touchMoved(from + (to - from) * (static_cast<float>(i) / 10));
  }
  eng::input().touchEnded(to);
  seconds(1.5f);
  const float top = list()->getInnerContainerPosition().y;
  ASSERT_LT(top, -1) << "the drag moved the list";
  ASSERT_TRUE(inView(*buy(1)));
  auto* oldList = list().get();
  tap(*buy(1));
  EXPECT_EQ(st().getInt(keys::kUpHp, 0), 2);
  EXPECT_NE(list().get(), oldList) << "rebuilt";
  EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().y, top);
  EXPECT_TRUE(inView(*buy(1)));
  EXPECT_EQ(textOf("lbhP"), "Katana HP: Lv2 ");

  // A second purchase from the same place, then closing and opening again.
  tap(*buy(0));
  EXPECT_EQ(st().getInt(keys::kUpDame, 0), 2);
  EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().y, top);
  keyBack();
  EXPECT_FALSE(panel()->isVisible());
  open();
  EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().y, top);

  // A new hub starts at the bottom again.
  buildHub();
  open();
  EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().y, opened);
}

// In every language (the row height follows the language's font) the list opens at its bottom
// with whole rows: a row that shows at all shows whole, its level, price and button inside the
// view, and the view keeps nearly all of its 0.8 H.
class UpgradesOpening : public UpgradesTest,
                        public ::testing::WithParamInterface<LanguageManager::Language> {};

TEST_P(UpgradesOpening, ShowsWholeRowsFromTheLastOne) {
  setLanguage(GetParam().number);
  buildHub();
  open();
  const eng::Rect view = screenbox::screenBox(*list());
  EXPECT_GE(view.maxY(), 0.8f * H - list()->getInnerContainerSize().height / 10.5f / 2);
  const float contentH = list()->getInnerContainerSize().height, r = contentH / 10.5f;
  int whole = 0;
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const eng::Rect band =
        screenbox::screenRect(*list()->innerContainer(),
                              {{0, contentH - static_cast<float>(k + 1) * r}, {W, r}});
    const bool touches = band.maxY() > view.minY() + 0.01f && band.minY() < view.maxY() - 0.01f;
    if (!touches) continue;
    EXPECT_TRUE(band.minY() >= view.minY() - 0.01f && band.maxY() <= view.maxY() + 0.01f)
        << "row " << screenbox::describe(band) << " cut by the view " << screenbox::describe(view);
    ++whole;
  }
  EXPECT_TRUE(inView(*buy(9))) << "the last row shows first";
  // As many rows as its 0.8 H can hold whole, save the one a row's edge may cost.
  EXPECT_GE(whole, static_cast<int>(0.8f * H / r) - 1) << "the view holds whole rows";
  // What the rows show, inside the view: each visible label's ink and each visible button.
  for (const auto& n : list()->innerContainer()->getChildren()) {
    const eng::Rect box = dynamic_cast<eng::Label*>(n.get())
                              ? screenbox::inkOnScreen(static_cast<eng::Label&>(*n))
                              : screenbox::screenBox(*n);
    if (box.maxY() <= view.minY() + 0.01f || box.minY() >= view.maxY() - 0.01f) continue;
    EXPECT_TRUE(box.minY() >= view.minY() - 0.01f && box.maxY() <= view.maxY() + 0.01f)
        << n->getName() << " " << screenbox::describe(box) << " cut by the view "
        << screenbox::describe(view);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, UpgradesOpening,
                         ::testing::ValuesIn(LanguageManager::languages()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST_F(UpgradesTest, RowsFillTheListTopDownWithStripesOnEvenRows) {
  buildHub();
  open();
  eng::Node& content = *list()->innerContainer();
  const float contentH = list()->getInnerContainerSize().height;
  const float r = contentH / 10.5f;
  const int order[] = {2, 1, 0, 3, 4, 5, 6, 7, 8, 9};
  for (int k = 0; k < 10; ++k) {
    auto* b = buy(order[k]);
    ASSERT_TRUE(b) << k;
    EXPECT_NEAR(b->getPositionY(), contentH - (k + 0.5f) * r, 0.01f) << "row " << k;
    EXPECT_NEAR(b->getPositionX(), 0.85f * W + 10, 0.01f);
  }
  int stripes = 0;
  for (const auto& n : content.getChildren()) {
    auto* b = dynamic_cast<eng::Button*>(n.get());
    if (!b || b->getNormalPath() != "img/icon/bgLine.png") continue;
    int row = static_cast<int>(std::lround((contentH - b->getPositionY()) / r));
    EXPECT_EQ(row % 2, 0);
    EXPECT_NEAR(shown(*b).width, W, 0.01f);
    EXPECT_NEAR(shown(*b).height, r, 0.01f);
    ++stripes;
  }
  EXPECT_EQ(stripes, 5);
}

}  // namespace
