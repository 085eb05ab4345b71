// The bonus button that shows up every 30 to 50 s, and the burst of quick spawns it starts.
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/random.h"
#include "engine/store.h"
#include "modes/gathering/play_collect.h"

void PlayCollect::showAdBt(float dt) {
  (void)dt;
  popUp("img/icon/btBonus.png", kTagBonus, kBonusButton, 0.08f * visibleSize_.width);
}

void PlayCollect::startBonus(eng::Button& bonus) {
  // Hidden, it takes no more touches; its own timing still removes it.
  if (!bonus.isVisible()) return;
  // The reward does not wait for the advert.
  FastCode::getInstance()->showRVideoAds();
  bonus.setVisible(false);
  // The forest level feeds the burst in both grounds. A second bonus sets the count anew.
  bonusCount_ = saturatingAdd(eng::randomInt(3, 8), store_->getInt(keys::lvWood, 0));
  restartSpawnTimer(kBurstInterval);
}
