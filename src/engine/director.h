// The director: exactly one running scene, scene changes (at once or through a transition), the
// frame step and the drawing of the running scene, the visible size and the content scale.
//
// One frame (stepFrame): pictures decoded meanwhile made ready (a few milliseconds' worth),
// timers, actions, scene systems (physics), release of detached nodes, then queued scene
// changes. Scene changes asked for inside a frame or an input callback are queued and applied
// when that frame or callback is over; asked for outside, they apply at once. But while the
// renderer still decodes pictures in the background (the new scene's, mostly), a change waits
// for them, up to a second, with the old scene going on meanwhile (before the first scene, the
// screen stays clear): so the new scene's first frames have their pictures and no frame stops
// to decode them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace eng {

class Renderer;

struct Transition {
  enum class Kind { None, Fade, SlideInLeft, SlideInRight };
  Kind kind = Kind::None;
  float duration = 0;            // seconds
  Color3 color = colors::black;  // what a fade goes through

  static Transition fade(float seconds, Color3 through = colors::black) {
    return {Kind::Fade, seconds, through};
  }
  static Transition slideInLeft(float seconds) { return {Kind::SlideInLeft, seconds}; }
  static Transition slideInRight(float seconds) { return {Kind::SlideInRight, seconds}; }
};

class Director {
 public:
  static Director& get();

  // The first scene (no transition). Replaces any scene already running. (It may wait for its
  // pictures: see above.)
  void runWithScene(ScenePtr scene);
  // Replaces the running scene at once; the old one is released.
  void replaceScene(ScenePtr scene);
  // Replaces through a transition: Fade darkens the old scene to the colour for half the time,
  // then brightens the new one; SlideInLeft / SlideInRight bring the new scene in from that
  // side while the old one leaves by the other. Input is ignored meanwhile; the old scene is
  // released when it ends. A change asked for during a transition waits for its end.
  void replaceScene(ScenePtr scene, Transition transition);
  // The scene that is running (during a transition, the incoming one). Null before the first.
  Scene* getRunningScene() const { return running_.get(); }
  ScenePtr runningScene() const { return running_; }
  bool isInTransition() const { return outgoing_ != nullptr; }
  Scene* getOutgoingScene() const { return outgoing_.get(); }

  // The design area every scene sees (480 x 320 unless set), origin (0, 0).
  void setDesignSize(Size size) { designSize_ = size; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return {}; }
  // Image pixels per design unit: a picture P pixels wide is P / factor units wide.
  void setContentScaleFactor(float factor) { contentScale_ = factor > 0 ? factor : 1.0f; }
  float getContentScaleFactor() const { return contentScale_; }
  // Seconds per frame the desktop loop aims at (1/60 by default).
  void setAnimationInterval(float seconds) { interval_ = seconds; }
  float getAnimationInterval() const { return interval_; }
  Color3 getClearColor() const { return clear_; }
  void setClearColor(Color3 c) { clear_ = c; }

  // The application life cycle: while paused no frame advances (stepFrame does nothing).
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }

  // One frame of dt seconds (see the order above). The desktop loop and the headless clock call it.
  void stepFrame(float dt);
  // Draws the running scene (and the transition): beginFrame, the tree, endFrame.
  void render(Renderer& r);
  // The tree walk alone, between the caller's beginFrame and endFrame.
  void drawScenes(Renderer& r);
  uint64_t getTotalFrames() const { return frames_; }

  // Drops every scene, queued change and pending release and restores the defaults (tests and
  // shutdown).
  void reset();

  // --- engine-internal: safe points for changes made inside callbacks ---
  // Inside a frame or an input callback? Changes are then queued and nodes released late.
  bool isBusy() const { return busy_ > 0; }
  void enterBusy() { ++busy_; }
  void leaveBusy();  // the outermost leave applies queued changes and releases nodes
  // Keeps a detached node alive until the current frame or callback is over.
  void deferRelease(NodePtr node);
  // A node whose list of children still holds entries of children removed meanwhile: tidied
  // when the busy time ends (before the held nodes are released).
  void deferTidy(std::weak_ptr<Node> parent);
  // Counts frames for actions and timers started inside a frame (they begin the next one).
  uint64_t stepSerial() const { return inStep_ ? serial_ : 0; }

 private:
  Director() = default;
  void applyPending();
  void tidyChildren();
  void enterScene(const ScenePtr& scene);
  void exitScene(const ScenePtr& scene);
  void changeScene(ScenePtr scene, Transition transition);

  ScenePtr running_, outgoing_;
  Transition transition_;
  double transitionElapsed_ = 0;
  bool havePending_ = false;
  uint64_t pendingSince_ = 0;  // the frame the waiting change was asked in
  ScenePtr pendingScene_;
  Transition pendingTransition_;

  Size designSize_{480, 320};
  float contentScale_ = 1.0f;
  float interval_ = 1.0f / 60.0f;
  Color3 clear_ = colors::black;
  bool paused_ = false;
  int busy_ = 0;
  bool inStep_ = false;
  uint64_t serial_ = 0;
  uint64_t frames_ = 0;
  std::vector<NodePtr> graveyard_;
  std::vector<std::weak_ptr<Node>> untidy_;
  std::vector<Node*> walk_;
};

// Shorthand for Director::get().
inline Director& director() { return Director::get(); }

// RAII guard for engine code that calls into game callbacks outside a frame.
class BusyScope {
 public:
  BusyScope() { director().enterBusy(); }
  ~BusyScope() { director().leaveBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace eng
