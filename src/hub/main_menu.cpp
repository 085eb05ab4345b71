// The hub's construction, its permanent elements, the materials tray, the panel slots and the
// back key.
#include "hub/main_menu.h"

#include "common/fast_code.h"
#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/materials.h"
#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_layout.h"
#include "i18n/language_manager.h"

namespace {

// A slot panel: an empty hidden layer named "111" until its builder fills it.
eng::NodePtr makeSlot(MainMenu& hub, int z, const std::string& name = "111") {
  auto slot = eng::Node::create();
  slot->setName(name);
  slot->setVisible(false);
  slot->setCascadeOpacityEnabled(true);
  hub.addChild(slot, z);
  return slot;
}

}  // namespace

eng::ScenePtr MainMenu::createScene() { return wrapInScene(create()); }

std::shared_ptr<MainMenu> MainMenu::create() { return std::make_shared<MainMenu>(); }

bool MainMenu::init() {
  fast_ = FastCode::getInstance();
  kata_ = KataDAO::getInstance();
  quest_ = QuestDAO::getInstance();
  gem_ = GemDAO::getInstance();
  lang_ = LanguageManager::getInstance();
  return SceneLayer::init();
}

eng::ButtonPtr MainMenu::addBackdrop(eng::Node& panel, const std::string& picture, int tag, int z) {
  eng::ButtonPtr backdrop = tag < 0 ? eng::Button::create(picture) : makeButton(picture, tag);
  hub::stretchOver(*backdrop, visibleSize_);
  panel.addChild(backdrop, z);
  return backdrop;
}

eng::ButtonPtr MainMenu::addBackButton(eng::Node& panel, float height, int tag, const std::string& name, int z) {
  auto back = makeButton("img/icon/btBack.png", tag);
  hub::scaleToHeight(*back, height * visibleSize_.height);
  back->setAnchorPoint({0, 1});
  back->setPosition(5, visibleSize_.height - 5);
  if (!name.empty()) back->setName(name);
  panel.addChild(back, z);
  return back;
}

eng::LabelPtr MainMenu::addBackCaption(eng::Node& panel, const eng::Node& back) {
  return addCaption(panel, back, lang_->getStringForKey("back"), 15, eng::colors::black, 0.85f, 3);
}

eng::LabelPtr MainMenu::addCaption(eng::Node& panel, const eng::Node& button, const std::string& text,
                                   float size, eng::Color3 color, float widthShare, int z) {
  const eng::Size bs = hub::displayedSize(button);
  const eng::Vec2 anchor = button.getAnchorPoint();
  auto caption = eng::Label::create(text, lang_->getFontPath(), size, color);
  caption->setPosition(button.getPositionX() + (0.5f - anchor.x) * bs.width,
                       button.getPositionY() + (0.5f - anchor.y) * bs.height);
  caption->setScale(fast_->scaleText(*caption, widthShare * bs.width));
  panel.addChild(caption, z);
  return caption;
}

void MainMenu::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;

  quest_->calUpdate();
  fast_->PlaybgMusic();

  // The mode and menu buttons. size > 0: a height share; size < 0: a width share.
  struct Entry {
    const char* picture;
    float size;
    eng::Vec2 anchor;
    int tag;
    const char* name;
  };
  const Entry entries[] = {
      {"img/icon/btforest.png", 0.12f, {0, 1}, 0, ""},
      {"img/icon/btmine.png", 0.135f, {0, 1}, 1, ""},
      {"img/icon/btGem.png", 0.135f, {0, 1}, 2, ""},
      {"img/icon/btCraft.png", -0.25f, {1, 0}, 8, ""},
      {"img/icon/btGate.png", -0.1f, {1, 1}, 5, "btPLay"},
      {"img/icon/btDungeon.png", -0.055f, {1, 1}, 6, "btTower"},
      {"img/icon/btUpdate.png", -0.1f, {1, 1}, 15, ""},
      {"img/icon/btLibary.png", 0.125f, {0, 1}, 16, ""},
      {"img/icon/btBag.png", 0.125f, {0, 1}, 3, ""},
      {"img/icon/btQuest.png", 0.125f, {0, 1}, 31, ""},
      {"img/icon/btSetting.png", 0.125f, {0, 1}, 30, ""},
  };
  float gateHeight = 0;
  eng::ButtonPtr settings;
  for (const Entry& e : entries) {
    auto b = makeButton(e.picture, e.tag);
    eng::Size cs = b->getContentSize();
    float scale = 1;
    if (e.size > 0 && cs.height > 0) scale = e.size * h / cs.height;
    if (e.size < 0 && cs.width > 0) scale = -e.size * w / cs.width;
    b->setScale(scale);
    b->setAnchorPoint(e.anchor);
    if (*e.name) b->setName(e.name);
    eng::Vec2 pos;
    switch (e.tag) {
      case 0: pos = {0, 0.8415f * h}; break;
      case 1: pos = {0.11f * w, 0.8415f * h}; break;
      case 2: pos = {0.22f * w, 0.8415f * h}; break;
      case 8: pos = {w, 0}; break;
      case 5: pos = {w, h - 5}; gateHeight = cs.height * scale; break;
      case 6: pos = {w, h - 1.15f * gateHeight}; break;
      case 15: pos = {0.88f * w, h - 5}; break;
      case 16: pos = {0, h - 5}; break;
      case 3: pos = {0.11f * w, h - 5}; break;
      case 31: pos = {0.22f * w, h - 5}; break;
      case 30: pos = {0.33f * w, h - 5}; settings = b; break;
    }
    b->setPosition(pos);
    // Locked modes stay pressable: the press explains the lock.
    if (e.tag == 1 && st.getInt(keys::lvWood, 0) <= 7) b->setColor(eng::colors::gray);
    if (e.tag == 2 && st.getInt(keys::lvMine, 0) <= 7) b->setColor(eng::colors::gray);
    addChild(b, 0);
  }

  // The promotion dot on the settings button.
  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) >= 6 && settings) {
    auto dot = makeButton("img/icon/dot.png");
    eng::Size cs = dot->getContentSize();
    if (cs.width > 0) dot->setScale(0.03f * w / cs.width);
    dot->setAnchorPoint({0, 1});
    eng::Size sc = settings->getContentSize();
    dot->setPosition(settings->getPositionX() + sc.width * settings->getScaleX(), settings->getPositionY());
    dot->setName("btNew");
    addChild(dot, 0);
  }

  // Money.
  const std::string& font = lang_->getFontPath();
  lbCoin_ = eng::Label::create(std::to_string(st.getInt(keys::kcoin, 0)), font, 15);
  lbCoin_->setColor(eng::colors::yellow);
  lbCoin_->setAnchorPoint({0, 0.5f});
  lbCoin_->setPosition(0.65f * w, h - 0.5f * lbCoin_->getContentSize().height);
  lbCoin_->setName("lbCoin");
  addChild(lbCoin_, 99);

  auto coin = makeButton("img/icon/coin.png");
  if (coin->getContentSize().height > 0) coin->setScale(0.058f * h / coin->getContentSize().height);
  coin->setAnchorPoint({1, 0.5f});
  coin->setPosition(lbCoin_->getPositionX() - 5, lbCoin_->getPositionY());
  addChild(coin, 99);

  cashShown_ = st.getInt(keys::kcash, 0);
  lbCash_ = eng::Label::create(std::to_string(cashShown_) + " $", font, 15);
  lbCash_->setColor(eng::colors::yellow);
  lbCash_->setAnchorPoint({0, 0.5f});
  lbCash_->setPosition(0.65f * w, h - 1.3f * lbCash_->getContentSize().height);
  lbCash_->setName("lbCash");
  addChild(lbCash_, 99);

  choseMateCount_ = 0;
  updateListY_ = 0;

  kataShelf_ = eng::ScrollView::create({0, 0});
  kataShelf_->setName("111");
  addChild(kataShelf_, 3);

  mateNames_.clear();
  for (const Material& m : kMaterials) mateNames_.push_back(m.name);

  createMateTray();
  createKataTray();

  laChoseMate_ = makeSlot(*this, 999);
  laSlot2_ = makeSlot(*this, 999);
  laDetail_ = makeSlot(*this, 13);
  laUpdate_ = makeSlot(*this, 13);
  laLibary_ = makeSlot(*this, 999);
  laRate_ = makeSlot(*this, 999);
  laSetting_ = makeSlot(*this, 999);

  int totalKata = st.getInt(keys::kTotalKata, 0);
  if (totalKata != 0 && totalKata % 5 == 0 && st.getInt(keys::showrate, 0) != 1) {
    createlaRate();
    st.setInt(keys::showrate, 1);
  }

  laLang_ = makeSlot(*this, 999);
  laGiftCode_ = makeSlot(*this, 9999, "LaGiftCode");

  checkLoginTime();

  laChoseGem_ = makeSlot(*this, 111);

  if (totalKata <= 0 && st.getInt(keys::kfirstH, 0) == 0) {
    createFirstHelp();
    st.setInt(keys::kfirstH, 1);
    st.setInt(keys::kUpdate21, 1);
  } else if (st.getInt(keys::kUpdate21, 0) == 0) {
    createUpdateBonusLa();
    st.setInt(keys::kUpdate21, 1);
  }
  showStoreNotice();
}

void MainMenu::showStoreNotice() {
  // Once per run: what happened to a damaged save file at start (moved aside, backup restored).
  static bool shown = false;
  const std::string& notice = store_->startupNotice();
  if (shown || notice.empty()) return;
  shown = true;
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName("laNotice");
  addChild(layer, 10000);
  addBackdrop(*layer, "img/bg/bgB80.png", 32)->setName("laNotice");
  auto text = eng::Label::create(notice, lang_->getFontPath(), 18, eng::colors::yellow);
  text->setName("lbNotice");
  text->setPosition(0.5f * w, 0.5f * h);
  text->setScale(fast_->scaleText(*text, 0.9f * w));
  layer->addChild(text, 1);
}

void MainMenu::createFirstHelp() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName("laHelp");
  addChild(layer, 9999);

  addBackdrop(*layer, "img/help/h1.jpg", 32, 2)->setName("laHelp");

  auto veil = eng::Sprite::create("img/bg/bgW30.png");
  hub::stretchOver(*veil, visibleSize_);
  layer->addChild(veil, 3);

  auto text = eng::Label::create(lang_->getStringForKey("1h") + "\n" + lang_->getStringForKey("2h") +
                                     "\n" + lang_->getStringForKey("3h"),
                                 lang_->getFontPath(), 55);
  text->setColor(eng::colors::red);
  text->setAnchorPoint({0, 0});
  text->setPosition(0.1f * w, 0.1f * h);
  text->setScale(fast_->scaleText(*text, 0.58f * w));
  layer->addChild(text, 4);
}

void MainMenu::createMateTray() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto tray = eng::Button::create("img/icon/btShelf2.png");
  eng::Size ts = tray->getContentSize();
  if (ts.width > 0 && ts.height > 0) tray->setScale(0.28f * w / ts.width, 0.65f * h / ts.height);
  tray->setAnchorPoint({0, 0});
  tray->setPosition(5, 3);
  addChild(tray);

  float trayW = ts.width * tray->getScaleX(), trayH = ts.height * tray->getScaleY();
  float cw = trayW / 3, ch = trayH / 5;
  float x0 = tray->getPositionX() + 5;
  eng::Vec2 cell{x0, trayH - ch + 5};
  const std::string& font = lang_->getFontPath();
  for (size_t i = 0; i < mateNames_.size(); ++i) {
    const std::string& name = mateNames_[i];
    auto icon = eng::Button::create("img/mate/" + name + ".png");
    eng::Size is = icon->getContentSize();
    if (is.width > 0) icon->setScale(0.7f * cw / is.width);
    icon->setAnchorPoint({0, 0});
    icon->setPosition(cell);
    addChild(icon);

    auto count = eng::Label::create("x " + std::to_string(store_->getInt(name, 0)), font, 13);
    count->setAnchorPoint({0.5f, 0});
    count->setPosition(cell.x + 0.538f * cw, cell.y + 0.538f * ch);
    count->setName("lbTray" + name);  // lets a scenario read the stock
    addChild(count);

    if ((i + 1) % 3 == 0) {
      cell.x = x0;
      cell.y -= ch;
    } else {
      cell.x += cw;
    }
  }
}

void MainMenu::HideLa() {
  if (laChoseMate_->isVisible()) {
    laChoseMate_->setVisible(false);
    choseMateCount_ = 0;
    for (int i = 0; i < 15; ++i) {
      if (auto lb = std::dynamic_pointer_cast<eng::Label>(laChoseMate_->getChildByName("lb" + std::to_string(i))))
        lb->setString("0");
    }
    store_->setString(keys::klistCraftMate, "");
  } else if (laSlot2_->isVisible()) {
    laSlot2_->setVisible(false);
  } else if (laChoseGem_->isVisible()) {
    laChoseGem_->setVisible(false);
  } else if (laDetail_->isVisible()) {
    laDetail_->setVisible(false);
    laDetail_->removeChildByName("lbbtedit");
  } else {
    for (const auto& slot : {laUpdate_, laLibary_, laRate_, laGiftCode_, laLang_, laSetting_}) {
      if (slot->isVisible()) {
        slot->setVisible(false);
        return;
      }
    }
  }
}

void MainMenu::onKeyReleased(int keyCode) {
  if (keyCode == eng::kKeyBack) HideLa();
}

void MainMenu::refreshMoney() {
  lbCoin_->setString(std::to_string(store_->getInt(keys::kcoin, 0)));
  lbCash_->setString(std::to_string(store_->getInt(keys::kcash, 0)) + " $");
}
