// Shared by the hub panel tests: a real hub on the headless game of headless_fixture.h, with
// taps through the real input dispatch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/label.h"
#include "headless_fixture.h"
#include "hub/main_menu.h"

// The hub's panel slots by the names of the slot table: the one piece of the hub's own state that
// tests reach directly, since every slot is named "111" until it is filled.
class MainMenuTestAccess {
 public:
  struct Slot {
    const char* name;
    eng::NodePtr node;
  };
  // The ten slots in the slot table's order.
  static std::vector<Slot> slots(const MainMenu& hub) {
    return {{"material choice", hub.laChoseMate_}, {"slot 2", hub.laSlot2_},   {"upgrades", hub.laUpdate_},
            {"details", hub.laDetail_},            {"collection", hub.laLibary_}, {"gem choice", hub.laChoseGem_},
            {"rating", hub.laRate_},               {"gift code", hub.laGiftCode_}, {"settings", hub.laSetting_},
            {"languages", hub.laLang_}};
  }
  // The slot of that name; null for a name not in the table.
  static eng::NodePtr slot(const MainMenu& hub, const std::string& name) {
    for (const Slot& s : slots(hub))
      if (name == s.name) return s.node;
    return nullptr;
  }
};

namespace hubtest {

using gametest::kNow;

class HubTest : public gametest::HeadlessTest {
 protected:
  void TearDown() override {
    hub.reset();
    gametest::HeadlessTest::TearDown();
  }

 public:
  // Test bodies and the tables of cases (free functions) drive the hub through these.
  // Builds a new hub from the store and runs it (the old one, if any, is dropped).
  void buildHub() {
    hub = MainMenu::create();
    scene_ = SceneLayer::wrapInScene(hub);
    eng::director().runWithScene(scene_);
    frames(1);
  }

  // The hub's panel slot of that name in the slot table ("details", "gem choice"...).
  eng::NodePtr slot(const std::string& name) const {
    eng::NodePtr node = MainMenuTestAccess::slot(*hub, name);
    EXPECT_TRUE(node) << "no slot " << name;
    return node;
  }
  // A press of a button of that tag and name through the hub's callback, as when the finger
  // lifts over it: for buttons no panel on the screen offers.
  void press(int tag, const std::string& name = "") {
    eng::ButtonPtr button = hub->makeButton("img/icon/btUp.png", tag);
    button->setName(name);
    hub->buttonPressed(button.get(), eng::TouchEventType::Ended);
  }
  // Taps the first visible node of the hub with that tag (any depth), as a player would.
  void tapTag(int tag) {
    for (const auto& n : withTag(*hub, tag))
      if (n->isVisible()) return tap(*n);
    ADD_FAILURE() << "no visible node with tag " << tag;
  }

  // Depth first, in drawing order.
  static eng::NodePtr find(const eng::Node& root, const std::string& name) {
    return eng::findDescendant(root, name);
  }
  static eng::LabelPtr label(const eng::Node& root, const std::string& name) {
    return std::dynamic_pointer_cast<eng::Label>(find(root, name));
  }
  eng::LabelPtr label(const std::string& name) const { return label(*hub, name); }
  // The first node of that name on the hub (any depth), or null.
  eng::NodePtr find(const std::string& name) const { return find(*hub, name); }
  // Every node below root (any depth) with that tag, in drawing order.
  static std::vector<eng::NodePtr> withTag(const eng::Node& root, int tag) {
    std::vector<eng::NodePtr> out;
    collect(root, [tag](const eng::Node& n) { return n.getTag() == tag; }, out);
    return out;
  }
  // The floating messages on the hub, oldest first.
  std::vector<eng::LabelPtr> popups() const {
    std::vector<eng::LabelPtr> out;
    for (const auto& child : hub->getChildren())
      if (child->getName() == "lbPopup") out.push_back(std::static_pointer_cast<eng::Label>(child));
    return out;
  }
  std::shared_ptr<MainMenu> hub;
};

}  // namespace hubtest
