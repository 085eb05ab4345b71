// Shared by the gathering scene tests: opens the forest or the mine on a real scene and watches
// what pops up, frame by frame.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modes/gathering/play_collect.h"
#include "scene_fixture.h"

namespace gathertest {

using gathering::Ground;

inline const char* groundName(Ground g) { return g == Ground::Forest ? "forest" : "mine"; }

// One thing that popped up (a material or the bonus button) as the watcher saw it.
struct PopUp {
  std::weak_ptr<eng::Node> node;
  std::string name;
  std::string picture;
  eng::Vec2 position;
  eng::Vec2 anchor;
  float startScale = 0;
  int born = 0;           // frame it was first seen
  int gone = -1;          // frame it had left the scene (-1: still there)
  float grownWidth = -1;  // shown width 0.5 s after it was born
};

class GatheringTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    st().setInt(keys::kfirstH1, 1);      // the help was seen on an earlier visit
    st().setBool(keys::isupdate, true);  // the hub's one-time counter migration ran long ago
  }

  PlayCollect* openGround(Ground g) {
    st().setInt(keys::CollectMode, g == Ground::Forest ? 1 : 0);
    scene_ = dynamic_cast<PlayCollect*>(openScene(scenes::Id::Gathering));
    frame_ = 0;
    watched_.clear();
    ignored_.clear();
    return scene_;
  }
  PlayCollect& scene() { return *scene_; }

  // Visible buttons of that tag that still take touches.
  static std::vector<eng::ButtonPtr> live(int tag) {
    std::vector<eng::ButtonPtr> out;
    for (const auto& n : withTag(tag))
      if (auto b = std::dynamic_pointer_cast<eng::Button>(n);
          b && b->isTouchEnabled() && shownOnScreen(*b))
        out.push_back(b);
    return out;
  }

  // Steps frame by frame for up to `secs` until a live button of that tag shows; null if none.
  eng::ButtonPtr waitFor(int tag, float secs) {
    for (int i = 0; i < static_cast<int>(secs * 60); ++i) {
      step();
      auto now = live(tag);
      if (!now.empty()) return now.front();
    }
    return nullptr;
  }
  // A material grown to its full size, ready for a tap.
  eng::ButtonPtr grownMate(float secs = 20) {
    auto mate = waitFor(PlayCollect::kTagMate, secs);
    if (mate) frames(31);
    return mate;
  }

  // One frame, noting what popped up with `watchTag` and what left.
  void step() {
    frames(1);
    ++frame_;
    auto now = withTag(watchTag_);
    for (PopUp& p : watched_) {
      auto n = p.node.lock();
      const bool present = n && std::find(now.begin(), now.end(), n) != now.end();
      if (!present && p.gone < 0) p.gone = frame_;
      if (present && frame_ == p.born + 30) p.grownWidth = shown(*n).width;
    }
    for (const auto& n : now) {
      const bool known =
          std::any_of(watched_.begin(), watched_.end(),
                      [&](const PopUp& p) { return p.node.lock() == n; }) ||
          std::any_of(ignored_.begin(), ignored_.end(),
                      [&](const std::weak_ptr<eng::Node>& w) { return w.lock() == n; });
      if (known) continue;
      auto b = std::dynamic_pointer_cast<eng::Button>(n);
      watched_.push_back({n, n->getName(), b ? b->getNormalPath() : "", n->getPosition(),
                          n->getAnchorPoint(), n->getScale(), frame_});
    }
  }
  void watchTag(int tag) { watchTag_ = tag; }
  void watch(int tag, float secs) {
    watchTag_ = tag;
    for (int i = 0; i < static_cast<int>(secs * 60); ++i) step();
  }
  const std::vector<PopUp>& watched() const { return watched_; }
  // Starts a new record: what shows now is not counted as popping up later.
  void forget() {
    watched_.clear();
    ignored_.clear();
    for (const auto& n : withTag(watchTag_)) ignored_.push_back(n);
  }
  int frame() const { return frame_; }

 private:
  PlayCollect* scene_ = nullptr;
  std::vector<PopUp> watched_;
  std::vector<std::weak_ptr<eng::Node>> ignored_;
  int watchTag_ = PlayCollect::kTagMate;
  int frame_ = 0;
};

}  // namespace gathertest
