#include "modes/tower/tower_rules.h"

#include <algorithm>

#include "common/numbers.h"

namespace tower {

battle::SlimeStats towerSlime(int32_t floor, int32_t n) {
  battle::SlimeStats s;
  const double square = double(floor) * double(floor);
  s.boss = battle::isBoss(n);
  s.winged = s.boss;
  s.power = saturateToInt32(n == 0 ? square : (s.boss ? 10.0 : 2.0) * square);
  s.maxHp = saturateToInt32(8.0 * s.power);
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

double cashChance(int32_t slimeMaxHp, int32_t cashDropLevel) {
  return slimeMaxHp * 0.00135 + 3.0 * cashDropLevel;
}

battle::RepairTerms repairTerms(int32_t coinsEarned, int32_t maxHp, int32_t kcoin) {
  const float fullHp = static_cast<float>(maxHp);
  const float value = static_cast<float>(coinsEarned) - 0.85f * fullHp;
  const float balance = static_cast<float>(coinsEarned) - 0.85f * fullHp + static_cast<float>(kcoin);
  return {.value = value,
          .affordable = !(int64_t{kcoin} + coinsEarned < maxHp),
          .balance = saturateToInt32(balance)};
}

}  // namespace tower
