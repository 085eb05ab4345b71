// Gate defence's slimes: the spawn tick (one slime, and more by the level's extra-spawn
// chance), and their hops from the right toward the gate (a boss hops toward the katana).
// Each next hop is a delayed call run by the scene under the slime's key, so that the slime's
// end (a kill, the gate) can cancel it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"

class SceneLayer;

class GateSlimes {
 public:
  static constexpr int kSlimeTag = 0, kBossTag = 1;

  // `layer` holds the slimes and runs their hops; `target` says where a boss hops to (the
  // katana's position, or where it stands).
  GateSlimes(SceneLayer& layer, std::function<eng::Vec2(eng::Vec2 from)> target)
      : layer_(layer), target_(std::move(target)) {}

  // One spawn tick at `level`: a slime, then more while the extra-spawn roll succeeds.
  void spawnTick(int32_t level);
  // One hop of an ordinary slime toward the gate / of a boss toward the katana.
  void creepMove(eng::Node& slime);
  void bossMove(eng::Node& slime);
  // The pending hop of the slime whose record this is goes.
  void cancelStep(const std::vector<std::string>& fields);

 private:
  void spawnOne(int32_t level);
  void scheduleStep(eng::Node& slime, float delay, bool boss);

  SceneLayer& layer_;
  std::function<eng::Vec2(eng::Vec2)> target_;
  int spawned_ = 0;
  int nextKey_ = 0;
};
