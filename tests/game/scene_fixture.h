// Shared by the scene tests of the play modes: a real scene on the generated assets, the
// in-memory store, the recording audio engine and the headless renderer, with taps and drags
// through the real input dispatch and the clock stepped in frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "app/scenes.h"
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
#include "i18n/language_manager.h"

namespace scenetest {

inline constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::director().reset();
    eng::setCurrentRenderer(&renderer_);
    eng::director().setDesignSize({480, 320});
    eng::director().setContentScaleFactor(2);
    eng::setAssetRoot(TESSAVOR_BUILD_ASSETS);
    auto audio = std::make_unique<eng::RecordingAudio>();
    audio_ = audio.get();
    eng::setAudio(std::move(audio));
    eng::setLogQuiet(true);
    eng::setLogSink([this](eng::LogLevel, const std::string& module, const std::string& message) {
      logs.push_back("[" + module + "] " + message);
    });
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
    eng::director().reset();
    eng::setCurrentRenderer(nullptr);
    eng::setAudio(nullptr);
    eng::setLogSink(nullptr);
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

  // Builds a new scene of that kind from the store and runs it at once (no transition); returns
  // its layer.
  SceneLayer* openScene(scenes::Id id) {
    scene_ = scenes::create(id);
    if (!scene_) return nullptr;
    eng::director().runWithScene(scene_);
    frames(1);
    return layer();
  }
  // The running scene's layer (after a transition, the new scene's).
  static SceneLayer* layer() {
    eng::Scene* s = eng::director().getRunningScene();
    if (!s || s->getChildren().empty()) return nullptr;
    return dynamic_cast<SceneLayer*>(s->getChildren().front().get());
  }
  static std::string sceneName() {
    eng::Scene* s = eng::director().getRunningScene();
    return s ? s->layerTypeName() : "";
  }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) eng::director().stepFrame(1.0f / 60);
  }
  static void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

  // A finger down and up at the node's centre, as a player taps it.
  static void tap(const eng::Node& node) { tapAt(node.getWorldCenter()); }
  static void tapAt(eng::Vec2 design) {
    eng::input().touchBegan(design);
    eng::input().touchEnded(design);
  }
  // A finger from one point to the other over `secs`, a move every frame, then lifted.
  static void drag(eng::Vec2 from, eng::Vec2 to, float secs) {
    int steps = std::max(1, static_cast<int>(std::lround(secs * 60)));
    eng::input().touchBegan(from);
    for (int i = 1; i <= steps; ++i) {
      frames(1);
      float t = static_cast<float>(i) / steps;
      eng::input().touchMoved(from + (to - from) * t);
    }
    eng::input().touchEnded(to);
  }
  static void keyBack() { eng::input().keyReleased(eng::kKeyBack); }

  // Depth first, in drawing order, from the running scene (or `root`).
  static eng::NodePtr find(const std::string& name) {
    eng::Scene* s = eng::director().getRunningScene();
    return s ? find(*s, name) : nullptr;
  }
  static eng::NodePtr find(const eng::Node& root, const std::string& name) {
    return eng::findDescendant(root, name);
  }
  static eng::LabelPtr label(const std::string& name) {
    return std::dynamic_pointer_cast<eng::Label>(find(name));
  }
  static eng::ButtonPtr button(const std::string& name) {
    return std::dynamic_pointer_cast<eng::Button>(find(name));
  }
  // Every node of the running scene (any depth) with that tag, in drawing order.
  static std::vector<eng::NodePtr> withTag(int tag) {
    std::vector<eng::NodePtr> out;
    if (eng::Scene* s = eng::director().getRunningScene())
      collect(*s, [tag](const eng::Node& n) { return n.getTag() == tag; }, out);
    return out;
  }
  template <typename Pred>
  static void collect(const eng::Node& root, Pred pred, std::vector<eng::NodePtr>& out) {
    for (const auto& child : root.getChildren()) {
      if (pred(*child)) out.push_back(child);
      collect(*child, pred, out);
    }
  }
  // Visible with every ancestor.
  static bool shownOnScreen(const eng::Node& n) {
    for (const eng::Node* p = &n; p; p = p->getParent())
      if (!p->isVisible()) return false;
    return true;
  }
  // The size as drawn on the screen (rotation ignored).
  static eng::Size shown(const eng::Node& n) {
    eng::Affine t = n.nodeToWorldTransform();
    eng::Vec2 a = t.apply({0, 0}), b = t.apply({n.getContentSize().width, n.getContentSize().height});
    return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // Sounds played since the test began (paths), oldest first.
  const eng::RecordingAudio& audio() const { return *audio_; }

  static constexpr float W = 480, H = 320;
  std::vector<std::string> logs;

 private:
  eng::NullRenderer renderer_;
  eng::ScenePtr scene_;
  eng::RecordingAudio* audio_ = nullptr;
};

}  // namespace scenetest
