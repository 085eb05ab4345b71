// The tower's own numbers: the slimes of its floors, the time factor of every duration, the
// attack pattern the katana picks, the cash chance of a kill and what a repair costs.
#pragma once

#include <cstdint>

#include "modes/battle/battle_rules.h"
#include "modes/rules_io.h"

namespace tower {

// Floor F, n slimes spawned before on this run: the first has power F^2, every tenth after it
// is a winged boss of 10 F^2, the others 2 F^2; HP is 8 p. Tags 33 and 333.
battle::SlimeStats towerSlime(int32_t floor, int32_t n);

// f: 1 - 0.1 x "KKataSpeed" (at least 0.05, so a garbled level never makes a duration zero or
// negative), halved with double speed.
float timeFactorFor(double speedLevel, bool doubleSpeed);

// The next attack pattern, 1 to 5: a pattern of 1 to 4 is drawn, then the thrusts (5) win it
// with 10 %.
int drawPattern(rules::Dice& dice);

// A kill's cash chance in percent: the slime's full HP x 0.00135 + 3 x the cash-drop upgrade.
double cashChance(int64_t slimeMaxHp, int32_t cashDropLevel);

// The tower charges 85 % of the full HP (a fraction of a coin costs a whole one); it can be paid
// when the balance and the battle's coins together reach the full HP.
battle::RepairTerms repairTerms(int64_t coinsEarned, int64_t maxHp, int64_t kcoin);

}  // namespace tower
