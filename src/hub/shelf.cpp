// The katana shelf, the katana details panel, renaming and selling.
#include <algorithm>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using kit::displayedSize;
using kit::format;

namespace {

// A gem's effect on a katana picture: at 0.285 of its width, half its height, shrunk to suit.
void attachGemEffect(eng::Node& picture, const std::string& effectFile) {
  eng::Size cs = picture.getContentSize();
  auto effect = eng::ParticleSystem::create(effectFile);
  effect->setPosition(0.285f * cs.width, 0.5f * cs.height);
  // The aura files are drawn for a katana 360 units wide; the picture's own scale then shrinks
  // the whole effect with the blade.
  if (cs.width > 0) effect->scaleToFit(cs.width / 360.0f);
  picture.addChild(effect, 55);
}

// Squeezes a caption in x alone (from scale 1, by 2 % steps) until it is no wider than `width`.
void squeezeX(eng::Label& caption, float width) {
  caption.setScaleX(FastCode::getInstance()->scaleText(caption.getContentSize().width, 1, width));
}

}  // namespace

void MainMenu::createKataTray() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::ScrollView& shelf = *kataShelf_;
  eng::Node& content = *shelf.innerContainer();
  if (shelf.getName() != "111") content.removeAllChildren();
  shelf.setName("123");

  std::vector<std::string> keysList = codec::splitString(store_->getString(keys::kListID, ""), '|');
  if (keysList.empty()) {
    // The two fighting modes need a katana.
    for (const char* name : {"btPLay", "btTower"})
      if (auto b = eng::childAs<eng::Button>(*this, name)) b->setEnabled(false);
  }

  const eng::Size viewport{0.45f * w, 0.65f * h};
  // The row height: the plank's height when it is as wide as the view.
  const eng::Size plank = eng::Button::create("img/icon/btKataShelf.png")->getContentSize();
  const float m = plank.width > 0 ? plank.height * viewport.width / plank.width : 0;
  const float contentH = keysList.size() > 4 ? m * static_cast<float>(keysList.size()) : 1.2f * 0.65f * h;

  shelf.setContentSize(viewport);
  shelf.setAnchorPoint({0, 0});
  shelf.setPosition(0.3f * w, 3);
  shelf.setBounceEnabled(true);
  shelf.setTouchEnabled(true);
  shelf.setInnerContainerSize({viewport.width, contentH});

  // Rows are made as they come into view: a long shelf costs what its visible rows cost.
  shelf.setRows(keysList.size(), m, [this, keysList, viewport, contentH, m, &content](size_t i) {
    const std::string& key = keysList[i];
    const eng::Vec2 centre{viewport.width / 2, contentH - m / 2 - m * static_cast<float>(i)};
    std::vector<eng::NodePtr> row;
    row.push_back(kit::addButton(*this, content,
                                 {.picture = "img/icon/btKataShelf.png", .position = centre,
                                  .width = viewport.width, .name = key, .z = 2, .tag = hub::kTagKatana}));
    const std::vector<std::string> f = kata_->fields(key);
    if (f.size() <= kKataPicture) return row;
    auto picture = kit::addButton(*this, content,
                                  {.picture = f[kKataPicture], .position = centre, .width = 0.9f * viewport.width,
                                   .name = key, .z = 2, .tag = hub::kTagKatana});
    if (KataDAO::hasGem(f) && f.size() > kKataGemEffect) attachGemEffect(*picture, f[kKataGemEffect]);
    row.push_back(picture);
    return row;
  });
}

void MainMenu::createlaDetails(const std::string& key) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Node& panel = *laDetail_;
  panel.removeAllChildren();
  panel.setVisible(true);
  panel.setName("laDetail");
  std::vector<std::string> f = kata_->fields(key);
  // A record the forge always writes whole; anything shorter shows what there is.
  f.resize(std::max<size_t>(f.size(), kKataMaxHp + 1));
  const std::string kataKey = keys::kKataKeyPrefix + f[kKataId];

  kit::addPlainButton(panel, {.picture = "img/bg/bgB80.png", .anchor = {0, 0}, .width = w, .height = h});

  // The three bottom buttons, 0.15 H tall with their bottom centres at 0.18 H.
  auto bottomButton = [&](const char* picture, int tag, float x, const std::string& name) {
    return kit::addButton(*this, panel,
                          {.picture = picture, .anchor = {0.5f, 0}, .position = {x * w, 0.18f * h},
                           .height = 0.15f * h, .name = name, .z = 2, .tag = tag});
  };
  // A white caption in the middle of its button, squeezed to the button. (Standing on the
  // button's bottom edge, descenders and Japanese glyphs would hang below the plate.)
  auto caption = [&](const eng::ButtonPtr& button, const std::string& text) {
    auto label = kit::addLabel(panel, {.text = text, .size = 23, .position = kit::pointOf(*button, {0.5f, 0.5f}), .z = 2});
    squeezeX(*label, 0.95f * displayedSize(*button).width);
  };
  // "+price" hanging under a sale button.
  auto priceLabel = [&](const eng::ButtonPtr& button, double price, const char* name) {
    kit::addLabel(panel, {.text = format("+%.0f", price),
                          .size = 18,
                          .color = eng::colors::yellow,
                          .anchor = {0.5f, 1},
                          .position = {button->getPositionX(), button->getPositionY() - 3},
                          .fitWidth = 2 * displayedSize(*button).width,
                          .name = name,
                          .z = 2});
  };
  caption(bottomButton("img/icon/btBt1.png", hub::kTagHide, 0.2f, "btKeep"), lang_->getStringForKey("Keep"));
  auto sell = bottomButton("img/icon/btBt1.png", hub::kTagSell, 0.5f, kataKey);
  caption(sell, lang_->getStringForKey("sell"));
  auto sellDouble = bottomButton("img/icon/btX2.png", hub::kTagSellDouble, 0.8f, kataKey);
  priceLabel(sell, KataDAO::salePrice(f, false), "lbSellPrice");
  priceLabel(sellDouble, KataDAO::salePrice(f, true), "lbSellPrice2");

  auto picture = kit::addPlainButton(panel, {.picture = f[kKataPicture],
                                             .anchor = {0.5f, 0},
                                             .position = {0.5f * w, 0.7f * h},
                                             .width = 0.75f * w,
                                             .name = "btKata",
                                             .z = 2});
  picture->setTouchEnabled(false);

  std::string stats = format("%s:%s %s:%s\n%s: %s %s: %s", lang_->getStringForKey("Kata No").c_str(),
                             f[kKataId].c_str(), lang_->getStringForKey("Name").c_str(), f[kKataName].c_str(),
                             lang_->getStringForKey("Hp").c_str(), f[kKataHp].c_str(),
                             lang_->getStringForKey("Dame").c_str(), f[kKataDamage].c_str());
  auto lbKata = kit::addLabel(panel, {.text = stats,
                                      .size = 23,
                                      .anchor = {0.5f, 1},
                                      .position = {picture->getPositionX(), picture->getPositionY() - 10},
                                      .fitWidth = 0.95f * w,
                                      .name = "lbKata",
                                      .z = 2});
  const float statsH = displayedSize(*lbKata).height;

  auto rename = kit::addButton(*this, panel,
                               {.picture = "img/icon/btBt1.png",
                                .anchor = {1, 1},
                                .position = {w - 10, lbKata->getPositionY() - 0.5f * statsH},
                                .height = 0.085f * h,
                                .name = kataKey,
                                .z = 1,
                                .tag = hub::kTagRename});
  // In the middle of the button: 5 units lower, as the plate is only 27 units tall, the caption
  // would hang below it.
  auto renameCaption = kit::addLabel(panel, {.text = lang_->getStringForKey("editN"),
                                             .size = 18,
                                             .position = kit::pointOf(*rename, {0.5f, 0.5f}),
                                             .name = "lbbtedit",
                                             .z = 2});
  squeezeX(*renameCaption, 0.95f * displayedSize(*rename).width);

  renameBox_ = eng::EditBox::create({0.75f * w, 0.5f * statsH}, "img/icon/btEditBox.png");
  renameBox_->setName("ebRename");
  renameBox_->setAnchorPoint({0.5f, 1});
  renameBox_->setPosition(lbKata->getPosition());
  renameBox_->setFont(lang_->getFontPath(), 0.35f * statsH);
  renameBox_->setFontColor(eng::colors::black);
  renameBox_->setMaxLength(static_cast<int>(codec::kMaxNameLength));
  renameBox_->setVisible(false);
  panel.addChild(renameBox_, 3);

  // One gem a katana: the slot while there is none, the gem's effect once there is.
  auto slot = kit::addButton(*this, panel,
                             {.picture = "img/icon/btGemHold.png",
                              .anchor = {0.5f, 1},
                              .position = {0.5f * w, 0.95f * h},
                              .height = 0.1f * h,
                              .name = "btGemSlot",
                              .z = 2,
                              .tag = hub::kTagGemSlot});
  slot->setVisible(!KataDAO::hasGem(f));
  if (KataDAO::hasGem(f) && f.size() > kKataGemEffect) attachGemEffect(*picture, f[kKataGemEffect]);
}

void MainMenu::startRename(eng::Button* button) {
  if (!renameBox_) return;
  renameBox_->setVisible(true);
  button->setTag(hub::kTagRenameConfirm);
  if (auto caption = eng::childAs<eng::Label>(*laDetail_, "lbbtedit")) {
    caption->setString(lang_->getStringForKey("confirm"));
    squeezeX(*caption, 0.95f * displayedSize(*button).width);
  }
}

void MainMenu::confirmRename(eng::Button* button) {
  if (!renameBox_) return;
  std::string key = button->getName();
  // A '|' would split the record: it is never stored, and a name of only '|' is no name.
  std::string text = codec::clampCodePoints(codec::cleanField(renameBox_->getText()), codec::kMaxNameLength);
  if (!text.empty()) {
    kata_->EditKAta(key, text, kKataName);
    createlaDetails(key);
    if (renameBox_) renameBox_->setVisible(false);
    return;
  }
  if (auto caption = eng::childAs<eng::Label>(*laDetail_, "lbbtedit")) {
    caption->setString(lang_->getStringForKey("editN"));
    squeezeX(*caption, 0.95f * displayedSize(*button).width);
  }
  button->setTag(hub::kTagRename);
  renameBox_->setVisible(false);
}

void MainMenu::sellKata(const std::string& key, bool doubled) {
  if (!doubled) {
    kata_->deleteKAta(key, false);
    sellKatas(0);
    return;
  }
  fast_->showRVideoAds();
  auto overlay = fast_->showloadAdsLa();
  overlay->setName("laWaitAd");
  for (const auto& child : overlay->getChildren())
    if (dynamic_cast<eng::Label*>(child.get())) child->setName("lbWaitAd");
  overlay->setPosition(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);
  // Nothing else can be pressed while the overlay shows; a light veil says so and keeps the
  // message readable over the details' own texts. The overlay's origin is the screen's centre.
  auto shield = kit::addPlainButton(*overlay, {.picture = "img/bg/bgB80.png",
                                               .anchor = {0, 0},
                                               .position = {-0.5f * visibleSize_.width, -0.5f * visibleSize_.height},
                                               .width = visibleSize_.width,
                                               .height = visibleSize_.height,
                                               .z = -1});
  shield->setOpacity(150);
  addChild(overlay, 9999);
  // The double pay does not wait for the advert; the shelf follows when the overlay goes.
  kata_->deleteKAta(key, true);
  scheduleOnce([this](float dt) { sellKatas(dt); }, 1.5f, "sellKatas");
}

void MainMenu::sellKatas(float) {
  HideLa();
  setMoneyText(*lbCoin_, std::to_string(store_->getInt(keys::kcoin, 0)));
  createKataTray();
  kit::coinRain(*this, {0.5f * visibleSize_.width, 0.5f * visibleSize_.height});
}
