// The arithmetic both battles share: where along the blade a contact fell, one exchange between
// a blade and a slime, what a kill pays, what a katana sells for, and the values in which gate
// defence and the tower differ. Pure functions of their inputs (the dice are handed in,
// rules_io.h), so the rules read in one place and are tested by tables. What is gate defence's or the
// tower's alone lives in gate_rules.h and tower_rules.h.
#pragma once

#include <cstdint>

#include "modes/rules_io.h"

// The values in which gate defence and the tower differ; each scene gives its own set to the
// battle core. Differences of behaviour are the hooks of BattleLayer.
struct BattleRules {
  const char* levelKey;    // where the level is kept ("lvOut", "lvTower")
  int bossTag;             // a boss slime's tag
  double coinFactor;       // coins of a kill: (power x coinFactor + 1) x the coin upgrade
  bool tipBand;            // the far half of the blade doubles damage and halves wear
  const char* cashText;    // the cash label of a kill ("+%d $", "+%d")
  float deadLinger;        // seconds a dead slime stays hidden before it is removed
  int backZ;               // the back button's z-order (its caption one above)
  int choiceZ;             // the katana choice panel's z-order
  int endZ;                // the end layer's z-order
  bool adReturnVideo;      // the pause panel's "ad" return asks for a video
  bool adContinueOverlay;  // a continue after an advert shows the loading overlay
};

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
  int64_t bladeDamage = 0;  // katana field 3
  int64_t bladeHp = 0;      // katana field 4 of the battle copy
  int64_t slimePower = 0;   // slime field 1
  int64_t slimeHp = 0;      // slime field 2
  float multiplier = 1;     // critical multiplier, 1 without a critical
  bool splash = false;      // the attacker is the gem's splash skill
  int32_t skillPower = 0;   // 5 x the gem's level
  Band band = Band::Middle;
};

struct ExchangeOut {
  int64_t damage = 0;  // c, taken from the slime
  int64_t wear = 0;    // o, taken from the katana
  int64_t slimeHp = 0;
  int64_t bladeHp = 0;
  bool kill = false;  // the slime's new HP is below 1
};

// Damage, wear and both new HPs. Every step truncates toward zero and saturates at the int64
// range instead of wrapping.
ExchangeOut exchange(const ExchangeIn& in);

// The critical multiplier: bonus + 1.5 when the roll succeeds, else 1.
float criticalMultiplier(bool critical, float bonus);
// The critical chance in percent and the bonus from the two upgrade levels ("kUpCrit",
// "kUpCritDame").
float criticalChance(int32_t critLevel);
float criticalBonus(int32_t critDamageLevel);

// Coins one kill pays: (power x factor + 1) x (0.1 x coin-drop level + 1). A negative level (a
// garbled save) counts as 0: a kill never pays less than its base.
double coinReward(int64_t power, double factor, int32_t coinDropLevel);

// Cash from one kill: counts successes of the percentage roll at q while q halves after each
// success. Always ends: past 200 halvings no percentage can succeed.
int32_t cashRoll(double chance, rules::Dice& dice);

// The repair offer of the end panel for a balance.
struct RepairTerms {
  int64_t net = 0;  // the left value shown: the battle's coins less the cost, gained (>= 0) or paid
  bool affordable = true;
  int64_t cost = 0;  // what the repair takes from the balance once the battle's coins are in
};

// One slime's stat row as a mode spawns it.
struct SlimeStats {
  int64_t power = 0;
  int64_t maxHp = 0;
  bool boss = false;
  bool winged = false;   // the winged picture (MonsDAO::getRdESlime)
  float widthShare = 0;  // displayed width as a share of the visible width
  int tag = 0;
};

// Every tenth slime after the first of a battle is a boss.
bool isBoss(int32_t spawnedBefore);

}  // namespace battle
