// The hub's one button callback: only a finger lifted over a button acts, upgrade buttons go by
// their own table, and tags outside the tables do nothing. A real hub on the generated assets.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/store_keys.h"
#include "engine/button.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

class HubDispatchTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    st().setInt(keys::kcoin, 1000000);
    st().setInt(keys::kcash, 1000);
    // One katana on the shelf, so a stray sell would have something to sell.
    st().setString("Kt1", "1|Blade|img/kata/wood/1.png|40|100|100|0|0");
    st().setString(keys::kListID, "Kt1");
    buildHub();
  }

  eng::Button* hubButton(int tag) {
    for (const auto& n : withTag(*hub, tag))
      if (auto* b = dynamic_cast<eng::Button*>(n.get())) return b;
    return nullptr;
  }

  // Everything a press could change: each node's name and visibility, and the stored values
  // the dispatch's branches write.
  std::string snapshot() const {
    std::string s;
    walk(*hub, s);
    for (const char* key :
         {keys::kcoin, keys::kcash, keys::CollectMode, keys::kMaxMate, keys::kUpHp, keys::kUpCrit,
          keys::qTotalUpdate, keys::showrate, keys::kmusic, keys::ksound})
      s += std::string(key) + "=" + std::to_string(st().getInt(key, -7)) + ";";
    for (const char* key : {keys::kListID, keys::klistCraftMate, keys::klAddedGem})
      s += std::string(key) + "=" + st().getString(key, "?") + ";";
    return s;
  }
  static void walk(const eng::Node& node, std::string& out) {
    for (const auto& child : node.getChildren()) {
      out += child->getName() + (child->isVisible() ? "+" : "-") + "(";
      walk(*child, out);
      out += ")";
    }
  }
};

TEST_F(HubDispatchTest, OnlyAFingerLiftedOverTheButtonActs) {
  eng::Button* settings = hubButton(hub::kTagSettings);
  ASSERT_NE(settings, nullptr);
  // The settings panel is named once it is built.
  for (auto phase :
       {eng::TouchEventType::Began, eng::TouchEventType::Moved, eng::TouchEventType::Canceled}) {
    hub->buttonPressed(settings, phase);
    EXPECT_FALSE(find("LaSetting")) << static_cast<int>(phase);
    EXPECT_FALSE(isOpen("settings")) << static_cast<int>(phase);
  }

  // Pressed, slid off to an empty spot and lifted there: nothing opens.
  const eng::Vec2 on = settings->getWorldCenter(), off{0.5f * W, 0.75f * H};
  eng::input().touchBegan(on);
  eng::input().touchMoved(off);
  eng::input().touchEnded(off);
  frames(1);
  EXPECT_FALSE(find("LaSetting"));

  // The same button lifted over itself opens the settings.
  tap(*settings);
  frames(1);
  ASSERT_TRUE(find("LaSetting"));
  EXPECT_TRUE(find("LaSetting")->isVisible());
}

// The back key closes the open slot panels one at a time in a fixed order, whatever lies on top;
// the material choice and the details tidy up as they close; with nothing open it does nothing.
TEST_F(HubDispatchTest, BackKeyClosesTheSlotsOneAtATimeInTheirOrder) {
  st().setInt(keys::kMaterialNames[0], 3);
  // The rating panel opens by itself on the build after every fifth katana.
  st().setInt(keys::kTotalKata, 5);
  st().setInt(keys::showrate, 0);
  buildHub();
  press(hub::kTagGiftCode);
  press(hub::kTagSettings);
  press(hub::kTagLanguages);
  press(hub::kTagLibrary);
  press(hub::kTagUpgrades);
  press(hub::kTagKatana, "Kt1");
  press(hub::kTagGemBag);
  press(hub::kTagForge);
  // Slot 2: no panel fills it, so once every other one is open it is the hub's one layer still
  // named "111" (the shelf is "123"); the back key knows it all the same.
  const eng::NodePtr slot2 = hub->getChildByName("111");
  ASSERT_TRUE(slot2);
  slot2->setVisible(true);
  auto slot = [&](const std::string& name) { return name == "slot 2" ? slot2 : panel(name); };
  ASSERT_TRUE(slot("details")->getChildByName("lbbtedit"));
  auto pine = std::dynamic_pointer_cast<eng::Button>(slot("material choice")->getChildByName("0"));
  ASSERT_TRUE(pine);
  hub->buttonPressed(pine.get(), eng::TouchEventType::Ended);
  ASSERT_EQ(st().getString(keys::klistCraftMate, ""), "0");

  const char* const order[] = {"material choice", "slot 2", "gem choice", "details",   "upgrades",
                               "collection",      "rating", "gift code",  "languages", "settings"};
  for (const char* o : order) ASSERT_TRUE(slot(o)->isVisible()) << o;

  for (size_t i = 0; i < std::size(order); ++i) {
    keyBack();
    for (size_t j = 0; j < std::size(order); ++j)
      EXPECT_EQ(slot(order[j])->isVisible(), j > i)
          << "after back key " << i + 1 << ": " << order[j];
    if (i == 0) {
      EXPECT_EQ(st().getString(keys::klistCraftMate, "?"), "");
      EXPECT_EQ(label(*slot("material choice"), "lb0")->getString(), "0");
      EXPECT_EQ(st().getInt(keys::kMaterialNames[0], 0), 3) << "the stock is the forge's to take";
    }
    if (i == 3) {
      EXPECT_FALSE(slot("details")->getChildByName("lbbtedit"));
    }
  }

  const std::string before = snapshot();
  keyBack();
  frames(1);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(eng::director().getRunningScene(), hub->getScene());

  // The choice closed with its count: going to the forge now asks for materials first.
  press(hub::kTagGoForge);
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->getString(), text("choseMa"));
}

struct Press {
  const char* name;
  int tag;
  bool acts;  // whether the press may change anything
};
void PrintTo(const Press& p, std::ostream* os) { *os << '"' << p.name << "\" tag " << p.tag; }

class HubDispatchPress : public HubDispatchTest, public ::testing::WithParamInterface<Press> {};

TEST_P(HubDispatchPress, TagsOutsideTheirTableDoNothing) {
  const Press p = GetParam();
  // The settings open, so a stray close (tag 10) would show.
  tapTag(hub::kTagSettings);
  frames(1);
  const std::string before = snapshot();

  eng::ButtonPtr button = hub->makeButton("img/icon/btUp.png", p.tag);
  button->setName(p.name);
  hub->buttonPressed(button.get(), eng::TouchEventType::Ended);
  frames(1);
  if (p.acts) {
    EXPECT_NE(snapshot(), before);
  } else {
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(popups().empty());
  }
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt1");
}

INSTANTIATE_TEST_SUITE_P(
    Tags, HubDispatchPress,
    ::testing::Values(Press{"", 7, false}, Press{"", 39, false}, Press{"", 100, false},
                      Press{"", -1, false}, Press{"", -32, false},
                      // Upgrade buttons never reach the main table.
                      Press{"uppp", 12, false}, Press{"uppp", 13, false}, Press{"uppp", 10, false},
                      Press{"uppp", 15, false}, Press{"uppp", -1, false}, Press{"uppp", 10000, false},
                      // And the same presses where the tables do act.
                      Press{"", 10, true}, Press{"uppp", 2, true}, Press{"uppp", 9, true},
                      Press{"", 19, true}));

}  // namespace
