// A player's save for the benchmarks that run the real hub: katanas and gems owned, every other
// katana with a socketed gem (its effect plays on the shelf), the whole collection unlocked and
// every quest claimable, in the in-memory store, with the real assets and fonts.
#pragma once

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "hub/collection.h"
#include "hub/main_menu.h"

namespace hubbench {

inline constexpr int64_t kNow = 1767225600;

// Quiet logs, the built assets, a fixed wall clock; the renderer nodes load pictures through.
inline void setUpGame(eng::Renderer& renderer) {
  eng::setLogQuiet(true);
  eng::setAssetRoot(TESSAVOR_ASSET_DIR);
  eng::setWallClock(kNow);
  eng::setCurrentRenderer(&renderer);
}

// No scene; the design size and the content scale of a 960 x 640 window.
inline void resetDirector() {
  eng::director().reset();
  eng::director().setDesignSize({480, 320});
  eng::director().setContentScaleFactor(contentScaleForFrameHeight(640));
}

// A player who has seen the hub before and logged in today (no help, bonus or login panel),
// owning `katanas` katanas and `gems` gems.
inline void prepareStore(int katanas, int gems) {
  eng::Store& st = eng::store();
  st.openInMemory();
  eng::seedRandom(7);
  st.setInt(keys::kfirstH, 1);
  st.setInt(keys::kUpdate21, 1);
  st.setBool(keys::isupdate, true);
  st.setDouble(keys::LastLogin, static_cast<double>(kNow));
  st.setInt(keys::showrate, 1);
  st.setInt(keys::kcoin, 123456);
  st.setInt(keys::kcash, 7890);
  if (katanas == 0 && gems == 0) return;

  for (const auto& name : keys::kMaterialNames) st.setInt(name, 99);
  std::vector<std::string> kataKeys;
  for (int i = 0; i < katanas; ++i)
    kataKeys.push_back(
        KataDAO::getInstance()->AddKata(200 + i,
                                        "img/kata/normal/" + std::to_string(1 + i % 115) + ".png"));
  for (int i = 0; i < gems; ++i) {
    st.setInt(keys::kGemBonuss, 50);
    GemDAO::getInstance()->getNewGems();
  }
  // Every other katana carries a gem (while there are gems), whose effect plays on the shelf;
  // the socketed gems are listed as socketing lists them.
  const char* effects[] = {"img/effect/fireS.plist", "img/effect/waterS.plist",
                           "img/effect/airS.plist"};
  std::string socketed;
  for (size_t i = 0; i < kataKeys.size() && i < size_t(gems); i += 2) {
    const std::string gem = "Gem" + std::to_string(i + 1);
    KataDAO::getInstance()->addGemToKata(kataKeys[i], gem);
    KataDAO::getInstance()->addGemEffectToKata(kataKeys[i], effects[i / 2 % 3]);
    socketed += (socketed.empty() ? "" : "|") + gem;
  }
  st.setString(keys::klAddedGem, socketed);
  // The whole collection.
  std::string unlocked;
  for (const std::string& path : hub::Collection::libraryCatalogue())
    unlocked += (unlocked.empty() ? "" : "|") + path;
  st.setString(keys::kListUnlock, unlocked);
  // Every quest claimable.
  for (const char* counter : {keys::qTotalLever, keys::qTotalMaterial, keys::qTotalKataCraft,
                              keys::qTotalUpdate, keys::qTotalKill, keys::qTotalKatanaUnlocked,
                              keys::qTotalCash, keys::qTotalCoin, keys::qTotalAdsWatched})
    st.setInt(counter, 1000000);
  st.setInt(keys::qRateGame, 1);
}

inline size_t countNodes(const eng::Node& node) {
  size_t n = 1;
  for (const auto& child : node.getChildren()) n += countNodes(*child);
  return n;
}

}  // namespace hubbench
