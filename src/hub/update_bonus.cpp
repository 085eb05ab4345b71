#include "hub/update_bonus.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/panel_kit.h"
#include "common/numbers.h"
#include "data/gem_dao.h"
#include "data/purse.h"
#include "data/store_keys.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/store.h"
#include "hub/hub_panel_host.h"
#include "hub/hub_tags.h"
#include "i18n/language_manager.h"

namespace hub {

using kit::format;

namespace {
// The most gems the update bonus draws (a real save asks for a few hundred at most).
constexpr int64_t kMaxUpdateBonusGems = 10000;
}  // namespace

void UpdateBonus::open() {
  const float w = visible().width, h = visible().height;
  int totalKata = store_.getInt(keys::kTotalKata, 0);
  int ads = store_.getInt(keys::qTotalAdsWatched, 0);
  int k = totalKata / 5;
  int a = ads / 5 + 1;

  auto layer = eng::Node::create();
  layer->setName("laBonus");
  addLayer(layer, 999);

  kit::addBackCaption(*layer,
                      *kit::addBackButton(host_.scene(), *layer, 0.12f, kTagCloseByName, "laBonus",
                                          12),
                      15, 13);
  kit::addBackdrop(host_.scene(), *layer);

  auto addText = [&](const std::string& words, float size, float y, const char* name) {
    kit::addLabel(*layer, {.text = words,
                           .size = size,
                           .color = eng::colors::yellow,
                           .anchor = {0.5f, 1},
                           .position = {0.5f * w, y},
                           .fitWidth = 0.85f * w,
                           .name = name,
                           .z = 5});
  };
  addText(lang_.getStringForKey("nVerC"), 30, 0.95f * h, "lbBonusTitle");
  addText(lang_.getStringForKey("tksPUp"), 20, 0.75f * h, "lbBonusThanks");
  std::string gemText = lang_.getStringForKey("gem");
  addText(format("%s: %d +%d %s \n %s: %d +%d %s", lang_.getStringForKey("tKSm").c_str(), totalKata,
                 k + 1, gemText.c_str(), lang_.getStringForKey("tAds").c_str(), ads, a,
                 gemText.c_str()),
          20, 0.385f * h, "lbBonusDetail");

  payMoney();
  drawGems(k, a);
}

void UpdateBonus::payMoney() {
  // Both currencies together. (The coins were once added to a balance read with a default of
  // 1; the purse has one default, 0.)
  store_.batch([&] {
    Purse::get().earn(Currency::Cash, int64_t{333}, EarnReason::UpdateBonus);
    Purse::get().earn(Currency::Coins, int64_t{2222222}, EarnReason::UpdateBonus);
  });
  host_.refreshMoney();
}

void UpdateBonus::drawGems(int k, int a) {
  // One gem more than the two counts shown, each drawn with the bonus. A damaged save's huge
  // counts would draw hundreds of millions of gems and hang the hub: no real save comes near
  // the cap.
  const int64_t wanted = int64_t{k} + a + 2;
  const int64_t gems = std::min<int64_t>(wanted, kMaxUpdateBonusGems);
  if (gems < wanted)
    eng::logWarn("hub", "update bonus: " + std::to_string(wanted) + " gems asked, " +
                            std::to_string(gems) + " given");
  for (int64_t i = 0; i < gems; ++i) {
    store_.setInt(keys::kGemBonuss, 50);
    GemDAO::getInstance()->getNewGems();
  }
}

}  // namespace hub
