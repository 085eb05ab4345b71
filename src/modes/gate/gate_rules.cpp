/*
 * Turns a level, a spawn count or coin and HP amounts into the battle's numbers. Nothing is stored
 * here, so equal arguments give equal results.
 */
#include "modes/gate/gate_rules.h"

#include <algorithm>
#include <limits>

#include "common/numbers.h"

namespace gate {

battle::SlimeStats gateSlime(int32_t level, int32_t n, bool winged) {
  battle::SlimeStats s;
  const double square = double(level) * double(level);
  // At level 10, n = 3 gives 100 x 4 x 0.8 = 320 power and 1440 HP; a boss there has 5 x 80 = 400
  // power.
  s.boss = battle::isBoss(n);
  if (s.boss) s.power = saturatingMul64(5, saturateToInt64(0.8 * square));
  else s.power = saturateToInt64(square * double(n % 10 + 1) * 0.8);
  s.winged = winged;
  if (winged) s.power = saturatingMul64(2, s.power);
  s.maxHp = saturateToInt64(4.5 * double(s.power));
  s.widthShare = s.boss ? 0.2f : 0.0885f;
  s.tag = s.boss ? 1 : 0;
  return s;
}

float spawnInterval(int32_t level) {
  const int k = level / 100;
  // k is whole, so the short interval starts at k = 2: level 199 still waits 1.5 s, level 200
  // waits 0.92 s.
  return k > 1.58 ? 0.92f : 2.5f - static_cast<float>(k);
}

float extraSpawnChance(int32_t level) { return static_cast<float>(std::min(level / 10, 50)); }

double steeringSpeed(double speedLevel) { return std::max(10.0, 100 + 10 * speedLevel); }

double cashChance(int32_t level, int32_t cashDropLevel) {
  return level * 1.3 + 3.0 * std::max(0, cashDropLevel);
}

battle::RepairTerms repairTerms(int64_t coinsEarned, int64_t hp, int64_t maxHp, int64_t kcoin) {
  // The HP the katana lost; a katana above its full HP (a garbled record) costs nothing.
  const int64_t lost = std::max<int64_t>(0, saturatingSub64(maxHp, hp));
  // The net may be negative: 30 earned against 50 lost gives -20, still affordable with 20 in the
  // balance.
  return {.net = saturatingSub64(coinsEarned, lost),
          .affordable = saturatingAdd64(kcoin, coinsEarned) >= lost,
          .cost = lost};
}

}  // namespace gate
