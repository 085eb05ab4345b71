/*
 * Turns a level or floor and a spawn count into a stat row; power is settled first because HP is a
 * multiple of it.
 */
#include "modes/battle/slime_stats.h"

#include "common/numbers.h"

namespace battle {

namespace {

// Zero is excluded, so the first slime is ordinary; 10, 20 and 30 are bosses.
bool isBoss(int32_t n) { return n != 0 && n % 10 == 0; }

}  // namespace

SlimeStats gateSlime(int32_t level, int32_t n, bool winged) {
  SlimeStats s;
  const double square = double(level) * double(level);
  s.boss = isBoss(n);
  // The inner truncation comes before the factor: level 3 gives 7.2, then 7, then 35.
  if (s.boss) s.power = saturateToInt32(5.0 * double(saturateToInt32(0.8 * square)));
  else s.power = saturateToInt32(square * double(n % 10 + 1) * 0.8);
  s.winged = winged;
  // Before maxHp, so wings double HP too.
  if (winged) s.power = saturateToInt32(2.0 * s.power);
  s.maxHp = saturateToInt32(4.5 * s.power);
  s.widthShare = s.boss ? 0.2f : 0.0885f;
  s.tag = s.boss ? 1 : 0;
  return s;
}

SlimeStats towerSlime(int32_t floor, int32_t n) {
  SlimeStats s;
  const double square = double(floor) * double(floor);
  s.boss = isBoss(n);
  s.winged = s.boss;
  s.power = saturateToInt32(n == 0 ? square : (s.boss ? 10.0 : 2.0) * square);
  s.maxHp = saturateToInt32(8.0 * s.power);
  s.widthShare = s.boss ? 0.25f : 0.13f;
  s.tag = s.boss ? 333 : 33;
  return s;
}

}  // namespace battle
