// The pause and end panel, and the settlements its buttons make: return (with or without an
// advert), sell, repair, continue. Every settlement writes its keys in one store batch and
// leaves at once, so a second press, the back key or a contact in the same frame finds the
// scene leaving and does nothing.
#include "app/panel_kit.h"
#include "common/fast_code.h"
#include "common/store_add.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/battle/battle_layer.h"

namespace {

// The loading overlay of an advert, in the middle of the screen.
void showAdOverlay(eng::Node& layer, FastCode& fast, eng::Size v) {
  auto overlay = fast.showloadAdsLa();
  overlay->setPosition(0.5f * v.width, 0.5f * v.height);
  if (eng::Scene* scene = layer.getScene()) scene->addChild(overlay, 9999);
  else layer.addChild(overlay, 9999);
}

}  // namespace

bool BattleLayer::battleLost() const { return fieldNumber(kKataHp) < 1; }

void BattleLayer::createEndGame() {
  if (leaving_ || !started_) return;
  pauseBattle();
  endMode_ = battleLost();
  if (endLayer_->getName() == kEndLayer) {
    endLayer_->removeAllChildren();
    endLayer_->setVisible(true);
  }
  endLayer_->setName(kEndLayer);
  buildEndPanel(endMode_);
  showCoins(store_->getInt(keys::kcoin, 0));
  if (endMode_) {
    katana_->setEnabled(false);
    store_->setInt(rules_.levelKey, level_);
  }
  panelOpen_ = true;
}

void BattleLayer::buildEndPanel(bool endMode) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Node& panel = *endLayer_;
  auto text = [this](const char* key) { return lang_->getStringForKey(key); };
  kit::addBackdrop(*this, panel);
  kit::addLabel(panel, {.text = text(endMode ? "gOver" : "Pause"), .size = 30, .color = eng::colors::yellow,
                        .anchor = {0.5f, 1}, .position = {0.5f * w, 0.95f * h},
                        .fitWidth = 0.45f * w,  // clear of the level label in every language
                        .name = kEndTitle, .z = 3});

  // A button with its caption on it and its value (or caption) under it.
  auto addChoice = [&](const char* picture, float x, float height, int tag, const char* name) {
    auto b = kit::addButton(*this, panel, {.picture = picture, .anchor = {0.5f, 0}, .position = {x, 0.2f * h},
                                           .height = height * h, .name = name, .z = 2, .tag = tag});
    return b;
  };
  auto addCaptionOn = [&](const eng::Button& b, const std::string& caption) {
    const eng::Vec2 at = b.getPosition();
    kit::addLabel(panel, {.text = caption, .size = 20, .anchor = {0.5f, 0}, .position = {at.x, at.y + 1.5f},
                          .fitWidth = 0.95f * kit::displayedSize(b).width, .z = 13});
  };
  auto addValueUnder = [&](const eng::Button& b, const std::string& value, float size, const char* name) {
    const eng::Vec2 at = b.getPosition();
    return kit::addLabel(panel, {.text = value, .size = size, .color = eng::colors::yellow, .anchor = {0.5f, 1},
                                 .position = {at.x, at.y - 3}, .fitWidth = 0.95f * kit::displayedSize(b).width,
                                 .name = name, .z = 13});
  };

  auto left = addChoice("img/icon/btBt1.png", 0.2f * w, 0.12f, endMode ? kTagRepair : kTagReturn, kEndLeft);
  addCaptionOn(*left, text(endMode ? "repairs" : "return"));
  if (endMode) {
    const RepairTerms repair = repairTerms(store_->getInt(keys::kcoin, 0));
    addValueUnder(*left, kit::format(repair.value >= 0 ? "+ %.0f" : "%.0f", repair.value), 23, kEndLeftValue);
    if (!repair.affordable) left->setEnabled(false);
  } else {
    addValueUnder(*left, kit::format("+%d", coinsEarned_), 23, kEndLeftValue);
  }

  auto middle = addChoice("img/icon/btBt1.png", 0.5f * w, 0.12f, endMode ? kTagSell : kTagContinue,
                          endMode ? kEndMiddle : kNoAd);
  addCaptionOn(*middle, text(endMode ? "sell" : "continue"));
  const double sale = fieldNumber(kKataDamage) * 1.85 + fieldNumber(kKataHp) * 0.8 + coinsEarned_;
  auto saleValue = addValueUnder(*middle, kit::format("+%.0f", sale), 18, kEndMiddleValue);
  saleValue->setVisible(endMode);

  auto right = addChoice("img/icon/btBonus.png", 0.8f * w, 0.13f, endMode ? kTagContinue : kTagReturn,
                         endMode ? kEndRight : kAd);
  const eng::Vec2 rightAt = right->getPosition();
  kit::addLabel(panel, {.text = text(endMode ? "repair" : "repairG"), .size = 15, .color = eng::colors::yellow,
                        .anchor = {0.5f, 1}, .position = {rightAt.x, rightAt.y - 3}, .fitWidth = 0.3f * w,
                        .z = 13});
  right->setEnabled(true);
  if (!fast_->IsInternetConnect()) right->setEnabled(false);

  auto picture = eng::Button::create(field(kKataPicture));
  picture->setTouchEnabled(false);
  kit::place(*picture, {.anchor = {0.5f, 0}, .position = {0.5f * w, 0.6f * h}, .width = 0.75f * w});
  panel.addChild(picture, 2);
  kit::addLabel(panel, {.text = kit::format("%s: %.0f %s: %.0f", text("Hp").c_str(), double(fieldNumber(kKataHp)),
                                            text("Dame").c_str(), double(fieldNumber(kKataDamage))),
                        .size = 18, .anchor = {0.5f, 1}, .position = {0.5f * w, 0.6f * h - 50}, .name = kEndStats,
                        .z = 3});
}

void BattleLayer::settleReturn(bool afterAd) {
  store_->batch([&] {
    addToStoreInt(keys::kcoin, int64_t{coinsEarned_});
    addToStoreInt(keys::qTotalCoin, int64_t{coinsEarned_});
    store_->setInt(rules_.levelKey, level_);
    // After an advert the stored katana keeps the HP it had before the battle.
    if (!afterAd) KataDAO::getInstance()->wearKata(chosenKey_, field(kKataHp));
  });
  if (afterAd && rules_.adReturnVideo) {
    fast_->showRVideoAds();
    showAdOverlay(*this, *fast_, visibleSize_);
  }
  leaveToHub();
}

void BattleLayer::settleSell() {
  store_->batch([&] {
    addToStoreInt(keys::kcoin, int64_t{coinsEarned_});
    addToStoreInt(keys::qTotalCoin, int64_t{coinsEarned_});
    KataDAO::getInstance()->wearKata(chosenKey_, field(kKataHp));
    KataDAO::getInstance()->deleteKAta(chosenKey_, false);
  });
  leaveToHub();
}

void BattleLayer::settleRepair() {
  const RepairTerms repair = repairTerms(store_->getInt(keys::kcoin, 0));
  // The button is disabled then; a repair never takes the balance below what it can pay.
  if (!repair.affordable) return;
  store_->batch([&] {
    store_->setInt(keys::kcoin, repair.balance);
    addToStoreInt(keys::qTotalCoin, int64_t{coinsEarned_});
    KataDAO::getInstance()->repairKata(chosenKey_);
  });
  leaveToHub();
}

void BattleLayer::continueBattle(bool afterAd) {
  if (afterAd) {
    fast_->showRVideoAds();
    if (rules_.adContinueOverlay) showAdOverlay(*this, *fast_, visibleSize_);
    kata_[kKataHp] = field(kKataMaxHp);
    showKataHp();
    fitHpLabel();
    onContinueAfterAd();
  }
  katana_->setEnabled(true);
  resumeBattle();
  endLayer_->setVisible(false);
  // The counter showed the balance while the panel was open; the battle's coins again now.
  showCoins(coinsEarned_);
  panelOpen_ = false;
}
