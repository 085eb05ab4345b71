#include "hub/kata_details.h"

#include <algorithm>
#include <cmath>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::displayedSize;
using kit::format;

namespace {

// Squeezes a caption in x alone (from scale 1, by 2 % steps) until it is no wider than `width`.
void squeezeX(eng::Label& caption, float width) {
  caption.setScaleX(FastCode::getInstance()->scaleText(caption.getContentSize().width, 1, width));
}

}  // namespace

bool KataDetails::handles(const eng::Button& button) const {
  switch (button.getTag()) {
    case kTagSell:
    case kTagSellDouble:
    case kTagRename:
    case kTagRenameConfirm: return true;
    default: return false;
  }
}

void KataDetails::buttonPressed(eng::Button& button) {
  switch (button.getTag()) {
    case kTagSell: sellKata(button.getName(), false); break;
    case kTagSellDouble: sellKata(button.getName(), true); break;
    case kTagRename: startRename(button); break;
    default: confirmRename(button); break;
  }
}

void KataDetails::open() { open(host_.selectedKata()); }

void KataDetails::close() {
  SlotPanel::close();
  slot().removeChildByName("lbbtedit");
}

void KataDetails::back(eng::Node&) {}

bool KataDetails::owns(const eng::Node& node) const {
  return SlotPanel::owns(node) || advertOverlay_.lock().get() == &node;
}

void KataDetails::open(const std::string& key) {
  const float w = visible().width, h = visible().height;
  eng::Node& panel = slot();
  panel.removeAllChildren();
  panel.setVisible(true);
  panel.setName("laDetail");
  std::vector<std::string> f = KataDAO::getInstance()->fields(key);
  // A record the forge always writes whole; anything shorter shows what there is.
  f.resize(std::max<size_t>(f.size(), kKataMaxHp + 1));
  const std::string kataKey = keys::kKataKeyPrefix + f[kKataId];

  kit::addPlainButton(panel,
                      {.picture = "img/bg/bgB80.png", .anchor = {0, 0}, .width = w, .height = h});
  addSaleButtons(f, kataKey);

  auto picture = kit::addPlainButton(panel, {.picture = f[kKataPicture],
                                             .anchor = {0.5f, 0},
                                             .position = {0.5f * w, 0.7f * h},
                                             .width = 0.75f * w,
                                             .name = "btKata",
                                             .z = 2});
  picture->setTouchEnabled(false);

  // HP and damage as numbers: compact when long, so the line stays short.
  const int64_t hp = codec::fieldToInt64(f[kKataHp]), damage = codec::fieldToInt64(f[kKataDamage]);
  const auto stats = lang_.numberTexts([&](const auto& amount) {
    return format("%s: %s %s: %s\n%s: %s %s: %s", lang_.getStringForKey("Kata No").c_str(),
                  f[kKataId].c_str(), lang_.getStringForKey("Name").c_str(), f[kKataName].c_str(),
                  lang_.getStringForKey("Hp").c_str(), amount(hp).c_str(),
                  lang_.getStringForKey("Dame").c_str(), amount(damage).c_str());
  });
  auto lbKata = kit::addLabel(panel,
                              {.text = stats.shown,
                               .size = 23,
                               .anchor = {0.5f, 1},
                               .position = {picture->getPositionX(), picture->getPositionY() - 10},
                               .fitWidth = 0.95f * w,
                               .name = "lbKata",
                               .z = 2,
                               .exactText = stats.exact});
  auto rename = addRename(*lbKata, kataKey);
  // The stats end before the rename button beside their second line, however long the name.
  const float free = 2 * (kit::pointOf(*rename, {0, 0}).x - 4 - picture->getPositionX());
  if (displayedSize(*lbKata).width > free) kit::fitWidth(*lbKata, free);

  // One gem a katana: the slot while there is none, the gem's effect once there is.
  auto gemSlot = kit::addButton(host_.scene(), panel,
                                {.picture = "img/icon/btGemHold.png",
                                 .anchor = {0.5f, 1},
                                 .position = {0.5f * w, 0.95f * h},
                                 .height = 0.1f * h,
                                 .name = "btGemSlot",
                                 .z = 2,
                                 .tag = kTagGemSlot});
  gemSlot->setVisible(!KataDAO::hasGem(f));
  if (KataDAO::hasGem(f) && f.size() > kKataGemEffect)
    kit::attachGemEffect(*picture, f[kKataGemEffect]);
}

void KataDetails::addSaleButtons(const std::vector<std::string>& f, const std::string& kataKey) {
  const float w = visible().width, h = visible().height;
  eng::Node& panel = slot();
  // The three bottom buttons, 0.15 H tall with their bottom centres at 0.18 H.
  auto bottomButton = [&](const char* picture, int tag, float x, const std::string& name) {
    return kit::addButton(host_.scene(), panel,
                          {.picture = picture,
                           .anchor = {0.5f, 0},
                           .position = {x * w, 0.18f * h},
                           .height = 0.15f * h,
                           .name = name,
                           .z = 2,
                           .tag = tag});
  };
  // A white caption in the middle of its button, squeezed to the button. (Standing on the
  // button's bottom edge, descenders and Japanese glyphs would hang below the plate.)
  auto caption = [&](const eng::ButtonPtr& button, const std::string& words) {
    auto label = kit::addLabel(panel, {.text = words,
                                       .size = 23,
                                       .position = kit::pointOf(*button, {0.5f, 0.5f}),
                                       .z = 2});
    squeezeX(*label, 0.95f * displayedSize(*button).width);
  };
  // "+price" hanging under a sale button.
  auto priceLabel = [&](const eng::ButtonPtr& button, int64_t price, const char* name) {
    const auto text = lang_.numberTexts([&](const auto& amount) { return "+" + amount(price); });
    kit::addLabel(panel, {.text = text.shown,
                          .size = 18,
                          .color = eng::colors::yellow,
                          .anchor = {0.5f, 1},
                          .position = {button->getPositionX(), button->getPositionY() - 3},
                          .fitWidth = 2 * displayedSize(*button).width,
                          .name = name,
                          .z = 2,
                          .exactText = text.exact});
  };
  caption(bottomButton("img/icon/btBt1.png", kTagHide, 0.2f, "btKeep"),
          lang_.getStringForKey("Keep"));
  auto sell = bottomButton("img/icon/btBt1.png", kTagSell, 0.5f, kataKey);
  caption(sell, lang_.getStringForKey("sell"));
  // The advert's offer is a plate like the other two, its coins-times-two badge beside "Sell".
  auto sellDouble = bottomButton("img/icon/btBt1.png", kTagSellDouble, 0.8f, kataKey);
  kit::addDoubleSaleFace(panel, *sellDouble, lang_.getStringForKey("sell"), 23, 2);
  priceLabel(sell, KataDAO::saleCoins(f, false), "lbSellPrice");
  priceLabel(sellDouble, KataDAO::saleCoins(f, true), "lbSellPrice2");
}

eng::ButtonPtr KataDetails::addRename(const eng::Label& lbKata, const std::string& kataKey) {
  const float w = visible().width, h = visible().height;
  eng::Node& panel = slot();
  const float statsH = displayedSize(lbKata).height;
  auto rename = kit::addButton(host_.scene(), panel,
                               {.picture = "img/icon/btBt1.png",
                                .anchor = {1, 1},
                                .position = {w - 10, lbKata.getPositionY() - 0.5f * statsH},
                                .height = 0.085f * h,
                                .name = kataKey,
                                .z = 1,
                                .tag = kTagRename});
  // In the middle of the button: 5 units lower, as the plate is only 27 units tall, the caption
  // would hang below it.
  auto renameCaption = kit::addLabel(panel, {.text = lang_.getStringForKey("editN"),
                                             .size = 18,
                                             .position = kit::pointOf(*rename, {0.5f, 0.5f}),
                                             .name = "lbbtedit",
                                             .z = 2});
  squeezeX(*renameCaption, 0.95f * displayedSize(*rename).width);

  renameBox_ = eng::EditBox::create({0.75f * w, 0.5f * statsH}, "img/icon/btEditBox.png");
  renameBox_->setName("ebRename");
  renameBox_->setAnchorPoint({0.5f, 1});
  renameBox_->setPosition(lbKata.getPosition());
  renameBox_->setFont(lang_.getFontPath(), 0.35f * statsH);
  renameBox_->setFontColor(eng::colors::black);
  renameBox_->setMaxLength(static_cast<int>(codec::kMaxNameLength));
  renameBox_->setVisible(false);
  panel.addChild(renameBox_, 3);
  return rename;
}

void KataDetails::setRenameCaption(const char* key, const eng::Button& button) {
  if (auto caption = eng::childAs<eng::Label>(slot(), "lbbtedit")) {
    caption->setString(lang_.getStringForKey(key));
    squeezeX(*caption, 0.95f * displayedSize(button).width);
  }
}

void KataDetails::startRename(eng::Button& button) {
  if (!renameBox_) return;
  renameBox_->setVisible(true);
  button.setTag(kTagRenameConfirm);
  setRenameCaption("confirm", button);
}

void KataDetails::confirmRename(eng::Button& button) {
  if (!renameBox_) return;
  std::string key = button.getName();
  // A '|' would split the record: it is never stored, and a name of only '|' is no name.
  std::string name = codec::clampCodePoints(codec::cleanField(renameBox_->getText()),
                                            codec::kMaxNameLength);
  if (!name.empty()) {
    KataDAO::getInstance()->EditKAta(key, name, kKataName);
    open(key);
    if (renameBox_) renameBox_->setVisible(false);
    return;
  }
  setRenameCaption("editN", button);
  button.setTag(kTagRename);
  renameBox_->setVisible(false);
}

void KataDetails::sellKata(const std::string& key, bool doubled) {
  // The sale pays through KataDAO, which writes the record's removal and the coins together.
  if (!doubled) {
    KataDAO::getInstance()->deleteKAta(key, false);
    afterSale();
    return;
  }
  FastCode::getInstance()->showRVideoAds();
  showAdvertOverlay();
  // The double pay does not wait for the advert; the shelf follows when the overlay goes.
  KataDAO::getInstance()->deleteKAta(key, true);
  host_.scene().scheduleOnce([this](float) { afterSale(); }, 1.5f, "sellKatas");
}

void KataDetails::showAdvertOverlay() {
  const float w = visible().width, h = visible().height;
  auto overlay = FastCode::getInstance()->showloadAdsLa();
  overlay->setName("laWaitAd");
  for (const auto& child : overlay->getChildren())
    if (dynamic_cast<eng::Label*>(child.get())) child->setName("lbWaitAd");
  overlay->setPosition(0.5f * w, 0.5f * h);
  // Nothing else can be pressed while the overlay shows; a light veil says so and keeps the
  // message readable over the details' own texts. The overlay's origin is the screen's centre.
  auto shield = kit::addPlainButton(*overlay, {.picture = "img/bg/bgB80.png",
                                               .anchor = {0, 0},
                                               .position = {-0.5f * w, -0.5f * h},
                                               .width = w,
                                               .height = h,
                                               .z = -1});
  shield->setOpacity(150);
  host_.scene().addChild(overlay, 9999);
  advertOverlay_ = overlay;
}

void KataDetails::afterSale() {
  host_.closeTopSlot();
  host_.refreshMoney();
  host_.rebuildShelf();
  kit::coinRain(host_.scene(), {0.5f * visible().width, 0.5f * visible().height});
}

}  // namespace hub
