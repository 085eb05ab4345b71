// Three checks of every hub build: the daily login reward, the one-time update bonus, and the
// expiry of the double-speed boost.
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/gem_dao.h"
#include "data/store_keys.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "hub/hub_layout.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using hub::format;
using hub::scaleToHeight;
using hub::stretchOver;

void MainMenu::checkLoginTime() {
  eng::Store& st = *store_;
  double last = st.getDouble(keys::LastLogin, 0.0);
  const double now = static_cast<double>(eng::wallClockNow());
  if (last == 0) {
    st.setDouble(keys::LastLogin, now);
    st.setInt(keys::ContinueLogin, 1);
    createLALoginBouns();
  } else if (now - last > 86400) {
    if (now - last > 172800) st.setInt(keys::ContinueLogin, 1);
    else st.setInt(keys::ContinueLogin, saturatingAdd(st.getInt(keys::ContinueLogin, 1), 1));
    st.setInt(keys::kTotalDayLogin, saturatingAdd(st.getInt(keys::kTotalDayLogin, 0), 1));
    st.setDouble(keys::LastLogin, now);
    createLALoginBouns();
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

  auto backdrop = eng::Button::create("img/bg/bgB80.png");
  stretchOver(*backdrop, visibleSize_);
  layer->addChild(backdrop);

  int streak = store_->getInt(keys::ContinueLogin, 1);
  std::string text = format("%s %d %s \n%s %d $", lang_->getStringForKey("login").c_str(), streak,
                            lang_->getStringForKey("dir").c_str(),
                            lang_->getStringForKey("get").c_str(), loginReward());
  auto message = eng::Label::create(text, lang_->getFontPath(), 35);
  message->setColor(eng::colors::yellow);
  message->setAnchorPoint({0.5f, 1});
  message->setPosition(0.5f * w, 0.8f * h);
  message->setScale(fast_->scaleText(*message, 0.85f * w));
  message->setName("lbLogin");
  layer->addChild(message);

  auto collect = makeButton("img/icon/btBt1.png", 23);
  scaleToHeight(*collect, 0.13f * h);
  collect->setPosition(0.5f * w, 0.2f * h);
  collect->setName("btLoginCollect");
  layer->addChild(collect, 2);

  auto caption = eng::Label::create(lang_->getStringForKey("continue"), lang_->getFontPath(), 15);
  caption->setPosition(collect->getPosition());
  eng::Size bs = collect->getContentSize();
  caption->setScale(fast_->scaleText(*caption, 0.95f * bs.width * collect->getScaleX()));
  layer->addChild(caption, 3);
}

void MainMenu::collectLoginReward() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  if (auto layer = getChildByName("laLoginB")) {
    layer->setVisible(false);
    layer->removeFromParent();
  }
  eng::Store& st = *store_;
  int cash = saturatingAdd(st.getInt(keys::kcash, 0), loginReward());
  st.setInt(keys::kcash, cash);
  fast_->PlaySoundEffec("sound/Pickup_Coin26.wav");
  auto rain = eng::ParticleSystem::create("img/effect/GoldRain.plist");
  rain->setPosition(0.5f * w, 0.5f * h);
  rain->setScale(0.3f);
  addChild(rain, 999);
  cashShown_ = cash;
  lbCash_->setString(std::to_string(cash) + " $");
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

  auto back = makeButton("img/icon/btBack.png", 32);
  scaleToHeight(*back, 0.12f * h);
  back->setAnchorPoint({0, 1});
  back->setPosition(5, h - 5);
  back->setName("laBonus");
  layer->addChild(back, 12);

  auto backdrop = eng::Button::create("img/bg/bgB80.png");
  stretchOver(*backdrop, visibleSize_);
  layer->addChild(backdrop);

  auto addText = [&](const std::string& text, float size, float y, const char* name) {
    auto label = eng::Label::create(text, lang_->getFontPath(), size);
    label->setColor(eng::colors::yellow);
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(0.5f * w, y);
    label->setScale(fast_->scaleText(*label, 0.85f * w));
    label->setName(name);
    layer->addChild(label, 5);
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
  lbCoin_->setString(std::to_string(coins));
  lbCash_->setString(std::to_string(cash) + " $");
  cashShown_ = cash;
  // One gem more than the two counts shown, each drawn with the bonus.
  for (int i = 0; i < k + a + 2; ++i) {
    st.setInt(keys::kGemBonuss, 50);
    gem_->getNewGems();
  }
}
