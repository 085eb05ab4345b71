/*
 * Keeps the stored energy, its label and the one-second countdown in step. GetEcount is the full
 * recount: gem::refresh works out the outcome from the store and the clock, then the result is
 * stored, shown and used to start or stop the timer. Between recounts cdEnergy counts down by
 * itself and pays the point at zero. build must run first, since the other methods use the layer,
 * labels and button it sets.
 */
#include "modes/gem/energy_meter.h"

#include <algorithm>

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/clock.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/gem/gem_names.h"
#include "modes/gem/gem_rules.h"

namespace {
// Scheduling and unscheduling share this key, so stopCountdown reaches the timer GetEcount
// started.
constexpr const char* kCountdownKey = "cdEnergy";
}

void EnergyMeter::build(SceneLayer& layer, int addTag) {
  layer_ = &layer;
  eng::Store& st = eng::store();
  LanguageManager* lang = LanguageManager::getInstance();
  const float h = layer.visibleSize().height;
  const int max = st.getInt(keys::kMaxEnergy, 3);
  energy_ = kit::addLabel(layer, {.text = kit::format("%s: %d/%d ",
                                                      lang->getStringForKey("energy").c_str(),
                                                      st.getInt(keys::kCurEnergy, 3), max),
                                  .size = 18,
                                  .anchor = {0, 0.5f},
                                  .position = {3, 0.8f * h},
                                  .name = gemnames::kEnergy});
  // The button and the countdown are placed from this first text's size; later texts do not move
  // them.
  const eng::Size label = kit::displayedSize(*energy_);

  add_ = kit::addButton(layer, layer,
                        {.picture = "img/icon/btAdd.png",
                         .anchor = {0, 1},
                         .position = {3 + 1.03f * label.width, 0.8f * h},
                         .height = 1.13f * label.height,
                         .name = gemnames::kAddEnergy,
                         .tag = addTag});

  countdownLabel_ = kit::addLabel(layer, {.text = kit::format("%.0f:%.0f ", 0.0, 0.0),
                                          .size = 18,
                                          .anchor = {0, 1},
                                          .position = {3, 0.8f * h - label.height},
                                          .name = gemnames::kCountdown});
}

// With energy 0 of 3 and a due moment 20000 s past, one whole period has gone by since, so refresh
// gives 2 points, sets the due moment 36000 s after the old one and leaves 16000 s to count.
void EnergyMeter::GetEcount() {
  eng::Store& st = eng::store();
  const int32_t max = st.getInt(keys::kMaxEnergy, 3);
  const gem::Refresh r = gem::refresh(st.getInt(keys::kCurEnergy, 3), max,
                                      st.getDouble(keys::ktimeCdEnergy, 0), eng::wallClockNow());
  st.batch([&] {
    if (r.writeEnergy) st.setInt(keys::kCurEnergy, r.newEnergy);
    // A time past 2038 does not fit a 32-bit integer: stored as a double, which reads alike.
    if (r.writeDue) st.setDouble(keys::ktimeCdEnergy, static_cast<double>(r.newDue));
  });
  shown_ = r.shown;
  switch (r.countdown) {
    case gem::Countdown::Stop: stopCountdown(); break;
    case gem::Countdown::Start: showCountdown(true); [[fallthrough]];
    case gem::Countdown::Continue:
      countdown_ = r.secondsLeft;
      // The time left shows at once, not a second late; the first step comes a second later.
      showCountdownTime();
      layer_->schedule([this](float dt) { cdEnergy(dt); }, 1, kCountdownKey);
      break;
  }
  showLabel();
}

// Counts its own steps without asking the clock; the next GetEcount corrects any drift.
void EnergyMeter::cdEnergy(float) {
  countdown_ -= 1;
  showCountdownTime();
  if (countdown_ > 0) return;
  eng::Store& st = eng::store();
  const int32_t max = st.getInt(keys::kMaxEnergy, 3);
  // Reads the store again rather than shown_. At a stored 2 of 3 this gives 3, which ends the
  // countdown; at 1 of 3 it gives 2 and another period begins.
  const int cur = gem::countedEnergy(st.getInt(keys::kCurEnergy, 3), max) + 1;
  const int64_t due = timeFromDouble(st.getDouble(keys::ktimeCdEnergy, 0));
  st.batch([&] {
    st.setInt(keys::kCurEnergy, std::min(cur, gem::countedMax(max)));
    // The next point's moment goes with the point just given, or the next visit would pay
    // this one again.
    if (cur < max) st.setDouble(keys::ktimeCdEnergy, static_cast<double>(due + gem::kRefillPeriod));
  });
  if (cur < max) countdown_ = gem::kRefillPeriod;
  else stopCountdown();
  shown_ = std::min(cur, gem::countedMax(max));
  showLabel();
}

// Leaves the due moment alone, so a countdown already running keeps its progress.
void EnergyMeter::grantAdEnergy() {
  eng::Store& st = eng::store();
  const int32_t max = st.getInt(keys::kMaxEnergy, 3);
  const int cur = gem::countedEnergy(st.getInt(keys::kCurEnergy, 3), max);
  st.batch([&] {
    FastCode::getInstance()
        ->showRVideoAds();  // counts the request; the point does not wait for the advert
    st.setInt(keys::kCurEnergy, std::min(cur + 1, gem::countedMax(max)));
  });
  GetEcount();
  // Must follow GetEcount, whose Start case would show the button again.
  add_->setVisible(false);
}

// Does not start the timer itself; the caller follows with GetEcount, which schedules it.
bool EnergyMeter::takePoint() {
  eng::Store& st = eng::store();
  const int max = gem::countedMax(st.getInt(keys::kMaxEnergy, 3));
  const int cur = gem::countedEnergy(st.getInt(keys::kCurEnergy, 3), max);
  if (cur <= 0) return false;
  const bool wasFull = cur == max;
  st.batch([&] {
    // A full meter's due moment may be long past, and the next refresh would repay the spent point
    // at once. Below the maximum the running due moment stays.
    if (wasFull)
      st.setDouble(keys::ktimeCdEnergy,
                   static_cast<double>(eng::wallClockNow() + gem::kRefillPeriod));
    st.setInt(keys::kCurEnergy, cur - 1);
  });
  // The due moment is now ahead, so the next refresh answers Continue, which leaves visibility
  // alone; the label and button must be shown here.
  if (wasFull) showCountdown(true);
  shown_ = cur - 1;
  showLabel();
  return true;
}

void EnergyMeter::showLabel() {
  energy_->setString(
      kit::format("%s: %d/%d", LanguageManager::getInstance()->getStringForKey("energy").c_str(),
                  shown_, gem::countedMax(eng::store().getInt(keys::kMaxEnergy, 3))));
}

void EnergyMeter::showCountdown(bool shown) {
  countdownLabel_->setVisible(shown);
  add_->setVisible(shown);
}

void EnergyMeter::showCountdownTime() {
  countdownLabel_->setString(FastCode::getInstance()->getTimeStr(countdown_));
}

void EnergyMeter::stopCountdown() {
  layer_->unschedule(kCountdownKey);
  showCountdown(false);
}
