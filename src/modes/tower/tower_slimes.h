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
  // The live slimes in spawn order (the arena's slimes that are neither dead nor removed).
  std::vector<eng::NodePtr> live() const;
  // The first live slime; null when none.
  eng::NodePtr first();
  // A killed slime leaves the live list at once, so nothing later in its frame aims at it.
  void forget(const eng::Node& slime);
  int spawned() const { return spawned_; }

 private:
  void prune();

  eng::Node& arena_;
  std::vector<std::weak_ptr<eng::Node>> live_;
  int spawned_ = 0;
};
