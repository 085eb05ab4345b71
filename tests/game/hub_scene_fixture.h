// Shared by the hub panel tests: a real hub on the generated assets, the in-memory store, the
// recording audio engine and the headless renderer, with taps through the real input dispatch.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/null_renderer.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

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

inline constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::director().reset();
    eng::setCurrentRenderer(&renderer_);
    eng::director().setDesignSize({480, 320});
    eng::director().setContentScaleFactor(2);
    eng::setAssetRoot(TESSAVOR_BUILD_ASSETS);
    eng::setAudio(std::make_unique<eng::RecordingAudio>());
    eng::setLogQuiet(true);
    eng::seedRandom(1);
    eng::setWallClock(kNow);
    eng::store().openInMemory();
    // An older player: no first-run help, no update bonus, no login reward due today.
    st().setInt(keys::kTotalKata, 1);
    st().setInt(keys::kUpdate21, 1);
    st().setDouble(keys::LastLogin, static_cast<double>(kNow));
    setLanguage(0);
  }
  void TearDown() override {
    scene_.reset();
    hub.reset();
    eng::director().reset();
    eng::setCurrentRenderer(nullptr);
    eng::setLogQuiet(false);
  }

 public:
  // Test bodies and the tables of cases (free functions) drive the hub through these.
  static eng::Store& st() { return eng::store(); }
  static void setLanguage(int number) {
    eng::store().setInt(keys::lcase, number);
    LanguageManager::getInstance()->start();
  }
  static std::string text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
  }

  // Builds a new hub from the store and runs it (the old one, if any, is dropped).
  void buildHub() {
    hub = MainMenu::create();
    scene_ = SceneLayer::wrapInScene(hub);
    eng::director().runWithScene(scene_);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::director().stepFrame(1.0f / 60);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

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
  static void keyBack() { eng::input().keyReleased(eng::kKeyBack); }
  // Taps the first visible node of the hub with that tag (any depth), as a player would.
  void tapTag(int tag) {
    for (const auto& n : withTag(*hub, tag))
      if (n->isVisible()) return tap(*n);
    ADD_FAILURE() << "no visible node with tag " << tag;
  }

  // A finger down and up at the node's centre, as a player taps it.
  static void tap(const eng::Node& node) { tapAt(node.getWorldCenter()); }
  static void tapAt(eng::Vec2 design) {
    eng::input().touchBegan(design);
    eng::input().touchEnded(design);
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
  template <typename Pred>
  static void collect(const eng::Node& root, Pred pred, std::vector<eng::NodePtr>& out) {
    for (const auto& child : root.getChildren()) {
      if (pred(*child)) out.push_back(child);
      collect(*child, pred, out);
    }
  }
  // The floating messages on the hub, oldest first.
  std::vector<eng::LabelPtr> popups() const {
    std::vector<eng::LabelPtr> out;
    for (const auto& child : hub->getChildren())
      if (child->getName() == "lbPopup") out.push_back(std::static_pointer_cast<eng::Label>(child));
    return out;
  }
  // The size as drawn on the screen.
  static eng::Size shown(const eng::Node& n) {
    eng::Affine t = n.nodeToWorldTransform();
    eng::Vec2 a = t.apply({0, 0}), b = t.apply({n.getContentSize().width, n.getContentSize().height});
    return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }

  static constexpr float W = 480, H = 320;
  std::shared_ptr<MainMenu> hub;

 private:
  eng::NullRenderer renderer_;
  eng::ScenePtr scene_;
};

}  // namespace hubtest
