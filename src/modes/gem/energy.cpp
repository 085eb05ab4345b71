// The mine's energy: the refresh from the store and the clock, the countdown to the next point,
// and the point an advert grants.
#include <algorithm>

#include "app/layout.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/clock.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/gem/gem_energy.h"
#include "modes/gem/play_gem.h"

namespace {
constexpr const char* kCountdownKey = "cdEnergy";
}

void PlayGem::GetEcount() {
  eng::Store& st = *store_;
  const int32_t max = st.getInt(keys::kMaxEnergy, 3);
  const gemenergy::Refresh r = gemenergy::refresh(st.getInt(keys::kCurEnergy, 3), max,
                                                  st.getDouble(keys::ktimeCdEnergy, 0), eng::wallClockNow());
  st.batch([&] {
    if (r.writeEnergy) st.setInt(keys::kCurEnergy, r.newEnergy);
    // A time past 2038 does not fit a 32-bit integer: stored as a double, which reads alike.
    if (r.writeDue) st.setDouble(keys::ktimeCdEnergy, static_cast<double>(r.newDue));
  });
  energyShown_ = r.shown;
  switch (r.countdown) {
    case gemenergy::Countdown::Stop: stopCountdown(); break;
    case gemenergy::Countdown::Start: showCountdown(true); [[fallthrough]];
    case gemenergy::Countdown::Continue:
      countdown_ = r.secondsLeft;
      // The time left shows at once, not a second late; the first step comes a second later.
      showCountdownTime();
      schedule([this](float dt) { cdEnergy(dt); }, 1, kCountdownKey);
      break;
  }
  showEnergyLabel();
}

void PlayGem::cdEnergy(float) {
  countdown_ -= 1;
  showCountdownTime();
  if (countdown_ > 0) return;
  eng::Store& st = *store_;
  const int32_t max = st.getInt(keys::kMaxEnergy, 3);
  const int cur = gemenergy::countedEnergy(st.getInt(keys::kCurEnergy, 3), max) + 1;
  const int64_t due = timeFromDouble(st.getDouble(keys::ktimeCdEnergy, 0));
  st.batch([&] {
    st.setInt(keys::kCurEnergy, std::min(cur, gemenergy::countedMax(max)));
    // The next point's moment goes with the point just given, or the next visit would pay
    // this one again.
    if (cur < max) st.setDouble(keys::ktimeCdEnergy, static_cast<double>(due + gemenergy::kRefillPeriod));
  });
  if (cur < max) countdown_ = gemenergy::kRefillPeriod;
  else stopCountdown();
  energyShown_ = std::min(cur, gemenergy::countedMax(max));
  showEnergyLabel();
}

void PlayGem::grantAdEnergy() {
  // The offer goes with its first confirm: a second tap in the same frame grants nothing.
  if (!getChildByName(gemnames::kAdOffer)) return;
  removeChildByName(gemnames::kAdOffer);
  eng::Store& st = *store_;
  const int32_t max = st.getInt(keys::kMaxEnergy, 3);
  const int cur = gemenergy::countedEnergy(st.getInt(keys::kCurEnergy, 3), max);
  st.batch([&] {
    fast_->showRVideoAds();  // counts the request; the point does not wait for the advert
    st.setInt(keys::kCurEnergy, std::min(cur + 1, gemenergy::countedMax(max)));
  });
  GetEcount();
  btAdd_->setVisible(false);
}

void PlayGem::showEnergyLabel() {
  lbEnergy_->setString(kit::format("%s: %d/%d", lang_->getStringForKey("energy").c_str(), energyShown_,
                                   gemenergy::countedMax(store_->getInt(keys::kMaxEnergy, 3))));
}

void PlayGem::showCountdown(bool shown) {
  lbCountdown_->setVisible(shown);
  btAdd_->setVisible(shown);
}

void PlayGem::showCountdownTime() { lbCountdown_->setString(fast_->getTimeStr(countdown_)); }

void PlayGem::stopCountdown() {
  unschedule(kCountdownKey);
  showCountdown(false);
}
