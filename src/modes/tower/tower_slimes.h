// The tower's slimes: one at a time on its spot, bouncing, in the arena; the live ones in spawn
// order for the katana to aim at.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/node.h"

class TowerSlimes {
 public:
  explicit TowerSlimes(eng::Node& arena) : arena_(arena) {}

  // The next slime of floor `floor` at (0.75 w, 0.5 h) of `visible`.
  void spawn(int32_t floor, eng::Size visible);
  // The first live slime (of the arena's slimes neither dead nor removed, in spawn order); null
  // when none.
  eng::NodePtr first();
  // A killed slime leaves the live list at once, so nothing later in its frame aims at it.
  void forget(const eng::Node& slime);

 private:
  void prune();

  eng::Node& arena_;
  std::vector<std::weak_ptr<eng::Node>> live_;
  int spawned_ = 0;
};
