// The forge's timing game: the glowing bar, the pointer sweeping along it, the mark hanging
// from the pointer's line, and the status label. A tap is judged by where the pointer stands
// against the mark: hits widen the bar and speed the sweep, a miss only flashes it.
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
  // A tap: the spark and the clang, the judgement counted in `state` and shown, the bar widened
  // and the sweep restarted (or the bar flashed). True when the bar is done (80 % of the
  // screen). The caller draws the next mark after it has settled the end.
  bool tap(forge::ForgeState& state);

  bool shown() const { return bar_->isVisible(); }
  eng::Vec2 centre() const;

 private:
  float width() const;
  float left() const;
  float right() const;
  bool judge(forge::ForgeState& state);

  SceneLayer* layer_ = nullptr;
  eng::ButtonPtr bar_;
  eng::SpritePtr pointer_, mark_;
  eng::LabelPtr status_;
};
