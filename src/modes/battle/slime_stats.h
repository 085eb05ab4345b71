// The stat rows of the slimes both battles spawn: power, HP, picture kind, size and tag by the
// level and the number of slimes spawned before. Pure: the winged draw is passed in.
#pragma once

#include <cstdint>

namespace battle {

struct SlimeStats {
  int32_t power = 0;
  int32_t maxHp = 0;
  bool boss = false;
  bool winged = false;    // the winged picture (MonsDAO::getRdESlime)
  float widthShare = 0;   // displayed width as a share of the visible width
  int tag = 0;
};

// Gate defence, level L, n slimes spawned before in this battle: every tenth after the first is
// a boss (5 x trunc(0.8 L^2)), the others trunc(L^2 x (n mod 10 + 1) x 0.8); a winged draw
// doubles the power; HP is trunc(4.5 p). Tags 0 (ordinary) and 1 (boss).
SlimeStats gateSlime(int32_t level, int32_t n, bool winged);

// The tower, floor F, n slimes spawned before on this run: the first has power F^2, every tenth
// after it is a winged boss of 10 F^2, the others 2 F^2; HP is 8 p. Tags 33 and 333.
SlimeStats towerSlime(int32_t floor, int32_t n);

}  // namespace battle
