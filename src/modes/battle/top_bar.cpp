/*
 * Places the HP label, the coin counter with its icon and the level label on the battle layer,
 * then rewrites their text and scale as the battle goes on. build comes first, since it creates
 * the nodes and stores the width that later calls share. The HP and coin updates and showFight use
 * their labels unchecked, while showLevel, the visibility setters and rightColumnLeft tolerate
 * labels not yet built. fitHp measures the current text, so it belongs after showHp.
 */
#include "modes/battle/top_bar.h"

#include <algorithm>

#include "app/amount_tips.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/fast_code.h"
#include "data/records.h"
#include "i18n/language_manager.h"
#include "modes/battle/battle_katana.h"

void TopBar::build(SceneLayer& layer, int backTag, int backZ, int32_t level) {
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  visibleWidth_ = w;

  auto back = kit::addBackButton(layer, layer, 0.12f, backTag, "btBack", backZ);
  kit::addBackCaption(layer, *back, 15, backZ + 1);

  hp_ = kit::addLabel(layer, {.text = "",
                              .size = 23,
                              .anchor = {0.5f, 1},
                              .position = {0.5f * w, h - 3},
                              .name = kHpLabel,
                              .z = 5});
  hp_->setVisible(false);

  coin_ =
      kit::addLabel(layer,
                    {.text = " 0", .size = 20, .anchor = {0, 0.5f}, .name = kCoinLabel, .z = 9999});
  // Half the label's own height below the top edge, so the centre-anchored text just touches the
  // top of the screen.
  const float coinY = h - 0.5f * kit::displayedSize(*coin_).height;
  coin_->setPosition(0.8f * w, coinY);
  // The icon's right edge stays one " 0" width left of the counter; larger amounts grow to the
  // right, away from it.
  coinIcon_ = kit::addSprite(layer,
                             {.picture = "img/icon/coin.png",
                              .anchor = {1, 0.5f},
                              .position = {0.8f * w - kit::displayedSize(*coin_).width, coinY},
                              .height = 0.058f * h,
                              .z = 9999});

  level_ =
      kit::addLabel(layer,
                    {.text = " ", .size = 20, .anchor = {1, 0.5f}, .name = kLevelLabel, .z = 9999});
  // The text has to be set before the next line measures the label's height.
  showLevel(level, false);
  level_->setPosition(0.95f * w, coinY - kit::displayedSize(*level_).height);
}

void TopBar::showHp(const BattleKatana& katana) {
  LanguageManager* lang = LanguageManager::getInstance();
  kit::setAmountText(*hp_, lang->numberTexts([&](const auto& amount) {
    return lang->getStringForKey("Hp") + ": " + amount(katana.fieldNumber(kKataHp)) + "/" +
           amount(katana.fieldNumber(kKataMaxHp));
  }));
}

void TopBar::showBroken(const BattleKatana& katana) {
  LanguageManager* lang = LanguageManager::getInstance();
  kit::setAmountText(*hp_, lang->numberTexts([&](const auto& amount) {
    return lang->getStringForKey("Hp") + ": 0/" + amount(katana.fieldNumber(kKataMaxHp));
  }));
}

void TopBar::fitHp(const eng::Label* details) {
  FastCode* fast = FastCode::getInstance();
  const float width = 0.3f * visibleWidth_;
  if (details) hp_->setScale(fast->scaleText(*details, width));
  // Measured after the details' scale is applied: at a visible width of 1000, HP text still wider
  // than 300 gets a scale of its own.
  if (kit::displayedSize(*hp_).width > width) hp_->setScale(fast->scaleText(*hp_, width));
}

void TopBar::showCoins(int64_t coins) {
  kit::setAmountText(*coin_, LanguageManager::getInstance()->numberTexts(
                                 [&](const auto& amount) { return amount(coins); }));
  // Starts again from full size, so the shrink for an earlier, longer amount doesn't linger. With
  // a width of 1000 and the label at 800, the room is 197.
  coin_->setScale(1);
  kit::fitWidth(*coin_, visibleWidth_ - coin_->getPositionX() - 3);
}

void TopBar::showLevel(int32_t level, bool afterBoss) {
  if (!level_) return;
  LanguageManager* lang = LanguageManager::getInstance();
  // After a boss the language's own "lvN" ("Level : %d"); its one %d is put in by hand, so a
  // translation's text never goes through printf.
  if (afterBoss) {
    std::string text = lang->getStringForKey("lvN");
    size_t at = text.find("%d");
    // Without a "%d" the number is appended after a space, so a translation lacking it still shows
    // the level.
    level_->setString(at == std::string::npos ? text + " " + std::to_string(level)
                                              : text.replace(at, 2, std::to_string(level)));
    return;
  }
  level_->setString(kit::format("%s : %d", lang->getStringForKey("level").c_str(), level));
}

void TopBar::setLevelVisible(bool visible) {
  if (level_) level_->setVisible(visible);
}

void TopBar::setCoinsVisible(bool visible) {
  if (coin_) coin_->setVisible(visible);
  if (coinIcon_) coinIcon_->setVisible(visible);
}

void TopBar::showFight() {
  hp_->setVisible(true);
  level_->setVisible(true);
}

// Hidden nodes don't count: with left edges at 740 (coin), 800 (counter) and 850 (level) this
// gives 740, or 850 once the coins are hidden. With nothing visible it is the full width.
float TopBar::rightColumnLeft() const {
  float left = visibleWidth_;
  for (const eng::Node* n :
       {static_cast<const eng::Node*>(level_.get()), static_cast<const eng::Node*>(coinIcon_.get()),
        static_cast<const eng::Node*>(coin_.get())})
    if (n && n->isVisible()) left = std::min(left, n->getBoundingBox().minX());
  return left;
}
