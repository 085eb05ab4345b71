#include "modes/tower/tower_rules.h"

#include <algorithm>

#include "common/numbers.h"

namespace tower {

battle::SlimeStats towerSlime(int32_t floor, int32_t n) {
  battle::SlimeStats s;
  const double square = double(floor) * double(floor);
  s.boss = battle::isBoss(n);
  s.winged = s.boss;
  s.power = saturateToInt64(n == 0 ? square : (s.boss ? 10.0 : 2.0) * square);
  s.maxHp = saturatingMul64(8, s.power);
  s.widthShare = s.boss ? 0.25f : 0.13f;
  s.tag = s.boss ? 333 : 33;
  return s;
}

float timeFactorFor(double speedLevel, bool doubleSpeed) {
  const float f = std::max(0.05f, static_cast<float>(1 - 0.1 * speedLevel));
  return doubleSpeed ? 0.5f * f : f;
}

int drawPattern(rules::Dice& dice) {
  const int r = dice.between(1, 4);
  return dice.percent(10) ? 5 : r;
}

double cashChance(int64_t slimeMaxHp, int32_t cashDropLevel) {
  return double(slimeMaxHp) * 0.00135 + 3.0 * std::max(0, cashDropLevel);
}

battle::RepairTerms repairTerms(int64_t coinsEarned, int64_t maxHp, int64_t kcoin) {
  const int64_t full = std::max<int64_t>(0, maxHp);
  // 85 % of the full HP, a fraction of a coin costing a whole one: in whole numbers, exact at
  // any size (the hundreds and the rest apart).
  const int64_t cost = saturatingAdd64(saturatingMul64(full / 100, 85),
                                       (full % 100 * 85 + 99) / 100);
  return {.net = saturatingSub64(coinsEarned, cost),
          .affordable = saturatingAdd64(kcoin, coinsEarned) >= full,
          .cost = cost};
}

}  // namespace tower
