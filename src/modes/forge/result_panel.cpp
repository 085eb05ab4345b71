// The forge's result: the design draw, the collection, the katana itself, and the panel with
// its number, HP, damage and sale prices and the keep / sell / sell-for-double buttons.
#include <string>
#include <vector>

#include "app/layout.h"
#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/particles.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/forge/design_draw.h"
#include "modes/forge/play_craft.h"

using namespace forge;

namespace {

constexpr float kResultGuardSeconds = 0.5f;

}  // namespace

std::string PlayCraft::getRdKata() {
  addToStoreInt(keys::qTotalKataCraft, int64_t{1});
  const std::string design =
      state_.metal ? metalDesign(drawMetalNumber(state_.rarity)) : woodDesign(drawWoodNumber(state_.power));
  state_.newDesign = recordDesign(design);
  return design;
}

void PlayCraft::createEndLA() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  LanguageManager* lang = LanguageManager::getInstance();
  eng::Store& st = *store_;

  // The draw, the collection, the counters and the katana are settled together, before any
  // button can be pressed: leaving the game now keeps the katana.
  std::string design;
  int number = 0;
  st.batch([&] {
    number = saturatingAdd(st.getInt(keys::kTotalKata, 0), 1);
    design = getRdKata();
    kataKey_ = KataDAO::getInstance()->AddKata(katanaPower(state_.power), design);
  });
  // The panel shows the katana as made (whole HP and damage from the truncated power) and what
  // a sale of it pays.
  const std::vector<std::string> record = codec::splitString(st.getString(kataKey_), '|');
  const bool made = !kataKey_.empty() && record.size() > kKataHp;
  const int damage = made ? codec::fieldToInt(record[kKataDamage]) : 0;
  const int hp = made ? codec::fieldToInt(record[kKataHp]) : 0;
  const int price = made ? saturateToInt32(KataDAO::salePrice(record, false)) : 0;
  const int doublePrice = made ? saturateToInt32(KataDAO::salePrice(record, true)) : 0;

  auto panel = eng::Node::create();
  panel->setName(names::kResult);
  addChild(panel, 99);
  kit::addBackdrop(*this, *panel);
  // The sell button lies where the bar was: taps still meant for the bar must not sell the
  // katana, so the buttons wait a moment. (The layer is paused; the panel's own timer runs.)
  panel->scheduleOnce([this](float) { resultArmed_ = true; }, kResultGuardSeconds, "arm");

  addPanelButton(*panel, kTagKeep, 0.2f * w, lang->getStringForKey("Keep"));
  auto sell = addPanelButton(*panel, kTagSell, 0.5f * w, lang->getStringForKey("sell"));
  sell->setEnabled(made);
  const kit::LabelSpec priceStyle{.size = 18, .color = eng::colors::yellow, .anchor = {0.5f, 1}};
  auto priceLabel = priceStyle;
  priceLabel.text = kit::format("+%d", price);
  priceLabel.position = sell->getPosition() + eng::Vec2{0, -3};
  priceLabel.name = names::kPrice;
  kit::addLabel(*panel, priceLabel);

  auto sellX2 = kit::addButton(*this, *panel, {.picture = "img/icon/btX2.png",
                                               .anchor = {0.5f, 0},
                                               .position = {0.8f * w, 0.2f * h},
                                               .height = 0.12f * h,
                                               .name = names::kSellX2,
                                               .z = 2,
                                               .tag = kTagSellX2});
  sellX2->setEnabled(made && FastCode::getInstance()->IsInternetConnect());
  auto doubleLabel = priceStyle;
  doubleLabel.text = kit::format("+%d", doublePrice);
  doubleLabel.position = sellX2->getPosition() + eng::Vec2{0, -3};
  doubleLabel.name = names::kPriceX2;
  kit::addLabel(*panel, doubleLabel);

  auto picture = kit::addSprite(*panel, {.picture = design,
                                         .anchor = {0.5f, 0},
                                         .position = {0.5f * w, 0.6f * h},
                                         .width = 0.75f * w,
                                         .name = names::kDesign,
                                         .z = 2});
  kit::addLabel(*panel, {.text = kit::format("%s:%d \n%s: %.0f %s: %.0f", lang->getStringForKey("Kata No").c_str(),
                                             number, lang->getStringForKey("Hp").c_str(), double(hp),
                                             lang->getStringForKey("Dame").c_str(), double(damage)),
                         .size = 23,
                         .anchor = {0.5f, 1},
                         .position = picture->getPosition() + eng::Vec2{0, -15},
                         .fitWidth = 0.95f * w,
                         .name = names::kKatanaText,
                         .z = 2});
  if (state_.newDesign)
    kit::addLabel(*panel, {.text = lang->getStringForKey("new"),
                           .size = 30,
                           .color = eng::colors::yellow,
                           .anchor = {0.5f, 1},
                           .position = {0.5f * w, h - 10},
                           .name = names::kNew,
                           .z = 2});

  auto done = eng::ParticleSystem::create("img/effect/CraftDone.plist");
  done->setPosition(picture->getPosition());
  done->setScale(0.3f);
  addChild(done, 999);
}

void PlayCraft::sellKatana(bool doubled) {
  if (!resultArmed_ || kataKey_.empty()) return;
  const float w = visibleSize_.width, h = visibleSize_.height;
  // The katana this forge made, whatever "kTotalKata" says by now.
  const std::string key = kataKey_;
  kataKey_.clear();
  store_->batch([&] {
    // The double pay does not wait for the advert.
    if (doubled) FastCode::getInstance()->showRVideoAds();
    KataDAO::getInstance()->deleteKAta(key, doubled);
  });
  kit::coinRain(*this, {0.5f * w, 0.5f * h});
  goHub();
}
