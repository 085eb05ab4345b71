// What every in-process scene test starts from: a fresh director at 480 x 320 on the headless
// renderer, the generated assets, the recording audio engine, the in-memory store as an older
// player's (no first-run help, no update bonus, no login reward due today), English, seed 1 and
// the wall clock at kNow; taps through the real input dispatch and the clock stepped in frames
// of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_factory.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/null_renderer.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace gametest {

inline constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::installFactory();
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
    st().setInt(keys::kTotalKata, 1);
    st().setInt(keys::kUpdate21, 1);
    st().setDouble(keys::LastLogin, static_cast<double>(kNow));
    setLanguage(0);
  }
  void TearDown() override {
    eng::input().setPointer(std::nullopt);  // a test that pointed with the mouse leaves none behind
    eng::input().setTouchScreen(false);     // nor one that played on a touch screen
    scene_.reset();
    eng::director().reset();
    eng::setCurrentRenderer(nullptr);
    eng::setAudio(nullptr);
    eng::setLogSink(nullptr);
    eng::setLogQuiet(false);
  }

 public:
  static eng::Store& st() { return eng::store(); }
  static void setLanguage(int number) {
    eng::store().setInt(keys::lcase, number);
    LanguageManager::getInstance()->start();
  }
  static std::string text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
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
  static void keyBack() { eng::input().keyReleased(eng::kKeyBack); }

  template <typename Pred>
  static void collect(const eng::Node& root, Pred pred, std::vector<eng::NodePtr>& out) {
    for (const auto& child : root.getChildren()) {
      if (pred(*child)) out.push_back(child);
      collect(*child, pred, out);
    }
  }
  // The size as drawn on the screen (rotation ignored).
  static eng::Size shown(const eng::Node& n) {
    eng::Affine t = n.nodeToWorldTransform();
    eng::Vec2 a = t.apply({0, 0}),
              b = t.apply({n.getContentSize().width, n.getContentSize().height});
    return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // Sounds asked for since the test began.
  const eng::RecordingAudio& audio() const { return *audio_; }

  static constexpr float W = 480, H = 320;
  std::vector<std::string> logs;

 protected:
  // The scene the test runs; dropped before the director at the end.
  eng::ScenePtr scene_;

 private:
  eng::NullRenderer renderer_;
  eng::RecordingAudio* audio_ = nullptr;
};

}  // namespace gametest
