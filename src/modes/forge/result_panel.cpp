#include "modes/forge/result_panel.h"

#include <vector>

#include "app/layout.h"
#include "app/panel_kit.h"
#include "app/scene_layer.h"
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
#include "modes/forge/forge_names.h"
#include "modes/store_values.h"

using namespace forge;

namespace {

constexpr float kResultGuardSeconds = 0.5f;

}  // namespace

std::string ResultPanel::drawDesign(ForgeState& state) {
  rules::Values& values = rules::gameValues();
  rules::Dice& dice = rules::gameDice();
  values.add(keys::qTotalKataCraft, 1);
  const std::string design = state.metal ? metalDesign(drawMetalNumber(state.rarity, dice))
                                         : woodDesign(drawWoodNumber(state.power, dice));
  state.newDesign = recordDesign(design, values);
  return design;
}

void ResultPanel::open(SceneLayer& layer, ForgeState& state, const Tags& tags,
                       const ButtonMaker& addButton) {
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  LanguageManager* lang = LanguageManager::getInstance();
  eng::Store& st = eng::store();

  // The draw, the collection, the counters and the katana are settled together, before any
  // button can be pressed: leaving the game now keeps the katana.
  std::string design;
  int number = 0;
  st.batch([&] {
    number = saturatingAdd(st.getInt(keys::kTotalKata, 0), 1);
    design = drawDesign(state);
    kataKey_ = KataDAO::getInstance()->AddKata(katanaPower(state.power), design);
  });
  // The panel shows the katana as made (whole HP and damage from the truncated power) and what
  // a sale of it pays.
  const std::vector<std::string> record = codec::splitString(st.getString(kataKey_), '|');
  const bool made = !kataKey_.empty() && record.size() > kKataHp;
  const int64_t damage = made ? codec::fieldToInt64(record[kKataDamage]) : 0;
  const int64_t hp = made ? codec::fieldToInt64(record[kKataHp]) : 0;
  const int64_t price = made ? KataDAO::saleCoins(record, false) : 0;
  const int64_t doublePrice = made ? KataDAO::saleCoins(record, true) : 0;

  auto panel = eng::Node::create();
  panel->setName(names::kResult);
  layer.addChild(panel, 99);
  kit::addBackdrop(layer, *panel);
  // The sell button lies where the bar was: taps still meant for the bar must not sell the
  // katana, so the buttons wait a moment. (The layer is paused; the panel's own timer runs.)
  panel->scheduleOnce([this](float) { armed_ = true; }, kResultGuardSeconds, "arm");

  // The ring opens on Keep, the choice that loses nothing.
  addButton(*panel, tags.keep, 0.2f * w, lang->getStringForKey("Keep"))
      ->setFocusRole(eng::FocusRole::Default);
  auto sell = addButton(*panel, tags.sell, 0.5f * w, lang->getStringForKey("sell"));
  sell->setEnabled(made);
  const kit::LabelSpec priceStyle{.size = 18, .color = eng::colors::yellow, .anchor = {0.5f, 1}};
  auto priceLabel = priceStyle;
  const auto priceText = lang->numberTexts([&](const auto& amount) { return "+" + amount(price); });
  priceLabel.text = priceText.shown;
  priceLabel.exactText = priceText.exact;
  priceLabel.position = sell->getPosition() + eng::Vec2{0, -3};
  priceLabel.name = names::kPrice;
  kit::addLabel(*panel, priceLabel);

  // The advert's offer is a plate like the other two, its coins-times-two badge beside "Sell".
  auto sellX2 = kit::addButton(layer, *panel,
                               {.picture = "img/icon/btBt1.png",
                                .anchor = {0.5f, 0},
                                .position = {0.8f * w, 0.2f * h},
                                .height = 0.12f * h,
                                .name = names::kSellX2,
                                .z = 2,
                                .tag = tags.sellX2});
  sellX2->setEnabled(made && FastCode::getInstance()->IsInternetConnect());
  kit::addDoubleSaleFace(*panel, *sellX2, lang->getStringForKey("sell"), 20);
  auto doubleLabel = priceStyle;
  const auto doubleText = lang->numberTexts(
      [&](const auto& amount) { return "+" + amount(doublePrice); });
  doubleLabel.text = doubleText.shown;
  doubleLabel.exactText = doubleText.exact;
  doubleLabel.position = sellX2->getPosition() + eng::Vec2{0, -3};
  doubleLabel.name = names::kPriceX2;
  kit::addLabel(*panel, doubleLabel);

  auto picture = kit::addSprite(*panel, {.picture = design,
                                         .anchor = {0.5f, 0},
                                         .position = {0.5f * w, 0.6f * h},
                                         .width = 0.75f * w,
                                         .name = names::kDesign,
                                         .z = 2});
  const auto stats = lang->numberTexts([&](const auto& amount) {
    return kit::format("%s: %d \n%s: %s %s: %s", lang->getStringForKey("Kata No").c_str(), number,
                       lang->getStringForKey("Hp").c_str(), amount(hp).c_str(),
                       lang->getStringForKey("Dame").c_str(), amount(damage).c_str());
  });
  kit::addLabel(*panel, {.text = stats.shown,
                         .size = 23,
                         .anchor = {0.5f, 1},
                         .position = picture->getPosition() + eng::Vec2{0, -15},
                         .fitWidth = 0.95f * w,
                         .name = names::kKatanaText,
                         .z = 2,
                         .exactText = stats.exact});
  if (state.newDesign)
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
  layer.addChild(done, 999);
}

bool ResultPanel::sell(SceneLayer& layer, bool doubled) {
  if (!armed_ || kataKey_.empty()) return false;
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  // The katana this forge made, whatever "kTotalKata" says by now.
  const std::string key = kataKey_;
  kataKey_.clear();
  eng::store().batch([&] {
    // The double pay does not wait for the advert.
    if (doubled) FastCode::getInstance()->showRVideoAds();
    KataDAO::getInstance()->deleteKAta(key, doubled);
  });
  kit::coinRain(layer, {0.5f * w, 0.5f * h});
  return true;
}
