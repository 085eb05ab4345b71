#include "planner.h"

#include <algorithm>
#include <cmath>

#include "upgrades.h"

namespace bot {
namespace {

constexpr int kUnlockLevel = 8;       // the mine and gem mining open above level 7
constexpr int kMaxUpgradesARound = 40;
// Units a new player picks in one gathering visit of a minute, at the least.
constexpr double kUnitsAMinute = 8;

// Sells what is beyond the strongest `keep`, in shelf order, so each sale is among the rows the
// shelf shows without scrolling (with three kept, one of any four rows is for sale).
std::vector<std::string> chooseSales(const Player& p, int keep) {
  std::vector<Katana> ranked = p.byStrength();
  std::vector<std::string> kept;
  for (size_t i = 0; i < ranked.size() && static_cast<int>(i) < keep; ++i) kept.push_back(ranked[i].key);
  std::vector<std::string> sales;
  for (const Katana& k : p.katanas)
    if (std::find(kept.begin(), kept.end(), k.key) == kept.end()) sales.push_back(k.key);
  return sales;
}

// The best free gem for each kept katana without one, the strongest katana first. A gem button
// stands for its whole group and carries the id of the group's first free gem.
std::vector<Socketing> chooseSockets(const std::vector<Katana>& kept, std::vector<Gem> gems) {
  std::vector<Socketing> sockets;
  for (const Katana& k : kept) {
    if (k.hasGem) continue;
    const Gem* best = nullptr;
    for (const Gem& g : gems)
      if (!g.socketed && (!best || g.level > best->level)) best = &g;
    if (!best) break;
    std::string picture = best->picture;
    auto first = std::find_if(gems.begin(), gems.end(),
                              [&](const Gem& g) { return !g.socketed && g.picture == picture; });
    sockets.push_back({k.key, first->id});
    first->socketed = true;
  }
  return sockets;
}

std::vector<Strike> drawStrikes(const Policy& policy, eng::RandomEngine& rng) {
  std::vector<Strike> strikes;
  for (int i = 0; i < policy.strikesPlanned; ++i) {
    double r = eng::uniformReal(rng, 0, 1);
    strikes.push_back(r < policy.perfectShare                      ? Strike::Perfect
                      : r < 1 - policy.missShare                   ? Strike::Good
                                                                   : Strike::Miss);
  }
  return strikes;
}

}  // namespace

std::vector<int> chooseUpgrades(std::array<int, 10> levels, int64_t coins, int64_t cash, int64_t coinReserve) {
  std::vector<int> tags;
  auto rowOf = [](int tag) { return upgradeRowIndex(*upgradeRowOfTag(tag)); };
  // A purchase costs the price's next whole number, as the panel charges it.
  auto cost = [&](int tag) { return std::ceil(upgradePrice(*upgradeRowOfTag(tag), levels[static_cast<size_t>(rowOf(tag))])); };
  auto buy = [&](int tag, int64_t& purse) {
    purse -= static_cast<int64_t>(cost(tag));
    ++levels[static_cast<size_t>(rowOf(tag))];
    tags.push_back(tag);
  };
  while (static_cast<int>(tags.size()) < kMaxUpgradesARound) {
    const int64_t spendableCoins = coins - coinReserve;
    const double spendable = static_cast<double>(spendableCoins);
    int next = cost(2) <= spendable && cost(2) <= 2147483647.0 ? 2 : -1;
    // Otherwise the cheapest of damage, HP and speed, as long as it is small change beside the
    // next material slot the player saves for (250, 62,500, then 15.6 million coins; the one
    // after is beyond any purse).
    const bool slotWithinReach = cost(2) < 2147483647.0;
    for (int tag : {0, 1, 3}) {
      if (next == 2) break;
      // The speed row ends where its price passes the 32-bit range, as the panel closes it.
      if (tag == 3 && cost(3) > 2147483647.0) continue;
      bool smallChange = !slotWithinReach || cost(tag) * 20 <= cost(2);
      if (smallChange && cost(tag) <= spendable && (next < 0 || cost(tag) < cost(next))) next = tag;
    }
    if (next < 0) break;
    buy(next, coins);
  }
  // Cash: the cheapest row, in this order of preference among equal prices.
  const int cashRows[] = {8, 7, 4, 5, 9, 6};
  while (static_cast<int>(tags.size()) < kMaxUpgradesARound) {
    int next = -1;
    for (int tag : cashRows) {
      const UpgradeRow& row = *upgradeRowOfTag(tag);
      int level = levels[static_cast<size_t>(rowOf(tag))];
      if (row.limit > 0 && level >= row.limit) continue;
      if (cost(tag) <= static_cast<double>(cash) && (next < 0 || cost(tag) < cost(next))) next = tag;
    }
    if (next < 0) break;
    buy(next, cash);
  }
  return tags;
}

RoundPlan planRound(const Player& p, const std::array<int, 10>& levels, int64_t now, int round,
                    const Policy& policy, eng::RandomEngine& rng) {
  RoundPlan plan;
  plan.sales = chooseSales(p, policy.keepKatanas);
  std::vector<Katana> kept = p.byStrength();
  if (static_cast<int>(kept.size()) > policy.keepKatanas) kept.resize(static_cast<size_t>(policy.keepKatanas));
  plan.sockets = chooseSockets(kept, p.gems);

  // A repair of the katana taken to battle costs at most its full HP: keep that back.
  const int64_t reserve = kept.empty() ? 0 : kept.front().maxHp;
  plan.upgradeTags = chooseUpgrades(levels, p.coins, p.cash, std::max<int64_t>(reserve, 0));

  if (p.mineLevel >= kUnlockLevel) plan.gemRuns = energyAt(p, now);
  for (int i = 0; i < plan.gemRuns; ++i) {
    std::vector<bool> slips;
    for (int r = 0; r < policy.gemRowsPlanned; ++r)
      slips.push_back(eng::uniformReal(rng, 0, 1) < policy.gemSlipShare);
    plan.gemSlips.push_back(slips);
  }

  // The strongest katana that is not worn down to less than half, else the strongest.
  for (const Katana& k : kept)
    if (2 * k.hp >= k.maxHp && k.hp > 0) {
      plan.battleKatana = k.key;
      break;
    }
  if (plan.battleKatana.empty() && !kept.empty()) plan.battleKatana = kept.front().key;
  plan.battleBlocks = policy.battleBlocks;

  // The forest until the mine opens; then the mine, and the forest one round in three.
  bool mineOpen = p.woodLevel >= kUnlockLevel;
  plan.ground = mineOpen && round % 3 != 0 ? Ground::Mine : Ground::Forest;
  plan.gatherBlocks = std::max(1, static_cast<int>(std::lround(policy.gatherSeconds / 15)));

  double units = p.stockTotal() + kUnitsAMinute * policy.gatherSeconds / 60;
  int forges = static_cast<int>(units / std::max(p.maxMaterials, 1));
  forges = std::clamp(forges, 1, policy.maxForges);
  for (int i = 0; i < forges; ++i) plan.forges.push_back(drawStrikes(policy, rng));

  for (const Katana& k : kept) plan.katanaColumns.push_back(k.key);
  for (int i = 1; i <= forges; ++i) plan.katanaColumns.push_back("Kt" + std::to_string(p.katanasForged + i));
  return plan;
}

}  // namespace bot
