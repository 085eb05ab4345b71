// The hub's construction: the room (menu buttons, money), the materials tray, and the panels
// that open by themselves as it is built.
#include "hub/main_menu.h"

#include <algorithm>

#include "app/amount_tips.h"
#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/materials.h"
#include "data/purse.h"
#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/panel_set.h"
#include "i18n/language_manager.h"

eng::ScenePtr MainMenu::createScene() { return wrapInScene(create()); }

std::shared_ptr<MainMenu> MainMenu::create() { return std::make_shared<MainMenu>(); }

MainMenu::MainMenu() = default;
MainMenu::~MainMenu() = default;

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
  eng::Vec2 at;      // shares of the visible width and height
  eng::Vec2 offset;  // design units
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
  hub::HubPanelHost& host = *this;
  panels_ = std::make_unique<hub::PanelSet>(*this, host, *store_);
  QuestDAO::getInstance()->calUpdate();
  FastCode::getInstance()->PlaybgMusic();

  createMenuButtons();
  createMoneyLabels();

  kataShelf_ = eng::ScrollView::create({0, 0});
  kataShelf_->setName("111");
  addChild(kataShelf_, 3);
  createMateTray();
  createKataTray();

  createSlots();
  showArrivalPanels();
  panels_->tooltips.start();
}

void MainMenu::createMenuButtons() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;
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
    if (row.tag == hub::kTagGemMining && st.getInt(keys::lvMine, 0) <= 7)
      b->setColor(eng::colors::gray);
  }

  // The promotion dot on the settings button's top-right corner.
  if (st.getInt(keys::KpromoKataDun, 0) != 1 && st.getInt(keys::kTotalDayLogin, 0) >= 6 &&
      settings) {
    // Pressing it does nothing: the keys and the pad pass it by.
    kit::addButton(*this, *this,
                   {.picture = "img/icon/dot.png",
                    .anchor = {0, 1},
                    .position = kit::pointOf(*settings, {1, 1}),
                    .width = 0.03f * w,
                    .name = "btNew"})
        ->setFocusRole(eng::FocusRole::Skip);
  }
}

void MainMenu::createMoneyLabels() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  // Each label sits its own height's share below the top.
  lbCoin_ = kit::addLabel(*this, {.text = coinText().shown,
                                  .size = 15,
                                  .color = eng::colors::yellow,
                                  .anchor = {0, 0.5f},
                                  .position = {0.65f * w, h},
                                  .name = "lbCoin",
                                  .z = 99});
  lbCoin_->setPositionY(h - 0.5f * lbCoin_->getContentSize().height);
  setMoneyText(*lbCoin_, coinText());
  kit::addButton(*this, *this,
                 {.picture = "img/icon/coin.png",
                  .anchor = {1, 0.5f},
                  .position = {lbCoin_->getPositionX() - 5, lbCoin_->getPositionY()},
                  .height = 0.058f * h,
                  .z = 99})
      ->setFocusRole(eng::FocusRole::Skip);  // pressing it does nothing
  lbCash_ = kit::addLabel(*this, {.text = cashText().shown,
                                  .size = 15,
                                  .color = eng::colors::yellow,
                                  .anchor = {0, 0.5f},
                                  .position = {0.65f * w, h},
                                  .name = "lbCash",
                                  .z = 99});
  lbCash_->setPositionY(h - 1.3f * lbCash_->getContentSize().height);
  setMoneyText(*lbCash_, cashText());
}

LanguageManager::NumberTexts MainMenu::coinText() const {
  return LanguageManager::getInstance()->numberTexts(
      [](const auto& amount) { return amount(Purse::get().coins()); });
}

LanguageManager::NumberTexts MainMenu::cashText() const {
  return LanguageManager::getInstance()->numberTexts(
      [](const auto& amount) { return amount(Purse::get().cash()) + " $"; });
}

void MainMenu::refreshMoney() {
  setMoneyText(*lbCoin_, coinText());
  setMoneyText(*lbCash_, cashText());
}

void MainMenu::setMoneyText(eng::Label& label, const LanguageManager::NumberTexts& text) {
  kit::setAmountText(label, text);
  // A long balance shrinks to end before the upgrades button (0.78 w).
  label.setScale(1);
  kit::fitWidth(label, 0.125f * visibleSize_.width);
}

void MainMenu::createMateTray() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto tray = kit::addPlainButton(*this, {.picture = "img/icon/btShelf2.png",
                                          .anchor = {0, 0},
                                          .position = {5, 3},
                                          .width = 0.28f * w,
                                          .height = 0.65f * h});

  // Three columns by five rows, filled left to right, top to bottom, in table order. In each cell
  // the stock stands on the cell's floor and the picture above it, clear of the count's ink.
  const eng::Size ts = kit::displayedSize(*tray);
  const float cw = ts.width / 3, ch = ts.height / 5;
  const float left = tray->getPositionX(), top = tray->getPositionY() + ts.height;
  constexpr float kMargin = 2;  // between a cell's edge and what it holds
  constexpr float kFrame = 3;   // the tray's rim, inside its outer cells
  for (const Material& m : kMaterials) {
    const float cellX = left + cw * static_cast<float>(m.index % 3);
    const int row = m.index / 3;
    const float cellY = top - ch * static_cast<float>(row + 1);
    const float cellFloor = cellY + (row == 4 ? kFrame : 0) + kMargin;
    const float cellCeiling = cellY + ch - (row == 0 ? kFrame : 0) - 2 * kMargin;
    // Long stocks in the language's compact form (the pointer shows every digit) and shrunk to
    // the cell.
    const int64_t stock = store_->getInt64(m.name, 0);
    const auto count = LanguageManager::getInstance()->numberTexts(
        [stock](const auto& amount) { return "x " + amount(stock); });
    auto label = kit::addLabel(*this, {.text = count.shown,
                                       .size = 12,
                                       .anchor = {0.5f, 0},
                                       .position = {cellX + 0.5f * cw, cellY},
                                       .fitWidth = cw - 3 * kMargin,
                                       .name = std::string("lbTray") + m.name,  // for scenarios
                                       .exactText = count.exact});
    // The digits' ink stands on the cell's floor (the box's room for descenders hangs below) and
    // the picture fills what is left above it.
    const eng::Rect ink = label->inkBounds(2);
    // Scripts that ink above and below their line (करोड़) keep to 0.28 of the cell's height.
    if (const float most = 0.28f * ch; ink.size.height * label->getScaleY() > most)
      label->setScale(std::min(label->getScaleX(), label->getScaleY()) * most /
                      (ink.size.height * label->getScaleY()));
    const float sy = label->getScaleY();
    label->setPositionY(cellFloor - ink.minY() * sy);
    const float floor = label->getPositionY() + ink.maxY() * sy + kMargin;
    auto picture = kit::addPlainButton(*this, {.picture = materialPicture(m),
                                               .anchor = {0.5f, 0},
                                               .position = {cellX + 0.5f * cw, floor}});
    const eng::Size ps = picture->getContentSize();
    if (ps.width > 0 && ps.height > 0)
      picture->setScale(std::min((cw - 4 * kMargin) / ps.width, (cellCeiling - floor) / ps.height));
  }
}

void MainMenu::coverRoom(eng::Node& panel) {
  kit::addSprite(panel, {.picture = backgroundPath(),
                         .anchor = {0, 0},
                         .width = visibleSize_.width,
                         .height = visibleSize_.height,
                         .name = "spCover",
                         .z = -1});
}

void MainMenu::checkLoginTime() {
  if (panels_->loginReward.countDay()) createLALoginBouns();
  // The boost lasts ten minutes from its purchase.
  auto started = timeFromDouble(store_->getDouble(keys::KX2SpeedTime, 0));
  if (FastCode::getInstance()->checkTime(started, 600)) store_->setBool(keys::KisX2Speed, false);
}

void MainMenu::showArrivalPanels() {
  eng::Store& st = *store_;
  // Each flag is written in one batch with what it records, so that a kill never leaves a
  // bonus paid and still due (it would be paid again at the next start).
  if (st.getInt(keys::kTotalKata, 0) <= 0 && st.getInt(keys::kfirstH, 0) == 0) {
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
  queueArrivals();
}
