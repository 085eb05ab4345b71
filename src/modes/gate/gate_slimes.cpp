/*
 * Spawns slimes beyond the right edge and keeps each one moving through a chain of hops. A move
 * starts a jump on the slime and schedules a step on the layer, and that step calls the move again
 * after a delay. The slime's name is its record, and the key in it is also the tag of the pending
 * step, which is how one slime's step is found and cancelled. A dead name, a missing record or a
 * removed slime ends the chain. The steps capture this object, so it must outlive them.
 */
#include "modes/gate/gate_slimes.h"

#include <algorithm>
#include <cmath>

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/mons_dao.h"
#include "data/records.h"
#include "engine/actions.h"
#include "engine/random.h"
#include "modes/battle/battle_slime.h"
#include "modes/gate/gate_rules.h"

namespace {

float distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void GateSlimes::spawnTick(int32_t level) {
  FastCode* fast = FastCode::getInstance();
  // The first slime needs no roll. Each further one needs another win, so even at the 50 percent
  // cap a tick averages about two slimes.
  do {
    spawnOne(level);
  } while (fast->getranDom(gate::extraSpawnChance(level)));
}

void GateSlimes::spawnOne(int32_t level) {
  const float w = layer_.visibleSize().width, h = layer_.visibleSize().height;
  const bool winged = eng::randomInt(1, 10) == 5;
  const battle::SlimeStats stats = gate::gateSlime(level, spawned_, winged);
  MonsDAO* mons = MonsDAO::getInstance();
  eng::SpritePtr slime = winged ? mons->getRdESlime(level) : mons->getRdSlime(level);
  const float y = static_cast<float>(eng::randomReal(0.15 * h, 0.85 * h));
  slime->setAnchorPoint({0.5f, 0.5f});
  slime->setPosition(1.1f * w, y);
  slime->setTag(stats.tag);
  // Key, power, HP and full HP; the last two are equal because a slime starts unhurt. The name
  // must be set before the first move, since scheduleStep reads the key from it.
  slime->setName(kit::format("%d|%lld|%lld|%lld", nextKey_, static_cast<long long>(stats.power),
                             static_cast<long long>(stats.maxHp),
                             static_cast<long long>(stats.maxHp)));
  kit::scaleToWidth(*slime, stats.widthShare * w);
  layer_.addChild(slime, 33);
  ++spawned_;
  ++nextKey_;
  battleslime::giveCircleBody(*slime);
  if (stats.boss) bossMove(*slime);
  else creepMove(*slime);
}

void GateSlimes::creepMove(eng::Node& slime) {
  if (slime.getName() == battleslime::kDead) return;
  const float w = layer_.visibleSize().width;
  const float d = static_cast<float>(eng::randomReal(0.1 * w, 0.3 * w));
  const eng::Vec2 from = slime.getPosition();
  const eng::Vec2 to{from.x - d, from.y};
  // Hops run at 100 units a second with two jumps a second: 250 units take 2.5 s and 5 jumps. The
  // minimum of 1 covers hops shorter than half a second.
  const float t = distance(from, to) / 100;
  slime.runAction(eng::jumpTo(t, to, 35, std::max(static_cast<int>(2 * t), 1)));
  scheduleStep(slime, t + static_cast<float>(eng::randomReal(0.1, 2.1)), false);
}

void GateSlimes::bossMove(eng::Node& slime) {
  if (slime.getName() == battleslime::kDead) return;
  const eng::Vec2 from = slime.getPosition();
  // The target is asked for once per hop, so a boss corrects its course only between hops. If it
  // gets its own position back, it jumps on the spot and asks again after the pause.
  const eng::Vec2 to = target_(from);
  const float t = distance(from, to) / 100;
  slime.runAction(eng::jumpTo(t, to, 35, std::max(static_cast<int>(2 * t), 1)));
  scheduleStep(slime, t + static_cast<float>(eng::randomReal(0.1, 0.3)), true);
}

void GateSlimes::scheduleStep(eng::Node& slime, float delay, bool boss) {
  const auto fields = battleslime::record(slime);
  if (fields.empty()) return;
  // The step holds the slime weakly: a slime removed before it runs is simply gone.
  std::weak_ptr<eng::Node> weak = slime.shared_from_this();
  auto step = eng::sequence(eng::delayTime(delay), eng::callFunc([this, weak, boss] {
                              auto node = weak.lock();
                              // A slime can still be held elsewhere after leaving its parent; it
                              // must not hop on.
                              if (!node || !node->getParent()) return;
                              if (boss) bossMove(*node);
                              else creepMove(*node);
                            }));
  step->setTag(codec::fieldToInt(fields[kMonsKey]));
  // The layer runs the step, so stopping the slime's own actions does not stop it; cancelStep must
  // be called as well.
  layer_.runAction(step);
}

// Needs the fields read before the slime is renamed as dead, because the key is lost with the old
// name.
void GateSlimes::cancelStep(const std::vector<std::string>& fields) {
  if (!fields.empty()) layer_.stopAllActionsByTag(codec::fieldToInt(fields[kMonsKey]));
}
