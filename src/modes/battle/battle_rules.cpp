#include "modes/battle/battle_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numbers.h"

namespace battle {

Band bandFor(float g, float f, bool hasTipBand) {
  if (g < f) return Band::Hilt;
  if (g < 5 * f) return Band::Middle;
  // From 5 f on: the tip band, and beyond 10 f (no blade reaches) the same.
  return hasTipBand ? Band::Tip : Band::Middle;
}

ExchangeOut exchange(const ExchangeIn& in) {
  ExchangeOut out;
  // Without a critical the damage is the blade's own, exactly (a double would round it past 2^53).
  int64_t c = in.multiplier == 1.0f
                  ? in.bladeDamage
                  : saturateToInt64(double(in.multiplier) * double(in.bladeDamage));
  int64_t o = in.slimePower;
  if (in.splash) {
    o = 0;
    c = saturateToInt64(double(in.skillPower) * 0.2 * double(c) * 0.1);
  }
  switch (in.band) {
    case Band::Hilt:
      c /= 2;  // trunc(c x 0.5)
      o = saturatingMul64(2, o);
      break;
    case Band::Middle: break;
    case Band::Tip:
      c = saturatingMul64(2, c);
      o /= 2;
      break;
  }
  out.damage = c;
  out.wear = o;
  out.slimeHp = saturatingSub64(in.slimeHp, out.damage);
  out.bladeHp = saturatingSub64(in.bladeHp, out.wear);
  out.kill = out.slimeHp < 1;
  return out;
}

float criticalMultiplier(bool critical, float bonus) { return critical ? bonus + 1.5f : 1.0f; }

float criticalChance(int32_t critLevel) { return 5.0f * static_cast<float>(critLevel); }

float criticalBonus(int32_t critDamageLevel) { return 0.1f * static_cast<float>(critDamageLevel); }

double coinReward(int64_t power, double factor, int32_t coinDropLevel) {
  return (double(power) * factor + 1) * (0.1 * std::max(0, coinDropLevel) + 1);
}

int32_t cashRoll(double chance, rules::Dice& dice) {
  int32_t k = 0;
  float q = static_cast<float>(chance);
  // A chance that starts huge (a garbled level) halves below 0.001 within a few hundred rounds.
  for (int round = 0; round < 400 && dice.percent(q); ++round) {
    k = saturatingAdd(k, 1);
    q *= 0.5f;
  }
  return k;
}

bool isBoss(int32_t spawnedBefore) { return spawnedBefore != 0 && spawnedBefore % 10 == 0; }

}  // namespace battle
