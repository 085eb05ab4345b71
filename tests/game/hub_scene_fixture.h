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
