#include "modes/battle/battle_rules.h"

#include <cmath>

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
  int64_t c = saturateToInt32(double(in.multiplier) * in.bladeDamage);
  int64_t o = in.slimePower;
  if (in.splash) {
    o = 0;
    c = saturateToInt32(double(in.skillPower) * 0.2 * double(c) * 0.1);
  }
  switch (in.band) {
    case Band::Hilt:
      c = saturateToInt32(double(c) * 0.5);
      o = 2 * o;
      break;
    case Band::Middle: break;
    case Band::Tip:
      c = 2 * c;
      o = saturateToInt32(double(o) * 0.5);
      break;
  }
  out.damage = saturateToInt32(double(c));
  out.wear = saturateToInt32(double(o));
  out.slimeHp = saturatingAdd(in.slimeHp, -int64_t{out.damage});
  out.bladeHp = saturatingAdd(in.bladeHp, -int64_t{out.wear});
  out.kill = out.slimeHp < 1;
  return out;
}

float criticalMultiplier(bool critical, float bonus) { return critical ? bonus + 1.5f : 1.0f; }

float criticalChance(int32_t critLevel) { return 5.0f * static_cast<float>(critLevel); }

float criticalBonus(int32_t critDamageLevel) { return 0.1f * static_cast<float>(critDamageLevel); }

double coinReward(int32_t power, double factor, int32_t coinDropLevel) {
  return (power * factor + 1) * (0.1 * coinDropLevel + 1);
}

int32_t cashRoll(double chance, const std::function<bool(float)>& roll) {
  int32_t k = 0;
  float q = static_cast<float>(chance);
  // A chance that starts huge (a garbled level) halves below 0.001 within a few hundred rounds.
  for (int round = 0; round < 400 && roll(q); ++round) {
    k = saturatingAdd(k, 1);
    q *= 0.5f;
  }
  return k;
}

double saleValue(int32_t damage, int32_t hp, int32_t coinsEarned) {
  return damage * 1.85 + hp * 0.8 + coinsEarned;
}

bool isBoss(int32_t spawnedBefore) { return spawnedBefore != 0 && spawnedBefore % 10 == 0; }

}  // namespace battle
