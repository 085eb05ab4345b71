#include "upgrades.h"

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

std::array<int, 10> upgradeLevels(const StoreDump& dump) {
  std::array<int, 10> levels{};
  for (size_t i = 0; i < kUpgradeRows.size(); ++i)
    levels[i] = dump.getInt(kUpgradeRows[i].key, kUpgradeRows[i].panelDefault);
  return levels;
}

}  // namespace bot
