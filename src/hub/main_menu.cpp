// The hub's construction, its permanent elements, the materials tray, the panel slots and the
// back key.
#include "hub/main_menu.h"

#include <algorithm>

#include "app/panel_kit.h"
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
#include "hub/hub_tags.h"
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

namespace {

// The mode and menu buttons of the hub, in the order they are made. A button is sized by a share
// of the visible height or of the visible width and placed at shares of the visible size plus an
// offset in units; `belowGate` lowers it by that many displayed heights of the gate button
// (made before it).
struct MenuButton {
  const char* picture;
  float heightShare;  // 0: sized by width
  float widthShare;   // 0: sized by height
  eng::Vec2 anchor;
  eng::Vec2 at;       // shares of the visible width and height
  eng::Vec2 offset;   // design units
  float belowGate;
  int tag;
  const char* name;
};
const MenuButton kMenuButtons[] = {
    {"img/icon/btforest.png", 0.12f, 0, {0, 1}, {0, 0.8415f}, {0, 0}, 0, hub::kTagForest, ""},
    {"img/icon/btmine.png", 0.135f, 0, {0, 1}, {0.11f, 0.8415f}, {0, 0}, 0, hub::kTagMine, ""},
    {"img/icon/btGem.png", 0.135f, 0, {0, 1}, {0.22f, 0.8415f}, {0, 0}, 0, hub::kTagGemMining, ""},
    {"img/icon/btCraft.png", 0, 0.25f, {1, 0}, {1, 0}, {0, 0}, 0, hub::kTagForge, ""},
    {"img/icon/btGate.png", 0, 0.1f, {1, 1}, {1, 1}, {0, -5}, 0, hub::kTagGate, "btPLay"},
    {"img/icon/btDungeon.png", 0, 0.055f, {1, 1}, {1, 1}, {0, 0}, 1.15f, hub::kTagTower, "btTower"},
    {"img/icon/btUpdate.png", 0, 0.1f, {1, 1}, {0.88f, 1}, {0, -5}, 0, hub::kTagUpgrades, ""},
    {"img/icon/btLibary.png", 0.125f, 0, {0, 1}, {0, 1}, {0, -5}, 0, hub::kTagLibrary, ""},
    {"img/icon/btBag.png", 0.125f, 0, {0, 1}, {0.11f, 1}, {0, -5}, 0, hub::kTagGemBag, ""},
    {"img/icon/btQuest.png", 0.125f, 0, {0, 1}, {0.22f, 1}, {0, -5}, 0, hub::kTagQuests, ""},
    {"img/icon/btSetting.png", 0.125f, 0, {0, 1}, {0.33f, 1}, {0, -5}, 0, hub::kTagSettings, ""},
};

}  // namespace

void MainMenu::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;

  quest_->calUpdate();
  fast_->PlaybgMusic();

  float gateHeight = 0;
  eng::ButtonPtr settings;
  for (const MenuButton& row : kMenuButtons) {
    auto b = kit::addButton(*this, *this,
                            {.picture = row.picture,
                             .anchor = row.anchor,
                             .position = {row.at.x * w + row.offset.x,
                                          row.at.y * h + row.offset.y - row.belowGate * gateHeight},
                             .width = row.widthShare * w,
                             .height = row.heightShare * h,
                             .name = row.name,
                             .tag = row.tag});
    if (row.tag == hub::kTagGate) gateHeight = kit::displayedSize(*b).height;
    if (row.tag == hub::kTagSettings) settings = b;
    // Locked modes stay pressable: the press explains the lock.
    if (row.tag == hub::kTagMine && st.getInt(keys::lvWood, 0) <= 7) b->setColor(eng::colors::gray);
    if (row.tag == hub::kTagGemMining && st.getInt(keys::lvMine, 0) <= 7) b->setColor(eng::colors::gray);
  }

  // The promotion dot on the settings button's top-right corner.
  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) >= 6 && settings) {
    // Pressing it does nothing: the keys and the pad pass it by.
    kit::addButton(*this, *this, {.picture = "img/icon/dot.png",
                                  .anchor = {0, 1},
                                  .position = kit::pointOf(*settings, {1, 1}),
                                  .width = 0.03f * w,
                                  .name = "btNew"})
        ->setFocusRole(eng::FocusRole::Skip);
  }

  // Money: each label sits its own height's share below the top.
  lbCoin_ = kit::addLabel(*this, {.text = std::to_string(st.getInt(keys::kcoin, 0)),
                                  .size = 15,
                                  .color = eng::colors::yellow,
                                  .anchor = {0, 0.5f},
                                  .position = {0.65f * w, h},
                                  .name = "lbCoin",
                                  .z = 99});
  lbCoin_->setPositionY(h - 0.5f * lbCoin_->getContentSize().height);
  setMoneyText(*lbCoin_, lbCoin_->getString());
  kit::addButton(*this, *this, {.picture = "img/icon/coin.png",
                                .anchor = {1, 0.5f},
                                .position = {lbCoin_->getPositionX() - 5, lbCoin_->getPositionY()},
                                .height = 0.058f * h,
                                .z = 99})
      ->setFocusRole(eng::FocusRole::Skip);  // pressing it does nothing
  cashShown_ = st.getInt(keys::kcash, 0);
  lbCash_ = kit::addLabel(*this, {.text = std::to_string(cashShown_) + " $",
                                  .size = 15,
                                  .color = eng::colors::yellow,
                                  .anchor = {0, 0.5f},
                                  .position = {0.65f * w, h},
                                  .name = "lbCash",
                                  .z = 99});
  lbCash_->setPositionY(h - 1.3f * lbCash_->getContentSize().height);
  setMoneyText(*lbCash_, lbCash_->getString());

  choseMateCount_ = 0;
  updateListY_ = 0;

  kataShelf_ = eng::ScrollView::create({0, 0});
  kataShelf_->setName("111");
  addChild(kataShelf_, 3);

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

  // Each flag is written in one batch with what it records, so that a kill never leaves a
  // bonus paid and still due (it would be paid again at the next start).
  if (totalKata <= 0 && st.getInt(keys::kfirstH, 0) == 0) {
    createFirstHelp();
    st.batch([&] {
      st.setInt(keys::kfirstH, 1);
      st.setInt(keys::kUpdate21, 1);
    });
  } else if (st.getInt(keys::kUpdate21, 0) == 0) {
    st.batch([&] {
      createUpdateBonusLa();
      st.setInt(keys::kUpdate21, 1);
    });
  }
  showStoreNotice();
  startTooltips();
}

void MainMenu::showStoreNotice() {
  // Once per run: what happened to a damaged save file at start (moved aside, backup restored).
  const std::string notice = store_->takeStartupNotice();
  if (notice.empty()) return;
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName("laNotice");
  addChild(layer, 10000);
  kit::addBackdrop(*this, *layer, "img/bg/bgB80.png", hub::kTagCloseByName)->setName("laNotice");
  kit::addLabel(*layer, {.text = notice,
                         .size = 18,
                         .color = eng::colors::yellow,
                         .position = {0.5f * w, 0.5f * h},
                         .fitWidth = 0.9f * w,
                         .name = "lbNotice",
                         .z = 1});
}

void MainMenu::coverPanelsBelow(eng::Node& panel) {
  kit::addSprite(panel, {.picture = backgroundPath(),
                         .anchor = {0, 0},
                         .width = visibleSize_.width,
                         .height = visibleSize_.height,
                         .name = "spCover",
                         .z = -1});
}

void MainMenu::createFirstHelp() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto layer = eng::Node::create();
  layer->setName("laHelp");
  addChild(layer, 9999);

  kit::addBackdrop(*this, *layer, "img/help/h1.jpg", hub::kTagCloseByName, 2)->setName("laHelp");
  kit::addSprite(*layer, {.picture = "img/bg/bgW30.png", .anchor = {0, 0}, .width = w, .height = h, .z = 3});
  auto text = kit::addLabel(*layer, {.text = lang_->getStringForKey("1h") + "\n" + lang_->getStringForKey("2h") +
                                             "\n" + lang_->getStringForKey("3h"),
                                     .size = 55,
                                     .color = eng::colors::red,
                                     .anchor = {0, 0},
                                     .position = {0.1f * w, 0.1f * h},
                                     .fitWidth = 0.58f * w,
                                     .name = "lbFirstHelp",
                                     .z = 4});
  // Red on the picture's dark floor under the pale veil: a dark rim keeps it readable. The
  // label is shrunk to fit, so the rim is widened to stay about two units on the screen.
  text->setOutline(FastCode::kMessageOutlineColor, 2 / std::max(0.05f, text->getScaleX()));
}

void MainMenu::createMateTray() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto tray = kit::addPlainButton(
      *this, {.picture = "img/icon/btShelf2.png", .anchor = {0, 0}, .position = {5, 3}, .width = 0.28f * w, .height = 0.65f * h});

  // Three columns by five rows, filled left to right, top to bottom, in table order.
  const eng::Size ts = kit::displayedSize(*tray);
  const float cw = ts.width / 3, ch = ts.height / 5;
  constexpr float kInset = 5;  // pictures sit this far into their cells
  const float x0 = tray->getPositionX() + kInset;
  eng::Vec2 cell{x0, ts.height - ch + kInset};
  for (const Material& m : kMaterials) {
    kit::addPlainButton(*this, {.picture = materialPicture(m), .anchor = {0, 0}, .position = cell, .width = 0.7f * cw});
    // A stock of many digits shrinks to stay in its cell, clear of the next column's count.
    const float countX = cell.x + 0.538f * cw, cellRight = cell.x - kInset + cw;
    kit::addLabel(*this, {.text = "x " + std::to_string(store_->getInt(m.name, 0)),
                          .size = 13,
                          .anchor = {0.5f, 0},
                          .position = {countX, cell.y + 0.538f * ch},
                          .fitWidth = 2 * (cellRight - countX),
                          .name = std::string("lbTray") + m.name});  // lets a scenario read the stock
    if ((m.index + 1) % 3 == 0) {
      cell.x = x0;
      cell.y -= ch;
    } else {
      cell.x += cw;
    }
  }
}

void MainMenu::hideSlot(eng::Node& slot) {
  slot.setVisible(false);
  if (&slot == laChoseMate_.get()) {
    choseMateCount_ = 0;
    // Kinds without stock have no counter.
    for (const Material& m : kMaterials)
      if (auto lb = eng::findDescendantAs<eng::Label>(slot, materialCounterName(m.index))) lb->setString("0");
    store_->setString(keys::klistCraftMate, "");
  } else if (&slot == laDetail_.get()) {
    slot.removeChildByName("lbbtedit");
  }
}

void MainMenu::HideLa() {
  for (const auto& slot : {laChoseMate_, laSlot2_, laChoseGem_, laDetail_, laUpdate_, laLibary_, laRate_,
                           laGiftCode_, laLang_, laSetting_}) {
    if (slot->isVisible()) {
      hideSlot(*slot);
      return;
    }
  }
}

namespace {

// The layers of the hub that are no slot, and what the back key does with each when it is the
// one on top: what its own close button (or only button) does, or nothing for the overlay that
// goes by itself.
enum class BackDoes { Close, Collect, Nothing };
struct Layer {
  const char* name;
  BackDoes does;
};
const Layer kLayers[] = {
    {"laHelp", BackDoes::Close},        // the help pages and the first-run help
    {"laQuest", BackDoes::Close},       {"laCombineGem", BackDoes::Close},
    {"laNewGem", BackDoes::Close},      {"laGemDetail", BackDoes::Close},
    {"laShow", BackDoes::Close},        // the full-size katana
    {"laBonus", BackDoes::Close},       // the update bonus
    {"laNotice", BackDoes::Close},      // the repaired save's notice
    {"laLoginB", BackDoes::Collect},    // its one button collects the day's reward
    {"laWaitAd", BackDoes::Nothing},    // the advert's overlay, a second and a half
};

}  // namespace

void MainMenu::closeTopPanel() {
  const std::vector<eng::NodePtr> slots = {laChoseMate_, laSlot2_, laUpdate_, laDetail_, laLibary_,
                                           laChoseGem_, laRate_, laGiftCode_, laSetting_, laLang_};
  // What the player sees on top: the last visible panel in drawing order (z, then the order
  // they were added), slot or not; a panel under another one is never closed first. When a slot
  // is on top, the slots close in their fixed order, which is the order they lie in whenever a
  // player can have several open (the language list or the gift code over the settings, the
  // gem choice over the details).
  const auto& children = getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const eng::NodePtr panel = *it;
    if (!panel->isVisible()) continue;
    if (std::find(slots.begin(), slots.end(), panel) != slots.end()) {
      HideLa();
      return;
    }
    for (const Layer& layer : kLayers) {
      if (panel->getName() != layer.name) continue;
      if (layer.does == BackDoes::Close) removeChild(panel);
      else if (layer.does == BackDoes::Collect) collectLoginReward();
      return;
    }
  }
}

void MainMenu::onKeyReleased(int keyCode) {
  if (keyCode == eng::kKeyBack) closeTopPanel();
}

void MainMenu::setMoneyText(eng::Label& label, const std::string& text) {
  label.setString(text);
  // A long balance shrinks to end before the upgrades button (0.78 w).
  label.setScale(1);
  kit::fitWidth(label, 0.125f * visibleSize_.width);
}
