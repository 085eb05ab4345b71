// Shared by the hub panel tests: a real hub on the headless game of headless_fixture.h, with
// taps through the real input dispatch, reached as a player reaches it: by node names, taps,
// keys and the store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/label.h"
#include "headless_fixture.h"
#include "hub/main_menu.h"

namespace hubtest {

using gametest::kNow;

// The hub's slot panels, the name of the layer each fills, and a node that panel alone holds
// (the upgrades and the details share the name "laDetail").
struct PanelMark {
  const char* panel;
  const char* layer;
  const char* holds;
};
inline constexpr PanelMark kPanelMarks[] = {
    {"material choice", "laChosemate", "lbChoseM"}, {"details", "laDetail", "lbKata"},
    {"upgrades", "laDetail", "KTscrollView"},       {"collection", "laLibary", "lbLibary"},
    {"gem choice", "laChoseGem", "lbGemTitle"},     {"rating", "laRate", "lbRateTitle"},
    {"gift code", "LaGiftCode", "ebGift"},          {"settings", "LaSetting", "btMusic"},
    {"languages", "LaLang", "btLangOutside"},
};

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

  // A slot panel of the hub by what a player sees of it ("details", "gem choice"...): the hub's
  // layer of its name holding a node only that panel shows. Null while it was never opened
  // in this visit (its slot is then an empty layer named "111").
  eng::NodePtr panel(const std::string& which) const {
    for (const PanelMark& mark : kPanelMarks) {
      if (which != mark.panel) continue;
      for (const auto& child : hub->getChildren())
        if (child->getName() == mark.layer && find(*child, mark.holds)) return child;
      return nullptr;
    }
    ADD_FAILURE() << "no panel " << which;
    return nullptr;
  }
  // Whether that panel is on the screen.
  bool isOpen(const std::string& which) const {
    eng::NodePtr node = panel(which);
    return node && node->isVisible();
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
    collect(
        root, [tag](const eng::Node& n) { return n.getTag() == tag; }, out);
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
