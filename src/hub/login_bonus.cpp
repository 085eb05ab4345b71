// Three checks of every hub build: the daily login reward, the one-time update bonus, and the
// expiry of the double-speed boost.
#include <algorithm>
#include <cstdint>

#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/gem_dao.h"
#include "data/store_keys.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using kit::format;

namespace {
// The most gems the update bonus draws (a real save asks for a few hundred at most).
constexpr int64_t kMaxUpdateBonusGems = 10000;
}  // namespace

void MainMenu::checkLoginTime() {
  eng::Store& st = *store_;
  // A reward offered at an earlier start and never collected (the game was closed or killed
  // with its panel open) is offered again, the same amount, before any new day is counted.
  if (st.getInt(keys::kLoginDue, 0) > 0) {
    createLALoginBouns();
  } else {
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
      createLALoginBouns();
    } else if (now - last > 86400) {
      st.batch([&] {
        if (now - last > 172800) st.setInt(keys::ContinueLogin, 1);
        else st.setInt(keys::ContinueLogin, saturatingAdd(st.getInt(keys::ContinueLogin, 1), 1));
        st.setInt(keys::kTotalDayLogin, saturatingAdd(st.getInt(keys::kTotalDayLogin, 0), 1));
        st.setDouble(keys::LastLogin, now);
        st.setInt(keys::kLoginDue, loginReward());
      });
      createLALoginBouns();
    }
  }
  // The boost lasts ten minutes from its purchase.
  auto started = timeFromDouble(st.getDouble(keys::KX2SpeedTime, 0));
  if (fast_->checkTime(started, 600)) st.setBool(keys::KisX2Speed, false);
}

int MainMenu::loginReward() const {
  // In 64 bits: stored streaks and levels may be anything up to the int32 limit.
  int64_t streak = store_->getInt(keys::ContinueLogin, 1);
  int64_t levels = int64_t{store_->getInt(keys::lvWood, 1)} + store_->getInt(keys::lvMine, 1);
  // From the eleventh day on every day pays like the tenth.
  return saturatingAdd(0, streak < 11 ? streak * levels * 3 : levels * 30);
}

void MainMenu::createLALoginBouns() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName("laLoginB");
  addChild(layer, 9998);

  kit::addBackdrop(*this, *layer);

  int streak = store_->getInt(keys::ContinueLogin, 1);
  kit::addLabel(*layer, {.text = format("%s %d %s \n%s %d $", lang_->getStringForKey("login").c_str(), streak,
                                        lang_->getStringForKey("dir").c_str(), lang_->getStringForKey("get").c_str(),
                                        store_->getInt(keys::kLoginDue, loginReward())),
                         .size = 35,
                         .color = eng::colors::yellow,
                         .anchor = {0.5f, 1},
                         .position = {0.5f * w, 0.8f * h},
                         .fitWidth = 0.85f * w,
                         .name = "lbLogin"});

  auto collect = kit::addButton(*this, *layer,
                                {.picture = "img/icon/btBt1.png",
                                 .position = {0.5f * w, 0.2f * h},
                                 .height = 0.13f * h,
                                 .name = "btLoginCollect",
                                 .z = 2,
                                 .tag = hub::kTagLoginCollect});
  kit::addCaption(*layer, *collect, lang_->getStringForKey("continue"), 15, eng::colors::white, 0.95f);
}

void MainMenu::collectLoginReward() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  if (auto layer = getChildByName("laLoginB")) {
    layer->setVisible(false);
    layer->removeFromParent();
  }
  eng::Store& st = *store_;
  // What was offered, paid once: the cash and the reward's end are one write, so a second
  // press (or a kill between the two) can never pay it twice.
  const int due = st.getInt(keys::kLoginDue, 0);
  if (due <= 0) return;
  int cash = 0;
  st.batch([&] {
    cash = saturatingAdd(st.getInt(keys::kcash, 0), due);
    st.setInt(keys::kcash, cash);
    st.setInt(keys::kLoginDue, 0);
  });
  kit::coinRain(*this, {0.5f * w, 0.5f * h});
  cashShown_ = cash;
  setMoneyText(*lbCash_, std::to_string(cash) + " $");
}

void MainMenu::createUpdateBonusLa() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;
  int totalKata = st.getInt(keys::kTotalKata, 0);
  int ads = st.getInt(keys::qTotalAdsWatched, 0);
  int k = totalKata / 5;
  int a = ads / 5 + 1;

  auto layer = eng::Node::create();
  layer->setName("laBonus");
  addChild(layer, 999);

  kit::addBackCaption(*layer, *kit::addBackButton(*this, *layer, 0.12f, hub::kTagCloseByName, "laBonus", 12),
                      15, 13);
  kit::addBackdrop(*this, *layer);

  auto addText = [&](const std::string& text, float size, float y, const char* name) {
    kit::addLabel(*layer, {.text = text,
                           .size = size,
                           .color = eng::colors::yellow,
                           .anchor = {0.5f, 1},
                           .position = {0.5f * w, y},
                           .fitWidth = 0.85f * w,
                           .name = name,
                           .z = 5});
  };
  addText(lang_->getStringForKey("nVerC"), 30, 0.95f * h, "lbBonusTitle");
  addText(lang_->getStringForKey("tksPUp"), 20, 0.75f * h, "lbBonusThanks");
  std::string gemText = lang_->getStringForKey("gem");
  addText(format("%s: %d +%d %s \n %s: %d +%d %s", lang_->getStringForKey("tKSm").c_str(), totalKata,
                 k + 1, gemText.c_str(), lang_->getStringForKey("tAds").c_str(), ads, a,
                 gemText.c_str()),
          20, 0.385f * h, "lbBonusDetail");

  // Paid in full as soon as the panel shows.
  int cash = saturatingAdd(st.getInt(keys::kcash, 0), 333);
  st.setInt(keys::kcash, cash);
  int coins = saturatingAdd(st.getInt(keys::kcoin, 1), 2222222);
  st.setInt(keys::kcoin, coins);
  setMoneyText(*lbCoin_, std::to_string(coins));
  setMoneyText(*lbCash_, std::to_string(cash) + " $");
  cashShown_ = cash;
  // One gem more than the two counts shown, each drawn with the bonus. A damaged save's huge
  // counts would draw hundreds of millions of gems and hang the hub: no real save comes near
  // the cap.
  const int64_t wanted = int64_t{k} + a + 2;
  const int64_t gems = std::min<int64_t>(wanted, kMaxUpdateBonusGems);
  if (gems < wanted)
    eng::logWarn("hub", "update bonus: " + std::to_string(wanted) + " gems asked, " +
                            std::to_string(gems) + " given");
  for (int64_t i = 0; i < gems; ++i) {
    st.setInt(keys::kGemBonuss, 50);
    gem_->getNewGems();
  }
}
