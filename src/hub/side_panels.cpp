// The hub's side panels: settings (music, sound, language, more games, gift code, help, rating),
// the language list, the help pages, the rating prompt and the gift-code entry.
#include <cstdlib>

#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "hub/hub_layout.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using hub::displayedSize;
using hub::format;
using hub::scaleToHeight;
using hub::scaleToWidth;

namespace {

// The language ids the list offers, in its order.
constexpr int kLanguageOrder[] = {0, 7, 5, 9, 4, 20, 21, 2};

const char* musicIcon(int kmusic) { return kmusic == 1 ? "img/icon/mOff.png" : "img/icon/mOn.png"; }
const char* soundIcon(int ksound) { return ksound == 1 ? "img/icon/sOff.png" : "img/icon/sOn.png"; }

// A picture stretched to 0.15 w x 0.085 h: the language buttons.
void stretchFlag(eng::Node& flag, eng::Size visible) {
  eng::Size cs = flag.getContentSize();
  if (cs.width > 0 && cs.height > 0)
    flag.setScale(0.15f * visible.width / cs.width, 0.085f * visible.height / cs.height);
}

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

  addBackdrop(panel);
  addBackCaption(panel, *addBackButton(panel, 0.12f, 10, "btSettingBack"));

  auto flag = makeButton(lang_->getImgLanguage(st.getInt(keys::lcase, 0)), 24);
  stretchFlag(*flag, visibleSize_);
  flag->setAnchorPoint({0, 0.5f});
  flag->setPosition(0.058f * w, 0.85f * h - displayedSize(*flag).height);
  flag->setName("createLaLang");
  panel.addChild(flag, 2);

  auto icon = [&](const std::string& picture, int tag, float x, float y, const char* name) {
    auto b = makeButton(picture, tag);
    scaleToWidth(*b, 0.12f * w);
    b->setPosition(x * w, y * h);
    b->setName(name);
    panel.addChild(b, 2);
    return b;
  };
  icon(musicIcon(st.getInt(keys::kmusic, 0)), 19, 0.25f, 0.85f, "btMusic");
  icon(soundIcon(st.getInt(keys::ksound, 0)), 20, 0.5f, 0.85f, "btSound");
  auto more = icon("img/icon/btMore.png", 22, 0.75f, 0.85f, "btMore");
  icon("img/icon/bthow.png", 29, 0.25f, 0.35f, "btHow");
  icon("img/icon/btgift.png", 26, 0.5f, 0.35f, "btGift");
  icon("img/icon/btLike.png", 21, 0.75f, 0.35f, "btLike");

  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) >= 6) {
    // A plain picture: a tap on it still reaches the more-games button.
    auto dot = eng::Sprite::create("img/icon/dot.png");
    scaleToWidth(*dot, 0.03f * w);
    eng::Size ms = displayedSize(*more);
    dot->setAnchorPoint({0, 1});
    dot->setPosition(more->getPositionX() + 0.5f * ms.width, more->getPositionY() + 0.5f * ms.height);
    dot->setName("btNew");
    panel.addChild(dot, 3);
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
  auto outside = addBackdrop(panel, "img/bg/bg00.png", 10);
  outside->setAnchorPoint({0.5f, 0.5f});
  outside->setPosition(0.5f * w, 0.5f * h);
  outside->setName("btLangOutside");

  // The list hangs below the settings' language button, the current language left out.
  const int current = store_->getInt(keys::lcase, 0);
  int k = 2;
  for (int id : kLanguageOrder) {
    if (id == current) continue;
    auto flag = makeButton(lang_->getImgLanguage(id), 25);
    stretchFlag(*flag, visibleSize_);
    flag->setAnchorPoint({0, 0.5f});
    flag->setPosition(0.058f * w, 0.85f * h - static_cast<float>(k) * displayedSize(*flag).height);
    flag->setName(format("%d", id));
    panel.addChild(flag, 5);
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
  eng::director().replaceScene(MainMenu::createScene(), eng::Transition::slideInRight(1));
}

void MainMenu::createLaHelp() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName("laHelp");
  addChild(layer, 999);
  helpPage_ = 1;

  addBackdrop(*layer, "img/help/h1.jpg", 28, 2)->setName("btHelpPage");

  auto text = eng::Label::create(lang_->getStringForKey("HTP") + "\n" + lang_->getStringForKey("TTN"),
                                 lang_->getFontPath(), 35, eng::colors::yellow);
  text->setAnchorPoint({0.5f, 0});
  text->setPosition(0.5f * w, 0.05f * h);
  // Kept on the screen whatever the language's wording.
  text->setScale(fast_->scaleText(*text, 0.95f * w));
  text->setName("lbHelp");
  layer->addChild(text, 3);
}

void MainMenu::nextHelpPage(eng::Button* page) {
  if (helpPage_ > 4) {
    removeChildByName("laHelp");
    return;
  }
  ++helpPage_;
  page->loadTextureNormal(format("img/help/h%d.jpg", helpPage_));
  hub::stretchOver(*page, visibleSize_);
}

void MainMenu::createlaRate() {
  eng::Node& panel = *laRate_;
  // Rebuilt on every open.
  if (panel.getName() != "111") panel.removeAllChildren();
  panel.setName("laRate");
  panel.setVisible(true);
  const float w = visibleSize_.width, h = visibleSize_.height;
  const std::string& font = lang_->getFontPath();

  addBackdrop(panel);
  addBackCaption(panel, *addBackButton(panel, 0.12f, 10, "btRateBack"));

  auto title = eng::Label::create(format("%s", lang_->getStringForKey("rate").c_str()), font, 35);
  title->setPosition(0.5f * w, 0.9f * h);
  title->setScale(fast_->scaleText(*title, 0.95f * w));
  title->setName("lbRateTitle");
  panel.addChild(title, 2);

  auto body = eng::Label::create(lang_->getStringForKey("rates"), font, 25);
  body->setPosition(0.5f * w, 0.9f * h - 1.2f * displayedSize(*title).height);
  body->setScale(fast_->scaleText(*body, 0.95f * w));
  body->setName("lbRateBody");
  panel.addChild(body, 2);

  auto confirm = makeButton("img/icon/btBt1.png", 21);
  scaleToHeight(*confirm, 0.12f * h);
  confirm->setAnchorPoint({0.5f, 1});
  confirm->setPosition(0.5f * w, body->getPositionY() - 1.5f * displayedSize(*body).height);
  confirm->setName("btRateConfirm");
  panel.addChild(confirm, 2);
  eng::Size cs = displayedSize(*confirm);
  auto caption = eng::Label::create(lang_->getStringForKey("confirm"), font, 25);
  caption->setAnchorPoint({0.5f, 0});
  caption->setPosition(confirm->getPositionX(), confirm->getPositionY() - cs.height);
  caption->setScale(fast_->scaleText(*caption, 0.95f * cs.width));
  panel.addChild(caption, 3);
}

void MainMenu::rateGame() {
  eng::Store& st = *store_;
  fast_->RateGame();
  st.setInt(keys::qRateGame, 1);
  laRate_->setVisible(false);
  // Only a player who rates before the automatic prompt ever showed gets the coins.
  if (st.getInt(keys::showrate, 0) == 0) {
    int coins = saturatingAdd(st.getInt(keys::kcoin, 0), 50000);
    st.setInt(keys::kcoin, coins);
    lbCoin_->setString(format("%d", coins));
  }
  st.setInt(keys::showrate, 1);
}

void MainMenu::createLaGiftCode() {
  eng::Node& panel = *laGiftCode_;
  // Rebuilt on every open, which clears an earlier result.
  if (panel.getName() != "111") panel.removeAllChildren();
  panel.setName("LaGiftCode");
  panel.setVisible(true);
  const float w = visibleSize_.width, h = visibleSize_.height;
  const std::string& font = lang_->getFontPath();

  addBackdrop(panel);

  auto title = eng::Label::create(lang_->getStringForKey("eGC"), font, 35, eng::colors::yellow);
  title->setAnchorPoint({0.5f, 0});
  title->setPosition(0.5f * w, 0.75f * h);
  title->setScale(fast_->scaleText(*title, 0.85f * w));
  title->setName("lbGift");
  panel.addChild(title, 2);

  eng::Size ts = displayedSize(*title);
  auto box = eng::EditBox::create({ts.width, 0.5f * ts.height}, "img/icon/btEditBox.png");
  box->setAnchorPoint({0.5f, 1});
  box->setPosition(0.5f * w, 0.65f * h);
  box->setFont(font, 0.3f * ts.height);
  box->setFontColor(eng::colors::black);
  box->setName("ebGift");
  panel.addChild(box, 2);

  auto bigButton = [&](int tag, float x, const std::string& text, const char* name) {
    auto b = makeButton("img/icon/btBt1.png", tag);
    scaleToHeight(*b, 0.13f * h);
    b->setAnchorPoint({0.5f, 0});
    b->setPosition(x * w, 0.25f * h);
    b->setName(name);
    panel.addChild(b, 2);
    eng::Size bs = displayedSize(*b);
    auto caption = eng::Label::create(text, font, 20);
    caption->setAnchorPoint({0.5f, 0});
    caption->setPosition(b->getPositionX(), b->getPositionY() + 0.1f * bs.height);
    caption->setScale(fast_->scaleText(*caption, 0.95f * bs.width));
    panel.addChild(caption, 13);
  };
  bigButton(27, 0.75f, lang_->getStringForKey("continue"), "btGiftContinue");
  bigButton(10, 0.25f, lang_->getStringForKey("return"), "btGiftReturn");
}

void MainMenu::redeemGiftCode() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto box = std::dynamic_pointer_cast<eng::EditBox>(laGiftCode_->getChildByName("ebGift"));
  auto result = std::dynamic_pointer_cast<eng::Label>(laGiftCode_->getChildByName("lbGift"));
  if (!box || !result) return;

  const int coins = fast_->getCoinGift(box->getText());
  if (coins > 0) {
    result->setString(format("%s %d %s", lang_->getStringForKey("get").c_str(), coins,
                             lang_->getStringForKey("coin").c_str()));
    int total = saturatingAdd(store_->getInt(keys::kcoin, 0), coins);
    store_->setInt(keys::kcoin, total);
    lbCoin_->setString(format("%d", total));
    fast_->PlaySoundEffec("sound/Pickup_Coin26.wav");
    auto rain = eng::ParticleSystem::create("img/effect/GoldRain.plist");
    rain->setPosition(0.5f * w, 0.5f * h);
    rain->setScale(0.3f);
    addChild(rain, 99999);
  } else {
    result->setString(lang_->getStringForKey(coins < 0 ? "cUsed" : "invalGC"));
  }
  // The result takes the title's place and fits it the same way.
  result->setScale(1);
  result->setScale(fast_->scaleText(*result, 0.85f * w));
}
