// With a mouse, a hub button the pointer rests on shows its name: after a moment, in the player's
// language, on screen, and only while the button is what a click there would press.
#include <ostream>

#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"
#include "screen_box.h"

// A failing case names its language file.
inline void PrintTo(const LanguageManager::Language& l, std::ostream* os) { *os << l.file; }

namespace {

using hubtest::HubTest;

class TooltipTest : public HubTest {
 protected:
  void TearDown() override {
    eng::input().setPointer(std::nullopt);
    HubTest::TearDown();
  }
  // The hub's own button with that tag.
  eng::NodePtr hubButton(int tag) const {
    for (const auto& child : hub->getChildren())
      if (child->getTag() == tag && dynamic_cast<eng::Button*>(child.get())) return child;
    return nullptr;
  }
  eng::LabelPtr tip() const {
    auto layer = hub->getChildByName("laTip");
    return layer ? label(*layer, "lbTip") : nullptr;
  }
  void pointAt(const eng::Node& node) { eng::input().setPointer(node.getWorldCenter()); }
};

struct TipCase {
  int tag;
  const char* english;
};
void PrintTo(const TipCase& c, std::ostream* os) { *os << c.english; }

class EveryButton : public TooltipTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(EveryButton, ShowsItsNameAfterAMomentAndKeepsItOnScreen) {
  st().setInt(keys::lvWood, 9);
  st().setInt(keys::lvMine, 9);
  st().setString(keys::kListID, "Kt1");
  st().setString("Kt1", "1|Dawn|img/kata/normal/12.png|120|480|480|0|0");
  buildHub();
  auto button = hubButton(GetParam().tag);
  ASSERT_TRUE(button);
  pointAt(*button);
  frames(5);
  EXPECT_FALSE(tip()) << "not at once: a pointer passing by shows nothing";
  seconds(0.4f);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), GetParam().english);
  EXPECT_GT(tip()->getOutlineWidth(), 0);
  // On screen, beside its button.
  const eng::Size s = shown(*tip());
  const eng::Vec2 c = tip()->getWorldCenter();
  EXPECT_GE(c.x - s.width / 2, 0);
  EXPECT_LE(c.x + s.width / 2, W);
  EXPECT_GE(c.y - s.height / 2, 0);
  EXPECT_LE(c.y + s.height / 2, H);
  EXPECT_LT(std::abs(c.y - button->getWorldCenter().y), shown(*button).height / 2 + s.height + 8);
}

INSTANTIATE_TEST_SUITE_P(
    Hub, EveryButton,
    ::testing::Values(TipCase{hub::kTagForest, "Forest"}, TipCase{hub::kTagMine, "Mine"},
                      TipCase{hub::kTagGemMining, "Gem mining"}, TipCase{hub::kTagForge, "Forge"},
                      TipCase{hub::kTagGate, "Gate defence"}, TipCase{hub::kTagTower, "Dungeon tower"},
                      TipCase{hub::kTagUpgrades, "Upgrades"}, TipCase{hub::kTagLibrary, "Collection"},
                      TipCase{hub::kTagGemBag, "Gems"}, TipCase{hub::kTagQuests, "Quests"},
                      TipCase{hub::kTagSettings, "Settings"}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.english)) name += ch == ' ' ? '_' : ch;
      return name;
    });

TEST_F(TooltipTest, GoesWhenThePointerLeavesOrAPanelCoversTheButton) {
  buildHub();
  auto quests = hubButton(hub::kTagQuests), settings = hubButton(hub::kTagSettings);
  pointAt(*quests);
  seconds(0.5f);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "Quests");
  // To the next button: the old name goes at once, the new one after its moment.
  pointAt(*settings);
  frames(1);
  EXPECT_FALSE(tip());
  seconds(0.5f);
  ASSERT_TRUE(tip());
  EXPECT_EQ(tip()->getString(), "Settings");
  // Off every button.
  eng::input().setPointer(eng::Vec2{0.6f * W, 0.6f * H});
  frames(1);
  EXPECT_FALSE(tip());
  // A finger down (or no mouse): no pointer.
  pointAt(*settings);
  seconds(0.5f);
  ASSERT_TRUE(tip());
  eng::input().setPointer(std::nullopt);
  frames(1);
  EXPECT_FALSE(tip());
  // The settings panel covers the hub: its buttons are not the hub's.
  tapTag(hub::kTagSettings);
  pointAt(*settings);
  seconds(0.5f);
  EXPECT_FALSE(tip());
}

TEST_F(TooltipTest, SpeaksThePlayersLanguage) {
  struct Case {
    int language;
    const char* gate;
  };
  for (const Case& c : {Case{4, "Torverteidigung"}, Case{9, "門の防衛"}, Case{21, "द्वार रक्षा"}}) {
    SCOPED_TRACE(c.gate);
    setLanguage(c.language);
    buildHub();  // no katana: the gate is shut, and still says what it is
    ASSERT_FALSE(std::dynamic_pointer_cast<eng::Button>(hubButton(hub::kTagGate))->isEnabled());
    pointAt(*hubButton(hub::kTagGate));
    seconds(0.5f);
    ASSERT_TRUE(tip());
    EXPECT_EQ(tip()->getString(), c.gate);
    EXPECT_EQ(tip()->getFontPath(), LanguageManager::getInstance()->getFontPath());
  }
}

// The settings' icons tell their names in every language: under a mouse by a tooltip on the
// resting pointer, on a touch screen (no hover) by a caption under each icon, clear of
// everything else on the panel and large enough to read.
struct SettingsIcon {
  const char* name;
  const char* key;
};
constexpr SettingsIcon kSettingsIcons[] = {{"btMusic", "tipMusic"}, {"btSound", "tipSound"},
                                           {"btMore", "tipMore"},   {"btHow", "HTP"},
                                           {"btGift", "tipGift"},   {"btLike", "rate"}};

class SettingsNames : public TooltipTest,
                      public ::testing::WithParamInterface<LanguageManager::Language> {
 protected:
  void openSettings(bool touch) {
    eng::input().setTouchScreen(touch);
    setLanguage(GetParam().number);
    buildHub();
    tapTag(hub::kTagSettings);
    seconds(0.5f);
    settings = panel("settings");
    ASSERT_TRUE(settings && settings->isVisible());
  }
  eng::LabelPtr caption(const SettingsIcon& icon) const {
    return label(*settings, std::string("lb") + (icon.name + 2) + "Icon");
  }
  eng::NodePtr settings;
};

TEST_P(SettingsNames, TooltipsUnderAMouse) {
  ASSERT_NO_FATAL_FAILURE(openSettings(false));
  for (const SettingsIcon& icon : kSettingsIcons) {
    SCOPED_TRACE(icon.name);
    auto button = find(*settings, icon.name);
    ASSERT_TRUE(button);
    auto shown = caption(icon);
    EXPECT_TRUE(!shown || !shown->isVisible()) << "no caption where the pointer can rest";
    pointAt(*button);
    frames(5);
    EXPECT_FALSE(find(*settings, "laTip")) << "not at once";
    seconds(0.4f);
    auto layer = find(*settings, "laTip");
    ASSERT_TRUE(layer);
    auto tipLabel = label(*layer, "lbTip");
    ASSERT_TRUE(tipLabel);
    EXPECT_EQ(tipLabel->getString(), text(icon.key));
    const eng::Rect box = screenbox::screenBox(*layer);
    EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= W && box.minY() >= 0 && box.maxY() <= H)
        << screenbox::describe(box);
    eng::input().setPointer(std::nullopt);
    frames(1);
    EXPECT_FALSE(find(*settings, "laTip")) << "gone with the pointer";
  }
}

TEST_P(SettingsNames, CaptionsOnATouchScreen) {
  ASSERT_NO_FATAL_FAILURE(openSettings(true));
  // Everything else the panel shows, which a caption must not cover.
  std::vector<std::pair<std::string, eng::Rect>> others;
  for (const auto& child : settings->getChildren()) {
    const bool isButton = dynamic_cast<eng::Button*>(child.get()) != nullptr;
    auto* lb = dynamic_cast<eng::Label*>(child.get());
    if ((!isButton && !lb) || !child->isVisible() || child->getName().ends_with("Icon")) continue;
    const eng::Rect r = lb ? screenbox::inkOnScreen(*lb) : screenbox::screenBox(*child);
    if (r.size.width < 0.9f * W) others.push_back({child->getName(), r});  // not the backdrop
  }
  for (const SettingsIcon& icon : kSettingsIcons) {
    SCOPED_TRACE(icon.name);
    auto button = find(*settings, icon.name);
    auto shown = caption(icon);
    ASSERT_TRUE(button && shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->getString(), text(icon.key));
    const eng::Rect ink = screenbox::inkOnScreen(*shown), pic = screenbox::screenBox(*button);
    EXPECT_LE(ink.maxY(), pic.minY()) << "under its icon";
    EXPECT_TRUE(ink.maxX() > pic.minX() && ink.minX() < pic.maxX()) << "under its icon";
    EXPECT_GE(ink.size.height, 5) << "large enough to read";
    EXPECT_TRUE(ink.minX() >= 0 && ink.maxX() <= W && ink.minY() >= 0) << screenbox::describe(ink);
    for (const auto& [name, r] : others)
      EXPECT_FALSE(screenbox::overlap(ink, r))
          << "over " << name << " " << screenbox::describe(r) << ": " << screenbox::describe(ink);
  }
  // No pointer rests on a touch screen: no tooltip either.
  seconds(1);
  EXPECT_FALSE(find(*settings, "laTip"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsNames, ::testing::ValuesIn(LanguageManager::languages()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
