// The hub's side panels: settings (music, sound, language, more games, gift code, help, rating),
// the language list, the help pages, the rating prompt and the gift-code entry.
#include <cstdlib>

#include "app/panel_kit.h"
#include "app/scenes.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using kit::displayedSize;
using kit::format;
using kit::scaleToWidth;

namespace {

// The language ids the list offers, in its order.
constexpr int kLanguageOrder[] = {0, 7, 5, 9, 4, 20, 21, 2};

const char* musicIcon(int kmusic) { return kmusic == 1 ? "img/icon/mOff.png" : "img/icon/mOn.png"; }
const char* soundIcon(int ksound) { return ksound == 1 ? "img/icon/sOff.png" : "img/icon/sOn.png"; }

// The language buttons: each flag stretched to these shares of the visible width and height.
constexpr float kFlagWidth = 0.15f, kFlagHeight = 0.085f;

}  // namespace

void MainMenu::createlaSetting() {
  eng::Node& panel = *laSetting_;
  // Built once per hub visit: later opens only show it, icons as their own taps left them.
  if (panel.getName() != "111") {
    panel.setVisible(true);
    return;
  }
  panel.setName("LaSetting");
  panel.setVisible(true);
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;

  kit::addBackdrop(*this, panel);
  kit::addBackCaption(panel, *kit::addBackButton(*this, panel, 0.12f, hub::kTagHide, "btSettingBack"));

  auto flag = kit::addButton(*this, panel,
                             {.picture = lang_->getImgLanguage(lang_->currentLanguage()),
                              .anchor = {0, 0.5f},
                              .width = kFlagWidth * w,
                              .height = kFlagHeight * h,
                              .name = "createLaLang",
                              .z = 2,
                              .tag = hub::kTagLanguages});
  flag->setPosition(0.058f * w, 0.85f * h - displayedSize(*flag).height);

  // Two rows of three icons, 0.12 W wide.
  auto icon = [&](const std::string& picture, int tag, float x, float y, const char* name) {
    return kit::addButton(*this, panel,
                          {.picture = picture, .position = {x * w, y * h}, .width = 0.12f * w, .name = name, .z = 2,
                           .tag = tag});
  };
  icon(musicIcon(st.getInt(keys::kmusic, 0)), hub::kTagMusic, 0.25f, 0.85f, "btMusic");
  icon(soundIcon(st.getInt(keys::ksound, 0)), hub::kTagSound, 0.5f, 0.85f, "btSound");
  auto more = icon("img/icon/btMore.png", hub::kTagMoreGames, 0.75f, 0.85f, "btMore");
  icon("img/icon/bthow.png", hub::kTagHowToPlay, 0.25f, 0.35f, "btHow");
  icon("img/icon/btgift.png", hub::kTagGiftCode, 0.5f, 0.35f, "btGift");
  icon("img/icon/btLike.png", hub::kTagRate, 0.75f, 0.35f, "btLike");

  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) >= 6) {
    // A plain picture on the more-games button's top-right corner: a tap on it still reaches
    // the button.
    kit::addSprite(panel, {.picture = "img/icon/dot.png",
                           .anchor = {0, 1},
                           .position = kit::pointOf(*more, {1, 1}),
                           .width = 0.03f * w,
                           .name = "btNew",
                           .z = 3});
  }
}

void MainMenu::toggleMusic(eng::Button* button) {
  fast_->MusicOnOff();
  button->loadTextureNormal(musicIcon(store_->getInt(keys::kmusic, 0)));
  scaleToWidth(*button, 0.12f * visibleSize_.width);
}

void MainMenu::toggleSound(eng::Button* button) {
  fast_->soundOnOff();
  button->loadTextureNormal(soundIcon(store_->getInt(keys::ksound, 0)));
  scaleToWidth(*button, 0.12f * visibleSize_.width);
}

void MainMenu::moreGames() {
  fast_->MoreGames();
  eng::Store& st = *store_;
  // Following the promotion once retires its dot from the next hub build on.
  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) > 5)
    st.setInt(keys::KpromoKataDun, 1);
}

void MainMenu::createLaLang() {
  eng::Node& panel = *laLang_;
  if (panel.getName() != "111") {
    panel.setVisible(true);
    return;
  }
  panel.setName("LaLang");
  panel.setVisible(true);
  const float w = visibleSize_.width, h = visibleSize_.height;

  // A tap outside the list closes it.
  auto outside = kit::addBackdrop(*this, panel, "img/bg/bg00.png", hub::kTagHide);
  outside->setAnchorPoint({0.5f, 0.5f});
  outside->setPosition(0.5f * w, 0.5f * h);
  outside->setName("btLangOutside");

  // The list hangs below the settings' language button, the current language left out.
  const int current = lang_->currentLanguage();  // this run's (--lang) or the stored one
  int k = 2;
  for (int id : kLanguageOrder) {
    if (id == current) continue;
    auto flag = kit::addButton(*this, panel,
                               {.picture = lang_->getImgLanguage(id),
                                .anchor = {0, 0.5f},
                                .width = kFlagWidth * w,
                                .height = kFlagHeight * h,
                                .name = format("%d", id),
                                .z = 5,
                                .tag = hub::kTagLanguage});
    flag->setPosition(0.058f * w, 0.85f * h - static_cast<float>(k) * displayedSize(*flag).height);
    ++k;
  }
}

void MainMenu::switchLanguage(eng::Button* button) {
  char* end = nullptr;
  long id = std::strtol(button->getName().c_str(), &end, 10);
  // Only the list's own buttons come here, named by their language id.
  if (end == button->getName().c_str() || *end != '\0') return;
  lang_->setLanguage(static_cast<int>(id));
  // Every text is made again in the new language and font.
  scenes::go(scenes::Id::Hub, eng::Transition::slideInRight(1));
}

void MainMenu::createLaHelp() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName("laHelp");
  addChild(layer, 999);
  helpPage_ = 1;

  kit::addBackdrop(*this, *layer, "img/help/h1.jpg", hub::kTagHelpPage, 2)->setName("btHelpPage");
  kit::addLabel(*layer, {.text = lang_->getStringForKey("HTP") + "\n" + lang_->getStringForKey("TTN"),
                         .size = 35,
                         .color = eng::colors::yellow,
                         .anchor = {0.5f, 0},
                         .position = {0.5f * w, 0.05f * h},
                         .fitWidth = 0.95f * w,  // kept on the screen whatever the language's wording
                         .name = "lbHelp",
                         .z = 3});
}

void MainMenu::nextHelpPage(eng::Button* page) {
  if (helpPage_ > 4) {
    kit::closeByName(*this, "laHelp");
    return;
  }
  ++helpPage_;
  page->loadTextureNormal(format("img/help/h%d.jpg", helpPage_));
  kit::stretchOver(*page, visibleSize_);
}

void MainMenu::createlaRate() {
  eng::Node& panel = *laRate_;
  // Rebuilt on every open.
  if (panel.getName() != "111") panel.removeAllChildren();
  panel.setName("laRate");
  panel.setVisible(true);
  const float w = visibleSize_.width, h = visibleSize_.height;

  kit::addBackdrop(*this, panel);
  kit::addBackCaption(panel, *kit::addBackButton(*this, panel, 0.12f, hub::kTagHide, "btRateBack"));

  auto title = kit::addLabel(panel, {.text = format("%s", lang_->getStringForKey("rate").c_str()),
                                     .size = 35,
                                     .position = {0.5f * w, 0.9f * h},
                                     .fitWidth = 0.95f * w,
                                     .name = "lbRateTitle",
                                     .z = 2});
  auto body = kit::addLabel(panel, {.text = lang_->getStringForKey("rates"),
                                    .size = 25,
                                    .position = {0.5f * w, 0.9f * h - 1.2f * displayedSize(*title).height},
                                    .fitWidth = 0.95f * w,
                                    .name = "lbRateBody",
                                    .z = 2});

  auto confirm = kit::addButton(*this, panel,
                                {.picture = "img/icon/btBt1.png",
                                 .anchor = {0.5f, 1},
                                 .position = {0.5f * w, body->getPositionY() - 1.5f * displayedSize(*body).height},
                                 .height = 0.12f * h,
                                 .name = "btRateConfirm",
                                 .z = 2,
                                 .tag = hub::kTagRate});
  // The caption stands on the button's bottom edge.
  const eng::Size cs = displayedSize(*confirm);
  kit::addLabel(panel, {.text = lang_->getStringForKey("confirm"),
                        .size = 25,
                        .anchor = {0.5f, 0},
                        .position = {confirm->getPositionX(), confirm->getPositionY() - cs.height},
                        .fitWidth = 0.95f * cs.width,
                        .z = 3});
}

void MainMenu::rateGame() {
  eng::Store& st = *store_;
  fast_->RateGame();
  laRate_->setVisible(false);
  // The coins and the flag that they were given together: never paid twice.
  st.batch([&] {
    st.setInt(keys::qRateGame, 1);
    // Only a player who rates before the automatic prompt ever showed gets the coins.
    if (st.getInt(keys::showrate, 0) == 0) {
      int coins = saturatingAdd(st.getInt(keys::kcoin, 0), 50000);
      st.setInt(keys::kcoin, coins);
      setMoneyText(*lbCoin_, format("%d", coins));
    }
    st.setInt(keys::showrate, 1);
  });
}

void MainMenu::createLaGiftCode() {
  eng::Node& panel = *laGiftCode_;
  // Rebuilt on every open, which clears an earlier result.
  if (panel.getName() != "111") panel.removeAllChildren();
  panel.setName("LaGiftCode");
  panel.setVisible(true);
  const float w = visibleSize_.width, h = visibleSize_.height;
  const std::string& font = lang_->getFontPath();

  kit::addBackdrop(*this, panel);

  auto title = kit::addLabel(panel, {.text = lang_->getStringForKey("eGC"),
                                     .size = 35,
                                     .color = eng::colors::yellow,
                                     .anchor = {0.5f, 0},
                                     .position = {0.5f * w, 0.75f * h},
                                     .fitWidth = 0.85f * w,
                                     .name = "lbGift",
                                     .z = 2});

  const eng::Size ts = displayedSize(*title);
  auto box = eng::EditBox::create({ts.width, 0.5f * ts.height}, "img/icon/btEditBox.png");
  box->setAnchorPoint({0.5f, 1});
  box->setPosition(0.5f * w, 0.65f * h);
  box->setFont(font, 0.3f * ts.height);
  box->setFontColor(eng::colors::black);
  box->setName("ebGift");
  panel.addChild(box, 2);

  // Two big buttons side by side, each with its caption just above its bottom edge.
  auto bigButton = [&](int tag, float x, const std::string& text, const char* name) {
    auto b = kit::addButton(*this, panel,
                            {.picture = "img/icon/btBt1.png",
                             .anchor = {0.5f, 0},
                             .position = {x * w, 0.25f * h},
                             .height = 0.13f * h,
                             .name = name,
                             .z = 2,
                             .tag = tag});
    const eng::Size bs = displayedSize(*b);
    kit::addLabel(panel, {.text = text,
                          .size = 20,
                          .anchor = {0.5f, 0},
                          .position = {b->getPositionX(), b->getPositionY() + 0.1f * bs.height},
                          .fitWidth = 0.95f * bs.width,
                          .z = 13});
  };
  bigButton(hub::kTagGiftContinue, 0.75f, lang_->getStringForKey("continue"), "btGiftContinue");
  bigButton(hub::kTagHide, 0.25f, lang_->getStringForKey("return"), "btGiftReturn");
}

void MainMenu::redeemGiftCode() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto box = eng::childAs<eng::EditBox>(*laGiftCode_, "ebGift");
  auto result = eng::childAs<eng::Label>(*laGiftCode_, "lbGift");
  if (!box || !result) return;

  // The code marked used and its coins paid together.
  int coins = 0, total = 0;
  store_->batch([&] {
    coins = fast_->getCoinGift(box->getText());
    if (coins > 0) {
      total = saturatingAdd(store_->getInt(keys::kcoin, 0), coins);
      store_->setInt(keys::kcoin, total);
    }
  });
  if (coins > 0) {
    result->setString(format("%s %d %s", lang_->getStringForKey("get").c_str(), coins,
                             lang_->getStringForKey("coin").c_str()));
    setMoneyText(*lbCoin_, format("%d", total));
    kit::coinRain(*this, {0.5f * w, 0.5f * h}, 99999);
  } else {
    result->setString(lang_->getStringForKey(coins < 0 ? "cUsed" : "invalGC"));
  }
  // The result takes the title's place and fits it the same way.
  result->setScale(1);
  kit::fitWidth(*result, 0.85f * w);
}
