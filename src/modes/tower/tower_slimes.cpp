/*
 * Puts slimes into the arena and picks the one the katana aims at. Each spawn turns floor and
 * spawn count into stats, then adds the slime to the live list as a weak pointer. The list can
 * hold stale entries until first() prunes it.
 */
#include "modes/tower/tower_slimes.h"

#include "app/panel_kit.h"
#include "data/mons_dao.h"
#include "engine/actions.h"
#include "modes/battle/battle_slime.h"
#include "modes/tower/tower_rules.h"

void TowerSlimes::spawn(int32_t floor, eng::Size visible) {
  const float w = visible.width, h = visible.height;
  const battle::SlimeStats stats = tower::towerSlime(floor, spawned_);
  MonsDAO* mons = MonsDAO::getInstance();
  eng::SpritePtr slime = stats.winged ? mons->getRdESlime(floor) : mons->getRdSlime(floor);
  const eng::Vec2 spot{0.75f * w, 0.5f * h};
  slime->setAnchorPoint({0.5f, 0.5f});
  slime->setPosition(spot);
  slime->setTag(stats.tag);
  // The name carries the spawn index, the power and twice the full HP: the first slime of floor 3
  // (power 9) is cr0|9|72|72.
  slime->setName(kit::format("cr%d|%lld|%lld|%lld", spawned_, static_cast<long long>(stats.power),
                             static_cast<long long>(stats.maxHp),
                             static_cast<long long>(stats.maxHp)));
  kit::scaleToWidth(*slime, stats.widthShare * w);
  arena_.addChild(slime, 33);
  live_.push_back(slime);
  ++spawned_;
  battleslime::giveCircleBody(*slime);
  slime->runAction(
      eng::repeatForever(eng::jumpTo(1, spot, 0.35f * kit::displayedSize(*slime).height, 1)));
}

void TowerSlimes::prune() {
  std::erase_if(live_, [this](const std::weak_ptr<eng::Node>& weak) {
    auto node = weak.lock();
    return !node || node->getParent() != &arena_ || node->getName() == battleslime::kDead;
  });
}

eng::NodePtr TowerSlimes::first() {
  prune();
  return live_.empty() ? nullptr : live_.front().lock();
}

void TowerSlimes::forget(const eng::Node& slime) {
  std::erase_if(live_, [&slime](const std::weak_ptr<eng::Node>& weak) {
    // An expired pointer locks to null, so it matches no slime and waits for prune().
    return weak.lock().get() == &slime;
  });
}
