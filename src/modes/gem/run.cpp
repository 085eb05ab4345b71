// One run of the swipe game: the start and its energy, the run timer, the rows of stars, the
// touch points a finger leaves, the star contacts and the lift of the finger.
#include <algorithm>

#include "app/layout.h"
#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "data/store_keys.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/gem/gem_energy.h"
#include "modes/gem/mine_bodies.h"
#include "modes/gem/play_gem.h"
#include "modes/gem/star_row.h"

namespace {
constexpr const char* kTimerKey = "startTimer";
constexpr const char* kFirstRowKey = "firstRow";
constexpr const char* kLiftKey = "lift";
constexpr int kRunSeconds = 31;  // the first tick, at the press, shows 30
constexpr int kRowZ = 4;
}  // namespace

void PlayGem::startRun() {
  // One run at a time: a second press in the same frame, or during a run, does nothing.
  if (playing_) return;
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;
  const int max = gemenergy::countedMax(st.getInt(keys::kMaxEnergy, 3));
  const int cur = gemenergy::countedEnergy(st.getInt(keys::kCurEnergy, 3), max);
  if (cur <= 0) {
    kit::showPopup(*this, LanguageManager::getInstance()->getStringForKey("noEnergy"),
                   {0.5f * w, 0.5f * h + 0.15f * h}, 0.85f * w);
    return;
  }
  const bool wasFull = cur == max;
  st.batch([&] {
    if (wasFull)
      st.setDouble(keys::ktimeCdEnergy, static_cast<double>(eng::wallClockNow() + gemenergy::kRefillPeriod));
    st.setInt(keys::kCurEnergy, cur - 1);
  });
  if (wasFull) showCountdown(true);
  energyShown_ = cur - 1;
  showEnergyLabel();

  btStart_->setEnabled(false);
  btStart_->setVisible(false);
  timeLeft_ = kRunSeconds;
  combo_ = 0;
  playing_ = true;
  scheduleOnce([this](float) { createSpLine(); }, 0.3f, kFirstRowKey);

  GetEcount();
  startTimer(0);
  schedule([this](float dt) { startTimer(dt); }, 1, kTimerKey);
  lbCombo_->setVisible(true);
  lbTimer_->setVisible(true);
}

void PlayGem::startTimer(float) {
  timeLeft_ -= 1;
  lbTimer_->setString(kit::format("%d", timeLeft_));
  if (timeLeft_ <= 0) endRun();
}

void PlayGem::endRun() {
  playing_ = false;
  unschedule(kTimerKey);
  unschedule(kFirstRowKey);
  unschedule(kLiftKey);
  liftPending_ = false;
  lbTimer_->setVisible(false);
  lbCombo_->setVisible(false);
  clearRow();
  eng::Store& st = *store_;
  // The best combo and the gem are one settlement.
  st.batch([&] {
    if (st.getInt(keys::kbestCb, 0) < bestCombo_) st.setInt(keys::kbestCb, bestCombo_);
    createLaEnd();
  });
  if (auto start = std::dynamic_pointer_cast<eng::Button>(getChildByName(gemnames::kStart))) {
    start->setVisible(true);
    start->setEnabled(true);
  }
}

void PlayGem::createSpLine() {
  if (!playing_) return;
  clearRow();
  lastIndex_ = 0;
  const gemrow::Row row = gemrow::drawRow(visibleSize_);
  for (int i = 0; i < row.count; ++i) {
    auto star = minebody::makeStar(i, row.star(i), row.dx);
    addChild(star, kRowZ);
    row_.push_back(star);
  }
}

void PlayGem::clearRow() {
  for (const auto& star : row_) star->removeFromParent();
  row_.clear();
}

bool PlayGem::onTouchBegan(const eng::Touch& t) {
  if (playing_) addTouchPoint(t.location);
  return true;
}

void PlayGem::onTouchMoved(const eng::Touch& t) {
  if (playing_) addTouchPoint(t.location);
}

void PlayGem::onTouchEnded(const eng::Touch&) { liftFinger(); }

void PlayGem::onTouchCancelled(const eng::Touch&) { liftFinger(); }

void PlayGem::addTouchPoint(eng::Vec2 at) { addChild(minebody::makeTouchPoint(at), kRowZ); }

void PlayGem::liftFinger() {
  if (!playing_ || liftPending_) return;
  // The touch points the finger left just before it lifted meet the stars in the next physics
  // step; the lift is judged after that step, so a star reached at the last moment counts.
  liftPending_ = true;
  liftFrame_ = eng::director().getTotalFrames();
  schedule(
      [this](float) {
        if (eng::director().getTotalFrames() < liftFrame_ + 2) return;
        unschedule(kLiftKey);
        liftPending_ = false;
        settleLift();
      },
      0, kLiftKey);
}

void PlayGem::settleLift() {
  if (!playing_ || row_.size() >= 2) return;
  if (row_.size() == 1) {
    combo_ = 0;
    showCombo();
    clearRow();
  }
  createSpLine();
}

bool PlayGem::onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2) {
  eng::Node* star = nullptr;
  if (a.getTag() == minebody::kStarTag && b.getTag() == minebody::kTouchTag) star = &a;
  else if (b.getTag() == minebody::kStarTag && a.getTag() == minebody::kTouchTag) star = &b;
  if (!star) return true;
  minebody::disableBody(a);
  minebody::disableBody(b);
  if (playing_) hitStar(*star);
  return true;
}

void PlayGem::hitStar(eng::Node& star) {
  auto it = std::find_if(row_.begin(), row_.end(), [&](const eng::SpritePtr& s) { return s.get() == &star; });
  if (it == row_.end()) return;  // not of this row
  row_.erase(it);
  const int i = minebody::starIndex(star);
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

void PlayGem::showCombo() {
  lbCombo_->setString(kit::format("%s: %d", lang_->getStringForKey("cbs").c_str(), combo_));
}
