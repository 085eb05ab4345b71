// The forge's timing game: the glowing bar, the pointer sweeping along it, the mark hanging
// from the pointer's line, and the status label. A tap is judged by where the pointer stood
// against the mark at the tap's moment, between two frames too (the sweep's own motion carries
// it on from where the last frame drew it): hits widen the bar and speed the sweep, a miss only
// flashes it.
#pragma once

#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "modes/forge/forge_rules.h"

class SceneLayer;

class TimingBar {
 public:
  // The bar (hidden, tag `barTag`), the pointer and mark (hidden) and the status (hidden).
  void build(SceneLayer& layer, int barTag);
  void showBar();
  void showPointer();

  // The sweep from the bar's right end, at `speed` units a second, until the next restart.
  void startSweep(int speed);
  // A new mark at a random place along the bar.
  void newMark();
  // A tap `sinceFrame` seconds after the last frame (eng::Input::eventTime): the spark and the
  // clang where the pointer was then, the judgement counted in `state` and shown, the bar
  // widened and the sweep restarted from that moment (or the bar flashed). True when the bar is
  // done (80 % of the screen). The caller draws the next mark after it has settled the end.
  bool tap(forge::ForgeState& state, float sinceFrame);

  bool shown() const { return bar_->isVisible(); }
  eng::Vec2 centre() const;

 private:
  float width() const;
  float left() const;
  float right() const;
  bool judge(forge::ForgeState& state, float struck, float sinceFrame);
  // Where the pointer is `sinceFrame` seconds after the last frame: as drawn, moved on by the
  // sweep over that time.
  float pointerX(float sinceFrame) const;
  void restartSweep(int speed, float sinceFrame);
  void stepSweep(float dt);

  SceneLayer* layer_ = nullptr;
  eng::ButtonPtr bar_;
  eng::SpritePtr pointer_, mark_;
  eng::LabelPtr status_;
  bool sweeping_ = false;
  forge::Sweep sweep_;
  double sweepTime_ = 0;  // seconds into the sweep at the last frame
};
