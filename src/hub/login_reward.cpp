#include "hub/login_reward.h"

#include <cstdint>

#include "app/panel_kit.h"
#include "common/numbers.h"
#include "data/purse.h"
#include "data/store_keys.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::format;

bool LoginReward::handles(const eng::Button& button) const {
  return button.getTag() == kTagLoginCollect;
}

void LoginReward::buttonPressed(eng::Button&) { collectLoginReward(); }

void LoginReward::back(eng::Node&) { collectLoginReward(); }

bool LoginReward::countDay() {
  eng::Store& st = store_;
  // A reward offered at an earlier start and never collected (the game was closed or killed
  // with its panel open) is offered again, the same amount, before any new day is counted.
  if (st.getInt(keys::kLoginDue, 0) > 0) return true;
  double last = st.getDouble(keys::LastLogin, 0.0);
  const double now = static_cast<double>(eng::wallClockNow());
  // The day's keys and the reward it offers are written together: a day is counted whole or
  // not at all, and its reward stays due until it is collected.
  if (last == 0) {
    st.batch([&] {
      st.setDouble(keys::LastLogin, now);
      st.setInt(keys::ContinueLogin, 1);
      st.setInt(keys::kLoginDue, loginReward());
    });
    return true;
  }
  if (now - last > 86400) {
    st.batch([&] {
      if (now - last > 172800) st.setInt(keys::ContinueLogin, 1);
      else st.setInt(keys::ContinueLogin, saturatingAdd(st.getInt(keys::ContinueLogin, 1), 1));
      st.setInt(keys::kTotalDayLogin, saturatingAdd(st.getInt(keys::kTotalDayLogin, 0), 1));
      st.setDouble(keys::LastLogin, now);
      st.setInt(keys::kLoginDue, loginReward());
    });
    return true;
  }
  return false;
}

int64_t LoginReward::loginReward() const {
  // In 64 bits: stored streaks and levels may be anything up to the int32 limit.
  int64_t streak = store_.getInt(keys::ContinueLogin, 1);
  int64_t levels = int64_t{store_.getInt(keys::lvWood, 1)} + store_.getInt(keys::lvMine, 1);
  // From the eleventh day on every day pays like the tenth.
  return streak < 11 ? saturatingMul64(saturatingMul64(streak, levels), 3)
                     : saturatingMul64(levels, 30);
}

void LoginReward::open() {
  const float w = visible().width, h = visible().height;
  auto layer = eng::Node::create();
  layer->setName("laLoginB");
  addLayer(layer, 9998);

  kit::addBackdrop(host_.scene(), *layer);

  int streak = store_.getInt(keys::ContinueLogin, 1);
  const int64_t due = store_.getInt64(keys::kLoginDue, loginReward());
  const auto text = lang_.numberTexts([&](const auto& amount) {
    return format("%s %d %s \n%s %s $", lang_.getStringForKey("login").c_str(), streak,
                  lang_.getStringForKey("dir").c_str(), lang_.getStringForKey("get").c_str(),
                  amount(due).c_str());
  });
  kit::addLabel(*layer, {.text = text.shown,
                         .size = 35,
                         .color = eng::colors::yellow,
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.8f * h},
                         .fitWidth = 0.85f * w,
                         .name = "lbLogin",
                         .exactText = text.exact});

  auto collect = kit::addButton(host_.scene(), *layer,
                                {.picture = "img/icon/btBt1.png",
                                 .position = {0.5f * w, 0.2f * h},
                                 .height = 0.13f * h,
                                 .name = "btLoginCollect",
                                 .z = 2,
                                 .tag = kTagLoginCollect});
  kit::addCaption(*layer, *collect, lang_.getStringForKey("continue"), 15, eng::colors::white,
                  0.95f);
}

void LoginReward::collectLoginReward() {
  if (auto layer = this->layer()) {
    layer->setVisible(false);
    layer->removeFromParent();
  }
  eng::Store& st = store_;
  // What was offered, paid once: the cash and the reward's end are one write, so a second
  // press (or a kill between the two) can never pay it twice.
  const int64_t due = st.getInt64(keys::kLoginDue, 0);
  if (due <= 0) return;
  st.batch([&] {
    Purse::get().earn(Currency::Cash, due, EarnReason::DailyLogin);
    st.setInt(keys::kLoginDue, 0);
  });
  kit::coinRain(host_.scene(), {0.5f * visible().width, 0.5f * visible().height});
  host_.refreshMoney();
}

}  // namespace hub
