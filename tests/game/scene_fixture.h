// Shared by the scene tests of the play modes: a real scene opened through the scene factories
// on the headless game of headless_fixture.h, found and driven as a player would.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "app/scenes.h"
#include "engine/button.h"
#include "engine/label.h"
#include "headless_fixture.h"

namespace scenetest {

using gametest::kNow;

class SceneTest : public gametest::HeadlessTest {
 protected:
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
      collect(
          *s, [tag](const eng::Node& n) { return n.getTag() == tag; }, out);
    return out;
  }
  // Visible with every ancestor.
  static bool shownOnScreen(const eng::Node& n) {
    for (const eng::Node* p = &n; p; p = p->getParent())
      if (!p->isVisible()) return false;
    return true;
  }
};

}  // namespace scenetest
