// The hub's buttons say their names: with a mouse, a button the pointer rests on (shut or not)
// shows a short tooltip (from the language files) after a moment, and it goes when the pointer
// moves off, a panel covers the button or a finger presses. On a touch screen there is no
// pointer, so none.
#pragma once

#include <memory>

#include "engine/node.h"

class SceneLayer;

namespace hub {

class Tooltips {
 public:
  // For the buttons that are `hub`'s own children; `hub` owns this and outlives its timer.
  explicit Tooltips(SceneLayer& hub) : hub_(hub) {}
  // Starts watching the pointer, every frame.
  void start();

 private:
  void update(float dt);
  void show(const eng::Node& button);

  SceneLayer& hub_;
  std::weak_ptr<eng::Node> tipButton_;  // the hub button the pointer rests on
  float tipRest_ = 0;                   // for how long
  eng::NodePtr tip_;                    // its name, once shown
};

}  // namespace hub
