#include "upgrades.h"

#include <algorithm>
#include <cmath>

namespace bot {

double upgradePrice(const UpgradeRow& row, int level) {
  const double l = level;
  switch (row.tag) {
    case 2: return std::pow(250.0, l);                  // materials per forge
    case 1: return std::pow(1.5, l + 1) + 10 * l + 10;  // HP
    case 0: return std::pow(1.5, l) + 10 * l;           // damage
    case 3: return std::pow(100.0, l);                  // katana speed
    case 4: return 10 * l + 10;                         // critical chance
    case 7: return 8 * l + 8;                           // gathering speed
    default: return 5 * l + 5;  // critical damage, rare materials, coin and cash drops
  }
}

const UpgradeRow* upgradeRowOfTag(int tag) {
  for (const UpgradeRow& r : kUpgradeRows)
    if (r.tag == tag) return &r;
  return nullptr;
}

int upgradeRowIndex(const UpgradeRow& row) { return static_cast<int>(&row - kUpgradeRows.data()); }

namespace {

// The level an effect reads: the first four rows show level 1 before their first purchase,
// which stores 2, while their effects read an unset key as 0.
int effectLevel(const UpgradeRow& row, int level) {
  return row.panelDefault == 1 && level <= 1 ? 0 : level;
}

// A hit's worth on average with critical chance c (percent) and critical multiplier m.
double hitWorth(double c, double m) { return 1 + std::min(c, 100.0) / 100 * (m - 1); }

}  // namespace

double expectedCashAKill(double q) {
  // The percentage roll succeeds with (q - 0.001) / 99.999; each success halves the chance.
  double expected = 0, all = 1;
  for (int k = 0; k < 64 && q > 0.001; ++k, q /= 2) {
    all *= std::min(1.0, (q - 0.001) / 99.999);
    expected += all;
  }
  return expected;
}

double upgradeGain(const UpgradeRow& row, const std::array<int, 10>& levels,
                   const Standing& standing) {
  const int i = upgradeRowIndex(row);
  const int level = levels[static_cast<size_t>(i)];
  if (row.limit > 0 && level >= row.limit) return 0;
  const double now = effectLevel(row, level), next = effectLevel(row, level + 1);
  const double crit = 5.0 * levels[4], critMul = 1.5 + 0.1 * levels[5];
  switch (row.tag) {
    case 2: return 1.0 / std::max(level, 1);                   // one more unit a forge
    case 1: return 0.05 * (next - now) / (1.85 + 0.05 * now);  // HP of new katanas
    case 0: return 0.05 * (next - now) / (0.35 + 0.05 * now);  // damage of new katanas
    case 3:  // the gate's steering speed and the tower's pace, alike
      return 0.5 * (10 * (next - now) / (100 + 10 * now)) +
             0.5 * ((1 - 0.1 * now) / std::max(0.05, 1 - 0.1 * next) - 1);
    case 4: return hitWorth(crit + 5, critMul) / hitWorth(crit, critMul) - 1;
    case 5: return hitWorth(crit, critMul + 0.1) / hitWorth(crit, critMul) - 1;
    case 6: return standing.materialsMatter ? 0.02 : 0;  // rarer materials
    case 7: return standing.materialsMatter ? 0.05 / (1 - 0.05 * level) : 0;
    case 8: return 0.1 / (1 + 0.1 * level) * (standing.coinsIdle ? 0.1 : 1);  // coins a kill
    case 9: {  // cash a kill, both battles
      const double gate = 1.3 * standing.gateLevel,
                   floor = 8.0 * 2 * standing.towerFloor * standing.towerFloor * 0.00135;
      const double before = expectedCashAKill(gate + 3 * level) +
                            expectedCashAKill(floor + 3 * level);
      const double after = expectedCashAKill(gate + 3 * (level + 1)) +
                           expectedCashAKill(floor + 3 * (level + 1));
      return before > 0 ? after / before - 1 : 1;
    }
    default: return 0;
  }
}

std::array<int, 10> upgradeLevels(const StoreDump& dump) {
  std::array<int, 10> levels{};
  for (size_t i = 0; i < kUpgradeRows.size(); ++i)
    levels[i] = dump.getInt(kUpgradeRows[i].key, kUpgradeRows[i].panelDefault);
  return levels;
}

}  // namespace bot
