// The katana shelf, the katana details panel, renaming and selling.
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_layout.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

using hub::displayedSize;
using hub::format;
using hub::scaleToHeight;
using hub::scaleToWidth;
using hub::stretchOver;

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

}  // namespace

void MainMenu::createKataTray() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::ScrollView& shelf = *kataShelf_;
  eng::Node& content = *shelf.innerContainer();
  if (shelf.getName() != "111") content.removeAllChildren();
  shelf.setName("123");

  std::vector<std::string> keysList = codec::splitString(store_->getString(keys::kListID, ""), '|');
  if (keysList.empty()) {
    for (const char* name : {"btPLay", "btTower"})
      if (auto b = std::dynamic_pointer_cast<eng::Button>(getChildByName(name))) b->setEnabled(false);
  }

  const eng::Size viewport{0.45f * w, 0.65f * h};
  auto probe = eng::Button::create("img/icon/btKataShelf.png");
  float plankW = probe->getContentSize().width;
  float m = plankW > 0 ? probe->getContentSize().height * viewport.width / plankW : 0;
  float contentH = keysList.size() > 4 ? m * static_cast<float>(keysList.size()) : 1.2f * 0.65f * h;

  shelf.setContentSize(viewport);
  shelf.setAnchorPoint({0, 0});
  shelf.setPosition(0.3f * w, 3);
  shelf.setBounceEnabled(true);
  shelf.setTouchEnabled(true);
  shelf.setInnerContainerSize({viewport.width, contentH});

  for (size_t i = 0; i < keysList.size(); ++i) {
    const std::string& key = keysList[i];
    eng::Vec2 centre{viewport.width / 2, contentH - m / 2 - m * static_cast<float>(i)};
    auto plank = makeButton("img/icon/btKataShelf.png", 11);
    plank->setName(key);
    scaleToWidth(*plank, viewport.width);
    plank->setPosition(centre);
    content.addChild(plank, 2);

    std::string record = store_->getString(key, "");
    if (record.empty()) continue;
    std::vector<std::string> f = codec::splitString(record, '|');
    if (f.size() < 3) continue;
    auto picture = makeButton(f[2], 11);
    picture->setName(key);
    scaleToWidth(*picture, 0.9f * viewport.width);
    picture->setPosition(centre);
    content.addChild(picture, 2);
    if (f.size() > 7 && f[6] != "0") attachGemEffect(*picture, f[7]);
  }
}

void MainMenu::createlaDetails(const std::string& key) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Node& panel = *laDetail_;
  panel.removeAllChildren();
  panel.setVisible(true);
  panel.setName("laDetail");
  std::vector<std::string> f = codec::splitString(store_->getString(key, ""), '|');
  // A record the forge always writes whole; anything shorter shows what there is.
  f.resize(std::max<size_t>(f.size(), 6));
  const std::string& font = lang_->getFontPath();

  auto backdrop = eng::Button::create("img/bg/bgB80.png");
  stretchOver(*backdrop, visibleSize_);
  panel.addChild(backdrop);

  auto caption = [&](const eng::ButtonPtr& button, const std::string& text, float size) {
    auto label = eng::Label::create(text, font, size);
    label->setAnchorPoint({0.5f, 0});
    label->setPosition(button->getPositionX(), button->getPositionY() - 2.5f);
    label->setScaleX(fast_->scaleText(label->getContentSize().width, 1, 0.95f * displayedSize(*button).width));
    panel.addChild(label, 2);
    return label;
  };
  auto bottomButton = [&](const std::string& picture, int tag, float x) {
    auto b = makeButton(picture, tag);
    scaleToHeight(*b, 0.15f * h);
    b->setAnchorPoint({0.5f, 0});
    b->setPosition(x * w, 0.18f * h);
    panel.addChild(b, 2);
    return b;
  };
  auto keep = bottomButton("img/icon/btBt1.png", 10, 0.2f);
  keep->setName("btKeep");
  caption(keep, lang_->getStringForKey("Keep"), 23);
  auto sell = bottomButton("img/icon/btBt1.png", 12, 0.5f);
  sell->setName("Kt" + f[0]);
  caption(sell, lang_->getStringForKey("sell"), 23);
  auto sellDouble = bottomButton("img/icon/btX2.png", 13, 0.8f);
  sellDouble->setName("Kt" + f[0]);

  double price = 0.8 * codec::fieldToInt(f[4]) + 1.85 * codec::fieldToInt(f[3]);
  auto priceLabel = [&](const eng::ButtonPtr& button, double value, const char* name) {
    auto label = eng::Label::create(format("+%.0f", value), font, 18, eng::colors::yellow);
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(button->getPositionX(), button->getPositionY() - 3);
    label->setScale(fast_->scaleText(*label, 2 * displayedSize(*button).width));
    label->setName(name);
    panel.addChild(label, 2);
  };
  priceLabel(sell, price, "lbSellPrice");
  priceLabel(sellDouble, 2 * price, "lbSellPrice2");

  auto picture = eng::Button::create(f[2]);
  picture->setName("btKata");
  picture->setTouchEnabled(false);
  scaleToWidth(*picture, 0.75f * w);
  picture->setAnchorPoint({0.5f, 0});
  picture->setPosition(0.5f * w, 0.7f * h);
  panel.addChild(picture, 2);

  std::string stats = format("%s:%s %s:%s\n%s: %s %s: %s", lang_->getStringForKey("Kata No").c_str(),
                             f[0].c_str(), lang_->getStringForKey("Name").c_str(), f[1].c_str(),
                             lang_->getStringForKey("Hp").c_str(), f[4].c_str(),
                             lang_->getStringForKey("Dame").c_str(), f[3].c_str());
  auto lbKata = eng::Label::create(stats, font, 23);
  lbKata->setName("lbKata");
  lbKata->setAnchorPoint({0.5f, 1});
  lbKata->setPosition(picture->getPositionX(), picture->getPositionY() - 10);
  lbKata->setScale(fast_->scaleText(*lbKata, 0.95f * w));
  panel.addChild(lbKata, 2);
  float statsH = displayedSize(*lbKata).height;

  auto rename = makeButton("img/icon/btBt1.png", 17);
  rename->setName("Kt" + f[0]);
  scaleToHeight(*rename, 0.085f * h);
  rename->setAnchorPoint({1, 1});
  rename->setPosition(w - 10, lbKata->getPositionY() - 0.5f * statsH);
  panel.addChild(rename, 1);
  auto renameCaption = eng::Label::create(lang_->getStringForKey("editN"), font, 18);
  renameCaption->setName("lbbtedit");
  eng::Size rs = displayedSize(*rename);
  renameCaption->setPosition(rename->getPositionX() - rs.width / 2, rename->getPositionY() - rs.height / 2 - 5);
  renameCaption->setScaleX(fast_->scaleText(renameCaption->getContentSize().width, 1, 0.95f * rs.width));
  panel.addChild(renameCaption, 2);

  renameBox_ = eng::EditBox::create({0.75f * w, 0.5f * statsH}, "img/icon/btEditBox.png");
  renameBox_->setName("ebRename");
  renameBox_->setAnchorPoint({0.5f, 1});
  renameBox_->setPosition(lbKata->getPosition());
  renameBox_->setFont(font, 0.35f * statsH);
  renameBox_->setFontColor(eng::colors::black);
  renameBox_->setMaxLength(static_cast<int>(codec::kMaxNameLength));
  renameBox_->setVisible(false);
  panel.addChild(renameBox_, 3);

  auto slot = makeButton("img/icon/btGemHold.png", 33);
  slot->setName("btGemSlot");
  scaleToHeight(*slot, 0.1f * h);
  slot->setAnchorPoint({0.5f, 1});
  slot->setPosition(0.5f * w, 0.95f * h);
  slot->setVisible(false);
  panel.addChild(slot, 2);
  if (f.size() <= 5 || f.size() < 7 || f[6] == "0") slot->setVisible(true);
  else if (f.size() > 7) attachGemEffect(*picture, f[7]);
}

void MainMenu::startRename(eng::Button* button) {
  if (!renameBox_) return;
  renameBox_->setVisible(true);
  button->setTag(18);
  if (auto caption = std::dynamic_pointer_cast<eng::Label>(laDetail_->getChildByName("lbbtedit"))) {
    caption->setString(lang_->getStringForKey("confirm"));
    caption->setScaleX(fast_->scaleText(caption->getContentSize().width, 1,
                                        0.95f * displayedSize(*button).width));
  }
}

void MainMenu::confirmRename(eng::Button* button) {
  if (!renameBox_) return;
  std::string key = button->getName();
  // A '|' would split the record: it is never stored, and a name of only '|' is no name.
  std::string text = codec::clampCodePoints(codec::cleanField(renameBox_->getText()), codec::kMaxNameLength);
  if (!text.empty()) {
    kata_->EditKAta(key, text, 1);
    createlaDetails(key);
    if (renameBox_) renameBox_->setVisible(false);
    return;
  }
  if (auto caption = std::dynamic_pointer_cast<eng::Label>(laDetail_->getChildByName("lbbtedit"))) {
    caption->setString(lang_->getStringForKey("editN"));
    caption->setScaleX(fast_->scaleText(caption->getContentSize().width, 1,
                                        0.95f * displayedSize(*button).width));
  }
  button->setTag(17);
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
  // message readable over the details' own texts.
  auto shield = eng::Button::create("img/bg/bgB80.png");
  stretchOver(*shield, visibleSize_);
  shield->setPosition(-0.5f * visibleSize_.width, -0.5f * visibleSize_.height);
  shield->setOpacity(150);
  overlay->addChild(shield, -1);
  addChild(overlay, 9999);
  // The double pay does not wait for the advert; the shelf follows when the overlay goes.
  kata_->deleteKAta(key, true);
  scheduleOnce([this](float dt) { sellKatas(dt); }, 1.5f, "sellKatas");
}

void MainMenu::sellKatas(float) {
  HideLa();
  lbCoin_->setString(std::to_string(store_->getInt(keys::kcoin, 0)));
  createKataTray();
  fast_->PlaySoundEffec("sound/Pickup_Coin26.wav");
  auto rain = eng::ParticleSystem::create("img/effect/GoldRain.plist");
  rain->setPosition(0.5f * visibleSize_.width, 0.5f * visibleSize_.height);
  rain->setScale(0.3f);
  addChild(rain, 999);
}
