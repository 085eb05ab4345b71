/*
 * Runs the timed game on the scheduler of the layer that buildTimer stores, so both labels must be
 * built before a run starts. Finger calls sweep the current row along the path and also leave
 * touch-point bodies, whose physics contacts come back through contact; both ways end in hitStar,
 * which takes the star out of row_ and scores it. A lift then decides whether the row is replaced.
 * Scoring and new rows need playing_, and end clears the schedules before calling the owner.
 */
#include "modes/gem/swipe_run.h"

#include <algorithm>

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/gem/gem_names.h"
#include "modes/gem/gem_rules.h"
#include "modes/gem/mine_bodies.h"
#include "modes/store_values.h"

namespace {
constexpr const char* kTimerKey = "startTimer";
constexpr const char* kFirstRowKey = "firstRow";
constexpr const char* kLiftKey = "lift";
constexpr int kRunSeconds = 31;  // the first tick, at the press, shows 30
constexpr int kRowZ = 4;
}  // namespace

void SwipeRun::buildTimer(SceneLayer& layer) {
  layer_ = &layer;
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  timer_ = kit::addLabel(layer, {.text = "0 ",
                                 .size = 25,
                                 .color = eng::colors::yellow,
                                 .anchor = {0, 1},
                                 .position = {0.5f * w, 0.985f * h},
                                 .name = gemnames::kTimer});
  timer_->setVisible(false);
}

void SwipeRun::buildCombo(SceneLayer& layer, float top) {
  const float w = layer.visibleSize().width;
  comboLabel_ = kit::addLabel(
      layer, {.text = kit::format("%s: %d",
                                  LanguageManager::getInstance()->getStringForKey("bCombo").c_str(),
                                  eng::store().getInt(keys::kbestCb, 0)),
              .size = 20,
              .anchor = {1, 1},
              .position = {0.985f * w, top},
              .name = gemnames::kCombo});
}

// Hits and the best combo are left alone, since they span the visit. The clock is not started
// here: startClock must follow.
void SwipeRun::start(std::function<void()> onEnd) {
  onEnd_ = std::move(onEnd);
  timeLeft_ = kRunSeconds;
  combo_ = 0;
  playing_ = true;
  layer_->scheduleOnce([this](float) { createSpLine(); }, 0.3f, kFirstRowKey);
}

// The direct call takes 31 to 30 at once; thirty scheduled ticks later the count is 0 and end
// runs.
void SwipeRun::startClock() {
  startTimer(0);
  layer_->schedule([this](float dt) { startTimer(dt); }, 1, kTimerKey);
}

void SwipeRun::showCounters() {
  comboLabel_->setVisible(true);
  timer_->setVisible(true);
}

void SwipeRun::startTimer(float) {
  timeLeft_ -= 1;
  timer_->setString(kit::format("%d", timeLeft_));
  if (timeLeft_ <= 0) end();
}

void SwipeRun::end() {
  playing_ = false;
  layer_->unschedule(kTimerKey);
  layer_->unschedule(kFirstRowKey);
  // A lift still waiting is dropped together with its flag; a flag left true would make liftFinger
  // ignore the lifts of the next run.
  layer_->unschedule(kLiftKey);
  liftPending_ = false;
  timer_->setVisible(false);
  comboLabel_->setVisible(false);
  clearRow();
  if (onEnd_) onEnd_();
}

void SwipeRun::createSpLine() {
  if (!playing_) return;
  clearRow();
  // With 0 here, whichever star is hit first counts as in order.
  lastIndex_ = 0;
  const gem::Row row = gem::drawRow(layer_->visibleSize(), rules::gameDice());
  for (int i = 0; i < row.count; ++i) {
    auto star = minebody::makeStar(i, row.star(i), row.dx);
    layer_->addChild(star, kRowZ);
    row_.push_back(star);
  }
}

void SwipeRun::clearRow() {
  for (const auto& star : row_) star->removeFromParent();
  row_.clear();
}

void SwipeRun::fingerDown(eng::Vec2 at) {
  // Without this the first sweep would cross the gap from an earlier swipe's last point to the new
  // one.
  lastPoint_.reset();
  touchAt(at);
}

void SwipeRun::touchAt(eng::Vec2 at) {
  const eng::Vec2 from = lastPoint_.value_or(at);
  lastPoint_ = at;
  if (!playing_) return;
  sweepRow(from, at);
  // The point stays a moment: a star growing under it still meets it.
  layer_->addChild(minebody::makeTouchPoint(at), kRowZ);
}

// Collects first and hits afterwards, because hitStar erases from row_ and would upset the loop
// over it. The copied pointers keep the stars alive meanwhile.
void SwipeRun::sweepRow(eng::Vec2 from, eng::Vec2 to) {
  struct Crossed {
    float along;
    eng::SpritePtr star;
  };
  std::vector<Crossed> crossed;
  for (const eng::SpritePtr& star : row_) {
    const auto& body = star->getPhysicsBody();
    if (!body || !body->isEnabled()) continue;
    if (auto along = gem::firstTouchAlong(from, to, star->getWorldCenter(),
                                          minebody::touchReach(*star)))
      crossed.push_back({*along, star});
  }
  std::stable_sort(crossed.begin(), crossed.end(),
                   [](const Crossed& a, const Crossed& b) { return a.along < b.along; });
  for (const Crossed& c : crossed) {
    // Switched off before the hit so that the touch point added later cannot meet the same star.
    minebody::disableBody(*c.star);
    hitStar(*c.star);
  }
}

void SwipeRun::liftFinger(std::optional<eng::Vec2> at) {
  if (playing_ && at && lastPoint_) sweepRow(*lastPoint_, *at);
  lastPoint_.reset();
  if (!playing_ || liftPending_) return;
  // The touch points the finger left just before it lifted meet the stars in the next physics
  // step; the lift is judged after that step, so a star reached at the last moment counts.
  liftPending_ = true;
  liftFrame_ = eng::director().getTotalFrames();
  layer_->schedule(
      [this](float) {
        // A lift in frame 100 is judged in frame 102 at the earliest.
        if (eng::director().getTotalFrames() < liftFrame_ + 2) return;
        layer_->unschedule(kLiftKey);
        liftPending_ = false;
        settleLift();
      },
      0, kLiftKey);
}

void SwipeRun::settleLift() {
  // Two or more stars left keep the row for another swipe; one left costs the combo; none left
  // brings a new row with the combo intact.
  if (!playing_ || row_.size() >= 2) return;
  if (row_.size() == 1) {
    combo_ = 0;
    showCombo();
    clearRow();
  }
  createSpLine();
}

void SwipeRun::contact(eng::Node& a, eng::Node& b) {
  eng::Node* star = nullptr;
  if (a.getTag() == minebody::kStarTag && b.getTag() == minebody::kTouchTag) star = &a;
  else if (b.getTag() == minebody::kStarTag && a.getTag() == minebody::kTouchTag) star = &b;
  if (!star) return;
  minebody::disableBody(a);
  minebody::disableBody(b);
  if (playing_) hitStar(*star);
}

void SwipeRun::hitStar(eng::Node& star) {
  auto it = std::find_if(row_.begin(), row_.end(),
                         [&](const eng::SpritePtr& s) { return s.get() == &star; });
  if (it == row_.end()) return;  // not of this row
  row_.erase(it);
  const int i = minebody::starIndex(star);
  // Skipping ahead is allowed, going back is not: hits on 0, 2, 1 give combos 1, 2, 0, and then
  // star 3 gives 1.
  if (i < lastIndex_) {
    minebody::dropStar(star);
    combo_ = 0;
  } else {
    minebody::burstStar(star);
    combo_ += 1;
    hits_ += 1;
  }
  lastIndex_ = i;
  bestCombo_ = std::max(bestCombo_, combo_);
  showCombo();
}

void SwipeRun::showCombo() {
  comboLabel_->setString(kit::format("%s: %d",
                                     LanguageManager::getInstance()->getStringForKey("cbs").c_str(),
                                     combo_));
}
