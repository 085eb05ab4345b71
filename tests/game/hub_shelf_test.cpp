// The hub's layout rules that a scenario cannot see: the katana shelf's rows and content height,
// gem effects on the shelf, the details panel's prices, captions that fit their buttons in
// English, Japanese and Hindi, the grey locks and their pop-ups. Whole hubs are built on the real
// in-memory store with the real assets, fonts and the headless renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render/null_renderer.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

namespace {

// The expected positions below are shares of this design size. The shelf's view is 0.45 W = 216
// wide and 0.65 H = 208 high, and SetUp() gives the director the same size, so changing one
// without the other breaks the layout checks.
constexpr float W = 480, H = 320;
constexpr int64_t kNow = 1767225600;
const char* kPlank = "img/icon/btKataShelf.png";

// "Kt<n>" with damage and HP, no gem.
std::string plainKata(int n, int damage = 100, int hp = 500) {
  // The fields are number, name, picture, damage, HP twice, then gem and effect picture, each "0"
  // when there is none. The tests rely on this order and on the record ending in "0|0": one of
  // them swaps those last three characters for a gem.
  return std::to_string(n) + "|Blade " + std::to_string(n) + "|img/kata/normal/" +
         std::to_string(n) + ".png|" + std::to_string(damage) + "|" + std::to_string(hp) + "|" +
         std::to_string(hp) + "|0|0";
}

// Fixture for whole hubs on an in-memory store. A test fills the store, calls buildHub(), then
// looks nodes up by name or tag and presses them. The hub reads the store as it is built, so
// values it shows must be stored before that call.
class HubTest : public ::testing::Test {
 protected:
  // The steps build on each other: the store is opened before the flags are written to it, and the
  // director is reset before it gets its design size. The clock and LastLogin take the same kNow,
  // so no login reward is due.
  void SetUp() override {
    eng::setLogQuiet(true);
    eng::setAssetRoot(TESSAVOR_ASSET_DIR);
    eng::store().openInMemory();
    eng::director().reset();
    eng::setCurrentRenderer(&renderer_);
    eng::director().setDesignSize({W, H});
    eng::director().setContentScaleFactor(contentScaleForFrameHeight(640));
    // An old player's store: no first-run help, no bonus, already logged in today.
    eng::store().setInt(keys::kfirstH, 1);
    eng::store().setInt(keys::kUpdate21, 1);
    eng::setWallClock(kNow);
    eng::store().setDouble(keys::LastLogin, kNow);
    LanguageManager::getInstance()->setLanguage(0);
  }
  // Drops the fixture's pointers to the hub and scene first, then the director's, and only then
  // takes away the renderer. The renderer is a member of this fixture and would otherwise stay
  // registered after it is gone. Language, clock and log are global, so they are put back for the
  // next test.
  void TearDown() override {
    hub_.reset();
    scene_.reset();
    eng::director().reset();
    LanguageManager::getInstance()->setLanguage(0);
    eng::setCurrentRenderer(nullptr);
    eng::useRealWallClock();
    eng::setLogQuiet(false);
  }

  // Stores the katanas as Kt1..Ktn and lists them in that order.
  void storeKatanas(const std::vector<std::string>& records) {
    // Record i goes under "Kt" + (i + 1), and the keys are joined with "|" without a leading one:
    // three records give "Kt1|Kt2|Kt3". No records give an empty list, which is how a test asks
    // for an empty shelf. Records of an earlier, longer call stay in the store but are no longer
    // listed.
    std::string list;
    for (size_t i = 0; i < records.size(); ++i) {
      std::string key = "Kt" + std::to_string(i + 1);
      eng::store().setString(key, records[i]);
      list += (i ? "|" : "") + key;
    }
    eng::store().setString(keys::kListID, list);
  }

  // Runs a new scene and takes the MainMenu out of its children. Calling it again replaces scene_
  // and hub_, so references and raw pointers into the previous hub must not be used after that.
  MainMenu& buildHub() {
    scene_ = MainMenu::createScene();
    eng::director().runWithScene(scene_);
    for (const auto& child : scene_->getChildren())
      if (auto hub = std::dynamic_pointer_cast<MainMenu>(child)) hub_ = hub;
    if (!hub_) ADD_FAILURE() << "the scene holds no hub";
    return *hub_;
  }
  void frames(float seconds) {
    // Steps whole frames of 1/60 s; the added half rounds to the nearest count instead of cutting
    // down. 1.6 s gives 96 frames, and 1/60 s gives one even if the product lands just under 1.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
      eng::director().stepFrame(1.0f / 60);
  }
  // The shelf's row height: the plank scaled to the viewport's width.
  static float rowHeight() {
    auto plank = eng::Button::create(kPlank);
    // Height times the view's width over the picture's width, so the plank keeps its proportions:
    // a picture 432 wide and 100 high would give 100 x 216 / 432 = 50. It is read from the real
    // asset, so new art of another shape moves the expectations along with it.
    return plank->getContentSize().height * 0.45f * W / plank->getContentSize().width;
  }
  // The shelf, named "123" once it is built.
  std::shared_ptr<eng::ScrollView> shelf() const {
    // Null when there is no such child or it is not a scroll view, so tests assert it before using
    // it. The hub's tree keeps the shelf alive after this temporary pointer is gone.
    return std::dynamic_pointer_cast<eng::ScrollView>(hub_->getChildByName("123"));
  }
  // The katana details panel, named once it is built.
  eng::NodePtr details() const { return hub_->getChildByName("laDetail"); }
  // Opens the details of that katana, as its plank on the shelf does.
  void openDetails(const std::string& key) {
    // Makes a button of its own with the shelf's tag 11 and the katana's key as its name, which is
    // what the hub's callback gets to go by. The katana's row therefore need not be made at that
    // moment.
    eng::ButtonPtr plank = hub_->makeButton(kPlank, 11);
    plank->setName(key);
    press(plank.get());
  }
  // The buttons in the order the container holds them: a katana's plank, then its picture, row by
  // row from the top. The pointers are borrowed from the container, so the list has to be fetched
  // again after scrolling or selling.
  std::vector<eng::Button*> shelfButtons() const {
    std::vector<eng::Button*> out;
    for (const auto& child : shelf()->innerContainer()->getChildren())
      if (auto* b = dynamic_cast<eng::Button*>(child.get())) out.push_back(b);
    return out;
  }
  // Looks at the hub's direct children only, so a button inside a panel with the same tag is not
  // found. Null when there is none.
  eng::Button* hubButton(int tag) const {
    for (const auto& child : hub_->getChildren())
      if (auto* b = dynamic_cast<eng::Button*>(child.get()); b && b->getTag() == tag) return b;
    return nullptr;
  }
  // A direct child by name, or null when it is missing or of another type. The pointer is
  // borrowed: the parent owns the node.
  template <typename T>
  static T* child(const eng::NodePtr& parent, const std::string& name) {
    return dynamic_cast<T*>(parent->getChildByName(name).get());
  }
  // Calls the hub's callback directly with the event of a lifted finger. No touch is dispatched,
  // so this does not show that a player could reach the button; tests check visibility and the
  // enabled state on their own.
  void press(eng::Node* button) { hub_->buttonPressed(button, eng::TouchEventType::Ended); }

  eng::NullRenderer renderer_;
  eng::ScenePtr scene_;
  std::shared_ptr<MainMenu> hub_;
};

// Size after the node's own scale. Scales of its parents are not counted, so compare nodes of the
// same parent, or a node in a parent that is not scaled.
float drawnWidth(const eng::Node& n) { return n.getContentSize().width * n.getScaleX(); }
float drawnHeight(const eng::Node& n) { return n.getContentSize().height * n.getScaleY(); }

// --- the shelf ---

TEST_F(HubTest, ShelfContentIsFixedUpToFourKatanasThenOneRowEach) {
  const float m = rowHeight();
  // The row height is a divisor below, and a zero height would also make the expected positions
  // meaningless.
  ASSERT_GT(m, 1);
  // Up to four katanas the content is 1.2 times the view, 1.2 x 208 = 249.6, even for an empty
  // shelf. From the fifth on it is one row height per katana. Four and five sit on either side of
  // the change.
  struct Case {
    int katanas;
    float height;
  } cases[] = {
      {0, 1.2f * 0.65f * H}, {1, 1.2f * 0.65f * H}, {4, 1.2f * 0.65f * H}, {5, 5 * m}, {8, 8 * m}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.katanas);
    std::vector<std::string> records;
    for (int i = 1; i <= c.katanas; ++i) records.push_back(plainKata(i));
    storeKatanas(records);
    MainMenu& hub = buildHub();
    (void)hub;
    ASSERT_TRUE(shelf()) << "the shelf is named \"123\" once built";
    EXPECT_NEAR(shelf()->getInnerContainerSize().height, c.height, 0.01f);
    EXPECT_NEAR(shelf()->getInnerContainerSize().width, 0.45f * W, 0.01f);
    // The rows the view shows, and one more below, are made; the rest as they come into view.
    const int shown = std::min(c.katanas, static_cast<int>(0.65f * H / m) + 2);
    // Two buttons per row, the plank and the picture. The row count is capped by the number of
    // katanas, so an empty shelf expects none.
    EXPECT_EQ(shelfButtons().size(), static_cast<size_t>(2 * shown));
  }
}

TEST_F(HubTest, AShelfOfManyKatanasHoldsTheRowsItShowsAndMakesTheRestOnTheWay) {
  const float m = rowHeight();
  const int kKatanas = 300;
  std::vector<std::string> records;
  // Keys still run from Kt1 to Kt300, but numbers and picture paths repeat after 100: the 101st
  // katana is built like the first. Only the keys tell such katanas apart.
  for (int i = 1; i <= kKatanas; ++i) records.push_back(plainKata(1 + (i - 1) % 100));
  // Every third katana carries a gem: its effect is made with its row.
  for (int i = 0; i < kKatanas; i += 3)
    records[size_t(i)].replace(records[size_t(i)].size() - 3, 3, "Gem1|img/effect/fireS.plist");
  storeKatanas(records);
  buildHub();
  ASSERT_TRUE(shelf());
  eng::ScrollView& view = *shelf();
  const float contentH = m * kKatanas;
  EXPECT_NEAR(view.getInnerContainerSize().height, contentH, 0.5f);
  // Twelve buttons are six rows. Without this limit the test would also pass with a shelf that
  // makes all 300 rows at once.
  EXPECT_LE(shelfButtons().size(), 12u) << "a few rows, not three hundred";

  // Positions are those of the content's bottom edge in the view. 0 shows the bottom, and the
  // view's height minus the content's height brings the top into view. At the middle the view
  // starts 150 rows above the content's bottom, and Kt150 has its centre at 300 - 0.5 - 149 =
  // 150.5 rows, so it is the lowest row shown.
  struct Stop {
    const char* where;
    float y;     // the content's position in the view
    int katana;  // one katana the view then shows
  } stops[] = {{"the top", 0.65f * H - contentH, 1},
               {"the middle", -(contentH / 2), kKatanas / 2},
               {"the bottom", 0, kKatanas},
               {"the top again", 0.65f * H - contentH, 1}};
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.where);
    view.setInnerContainerPosition({0, stop.y});
    // One frame after the jump, so the shelf can make the rows now in view. The buttons are
    // fetched after it, because those from the previous stop may be gone.
    frames(1.0f / 60);
    auto buttons = shelfButtons();
    // The rows the view touches (one more when they sit across its edges) and one either side.
    EXPECT_LE(buttons.size(), size_t(2 * (static_cast<int>(0.65f * H / m) + 4)));
    const std::string key = "Kt" + std::to_string(stop.katana);
    int planks = 0, pictures = 0;
    for (eng::Button* b : buttons) {
      if (b->getName() != key) continue;
      (b->getNormalPath() == kPlank ? planks : pictures)++;
      // Row positions count down from the top of the content and do not depend on which rows
      // exist, so a row made late must land where it would have been from the start.
      EXPECT_NEAR(b->getPositionY(), contentH - m / 2 - m * float(stop.katana - 1), 0.01f);
      EXPECT_TRUE(view.isRowInView(*b));
      if (b->getNormalPath() != kPlank) {
        bool effect = false;
        for (const auto& c : b->getChildren())
          effect = effect || dynamic_cast<eng::ParticleSystem*>(c.get());
        // Gems were given to the records at index 0, 3, 6 and so on, and katana n has index n - 1.
        // Kt1 has an effect; Kt150 and Kt300, with 149 and 299, have none. Returning to the top
        // checks that the effect is there again.
        EXPECT_EQ(effect, (stop.katana - 1) % 3 == 0) << key;
      }
    }
    // Exactly one of each: zero would mean the row was not made, two that it was made again on top
    // of the old one.
    EXPECT_EQ(planks, 1) << key;
    EXPECT_EQ(pictures, 1) << key;
  }
  // A plank made on the way opens its katana's details like any other.
  view.setInnerContainerPosition({0, -(contentH / 2)});
  openDetails("Kt" + std::to_string(kKatanas / 2));
  ASSERT_TRUE(details());
  EXPECT_TRUE(details()->isVisible());
}

TEST_F(HubTest, ShelfViewportSitsRightOfTheMaterialsTray) {
  storeKatanas({plainKata(1)});
  buildHub();
  ASSERT_TRUE(shelf());
  // The this-> is needed because the local reference has the same name as the method. The
  // reference stays good because the hub still owns the shelf.
  const eng::ScrollView& shelf = *this->shelf();
  EXPECT_NEAR(shelf.getContentSize().width, 0.45f * W, 0.01f);
  EXPECT_NEAR(shelf.getContentSize().height, 0.65f * H, 0.01f);
  EXPECT_EQ(shelf.getAnchorPoint().x, 0);
  EXPECT_EQ(shelf.getAnchorPoint().y, 0);
  // With the anchor at the bottom left this is the view's corner: it covers x from 144 to 360 and
  // y from 3 to 211.
  EXPECT_NEAR(shelf.getPositionX(), 0.3f * W, 0.01f);
  EXPECT_NEAR(shelf.getPositionY(), 3, 0.01f);
  EXPECT_TRUE(shelf.isBounceEnabled());
  EXPECT_TRUE(shelf.isTouchEnabled());
  EXPECT_EQ(shelf.getLocalZOrder(), 3);
}

TEST_F(HubTest, FiveKatanasFillTheContentTopDownInListOrder) {
  const float m = rowHeight();
  std::vector<std::string> records;
  for (int i = 1; i <= 5; ++i) records.push_back(plainKata(i));
  storeKatanas(records);
  buildHub();
  auto buttons = shelfButtons();
  // Index arithmetic below needs all five rows to be made. The shelf makes the rows in view and
  // one more, so this holds while a row is no higher than a third of the view, 208 / 3 = 69.3.
  ASSERT_EQ(buttons.size(), 10u);
  const float contentH = 5 * m, contentW = 0.45f * W;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Plank and picture alternate, so row i has them at 2i and 2i + 1.
    eng::Button& plank = *buttons[2 * i];
    eng::Button& picture = *buttons[2 * i + 1];
    const std::string key = "Kt" + std::to_string(i + 1);
    for (eng::Button* b : {&plank, &picture}) {
      EXPECT_EQ(b->getName(), key);
      EXPECT_EQ(b->getTag(), 11);
      EXPECT_EQ(b->getLocalZOrder(), 2);
      EXPECT_NEAR(b->getPositionX(), contentW / 2, 0.01f);
      // Centres, counted from the top: the first is half a row below the content's top edge, the
      // fifth at 5m - 0.5m - 4m = half a row above its bottom.
      EXPECT_NEAR(b->getPositionY(), contentH - m / 2 - m * i, 0.01f);
    }
    EXPECT_NEAR(drawnWidth(plank), contentW, 0.01f);
    EXPECT_NEAR(drawnHeight(plank), m, 0.01f);
    EXPECT_NEAR(drawnWidth(picture), 0.9f * contentW, 0.01f);
  }
  // The last plank ends exactly at the bottom of the content: no gap, no overlap.
  EXPECT_NEAR(buttons[8]->getPositionY() - m / 2, 0, 0.01f);
}

TEST_F(HubTest, GemEffectOnlyOnSocketedKatanasAndEmptyRecordsGetABarePlank) {
  storeKatanas(
      {plainKata(1), "2|Dusk|img/kata/wood/2.png|40|200|200|Gem1|img/effect/fireS.plist", ""});
  buildHub();
  auto buttons = shelfButtons();
  // An empty record whose key is still listed keeps its row, with a plank but no picture, so the
  // count is 2 + 2 + 1. The pictures are at index 1 and 3, the bare plank at 4.
  ASSERT_EQ(buttons.size(), 5u) << "two planks with pictures and one bare plank";
  EXPECT_EQ(buttons[4]->getName(), "Kt3");

  auto effects = [](const eng::Button& picture) {
    std::vector<eng::ParticleSystem*> out;
    for (const auto& c : picture.getChildren())
      if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get())) out.push_back(p);
    return out;
  };
  EXPECT_TRUE(effects(*buttons[1]).empty()) << "field 6 is \"0\": no gem, no effect";
  auto socketed = effects(*buttons[3]);
  ASSERT_EQ(socketed.size(), 1u);
  eng::Size cs = buttons[3]->getContentSize();
  // The place is a share of the picture's unscaled content size, because a child's position is
  // given in its parent's own coordinates.
  EXPECT_NEAR(socketed[0]->getPositionX(), 0.285f * cs.width, 0.01f);
  EXPECT_NEAR(socketed[0]->getPositionY(), 0.5f * cs.height, 0.01f);
  EXPECT_EQ(socketed[0]->getLocalZOrder(), 55);
}

TEST_F(HubTest, FightingButtonsAreShutOnlyWithoutKatanas) {
  // The empty list comes first and the second hub is built from a store with one katana, so the
  // buttons must be opened by the new hub and not keep an earlier state.
  struct Case {
    std::vector<std::string> records;
    bool enabled;
  } cases[] = {{{}, false}, {{plainKata(1)}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records.size());
    storeKatanas(c.records);
    MainMenu& hub = buildHub();
    for (const char* name : {"btPLay", "btTower"}) {
      auto* b = dynamic_cast<eng::Button*>(hub.getChildByName(name).get());
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(b->isEnabled(), c.enabled) << name;
    }
  }
}

TEST_F(HubTest, SellingRebuildsTheShelfWithoutTheSoldKatana) {
  storeKatanas({plainKata(1), plainKata(2), plainKata(3), plainKata(4), plainKata(5)});
  MainMenu& hub = buildHub();
  openDetails("Kt2");
  // Tag 12 is the plain sale and tag 13 the double one. The button carries the katana's key as its
  // name, checked below, since that is what says which one is sold.
  eng::Button* sell = nullptr;
  for (const auto& c : details()->getChildren())
    if (auto* b = dynamic_cast<eng::Button*>(c.get()); b && b->getTag() == 12) sell = b;
  ASSERT_NE(sell, nullptr);
  EXPECT_EQ(sell->getName(), "Kt2");
  press(sell);
  auto buttons = shelfButtons();
  // Four rows of two buttons remain. Index 2 is the second row's plank, which belonged to Kt2
  // before the sale.
  ASSERT_EQ(buttons.size(), 8u) << "the old rows are gone, not kept beside the new ones";
  for (eng::Button* b : buttons) EXPECT_NE(b->getName(), "Kt2");
  EXPECT_EQ(buttons[2]->getName(), "Kt3") << "the next katana moves up one row";
  // Four katanas: back to the fixed content height.
  EXPECT_NEAR(shelf()->getInnerContainerSize().height, 1.2f * 0.65f * H, 0.01f);
  EXPECT_FALSE(details()->isVisible());
  // The store started without coins, so the purse shows the price alone: 585 for damage 100 and HP
  // 500. hub is a plain reference, and child() takes a shared pointer, hence shared_from_this().
  EXPECT_EQ(child<eng::Label>(hub.shared_from_this(), "lbCoin")->getString(), "585");
}

// --- the details panel ---

TEST_F(HubTest, SalePricesUnderTheSellButtons) {
  // The prices here and in the next test fit 1.85 per point of damage plus 0.8 per point of HP:
  // 100 and 500 give 185 + 400 = 585, 40 and 200 give 74 + 160 = 234. A katana worth nothing still
  // shows "+0".
  struct Case {
    int damage, hp;
    const char *single, *doubled;
  } cases[] = {{100, 500, "+585", "+1170"}, {40, 200, "+234", "+468"}, {0, 0, "+0", "+0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.single);
    storeKatanas({plainKata(1, c.damage, c.hp)});
    buildHub();
    openDetails("Kt1");
    auto* single = child<eng::Label>(details(), "lbSellPrice");
    auto* doubled = child<eng::Label>(details(), "lbSellPrice2");
    ASSERT_TRUE(single && doubled);
    EXPECT_EQ(single->getString(), c.single);
    EXPECT_EQ(doubled->getString(), c.doubled);
  }
}

// The label under each sell button is what that sale puts in the purse, also where the price
// has a fraction that rounding would carry up (212.9 pays 212), up to where a rounded price
// would even take the compact form.
TEST_F(HubTest, SalePriceLabelsShowWhatTheSalePays) {
  // The fraction is cut after doubling, not before: 212.9 doubled is 425.8 and pays 425, where
  // twice the cut price would be 424. The null entry has no fixed text; its label is compared with
  // the payment only.
  struct Case {
    int damage, hp;
    const char *single, *doubled;
  } cases[] = {{10, 243, "+212", "+425"},            // 212.9 and 425.8
               {30, 59, "+102", "+205"},             // 102.7 and 205.4
               {5405400, 12, "+9999999", nullptr}};  // 9999999.6: rounded, 10M
  for (const Case& c : cases) {
    for (bool doubled : {false, true}) {
      SCOPED_TRACE(std::string(c.single) + (doubled ? " doubled" : ""));
      storeKatanas({plainKata(1, c.damage, c.hp)});
      // A purse that is not empty shows that the sale adds to it; the payment is the difference to
      // these 1000. Each round stores the katana and the purse again, because the previous round
      // sold the one and changed the other.
      eng::store().setInt(keys::kcoin, 1000);
      buildHub();
      openDetails("Kt1");
      auto* price = child<eng::Label>(details(), doubled ? "lbSellPrice2" : "lbSellPrice");
      ASSERT_TRUE(price);
      // A copy taken before the sale, so nothing the press does to the panel can change the text
      // compared below.
      const std::string shown = price->getString();
      if (const char* expected = doubled ? c.doubled : c.single) {
        EXPECT_EQ(shown, expected);
      }
      eng::Button* sell = nullptr;
      for (const auto& n : details()->getChildren())
        if (auto* b = dynamic_cast<eng::Button*>(n.get());
            b && b->getTag() == (doubled ? 13 : 12))  // sell for double, sell
          sell = b;
      ASSERT_NE(sell, nullptr);
      press(sell);
      const int64_t paid = eng::store().getInt(keys::kcoin, 0) - 1000;
      // The amount goes through the same number formatting as the label, so the check also holds
      // where the text is in the compact form.
      EXPECT_EQ(shown, "+" + LanguageManager::getInstance()->numberText(paid));
    }
  }
}

TEST_F(HubTest, SocketedKatanaHidesTheGemSlotAndShowsItsEffectInTheDetails) {
  storeKatanas({plainKata(1), "2|Dusk|img/kata/wood/2.png|40|200|200|Gem1|img/effect/fireS.plist"});
  buildHub();
  // Both katanas are opened one after the other in the same hub, the plain one first, so the slot
  // must be hidden and the effect added when the panel changes from Kt1 to Kt2. Slot and picture
  // are looked up again after each opening.
  struct Case {
    const char* key;
    bool slotShown;
    size_t effects;
  } cases[] = {{"Kt1", true, 0}, {"Kt2", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    openDetails(c.key);
    auto* slot = child<eng::Button>(details(), "btGemSlot");
    auto* picture = child<eng::Button>(details(), "btKata");
    ASSERT_TRUE(slot && picture);
    EXPECT_EQ(slot->isVisible(), c.slotShown);
    size_t effects = 0;
    for (const auto& ch : picture->getChildren())
      if (dynamic_cast<eng::ParticleSystem*>(ch.get())) ++effects;
    EXPECT_EQ(effects, c.effects);
  }
}

// The stats line reads "Katana No.: 1 Name: Blade 1" in every language: a space after each colon,
// as on the line below it, wherever the language's own words end.
TEST_F(HubTest, StatsLineHasASpaceAfterEachLabel) {
  for (const LanguageManager::Language& language : LanguageManager::languages()) {
    SCOPED_TRACE(language.file);
    // Each language starts from a new store and is set before the hub is built, so that the texts
    // are made in it.
    eng::store().openInMemory();
    LanguageManager::getInstance()->setLanguage(language.number);
    storeKatanas({plainKata(1)});
    buildHub();
    openDetails("Kt1");
    auto* stats = child<eng::Label>(details(), "lbKata");
    ASSERT_NE(stats, nullptr);
    const std::string& shown = stats->getString();
    // Only the first line is compared. If the label held no line break, find() would give npos and
    // the whole text would be compared.
    const std::string first = shown.substr(0, shown.find('\n'));
    LanguageManager& lang = *LanguageManager::getInstance();
    EXPECT_EQ(first, lang.getStringForKey("Kata No") + ": 1 " + lang.getStringForKey("Name") +
                         ": Blade 1");
  }
}

// Every caption of the shelf's panels and of the login panels stays inside its place in the
// three scripts we ship with the widest texts.
TEST_F(HubTest, CaptionsFitTheirPlacesInEnglishJapaneseAndHindi) {
  for (int language : {0, 9, 21}) {
    SCOPED_TRACE(language);
    // A new store also drops the flags SetUp() wrote for an old player. The first-run help and the
    // login panel, both measured below, depend on that.
    eng::store().openInMemory();
    LanguageManager::getInstance()->setLanguage(language);
    // A new store: first-run help and login panel; then the details of a long-named katana.
    eng::store().setInt(keys::kTotalKata, 0);
    // Long values on purpose: a name of 24 characters and five digits in each number make the
    // stats line wide.
    storeKatanas({"1|Twenty four characters!|img/kata/normal/1.png|99999|99999|99999|0|0"});
    MainMenu& hub = buildHub();
    openDetails("Kt1");
    const eng::NodePtr panel = details();
    ASSERT_NE(panel, nullptr);

    for (const char* name : {"btKeep", "Kt1"}) {
      auto* b = child<eng::Button>(panel, name);
      ASSERT_NE(b, nullptr) << name;
    }
    // Keep, Sell and the double sale's captions: 95% of their button.
    float buttonW = drawnWidth(*child<eng::Button>(panel, "btKeep"));
    int captions = 0;
    for (const auto& c : panel->getChildren()) {
      auto* label = dynamic_cast<eng::Label*>(c.get());
      // The captions have no name and are told apart from the panel's other labels by that. A name
      // given to one of them would take it out of this check, which the count of three below would
      // then report.
      if (!label || !label->getName().empty()) continue;  // the three unnamed captions
      ++captions;
      EXPECT_LE(drawnWidth(*label), 0.95f * buttonW + 0.01f) << label->getString();
    }
    EXPECT_EQ(captions, 3);
    auto* stats = child<eng::Label>(panel, "lbKata");
    ASSERT_NE(stats, nullptr);
    EXPECT_LE(drawnWidth(*stats), 0.95f * W + 0.01f);

    // The rename caption, before and after it turns into "confirm".
    eng::Button* rename = nullptr;
    for (const auto& c : panel->getChildren())
      if (auto* b = dynamic_cast<eng::Button*>(c.get()); b && b->getTag() == 17) rename = b;
    ASSERT_NE(rename, nullptr);
    auto* caption = child<eng::Label>(panel, "lbbtedit");
    ASSERT_NE(caption, nullptr);
    EXPECT_LE(drawnWidth(*caption), 0.95f * drawnWidth(*rename) + 0.01f);
    // The first press starts the renaming: the same button changes its tag from 17 to 18 and its
    // caption to another word. The new word has its own length, so the fit is measured a second
    // time.
    press(rename);
    EXPECT_EQ(rename->getTag(), 18);
    EXPECT_EQ(caption->getString(), LanguageManager::getInstance()->getStringForKey("confirm"));
    EXPECT_LE(drawnWidth(*caption), 0.95f * drawnWidth(*rename) + 0.01f);

    // The login message within 0.85 of the width, the first-run help text within 0.58.
    auto login = hub.getChildByName("laLoginB");
    ASSERT_NE(login, nullptr);
    auto* message = child<eng::Label>(login, "lbLogin");
    ASSERT_NE(message, nullptr);
    EXPECT_LE(drawnWidth(*message), 0.85f * W + 0.01f);
    auto help = hub.getChildByName("laHelp");
    ASSERT_NE(help, nullptr);
    int helpTexts = 0;
    for (const auto& c : help->getChildren()) {
      if (auto* text = dynamic_cast<eng::Label*>(c.get())) {
        ++helpTexts;
        EXPECT_LE(drawnWidth(*text), 0.58f * W + 0.01f);
      }
    }
    // Makes sure the loop measured something: with no label found it would pass without a single
    // check.
    EXPECT_EQ(helpTexts, 1);

    // The update bonus texts within 0.85 of the width: an older save without its flag.
    eng::store().setInt(keys::kTotalKata, 1);
    eng::store().setInt(keys::kUpdate21, 0);
    // This replaces the hub built above. The old one may be destroyed here, so the reference hub
    // is not to be used from this point on.
    auto bonus = buildHub().getChildByName("laBonus");
    ASSERT_NE(bonus, nullptr);
    for (const char* name : {"lbBonusTitle", "lbBonusThanks", "lbBonusDetail"}) {
      auto* label = child<eng::Label>(bonus, name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_LE(drawnWidth(*label), 0.85f * W + 0.01f) << name;
    }
    // Lets go of this round's hub, scene and the director's hold on them before the next round
    // opens a new store and changes the language.
    hub_.reset();
    scene_.reset();
    eng::director().reset();
  }
}

TEST_F(HubTest, RenameCancelledByAnEmptyTextRestoresTheButton) {
  storeKatanas({plainKata(1)});
  buildHub();
  openDetails("Kt1");
  const eng::NodePtr panel = details();
  ASSERT_NE(panel, nullptr);
  auto box = std::dynamic_pointer_cast<eng::EditBox>(panel->getChildByName("ebRename"));
  ASSERT_NE(box, nullptr);
  eng::Button* rename = nullptr;
  for (const auto& c : panel->getChildren())
    if (auto* b = dynamic_cast<eng::Button*>(c.get()); b && b->getTag() == 17) rename = b;
  ASSERT_NE(rename, nullptr);
  struct Case {
    // "|" separates the fields of a record, so a name made of bars alone must count as empty. If
    // it were stored, the fields after the name would shift.
    const char* typed;
  } cases[] = {{""}, {"|"}, {"|||"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Two presses make one attempt: the first opens the edit box, the second confirms what was
    // typed. The second must bring tag 17 back, or the next round's first press would confirm
    // instead of opening the box.
    press(rename);
    ASSERT_TRUE(box->isVisible());
    box->setText(c.typed);
    press(rename);
    EXPECT_EQ(rename->getTag(), 17);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(child<eng::Label>(panel, "lbbtedit")->getString(),
              LanguageManager::getInstance()->getStringForKey("editN"));
    // The whole record is compared, so a cancelled renaming must leave the other fields untouched
    // as well as the name.
    EXPECT_EQ(eng::store().getString("Kt1", ""), plainKata(1));
  }
}

// --- the locks ---

// The lock messages speak the player's language and wear the messages' dark rim.
TEST_F(HubTest, LockMessagesAreSaidInThePlayersLanguage) {
  struct Case {
    int language;
    const char* wood;
    const char* mine;
  };
  const Case cases[] = {
      {0, "Need lumber skill level 8", "Need mineral skill level 8"},
      {4, "Holzfäller-Stufe 8 nötig", "Bergbau-Stufe 8 nötig"},
      {9, "木こりスキル レベル8が必要", "採掘スキル レベル8が必要"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wood);
    // Set before the hub is built. No skill levels are stored in this test, so both modes are
    // locked and a press brings up the message.
    LanguageManager::getInstance()->setLanguage(c.language);
    MainMenu& hub = buildHub();
    for (int tag : {1, 2}) {
      press(hubButton(tag));
      eng::Label* popup = nullptr;
      for (const auto& ch : hub.getChildren())
        if (ch->getName() == "lbPopup") popup = dynamic_cast<eng::Label*>(ch.get());
      ASSERT_NE(popup, nullptr) << tag;
      EXPECT_EQ(popup->getString(), tag == 1 ? c.wood : c.mine);
      EXPECT_GT(popup->getOutlineWidth(), 0) << "readable on the hub's busy picture";
      // Taken away at once, so the second button's message cannot be mistaken for the first one.
      // The hub owned the label, and the pointer is not used after this.
      popup->removeFromParent();
    }
  }
}

TEST_F(HubTest, MineButtonsAreGreyUpToLevelSevenAndPressesExplainTheLock) {
  // Level 7 is the last locked one and level 8 the first open one; 0 stands for a player who has
  // just begun.
  struct Case {
    int level;
    bool grey;
  } cases[] = {{0, true}, {7, true}, {8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    eng::store().setInt(keys::lvWood, c.level);
    eng::store().setInt(keys::lvMine, c.level);
    // A mark that no step of the test writes again. Reading 5 at the end shows that the refused
    // presses did not choose a mode.
    eng::store().setInt(keys::CollectMode, 5);
    MainMenu& hub = buildHub();
    for (int tag : {1, 2}) {
      eng::Button* b = hubButton(tag);
      ASSERT_NE(b, nullptr) << tag;
      eng::Color3 col = b->getColor();
      EXPECT_EQ(col.r == eng::colors::gray.r && col.g == eng::colors::gray.g &&
                    col.b == eng::colors::gray.b,
                c.grey)
          << tag;
      EXPECT_TRUE(b->isEnabled()) << "a locked mode stays pressable";
    }
    if (!c.grey) continue;
    // In the language's own words; the English ones say "level".
    const std::string texts[] = {LanguageManager::getInstance()->getStringForKey("needWood"),
                                 LanguageManager::getInstance()->getStringForKey("needMine")};
    EXPECT_EQ(texts[0], "Need lumber skill level 8");
    EXPECT_EQ(texts[1], "Need mineral skill level 8");
    for (int tag : {1, 2}) {
      // Searches anew at each call, by the text of the button being pressed. With tag 1 it looks
      // for the lumber message, with tag 2 for the mineral one.
      auto popups = [&] {
        std::vector<eng::Label*> out;
        for (const auto& ch : hub.getChildren())
          if (auto* l = dynamic_cast<eng::Label*>(ch.get()); l && l->getString() == texts[tag - 1])
            out.push_back(l);
        return out;
      };
      // The count before the press serves twice: one more child right after it, and the same
      // number again once the message has gone.
      size_t before = hub.getChildrenCount();
      press(hubButton(tag));
      ASSERT_EQ(hub.getChildrenCount(), before + 1);
      ASSERT_EQ(popups().size(), 1u);
      eng::Label* popup = popups()[0];
      EXPECT_EQ(popup->getLocalZOrder(), 999);
      EXPECT_LE(drawnWidth(*popup), 0.85f * W + 0.01f);
      // 96 frames, enough for the message to finish and remove itself. popup points to a label
      // that is gone after this and must not be read.
      frames(1.6f);
      EXPECT_EQ(hub.getChildrenCount(), before) << "the pop-up removes itself";
    }
    EXPECT_EQ(eng::store().getInt(keys::CollectMode, 0), 5);
  }
}

}  // namespace
