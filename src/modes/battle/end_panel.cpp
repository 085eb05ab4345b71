/*
 * Builds a battle's pause or end panel in one reusable layer: a title, three choices with their
 * values, and the katana's picture and stats. attach has to come first, since open and close work
 * on the layer it makes. open draws only from the content it is handed and settles nothing; the
 * tags and names it puts on the buttons tell the scene which choice was pressed.
 */
#include "modes/battle/end_panel.h"

#include <algorithm>

#include <cmath>

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/numbers.h"
#include "i18n/language_manager.h"

void EndPanel::attach(eng::Node& layer, int z) {
  layer_ = eng::Node::create();
  layer_->setName("111");
  layer.addChild(layer_, z);
}

// Only hides: the old children stay until the next open clears them, and endMode keeps answering
// for the panel last opened.
void EndPanel::close() {
  layer_->setVisible(false);
  open_ = false;
}

void EndPanel::open(SceneLayer& layer, const Tags& tags, const Content& c) {
  // The name tells whether the layer was filled before. On the first open it is still "111" and
  // there is nothing to clear; later the old children must go, or the new panel would be stacked
  // on them, and the layer that close hid must be shown again.
  if (layer_->getName() == kLayer) {
    layer_->removeAllChildren();
    layer_->setVisible(true);
  }
  layer_->setName(kLayer);
  endMode_ = c.endMode;
  open_ = true;

  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  const bool endMode = c.endMode;
  eng::Node& panel = *layer_;
  LanguageManager* lang = LanguageManager::getInstance();
  auto text = [lang](const char* key) { return lang->getStringForKey(key); };
  kit::addBackdrop(layer, panel);
  // The title is centred, so its room is twice the distance from the middle to titleEnd, less 4 on
  // each side. With w = 400 and titleEnd = 270 that is 2 x (270 - 200 - 4) = 132, below the usual
  // limit of 0.45 x 400 = 180.
  kit::addLabel(panel,
                {.text = text(endMode ? "gOver" : "Pause"),
                 .size = 30,
                 .color = eng::colors::yellow,
                 .anchor = {0.5f, 1},
                 .position = {0.5f * w, 0.95f * h},
                 // Clear of the coin and the level on the right, however long the
                 // language's words and the level's number.
                 .fitWidth = c.titleEnd > 0 ? std::min(0.45f * w, 2 * (c.titleEnd - 0.5f * w - 4))
                                            : 0.45f * w,
                 .name = kTitle,
                 .z = 3});

  // A button with its caption on it and its value (or caption) under it.
  auto addChoice = [&](const char* picture, float x, float height, int tag, const char* name) {
    return kit::addButton(layer, panel,
                          {.picture = picture,
                           .anchor = {0.5f, 0},
                           .position = {x, 0.2f * h},
                           .height = height * h,
                           .name = name,
                           .z = 2,
                           .tag = tag});
  };
  // Reads the button's final position and displayed width, so the button has to exist first. The z
  // of 13 keeps the caption above the buttons' 2.
  auto addCaptionOn = [&](const eng::Button& b, const std::string& caption) {
    const eng::Vec2 at = b.getPosition();
    kit::addLabel(panel, {.text = caption,
                          .size = 20,
                          .anchor = {0.5f, 0},
                          .position = {at.x, at.y + 1.5f},
                          .fitWidth = 0.95f * kit::displayedSize(b).width,
                          .z = 13});
  };
  auto addValueUnder = [&](const eng::Button& b, const LanguageManager::NumberTexts& value,
                           float size, const char* name) {
    const eng::Vec2 at = b.getPosition();
    return kit::addLabel(panel, {.text = value.shown,
                                 .size = size,
                                 .color = eng::colors::yellow,
                                 .anchor = {0.5f, 1},
                                 .position = {at.x, at.y - 3},
                                 .fitWidth = 0.95f * kit::displayedSize(b).width,
                                 .name = name,
                                 .z = 13,
                                 .exactText = value.exact});
  };
  // The sign is joined on inside the callback, so it belongs to the text that numberTexts builds
  // and need not be added to the shown and the exact form separately.
  auto signedAmount = [&](const char* sign, int64_t value) {
    return lang->numberTexts([&](const auto& amount) { return sign + amount(value); });
  };

  // The same place serves both modes; the tag decides whether a press means repair or return.
  auto left = addChoice("img/icon/btBt1.png", 0.2f * w, 0.12f,
                        endMode ? tags.repairTag : tags.returnTag, kLeft);
  addCaptionOn(*left, text(endMode ? "repairs" : "return"));
  if (endMode) {
    // What the repair leaves in the purse, compact when long; "+ " for a gain.
    addValueUnder(*left, signedAmount(c.repair.net >= 0 ? "+ " : "", c.repair.net), 23, kLeftValue);
    // The value stays readable under the button, but a repair the balance cannot cover takes no
    // press.
    if (!c.repair.affordable) left->setEnabled(false);
  } else {
    addValueUnder(*left, signedAmount("+", c.coinsEarned), 23, kLeftValue);
  }

  auto middle = addChoice("img/icon/btBt1.png", 0.5f * w, 0.12f,
                          endMode ? tags.sellTag : tags.continueTag, endMode ? kMiddle : kNoAd);
  // Paused, the ring opens on going on; at the end the player picks among the settlements.
  if (!endMode) middle->setFocusRole(eng::FocusRole::Default);
  addCaptionOn(*middle, text(endMode ? "sell" : "continue"));
  // The label is made in both modes and hidden while paused, so kMiddleValue can be found in
  // either.
  auto saleValue = addValueUnder(*middle, signedAmount("+", c.sale), 18, kMiddleValue);
  saleValue->setVisible(endMode);

  // This button shares its tag with a plain one: while paused both it and the left button carry
  // returnTag. The name, kAd against kLeft, is what tells the return after an advert from the
  // ordinary one.
  auto right = addChoice("img/icon/btBonus.png", 0.8f * w, 0.13f,
                         endMode ? tags.continueTag : tags.returnTag, endMode ? kRight : kAd);
  const eng::Vec2 rightAt = right->getPosition();
  kit::addLabel(panel, {.text = text(endMode ? "repair" : "repairG"),
                        .size = 15,
                        .color = eng::colors::yellow,
                        .anchor = {0.5f, 1},
                        .position = {rightAt.x, rightAt.y - 3},
                        .fitWidth = 0.3f * w,
                        .z = 13});
  right->setEnabled(c.online);

  // A button used as a plain picture: with touch off it takes no presses.
  auto picture = eng::Button::create(c.picture);
  picture->setTouchEnabled(false);
  kit::place(*picture, {.anchor = {0.5f, 0}, .position = {0.5f * w, 0.6f * h}, .width = 0.75f * w});
  panel.addChild(picture, 2);
  const auto stats = lang->numberTexts([&](const auto& amount) {
    return text("Hp") + ": " + amount(c.hp) + " " + text("Dame") + ": " + amount(c.damage);
  });
  kit::addLabel(panel, {.text = stats.shown,
                        .size = 18,
                        .anchor = {0.5f, 1},
                        .position = {0.5f * w, 0.6f * h - 50},
                        .fitWidth = 0.95f * w,
                        .name = kStats,
                        .z = 3,
                        .exactText = stats.exact});
}
