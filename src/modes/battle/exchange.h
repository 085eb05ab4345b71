// The arithmetic of one exchange between a blade and a slime, and of what a kill pays. Pure
// functions of their inputs (the percentage rolls are passed in as a roll function), so the
// rules read in one place and are tested by tables.
#pragma once

#include <cstdint>
#include <functional>

namespace battle {

// Where along the blade the contact fell, from the blade's anchor (its hilt end).
enum class Band {
  Hilt,    // nearer than a tenth of the blade: half damage, double wear
  Middle,  // unchanged
  Tip,     // the far half (gate defence only): double damage, half wear
};

// g: distance from the contact point to the blade's anchor; f: a tenth of the blade's displayed
// width. A contact at or beyond the full width (g >= 10 f, which the blade's own box cannot
// make) counts as the last band a mode has: Tip where there is one, else Middle.
Band bandFor(float g, float f, bool hasTipBand);

struct ExchangeIn {
  int32_t bladeDamage = 0;  // katana field 3
  int32_t bladeHp = 0;      // katana field 4 of the battle copy
  int32_t slimePower = 0;   // slime field 1
  int32_t slimeHp = 0;      // slime field 2
  float multiplier = 1;     // critical multiplier, 1 without a critical
  bool splash = false;      // the attacker is the gem's splash skill
  int32_t skillPower = 0;   // 5 x the gem's level
  Band band = Band::Middle;
};

struct ExchangeOut {
  int32_t damage = 0;  // c, taken from the slime
  int32_t wear = 0;    // o, taken from the katana
  int32_t slimeHp = 0;
  int32_t bladeHp = 0;
  bool kill = false;   // the slime's new HP is below 1
};

// Damage, wear and both new HPs. Every step truncates toward zero and saturates at the int32
// range instead of wrapping.
ExchangeOut exchange(const ExchangeIn& in);

// The critical multiplier: bonus + 1.5 when the roll succeeds, else 1.
float criticalMultiplier(bool critical, float bonus);

// Coins one kill pays: (power x factor + 1) x (0.1 x coin-drop level + 1).
double coinReward(int32_t power, double factor, int32_t coinDropLevel);

// Cash from one kill: counts successes of roll(q) while q halves after each success. Always
// ends: past 200 halvings no percentage can succeed.
int32_t cashRoll(double chance, const std::function<bool(float)>& roll);

}  // namespace battle
