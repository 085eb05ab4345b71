// The upgrades panel as a player reads it: ten rows, each a level, a price for the next level in
// coins or cash, and for two rows a top level. Rows in the panel's order, top to bottom; the buy
// button of a row carries the row's tag.
#pragma once

#include <array>

#include "data/store_keys.h"
#include "store_dump.h"

namespace bot {

struct UpgradeRow {
  int tag;           // the buy button's tag
  const char* key;   // the level's store key
  int panelDefault;  // the level the panel shows before the first purchase
  bool cash;         // paid in cash, else in coins
  int limit;         // no purchase at or beyond this level; 0 none
};

inline constexpr std::array<UpgradeRow, 10> kUpgradeRows = {{
    {2, keys::kMaxMate, 1, false, 0},     // + one material unit per forge
    {1, keys::kUpHp, 1, false, 0},        // + 5% HP on new katanas
    {0, keys::kUpDame, 1, false, 0},      // + 5% damage on new katanas
    {3, keys::KKataSpeed, 1, false, 0},   // + 10% katana speed
    {4, keys::kUpCrit, 0, true, 15},      // + 5% critical chance
    {5, keys::kUpCritDame, 0, true, 0},   // + 10% critical damage
    {6, keys::KupMateC, 0, true, 0},      // rarer materials
    {7, keys::KupMateRate, 0, true, 10},  // materials come faster
    {8, keys::KupCoinDrop, 0, true, 0},   // + 10% coins per kill
    {9, keys::KupCashDrop, 0, true, 0},   // + 3% cash chance per kill
}};

// The price of the row's next level at `level` (the panel's level), as the panel computes it.
double upgradePrice(const UpgradeRow& row, int level);
// The row of that buy-button tag; null for another tag.
const UpgradeRow* upgradeRowOfTag(int tag);
int upgradeRowIndex(const UpgradeRow& row);

// Every row's level as the panel shows it.
std::array<int, 10> upgradeLevels(const StoreDump& dump);

// What the player stands at, for the worth of a level.
struct Standing {
  int gateLevel = 1;
  int towerFloor = 1;
  bool materialsMatter = true;  // gathering still pays: the best material is not yet in plenty
  bool coinsIdle = false;  // coins lie unspent, nothing worth buying with them: more are worth less
};

// What the row's next level adds, as a share of what the row improves: the damage or HP of the
// katanas forged from now on, the katana's speed, the hits' worth through critical hits, the
// coins or cash a kill pays, the materials gathered. 0 for a row that can go no higher, or whose
// effect no longer matters (faster or rarer materials once the best is in plenty).
double upgradeGain(const UpgradeRow& row, const std::array<int, 10>& levels,
                   const Standing& standing);

// The cash a kill pays on average with a chance of q percent for the first, halved for each
// further one (as the battles draw it).
double expectedCashAKill(double q);

}  // namespace bot
