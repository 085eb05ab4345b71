// The skeleton every screen of the game follows: a layer that is the first child of its scene,
// with the visible size, the back key, a stretched background, the physics-contact listener and,
// for the touch-driven modes, a one-by-one touch listener. A scene is made by its factory
// (app/scenes.h), builds its panels from the panel kit (app/panel_kit.h), keeps its state
// private, and names its buttons' tags in one enum that buttonPressed dispatches on.
#pragma once

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace eng {
class Store;
}

class SceneLayer : public eng::Node {
 public:
  // Builds a scene carrying a physics world with `layer` as its child, after initialising the
  // layer; a layer whose init fails is dropped and the scene has no layer.
  static eng::ScenePtr wrapInScene(const std::shared_ptr<SceneLayer>& layer);

  // The skeleton: visible size, back key, background, contact listener, touch listener, then
  // firstCreate(). False only when the base fails.
  virtual bool init();

  // Every button of the scene reports here; the scene decides by the button's tag.
  virtual void buttonPressed(eng::Node* sender, eng::TouchEventType type) {
    (void)sender;
    (void)type;
  }
  // A button of `picture` with `tag` whose touches reach buttonPressed while this layer lives.
  // The caller adds it.
  eng::ButtonPtr makeButton(const std::string& picture, int tag = -1);

  eng::Size visibleSize() const { return visibleSize_; }

 protected:
  // The picture stretched over the visible area as the layer's first child.
  virtual std::string backgroundPath() const = 0;
  // Builds the scene's content.
  virtual void firstCreate() = 0;
  // The back key and other released keys (the back key arrives as eng::kKeyBack).
  virtual void onKeyReleased(int keyCode) { (void)keyCode; }
  // Space and Enter as they go down (eng::kKeySpace, eng::kKeyEnter); auto-repeat never arrives.
  virtual void onKeyPressed(int keyCode) { (void)keyCode; }
  // True while a scene acts on Space and Enter itself (asked at each key): they (and the pad's
  // A, as Enter) then come to onKeyPressed and never press the focused button.
  virtual bool takesActionKeys() const { return false; }
  // True while a scene steers with the arrows, the D-pad and the stick (asked at each move): they
  // then never move the focus; the scene reads eng::heldDirection() each frame.
  virtual bool takesArrows() const { return false; }
  // A contact between two physics bodies of this scene began; true accepts it.
  virtual bool onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) {
    (void)a;
    (void)b;
    (void)point;
    return true;
  }
  // Touch-driven scenes answer true and get the touch callbacks below.
  virtual bool wantsTouches() const { return false; }
  virtual bool onTouchBegan(const eng::Touch& t) {
    (void)t;
    return false;
  }
  virtual void onTouchMoved(const eng::Touch& t) { (void)t; }
  virtual void onTouchEnded(const eng::Touch& t) { (void)t; }
  virtual void onTouchCancelled(const eng::Touch& t) { (void)t; }

  eng::Size visibleSize_;
  eng::Store* store_ = nullptr;  // shared, not owned
  eng::SpritePtr background_;

 private:
  void attachToScene(eng::Scene& scene);
  friend class SceneLayerTestAccess;
};
