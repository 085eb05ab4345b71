// The swipe by keys or a pad: a cursor the arrows, the D-pad or the left stick move over the
// mine, drawing the swipe while Enter, Space or A is held, as a finger drawn over the glass.
// It shows while a run is on and the last input was a key or a pad, with a hint naming the key
// or the pad's button that draws.
#pragma once

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/sprite.h"

class SceneLayer;
class SwipeRun;

class SwipeCursor {
 public:
  static constexpr const char* kName = "spSwipeCursor";
  static constexpr const char* kHint = "lbSwipeHint";
  static constexpr float kSpeed = 300;  // design units a second with the direction held fully

  // The cursor (hidden) in `layer`, at the centre.
  void build(SceneLayer& layer);
  // Once a frame while a run is on: moves, draws or lifts the swipe of `run`.
  void step(SwipeRun& run, float dt);
  // The run ended: an unfinished swipe is lifted, the cursor hides and goes back to the centre.
  void stop(SwipeRun& run);

 private:
  void showHint(bool pad);

  eng::SpritePtr sprite_;
  eng::LabelPtr hint_;
  int hintFor_ = -1;  // 0 keyboard, 1 pad: what the hint names now
  eng::Size area_;
  bool drawing_ = false;
};
