// The hub as it is built: the mode and menu buttons, the money labels, the materials tray, the
// panel slots and the first-run help, measured on a real hub with the generated assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "data/store_keys.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"
#include "screen_box.h"
#include "temp_folder.h"

// A failing case names its language file.
inline void PrintTo(const LanguageManager::Language& l, std::ostream* os) { *os << l.file; }

namespace {

using hubtest::HubTest;

// The expected places and sizes below are worked out from these two, so they match only a hub laid
// out 480 by 320.
constexpr float kW = 480, kH = 320;  // the visible area
// Slack for float arithmetic: a displayed size is a content size times a scale and seldom lands
// exactly on the share written in a table.
constexpr float kTol = 0.01f;

// The lookups here go through the hub's direct children and do not descend, so a button inside a
// panel is not found by them.
class HubBuildTest : public HubTest {
 protected:
  // The hub's own child with that tag that is a button.
  std::shared_ptr<eng::Button> hubButton(int tag) const {
    // The first match in child order wins. A child that has the tag but is no button does not end
    // the search.
    for (const auto& child : hub->getChildren())
      if (child->getTag() == tag)
        if (auto b = std::dynamic_pointer_cast<eng::Button>(child)) return b;
    // Null means no such button; callers assert on it before they dereference.
    return nullptr;
  }
  // Finds by picture what a tag cannot single out, such as the coin icon, whose tag is -1.
  std::shared_ptr<eng::Button> hubButtonShowing(const std::string& picture) const {
    for (const auto& child : hub->getChildren())
      if (auto b = std::dynamic_pointer_cast<eng::Button>(child))
        if (b->getNormalPath() == picture) return b;
    return nullptr;
  }
  // The content size is the size before scaling, so the node's own scale is multiplied in, each
  // axis by itself. A scale on a parent is not counted, which is enough for nodes placed straight
  // on the hub or on a panel at full size.
  static eng::Size displayed(const eng::Node& n) {
    return {n.getContentSize().width * n.getScaleX(), n.getContentSize().height * n.getScaleY()};
  }
};

struct ModeButton {
  int tag;
  const char* picture;
  bool byHeight;  // the size is a share of the height, else of the width
  // For example 0.12 by height is 38.4 units high, and 0.25 by width is 120 units wide.
  float share;
  eng::Vec2 anchor;
  eng::Vec2 position;  // the dungeon's y is worked out from the gate button
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row with it, where it
// would otherwise print the bytes of the struct.
void PrintTo(const ModeButton& b, std::ostream* os) { *os << "tag " << b.tag << " " << b.picture; }

class HubModeButtons : public HubBuildTest, public ::testing::WithParamInterface<ModeButton> {};

TEST_P(HubModeButtons, SizeAnchorPlaceAndName) {
  const ModeButton c = GetParam();
  buildHub();
  auto b = hubButton(c.tag);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getNormalPath(), c.picture);
  EXPECT_EQ(b->getLocalZOrder(), 0);
  // With both scales equal, one side fixes the size, so the check below measures only the side the
  // table gives.
  EXPECT_FLOAT_EQ(b->getScaleX(), b->getScaleY()) << "scaled uniformly";
  const eng::Size s = displayed(*b);
  if (c.byHeight) {
    EXPECT_NEAR(s.height, c.share * kH, kTol);
  } else {
    EXPECT_NEAR(s.width, c.share * kW, kTol);
  }
  EXPECT_EQ(b->getAnchorPoint().x, c.anchor.x);
  EXPECT_EQ(b->getAnchorPoint().y, c.anchor.y);
  eng::Vec2 at = c.position;
  // The dungeon button hangs under the gate button. The gate's width is fixed at 0.1 of the screen
  // and its height follows its picture, so this y cannot be a constant in the table. Were the gate
  // 48 high, the dungeon's top would be at 320 - 1.15 x 48 = 264.8.
  if (c.tag == 6) {
    auto gate = hubButton(5);
    ASSERT_TRUE(gate);
    at.y = kH - 1.15f * displayed(*gate).height;
  }
  EXPECT_NEAR(b->getPositionX(), at.x, kTol);
  EXPECT_NEAR(b->getPositionY(), at.y, kTol);
  EXPECT_EQ(b->getName(), c.name);
  // Only the locks (greyed here: a new store's levels) tint a button.
  const bool grey = c.tag == 1 || c.tag == 2;
  // Comparing the two truth values checks both ways: buttons 1 and 2 must be gray, and a gray tint
  // on another row fails as well.
  EXPECT_EQ(b->getColor() == eng::colors::gray, grey);
}

// The anchor says which corner the position names: {0, 1} is the top left, {1, 1} the top right
// and {1, 0} the bottom right. The left-hand buttons step by 0.11 of the width, so the upper row
// starts at x = 0, 52.8, 105.6 and 158.4.
INSTANTIATE_TEST_SUITE_P(
    Hub, HubModeButtons,
    ::testing::Values(
        ModeButton{0, "img/icon/btforest.png", true, 0.12f, {0, 1}, {0, 0.8415f * kH}, ""},
        ModeButton{1, "img/icon/btmine.png", true, 0.135f, {0, 1}, {0.11f * kW, 0.8415f * kH}, ""},
        ModeButton{2, "img/icon/btGem.png", true, 0.135f, {0, 1}, {0.22f * kW, 0.8415f * kH}, ""},
        ModeButton{8, "img/icon/btCraft.png", false, 0.25f, {1, 0}, {kW, 0}, ""},
        ModeButton{5, "img/icon/btGate.png", false, 0.1f, {1, 1}, {kW, kH - 5}, "btPLay"},
        ModeButton{6, "img/icon/btDungeon.png", false, 0.055f, {1, 1}, {kW, 0}, "btTower"},
        ModeButton{15, "img/icon/btUpdate.png", false, 0.1f, {1, 1}, {0.88f * kW, kH - 5}, ""},
        ModeButton{16, "img/icon/btLibary.png", true, 0.125f, {0, 1}, {0, kH - 5}, ""},
        ModeButton{3, "img/icon/btBag.png", true, 0.125f, {0, 1}, {0.11f * kW, kH - 5}, ""},
        ModeButton{31, "img/icon/btQuest.png", true, 0.125f, {0, 1}, {0.22f * kW, kH - 5}, ""},
        ModeButton{30, "img/icon/btSetting.png", true, 0.125f, {0, 1}, {0.33f * kW, kH - 5}, ""}));

TEST_F(HubBuildTest, MoneyLabelsAndTheCoinIcon) {
  st().setInt(keys::kcoin, 12345);
  st().setInt(keys::kcash, 67);
  buildHub();
  const struct {
    eng::LabelPtr label;
    const char* name;
    const char* text;
    float heights;  // its y is h minus this many of its heights
  } cases[] = {{label("lbCoin"), "lbCoin", "12345", 0.5f},
               {label("lbCash"), "lbCash", "67 $", 1.3f}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.label) << c.name;
    EXPECT_EQ(c.label->getParent(), hub.get()) << c.name;
    EXPECT_EQ(c.label->getName(), c.name);
    EXPECT_EQ(c.label->getString(), c.text);
    EXPECT_EQ(c.label->getFontSize(), 15);
    EXPECT_EQ(c.label->getFontPath(), LanguageManager::getInstance()->getFontPath());
    EXPECT_EQ(c.label->getColor(), eng::colors::yellow) << c.name;
    EXPECT_EQ(c.label->getLocalZOrder(), 99);
    EXPECT_EQ(c.label->getAnchorPoint().x, 0);
    EXPECT_EQ(c.label->getAnchorPoint().y, 0.5f);
    EXPECT_NEAR(c.label->getPositionX(), 0.65f * kW, kTol);
    EXPECT_NEAR(c.label->getPositionY(), kH - c.heights * c.label->getContentSize().height, kTol)
        << c.name;
  }

  auto coin = hubButtonShowing("img/icon/coin.png");
  ASSERT_TRUE(coin);
  EXPECT_NEAR(displayed(*coin).height, 0.058f * kH, kTol);
  EXPECT_EQ(coin->getAnchorPoint().x, 1);
  EXPECT_EQ(coin->getAnchorPoint().y, 0.5f);
  EXPECT_NEAR(coin->getPositionX(), label("lbCoin")->getPositionX() - 5, kTol);
  EXPECT_NEAR(coin->getPositionY(), label("lbCoin")->getPositionY(), kTol);
  EXPECT_EQ(coin->getLocalZOrder(), 99);
  EXPECT_EQ(coin->getTag(), -1);
}

// The coin and cash labels read as large in Japanese and Hindi as in English: the coins' digits
// ink within a few percent of the English height (the fonts draw digits at different heights
// for the same size; labels are sized by their ink), and the cash no smaller (its "$" rises and
// falls as each font draws it). Balances short enough that no label is shrunk to its width.
TEST_F(HubBuildTest, MoneyDigitsInkAsTallInEveryScript) {
  for (int64_t amount : {int64_t{12}, int64_t{1234}}) {
    SCOPED_TRACE(amount);
    auto inkHeight = [&](int language, const char* name) {
      setLanguage(language);
      st().setInt(keys::kcoin, amount);
      st().setInt(keys::kcash, amount);
      buildHub();
      EXPECT_EQ(label(name)->getScale(), 1) << "no shrinking to the width here";
      return screenbox::inkOnScreen(*label(name)).size.height;
    };
    const float coin = inkHeight(0, "lbCoin"), cash = inkHeight(0, "lbCash");
    ASSERT_GT(coin, 0);
    for (int language : {9, 21}) {
      SCOPED_TRACE(language);
      EXPECT_NEAR(inkHeight(language, "lbCoin") / coin, 1, 0.04);
      EXPECT_GE(inkHeight(language, "lbCash") / cash, 0.96);
    }
  }
}

// The largest balances end before the upgrades button (its left edge at 0.78 w), and a small one
// keeps its full size.
TEST_F(HubBuildTest, LongBalancesEndBeforeTheUpgradesButton) {
  // The largest 32-bit int, ten digits long; the cash label adds " $" to it and is the longer of
  // the two.
  st().setInt(keys::kcoin, 2147483647);
  st().setInt(keys::kcash, 2147483647);
  buildHub();
  for (const char* name : {"lbCoin", "lbCash"}) {
    auto money = label(name);
    ASSERT_TRUE(money) << name;
    // The labels start at 312 and the limit is 374.4, which leaves 62.4 units for the text.
    EXPECT_LE(money->getBoundingBox().maxX(), 0.78f * kW) << name;
  }
  // Only the coins change and the cash stays at its largest, so this also shows that a long cash
  // balance does not shrink the coin label.
  st().setInt(keys::kcoin, 12);
  buildHub();
  EXPECT_EQ(label("lbCoin")->getScale(), 1);
}

TEST_F(HubBuildTest, MaterialsTrayHasThreeColumnsOfFiveRowsWithTheStock) {
  for (size_t i = 0; i < keys::kMaterialNames.size(); ++i)
    st().setInt(keys::kMaterialNames[i], static_cast<int>(10 * i + 1));
  buildHub();
  auto tray = hubButtonShowing("img/icon/btShelf2.png");
  ASSERT_TRUE(tray);
  const eng::Size ts = displayed(*tray);
  EXPECT_NEAR(ts.width, 0.28f * kW, kTol);
  EXPECT_NEAR(ts.height, 0.65f * kH, kTol);
  EXPECT_NEAR(tray->getPositionX(), 5, kTol);
  EXPECT_NEAR(tray->getPositionY(), 3, kTol);
  for (size_t i = 0; i < keys::kMaterialNames.size(); ++i) {
    const std::string name = keys::kMaterialNames[i];
    SCOPED_TRACE(name);
    ASSERT_TRUE(hubButtonShowing("img/mate/" + name + ".png"));
    auto count = label("lbTray" + name);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getString(), "x " + std::to_string(10 * i + 1));
    EXPECT_EQ(count->getColor(), eng::colors::white);
  }
}

// In every language and at every size of stock, each cell of the tray holds its material's
// picture and its count, the count's ink clear of the picture (a count over a picture hides
// both), and neither leaves its cell (into the next column's count or the tray's rim).
struct TrayStockCase {
  const char* name;
  int64_t stock;
  const char* english;  // the count as English shows it
};
void PrintTo(const TrayStockCase& c, std::ostream* os) { *os << c.name; }

class TrayCounts
    : public HubBuildTest,
      public ::testing::WithParamInterface<std::tuple<TrayStockCase, LanguageManager::Language>> {};

TEST_P(TrayCounts, StandClearOfTheirPicturesInsideTheirCells) {
  const auto& [c, language] = GetParam();
  setLanguage(language.number);
  for (const char* name : keys::kMaterialNames) st().setInt(name, c.stock);
  buildHub();
  auto tray = hubButtonShowing("img/icon/btShelf2.png");
  ASSERT_TRUE(tray);
  const float cw = displayed(*tray).width / 3, ch = displayed(*tray).height / 5;
  const float top = tray->getPositionY() + displayed(*tray).height;
  for (size_t i = 0; i < keys::kMaterialNames.size(); ++i) {
    const std::string name = keys::kMaterialNames[i];
    SCOPED_TRACE(name);
    auto count = label("lbTray" + name);
    auto picture = hubButtonShowing("img/mate/" + name + ".png");
    ASSERT_TRUE(count && picture);
    if (language.number == 0) {
      EXPECT_EQ(count->getString(), c.english);
    }
    const eng::Rect cell{{tray->getPositionX() + cw * static_cast<float>(i % 3),
                          top - ch * static_cast<float>(i / 3 + 1)},
                         {cw, ch}};
    const eng::Rect ink = screenbox::inkOnScreen(*count);
    const eng::Rect pic = screenbox::screenBox(*picture);
    ASSERT_GT(ink.size.width, 0);
    EXPECT_FALSE(screenbox::overlap(ink, pic))
        << "count " << screenbox::describe(ink) << " over picture " << screenbox::describe(pic);
    for (const eng::Rect& r : {ink, pic})
      EXPECT_TRUE(r.minX() >= cell.minX() - kTol && r.maxX() <= cell.maxX() + kTol &&
                  r.minY() >= cell.minY() - kTol && r.maxY() <= cell.maxY() + kTol)
          << screenbox::describe(r) << " leaves its cell " << screenbox::describe(cell);
    // A picture big enough to tell the material by: near half its cell's height at least.
    EXPECT_GE(pic.size.height, 0.45f * ch);
  }
}

INSTANTIATE_TEST_SUITE_P(
    StocksAndLanguages, TrayCounts,
    ::testing::Combine(::testing::Values(TrayStockCase{"one", 1, "x 1"},
                                         TrayStockCase{"ninetyNine", 99, "x 99"},
                                         TrayStockCase{"tenMillion", 10000000, "x 10M"},
                                         TrayStockCase{"nearTheTop", 9200000000000000000,
                                                       "x 9.2Qi"}),
                       ::testing::ValuesIn(LanguageManager::languages())),
    [](const auto& info) {
      std::string file = std::get<1>(info.param).file;
      return std::get<0>(info.param).name + std::string("_") + file.substr(0, file.find('.'));
    });

// The ten slots are empty hidden layers ("111", the gift code's "LaGiftCode") at their depths;
// each panel, once opened, fills the slot made for it, and among equal depths the slots lie in
// the order they were made.
TEST_F(HubBuildTest, PanelSlotsStartHiddenAndUnfilledInTheirOrderAndDepths) {
  // The rating panel opens by itself on the build after every fifth katana: not yet.
  st().setInt(keys::kTotalKata, 4);
  st().setString("Kt1", "1|Dawn|img/kata/normal/12.png|120|480|480|0|0");
  st().setString(keys::kListID, "Kt1");
  buildHub();
  std::vector<eng::NodePtr> slots;
  for (const auto& child : hub->getChildren())
    if (typeid(*child) == typeid(eng::Node) &&
        (child->getName() == "111" || child->getName() == "LaGiftCode"))
      slots.push_back(child);
  ASSERT_EQ(slots.size(), 10u);
  std::vector<int> depths;
  for (const eng::NodePtr& node : slots) {
    EXPECT_FALSE(node->isVisible()) << node->getName();
    EXPECT_TRUE(node->getChildren().empty()) << node->getName();
    depths.push_back(node->getLocalZOrder());
    if (node->getName() == "LaGiftCode") {
      EXPECT_EQ(node->getLocalZOrder(), 9999);
    }
  }
  std::sort(depths.begin(), depths.end());
  EXPECT_EQ(depths, (std::vector<int>{13, 13, 111, 999, 999, 999, 999, 999, 999, 9999}));

  // Each panel its buttons open fills one of those slots, at its depth. (The rating opens by
  // itself only, on another build: its slot stays empty here.)
  press(hub::kTagForge);
  press(hub::kTagKatana, "Kt1");
  press(hub::kTagUpgrades);
  press(hub::kTagLibrary);
  press(hub::kTagSettings);
  press(hub::kTagLanguages);
  press(hub::kTagGiftCode);
  press(hub::kTagGemBag);
  const struct {
    const char* panel;
    int z;
  } made[] = {{"material choice", 999}, {"details", 13},    {"upgrades", 13},
              {"collection", 999},      {"settings", 999},  {"languages", 999},
              {"gift code", 9999},      {"gem choice", 111}};
  long last999 = -1;
  for (const auto& m : made) {
    const eng::NodePtr node = panel(m.panel);
    ASSERT_TRUE(node) << m.panel;
    EXPECT_NE(std::find(slots.begin(), slots.end(), node), slots.end())
        << m.panel << " fills a slot of its own";
    EXPECT_EQ(node->getLocalZOrder(), m.z) << m.panel;
    // Among equal depths the later one lies on top.
    const auto& children = hub->getChildren();
    long at = std::find(children.begin(), children.end(), node) - children.begin();
    if (m.z == 999) {
      EXPECT_GT(at, last999) << m.panel;
      last999 = at;
    }
  }
  // Two slots of depth 999 are left: slot 2, which no panel fills, made second, and the
  // rating's, made after the collection's and before the settings'.
  std::vector<long> left;
  const auto& children = hub->getChildren();
  for (long i = 0; i < static_cast<long>(children.size()); ++i)
    if (children[i]->getName() == "111" && typeid(*children[i]) == typeid(eng::Node))
      left.push_back(i);
  ASSERT_EQ(left.size(), 2u);
  const long materials = std::find(children.begin(), children.end(), panel("material choice")) -
                         children.begin();
  const long collection = std::find(children.begin(), children.end(), panel("collection")) -
                          children.begin();
  const long settings = std::find(children.begin(), children.end(), panel("settings")) -
                        children.begin();
  EXPECT_LT(materials, left[0]);
  EXPECT_LT(left[0], collection) << "slot 2 comes right after the material choice";
  EXPECT_LT(collection, left[1]);
  EXPECT_LT(left[1], settings)
      << "the rating's slot comes between the collection's and the settings'";
}

// A new player: the first-run help over everything, its text fitted in every language.
class HubFirstHelp : public HubBuildTest, public ::testing::WithParamInterface<int> {};

TEST_P(HubFirstHelp, CoversTheScreenAndItsTextFits) {
  st().setInt(keys::kTotalKata, 0);
  st().setInt(keys::kUpdate21, 0);
  setLanguage(GetParam());
  buildHub();
  EXPECT_EQ(st().getInt(keys::kfirstH, 0), 1);
  EXPECT_EQ(st().getInt(keys::kUpdate21, 0), 1);

  eng::NodePtr layer = hub->getChildByName("laHelp");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->getLocalZOrder(), 9999);
  auto page = std::dynamic_pointer_cast<eng::Button>(layer->getChildByName("laHelp"));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->getNormalPath(), "img/help/h1.jpg");
  EXPECT_EQ(page->getTag(), 32);
  EXPECT_EQ(page->getLocalZOrder(), 2);
  EXPECT_NEAR(displayed(*page).width, kW, kTol);
  EXPECT_NEAR(displayed(*page).height, kH, kTol);

  std::shared_ptr<eng::Sprite> veil;
  eng::LabelPtr words;
  for (const auto& child : layer->getChildren()) {
    if (auto s = std::dynamic_pointer_cast<eng::Sprite>(child);
        s && s->getTexturePath() == "img/bg/bgW30.png")
      veil = s;
    if (auto l = std::dynamic_pointer_cast<eng::Label>(child)) words = l;
  }
  ASSERT_TRUE(veil);
  EXPECT_EQ(veil->getLocalZOrder(), 3);
  EXPECT_NEAR(displayed(*veil).width, kW, kTol);
  EXPECT_NEAR(displayed(*veil).height, kH, kTol);
  EXPECT_NEAR(veil->getPositionX(), 0, kTol);
  EXPECT_NEAR(veil->getPositionY(), 0, kTol);

  ASSERT_TRUE(words);
  EXPECT_EQ(words->getString(), text("1h") + "\n" + text("2h") + "\n" + text("3h"));
  EXPECT_EQ(words->getFontSize(), 55);
  EXPECT_EQ(words->getColor(), eng::colors::red);
  EXPECT_EQ(words->getLocalZOrder(), 4);
  EXPECT_NEAR(words->getPositionX(), 0.1f * kW, kTol);
  EXPECT_NEAR(words->getPositionY(), 0.1f * kH, kTol);
  EXPECT_LE(displayed(*words).width, 0.58f * kW + kTol);
  EXPECT_LE(words->getPositionY() + displayed(*words).height, kH) << "the text stays on the screen";

  // A tap anywhere closes it, and the next hub build does not show it again.
  tapAt({0.9f * kW, 0.9f * kH});
  frames(1);
  EXPECT_FALSE(hub->getChildByName("laHelp"));
  buildHub();
  EXPECT_FALSE(hub->getChildByName("laHelp"));
}

// These are language numbers as setLanguage takes them, not a running index.
INSTANTIATE_TEST_SUITE_P(Languages, HubFirstHelp, ::testing::Values(0, 7, 5, 9, 4, 20, 21, 2));


// Every panel's back button: its height share, its corner, its tag, and where the panel has one,
// the black "back" caption centred on it and fitted to it in every language.
struct BackCase {
  const char* panel;
  // A plain function pointer taking the base fixture, so the table can exist before any test
  // object does. Lambdas without captures convert to it, and so do the named functions below.
  eng::NodePtr (*open)(HubTest&);
  float height;
  int tag;
  eng::Vec2 corner;
  bool caption;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.panel; }

// Opens a panel with the hub button of that tag and returns the panel's layer.
template <int Tag>
eng::NodePtr openSlot(HubTest& t, const char* slot) {
  t.tapTag(Tag);
  return t.panel(slot);
}
// The rating panel has no button: it opens by itself on the build after every fifth katana.
eng::NodePtr openRating(HubTest& t) {
  t.st().setInt(keys::kTotalKata, 5);
  t.st().setInt(keys::showrate, 0);
  t.buildHub();
  return t.panel("rating");
}
// The gem detail of a gem in browse mode (no katana chosen), as the bag's gems open it.
eng::NodePtr openGemDetail(HubTest& t) {
  t.press(hub::kTagGem, "Gem1");
  return t.hub->getChildByName("laGemDetail");
}
eng::NodePtr openCombine(HubTest& t) {
  t.press(hub::kTagCombinePanel);
  return t.hub->getChildByName("laCombineGem");
}
eng::NodePtr openQuests(HubTest& t) {
  t.tapTag(hub::kTagQuests);
  return t.hub->getChildByName("laQuest");
}

const BackCase kBackCases[] = {
    {"material choice",
     [](HubTest& t) { return openSlot<hub::kTagForge>(t, "material choice"); },
     0.15f,
     10,
     {5, kH - 5},
     true},
    {"collection",
     [](HubTest& t) { return openSlot<hub::kTagLibrary>(t, "collection"); },
     0.12f,
     10,
     {5, kH - 5},
     true},
    {"upgrades",
     [](HubTest& t) { return openSlot<hub::kTagUpgrades>(t, "upgrades"); },
     0.12f,
     10,
     {5, kH - 5},
     true},
    {"settings",
     [](HubTest& t) { return openSlot<hub::kTagSettings>(t, "settings"); },
     0.12f,
     10,
     {5, kH - 5},
     true},
    {"rating", openRating, 0.12f, 10, {5, kH - 5}, true},
    {"gem choice",
     [](HubTest& t) { return openSlot<hub::kTagGemBag>(t, "gem choice"); },
     0.12f,
     10,
     {5, kH - 5},
     true},
    {"gem detail", openGemDetail, 0.12f, 32, {5, kH - 5}, true},
    {"combining", openCombine, 0.1f, 32, {5, kH - 5}, true},
    {"quests", openQuests, 0.13f, 32, {0.2f * kW, 0.975f * kH}, true},
};

class HubBackButtons : public HubBuildTest,
                       public ::testing::WithParamInterface<std::tuple<BackCase, int>> {};

TEST_P(HubBackButtons, HeightCornerTagAndCaption) {
  const auto& [c, language] = GetParam();
  setLanguage(language);
  buildHub();
  eng::NodePtr panel = c.open(*this);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->isVisible());

  std::shared_ptr<eng::Button> back;
  for (const auto& child : panel->getChildren())
    if (auto b = std::dynamic_pointer_cast<eng::Button>(child))
      if (b->getNormalPath() == "img/icon/btBack.png" && b->getTag() == c.tag) back = b;
  ASSERT_TRUE(back);
  const eng::Size bs = displayed(*back);
  EXPECT_NEAR(bs.height, c.height * kH, kTol);
  EXPECT_EQ(back->getAnchorPoint().x, 0);
  EXPECT_EQ(back->getAnchorPoint().y, 1);
  EXPECT_NEAR(back->getPositionX(), c.corner.x, kTol);
  EXPECT_NEAR(back->getPositionY(), c.corner.y, kTol);

  std::vector<eng::LabelPtr> captions;
  for (const auto& child : panel->getChildren())
    if (auto l = std::dynamic_pointer_cast<eng::Label>(child); l && l->getString() == text("back"))
      captions.push_back(l);
  if (!c.caption) {
    EXPECT_TRUE(captions.empty());
    return;
  }
  ASSERT_EQ(captions.size(), 1u);
  const eng::Label& caption = *captions[0];
  EXPECT_EQ(caption.getColor(), eng::colors::black);
  EXPECT_EQ(caption.getFontSize(), 15);
  EXPECT_EQ(caption.getFontPath(), LanguageManager::getInstance()->getFontPath());
  EXPECT_EQ(caption.getLocalZOrder(), std::max(3, back->getLocalZOrder() + 1));
  EXPECT_NEAR(caption.getPositionX(), back->getPositionX() + 0.5f * bs.width, kTol);
  EXPECT_NEAR(caption.getPositionY(), back->getPositionY() - 0.5f * bs.height, kTol);
  EXPECT_LE(displayed(caption).width, 0.85f * bs.width + kTol);
  EXPECT_LE(displayed(caption).height, bs.height) << "the caption stays on its button";
}

// Nine panels in three languages make 27 tests.
INSTANTIATE_TEST_SUITE_P(Panels, HubBackButtons,
                         ::testing::Combine(::testing::ValuesIn(kBackCases), ::testing::Values(0, 9, 21)));

}  // namespace

namespace {

// A save that was damaged at start: the hub says so once, however often it is built that run.
TEST_F(HubBuildTest, RepairedSaveNoticeShowsOnTheFirstHubOfTheRunOnly) {
  testsupport::TempFolder tmp;
  const std::string dir = tmp.str();
  std::ofstream(dir + "/store.sqlite", std::ios::binary) << "not a database at all, only text";
  ASSERT_TRUE(st().open({.path = dir + "/store.sqlite", .takeBackups = false}));
  st().setInt(keys::kTotalKata, 1);
  st().setInt(keys::kUpdate21, 1);
  st().setDouble(keys::LastLogin, static_cast<double>(hubtest::kNow));

  buildHub();
  auto notice = find(*hub, "laNotice");
  ASSERT_TRUE(notice) << "the first hub shows the notice";
  EXPECT_EQ(notice->getParent(), hub.get());
  EXPECT_EQ(notice->getLocalZOrder(), 10000) << "above every panel";
  auto text = label(*hub, "lbNotice");
  ASSERT_TRUE(text);
  EXPECT_NE(text->getString().find("damaged"), std::string::npos) << text->getString();
  tap(*find(*notice, "laNotice"));
  EXPECT_FALSE(hub->getChildByName("laNotice")) << "a tap closes it";

  buildHub();
  EXPECT_FALSE(find(*hub, "laNotice")) << "a later hub of the same run does not repeat it";

  st().openInMemory();
}

}  // namespace
