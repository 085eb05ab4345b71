// One run of the swipe game: its 30-second timer, the rows of stars one after another, the
// touch points a finger leaves, the star contacts and the lift of the finger. Stars swiped in
// row order build a combo; the hits and the best combo add up over the runs of one visit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/label.h"
#include "engine/sprite.h"

class SceneLayer;

class SwipeRun {
 public:
  // The timer label (hidden) at the top, in `layer`.
  void buildTimer(SceneLayer& layer);
  // The combo label, right-aligned and hung from `top`, showing the best combo ever stored.
  void buildCombo(SceneLayer& layer, float top);

  // Starts a run; `onEnd` is called when its time is up, after the row is cleared and the
  // timer and combo are hidden.
  void start(std::function<void()> onEnd);
  // The run's clock: the first second at once, then one a second.
  void startClock();
  // The timer and the combo show while the run is on.
  void showCounters();
  // One second of the run; the end at 0.
  void startTimer(float dt);
  // Replaces the row by a new one.
  void createSpLine();

  // The finger, while a run is on: it goes down (a new swipe), and each move goes on with the
  // swipe, touching every star of the row its path from the last point crosses, in the order
  // it crosses them (a fast swipe leaves its points far apart). The lift ends the swipe; lifted
  // `at` a place, the stretch to it touches as a move does (a cancelled touch has none).
  void fingerDown(eng::Vec2 at);
  void touchAt(eng::Vec2 at);
  void liftFinger(std::optional<eng::Vec2> at = std::nullopt);
  // A star met a touch point (each body touches nothing more).
  void contact(eng::Node& a, eng::Node& b);

  bool playing() const { return playing_; }
  // Over every run of this visit, for the end panel.
  int hits() const { return hits_; }
  int bestCombo() const { return bestCombo_; }

 private:
  void end();
  void settleLift();
  void clearRow();
  void hitStar(eng::Node& star);
  void sweepRow(eng::Vec2 from, eng::Vec2 to);
  void showCombo();

  SceneLayer* layer_ = nullptr;
  eng::LabelPtr timer_, comboLabel_;
  std::function<void()> onEnd_;
  int timeLeft_ = 0;
  bool playing_ = false;
  int combo_ = 0;
  int hits_ = 0;       // over every run of this visit
  int bestCombo_ = 0;  // over every run of this visit
  int lastIndex_ = 0;  // the star hit last in this row
  std::vector<eng::SpritePtr> row_;
  std::optional<eng::Vec2> lastPoint_;  // of the swipe going on
  uint64_t liftFrame_ = 0;  // the frame a finger was lifted in, until its rule is applied
  bool liftPending_ = false;
};
