// Timed actions that change a node over time: move, jump, scale, rotate, fade, tint, delay,
// call, show/hide, remove, and the composites sequence, spawn, repeat, ease.
//
// Timing is exact: an action of d seconds ends on the frame whose step makes its elapsed time
// reach d, at exactly its end value; the time past the end is handed to what follows (the next
// step of a sequence, the next round of a repeat). An action run from inside a frame (a timer,
// another action) starts counting from the next frame. Actions are restartable: starting one
// again takes fresh start values. One action object runs on one node at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
 public:
  virtual ~Action() = default;

  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // The node it runs on; null before it starts and after it stops. Not owning.
  Node* getTarget() const { return target_; }
  bool isDone() const { return done_; }
  float getDuration() const { return duration_; }  // seconds; infinite for repeatForever

  // --- used by nodes and composite actions ---
  // (Re)starts on the target: elapsed 0, start values read now.
  void start(Node* target);
  // Advances by dt seconds; returns the time past the end when it finishes in this step (0 while
  // it runs on). Does nothing when done or stopped.
  virtual double step(double dt);
  // Stops where it is (no end value forced). The target is forgotten.
  virtual void stop();
  bool isRunning() const { return target_ != nullptr && !done_; }

  // Time taken so far, in seconds.
  double elapsed() const { return elapsed_; }

 protected:
  explicit Action(float duration) : duration_(duration) {}
  virtual void onStart() {}
  // Progress t in [0, 1]; 1 exactly on the finishing step.
  virtual void update(float t) { (void)t; }
  // Marks the action finished (composites set their own end).
  void finish() { done_ = true; }
  double elapsed_ = 0;
  float duration_ = 0;

 private:
  Node* target_ = nullptr;
  int tag_ = -1;
  bool done_ = false;
};

// --- interval actions (duration in seconds) ---
ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
// Hops along the way: `jumps` arcs of `height` units over the straight path.
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr scaleBy(float duration, float factor);  // multiplies the scale at start
ActionPtr scaleBy(float duration, float factorX, float factorY);
// Degrees clockwise. rotateTo turns the short way round and ends exactly at the given angle.
ActionPtr rotateTo(float duration, float degrees);
ActionPtr rotateBy(float duration, float degrees);
ActionPtr fadeIn(float duration);   // to opacity 255
ActionPtr fadeOut(float duration);  // to opacity 0
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr tintTo(float duration, Color3 color);
ActionPtr delayTime(float duration);

// --- instant actions (no duration) ---
ActionPtr callFunc(std::function<void()> fn);
ActionPtr show();
ActionPtr hide();
// Removes the target from its parent (cleanup stops its actions and timers). Safe: the node is
// destroyed only after the frame.
ActionPtr removeSelf(bool cleanup = true);

// --- composites ---
ActionPtr sequence(std::vector<ActionPtr> actions);
template <typename... A>
requires(sizeof...(A) > 0 && (std::is_convertible_v<A, ActionPtr> && ...)) ActionPtr
    sequence(A&&... actions) {
  return sequence(std::vector<ActionPtr>{ActionPtr(std::forward<A>(actions))...});
}
// All at once; done when the longest is done.
ActionPtr spawn(std::vector<ActionPtr> actions);
template <typename... A>
requires(sizeof...(A) > 0 && (std::is_convertible_v<A, ActionPtr> && ...)) ActionPtr
    spawn(A&&... actions) {
  return spawn(std::vector<ActionPtr>{ActionPtr(std::forward<A>(actions))...});
}
// Runs the action `times` times in a row (restarting it each round).
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);

// --- easing: reshapes the inner action's time (rate > 0; 2 is a gentle curve) ---
ActionPtr easeIn(ActionPtr action, float rate);
ActionPtr easeOut(ActionPtr action, float rate);
ActionPtr easeInOut(ActionPtr action, float rate);

}  // namespace eng
