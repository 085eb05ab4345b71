#include "modes/gate/gate_rules.h"

#include <algorithm>

#include "common/numbers.h"

namespace gate {

battle::SlimeStats gateSlime(int32_t level, int32_t n, bool winged) {
  battle::SlimeStats s;
  const double square = double(level) * double(level);
  s.boss = battle::isBoss(n);
  if (s.boss) s.power = saturateToInt32(5.0 * double(saturateToInt32(0.8 * square)));
  else s.power = saturateToInt32(square * double(n % 10 + 1) * 0.8);
  s.winged = winged;
  if (winged) s.power = saturateToInt32(2.0 * s.power);
  s.maxHp = saturateToInt32(4.5 * s.power);
  s.widthShare = s.boss ? 0.2f : 0.0885f;
  s.tag = s.boss ? 1 : 0;
  return s;
}

float spawnInterval(int32_t level) {
  const int k = level / 100;
  return k > 1.58 ? 0.92f : 2.5f - static_cast<float>(k);
}

float extraSpawnChance(int32_t level) { return static_cast<float>(std::min(level / 10, 50)); }

double steeringSpeed(double speedLevel) { return std::max(10.0, 100 + 10 * speedLevel); }

double cashChance(int32_t level, int32_t cashDropLevel) { return level * 1.3 + 3.0 * cashDropLevel; }

battle::RepairTerms repairTerms(int32_t coinsEarned, int32_t hp, int32_t maxHp, int32_t kcoin) {
  const int64_t value = int64_t{coinsEarned} + hp - maxHp;
  return {.value = double(value),
          .affordable = !(value < 0 && kcoin < -value),
          .balance = saturatingAdd(kcoin, value)};
}

}  // namespace gate
