// The root of one screen. A game layer (a Node subclass) is its first child and names the scene
// for scenarios. A scene also holds the back-key callback, the touch listeners that get what no
// node target took, and "systems" (such as the physics world) stepped every frame after actions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/node.h"

namespace eng {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

// Something a scene steps every frame after timers and actions (physics). The engine core knows
// no concrete system.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void step(Scene& scene, float dt) = 0;
};

// A one-by-one touch listener. `began` returns true to claim the touch: the claimer then gets
// moved / ended / cancelled. With swallow, listeners after a claimer do not see the touch.
struct TouchListener {
  std::function<bool(const Touch&)> began;
  std::function<void(const Touch&)> moved;
  std::function<void(const Touch&)> ended;
  std::function<void(const Touch&)> cancelled;
  bool swallow = true;
  // Required: the node whose place in the scene orders the listener (top-most first). The
  // listener is skipped while its owner is not shown in this scene, and dropped once the owner
  // is gone.
  std::weak_ptr<Node> owner;
};
using TouchListenerPtr = std::shared_ptr<TouchListener>;

class Scene : public Node {
 public:
  // A scene the size of the director's visible area.
  static ScenePtr create();
  Scene();

  std::string typeName() const override { return "Scene"; }

  // The back key arrives as kKeyBack (6); Space and Enter as kKeySpace and kKeyEnter.
  void setKeyReleasedCallback(std::function<void(int keyCode)> fn) { keyReleased_ = std::move(fn); }
  const std::function<void(int)>& keyReleasedCallback() const { return keyReleased_; }
  // Space and Enter as they go down arrive as kKeySpace and kKeyEnter.
  void setKeyPressedCallback(std::function<void(int keyCode)> fn) { keyPressed_ = std::move(fn); }
  const std::function<void(int)>& keyPressedCallback() const { return keyPressed_; }

  // A scene that acts on Space and Enter itself (a timing game) keeps them while `when` says
  // so (asked at each key): they then never press the focused node, and the pad's A arrives as
  // Enter. A panel over the game (pause, result) answers false and its buttons are pressed.
  void setTakesActionKeys(std::function<bool()> when) { takesActionKeys_ = std::move(when); }
  void setTakesActionKeys(bool on) {
    takesActionKeys_ = [on] { return on; };
  }
  bool takesActionKeys() const { return takesActionKeys_ && takesActionKeys_(); }
  // A scene that acts on the arrows, the D-pad and the stick itself (steering, a cursor) keeps
  // them while `when` says so: they then never move the focus (Tab still does), and the scene
  // reads them with heldDirection() (held_keys.h).
  void setTakesArrows(std::function<bool()> when) { takesArrows_ = std::move(when); }
  bool takesArrows() const { return takesArrows_ && takesArrows_(); }

  // Registers a listener; returns the handle to remove it with.
  TouchListenerPtr addTouchListener(TouchListener listener);
  void removeTouchListener(const TouchListenerPtr& listener);
  // The live listeners, in registration order.
  std::vector<TouchListenerPtr> touchListeners();

  void addSystem(std::shared_ptr<SceneSystem> system);
  // The first system of type T, or null.
  template <typename T>
  T* getSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<SceneSystem>>& systems() const { return systems_; }

  // The name of the running screen: the first child's typeName(), else this scene's.
  std::string layerTypeName() const;

 private:
  std::function<void(int)> keyReleased_;
  std::function<void(int)> keyPressed_;
  std::function<bool()> takesActionKeys_;
  std::function<bool()> takesArrows_;
  std::vector<TouchListenerPtr> listeners_;
  std::vector<std::shared_ptr<SceneSystem>> systems_;
};

}  // namespace eng
