#include "planner.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "data/materials.h"

namespace bot {
namespace {

constexpr int kUnlockLevel = 8;  // the mine and gem mining open above level 7
constexpr int kMaxUpgradesARound = 40;
// Units a new player picks in one gathering visit of a minute, at the least.
constexpr double kUnitsAMinute = 8;
constexpr double kRowClosed = 2147483647.0;  // the slot and speed rows end where a price passes it
constexpr double kIdleCoinMinutes = 90;      // coins beyond this much income lie idle
// The top level of each gem kind, in kind order (fire, water, air, earth, dark).
constexpr int kGemTopLevel[5] = {10, 8, 8, 10, 8};

// Seconds of play the parts of a round take, as the rounds have shown them (for sizing a round
// to the session's time left).
constexpr double kHubSeconds = 12;       // the start, the quests and the last hub
constexpr double kHubActionSeconds = 3;  // a sale, a socket, a combination
constexpr double kGemRunSeconds = 34;
constexpr double kForgeSeconds = 15;
constexpr double kBattleStartSeconds = 4;

int bestFreeLevel(const std::vector<Gem>& gems) {
  int best = 0;
  for (const Gem& g : gems)
    if (!g.socketed) best = std::max(best, g.level);
  return best;
}

// The katanas from strongest to weakest as a player would weigh them: with the best free gem
// in it for one that has none yet.
std::vector<Katana> byPotential(const Player& p) {
  const int gem = bestFreeLevel(p.gems);
  std::vector<Katana> ranked = p.byStrength();
  std::stable_sort(ranked.begin(), ranked.end(), [gem](const Katana& a, const Katana& b) {
    return potentialDamage(a, gem) > potentialDamage(b, gem);
  });
  return ranked;
}

// Sells what is beyond the strongest `keep`, in shelf order, so each sale is among the rows the
// shelf shows without scrolling (with three kept, one of any four rows is for sale).
std::vector<std::string> chooseSales(const Player& p, const std::vector<Katana>& kept) {
  std::vector<std::string> sales;
  for (const Katana& k : p.katanas)
    if (std::none_of(kept.begin(), kept.end(), [&](const Katana& c) { return c.key == k.key; }))
      sales.push_back(k.key);
  return sales;
}

// The best free gem for each kept katana without one, the strongest katana first. A gem button
// stands for its whole group and carries the id of the group's first free gem. The gems given
// are marked socketed.
std::vector<Socketing> chooseSockets(const std::vector<Katana>& kept, std::vector<Gem>& gems) {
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

// Combinations of the weakest free gems while one makes, on average, a gem clearly better than
// the best of those it uses up; the best few free gems are kept out (the next katanas' gems).
// Each combination is the grid buttons pressed: a button per picture, named by the picture's
// first free gem, pressed once per gem of it.
std::vector<std::vector<std::string>> chooseCombines(std::vector<Gem> gems, int totalGems,
                                                     const Policy& policy) {
  std::vector<std::vector<std::string>> combines;
  constexpr size_t kKeptBest = 3, kAtMost = 5;
  for (int n = 0; n < policy.maxCombines; ++n) {
    std::vector<size_t> free;
    for (size_t i = 0; i < gems.size(); ++i)
      if (!gems[i].socketed) free.push_back(i);
    if (free.size() < kKeptBest + 2) break;
    std::stable_sort(free.begin(), free.end(),
                     [&](size_t a, size_t b) { return gems[a].level < gems[b].level; });
    free.resize(std::min(kAtMost, free.size() - kKeptBest));
    int sum = 0, top = 0;
    for (size_t i : free) sum += gems[i].level, top = std::max(top, gems[i].level);
    if (expectedCombinedLevel(sum, totalGems) < top + 0.5) break;
    // The game takes, for each press, the first free gem of that picture in list order.
    std::map<std::string, std::string> button;  // picture -> its button's name
    std::vector<std::string> presses;
    for (size_t i : free) {
      const std::string& picture = gems[i].picture;
      if (!button.count(picture))
        for (const Gem& g : gems)
          if (!g.socketed && g.picture == picture) {
            button[picture] = g.id + "|lb" + picture;
            break;
          }
      presses.push_back(button[picture]);
    }
    // Those used up, as the game picks them.
    for (size_t i : free) {
      auto first = std::find_if(gems.begin(), gems.end(), [&](const Gem& g) {
        return !g.socketed && g.picture == gems[i].picture;
      });
      first->socketed = true;  // gone for this plan
    }
    combines.push_back(presses);
    ++totalGems;
  }
  return combines;
}

std::vector<Strike> drawStrikes(const Policy& policy, eng::RandomEngine& rng) {
  std::vector<Strike> strikes;
  for (int i = 0; i < policy.strikesPlanned; ++i) {
    double r = eng::uniformReal(rng, 0, 1);
    strikes.push_back(r < policy.perfectShare    ? Strike::Perfect
                      : r < 1 - policy.missShare ? Strike::Good
                                                 : Strike::Miss);
  }
  return strikes;
}

// The strongest material of a ground: the mine's top mineral, the forest's top wood.
const Material& strongest(bool mine) {
  const Material* best = nullptr;
  for (const Material& m : kMaterials)
    if ((m.group == MaterialGroup::Mineral) == mine && (!best || m.forgePower > best->forgePower))
      best = &m;
  return *best;
}

// Gathering pays while the stock cannot feed the next rounds' forges with the strongest
// material the ground gives (the mine's, once it is open).
bool gatheringPays(const Player& p, const Policy& policy) {
  const Material& top = strongest(p.woodLevel >= kUnlockLevel);
  const int units = p.stock[static_cast<size_t>(top.index)];
  return units < std::max(p.maxMaterials, 1) * policy.maxForges * policy.stockRounds;
}

}  // namespace

int64_t potentialDamage(const Katana& k, int bestFreeGemLevel) {
  if (k.hasGem || bestFreeGemLevel <= 0 || k.damage <= 0) return k.damage;
  // As the socket raises it: d + d x (level x 10) / 100, whole numbers.
  const int64_t bonus = k.damage / 100 * bestFreeGemLevel * 10 +
                        k.damage % 100 * bestFreeGemLevel * 10 / 100;
  return k.damage > INT64_MAX - bonus ? INT64_MAX : k.damage + bonus;
}

double expectedGemLevel(double chance) {
  // Over the five kinds alike: level 1, then one step more for each roll that succeeds.
  double expected = 0;
  for (int top : kGemTopLevel) {
    double reach = 1, level = 1, c = chance;
    for (int l = 2; l <= top; ++l) {
      reach *= std::clamp((static_cast<double>(static_cast<float>(c)) - 0.001) / 99.999, 0.0, 1.0);
      level += reach;
      c *= 0.35;
    }
    expected += level / 5;
  }
  return expected;
}

double expectedCombinedLevel(int levelSum, int totalGems) {
  return expectedGemLevel(39.0 * levelSum + totalGems / 2);
}

std::vector<int> chooseUpgrades(std::array<int, 10> levels, const UpgradeBudget& b) {
  std::vector<int> tags;
  int64_t coins = b.coins, cash = b.cash;
  auto rowOf = [](int tag) { return upgradeRowIndex(*upgradeRowOfTag(tag)); };
  // A purchase costs the price's next whole number, as the panel charges it.
  auto cost = [&](int tag) {
    return std::ceil(upgradePrice(*upgradeRowOfTag(tag), levels[static_cast<size_t>(rowOf(tag))]));
  };
  auto gain = [&](int tag) { return upgradeGain(*upgradeRowOfTag(tag), levels, b.standing); };
  // Worth its price: what the next level adds, over the payback play, against the minutes of
  // play its price costs. Without a known income only the purse decides. Coins lying idle (more
  // than kIdleCoinMinutes of their income, nothing worth buying with them) cost no play: a level
  // they pay for, leaving that much still lying, only has to add something.
  auto worth = [&](int tag, double aMinute) {
    if (gain(tag) <= 0) return false;
    if (aMinute <= 0) return true;
    if (tag <= 3 && static_cast<double>(coins) - cost(tag) > kIdleCoinMinutes * aMinute)
      return true;
    return gain(tag) * b.paybackMinutes >= cost(tag) / aMinute;
  };
  auto buy = [&](int tag, int64_t& purse) {
    purse -= static_cast<int64_t>(cost(tag));
    ++levels[static_cast<size_t>(rowOf(tag))];
    tags.push_back(tag);
  };
  while (static_cast<int>(tags.size()) < kMaxUpgradesARound) {
    const double spendable = static_cast<double>(coins - b.coinReserve);
    int next = cost(2) <= spendable && cost(2) <= kRowClosed ? 2 : -1;
    // Otherwise the cheapest of damage, HP and speed, as long as it is small change beside the
    // next material slot the player saves for (250, 62,500, then 15.6 million coins; the one
    // after is beyond the row's end).
    const bool slotWithinReach = cost(2) <= kRowClosed;
    for (int tag : {0, 1, 3}) {
      if (next == 2) break;
      // The speed row ends where its price passes the 32-bit range, as the panel closes it.
      if (tag == 3 && cost(3) > kRowClosed) continue;
      bool smallChange = !slotWithinReach || cost(tag) * 20 <= cost(2);
      if (smallChange && cost(tag) <= spendable && worth(tag, b.coinsAMinute) &&
          (next < 0 || cost(tag) < cost(next)))
        next = tag;
    }
    if (next < 0) break;
    buy(next, coins);
  }
  // Cash: the row whose next level adds most for its price.
  Standing standing = b.standing;
  standing.coinsIdle = b.coinsAMinute > 0 &&
                       static_cast<double>(coins) > kIdleCoinMinutes * b.coinsAMinute;
  auto cashGain = [&](int tag) { return upgradeGain(*upgradeRowOfTag(tag), levels, standing); };
  const int cashRows[] = {8, 7, 4, 5, 9, 6};
  while (static_cast<int>(tags.size()) < kMaxUpgradesARound) {
    int next = -1;
    double bestRatio = 0;
    for (int tag : cashRows) {
      if (cost(tag) > static_cast<double>(cash) || cashGain(tag) <= 0 ||
          (b.cashAMinute > 0 && cashGain(tag) * b.paybackMinutes < cost(tag) / b.cashAMinute))
        continue;
      const double ratio = cashGain(tag) / cost(tag);
      if (next < 0 || ratio > bestRatio) next = tag, bestRatio = ratio;
    }
    if (next < 0) break;
    buy(next, cash);
  }
  return tags;
}

RoundPlan planRound(const Player& p, const std::array<int, 10>& levels, const RoundContext& context,
                    const Policy& policy, eng::RandomEngine& rng) {
  RoundPlan plan;
  std::vector<Katana> kept = byPotential(p);
  if (static_cast<int>(kept.size()) > policy.keepKatanas)
    kept.resize(static_cast<size_t>(policy.keepKatanas));
  plan.sales = chooseSales(p, kept);
  plan.sellDouble = policy.adverts;
  std::vector<Gem> gems = p.gems;
  plan.sockets = chooseSockets(kept, gems);
  plan.combines = chooseCombines(gems, p.totalGems, policy);

  // The repair of the katana taken to battle costs at most its full HP: that is kept back, but
  // never more than half the purse, and only once the first level of every coin row is bought.
  const bool firstLevelsBought = levels[0] >= 2 && levels[1] >= 2 && levels[2] >= 2 &&
                                 levels[3] >= 2;
  const int64_t repair = kept.empty() ? 0 : std::max<int64_t>(kept.front().maxHp, 0);
  UpgradeBudget budget{.coins = p.coins,
                       .cash = p.cash,
                       .coinReserve = firstLevelsBought
                                          ? std::min(repair, std::max<int64_t>(p.coins, 0) / 2)
                                          : 0,
                       .coinsAMinute = context.coinsAMinute,
                       .cashAMinute = context.cashAMinute,
                       .paybackMinutes = policy.paybackMinutes,
                       .standing = {.gateLevel = p.gateLevel,
                                    .towerFloor = p.towerFloor,
                                    .materialsMatter = gatheringPays(p, policy)}};
  plan.upgradeTags = chooseUpgrades(levels, budget);

  if (p.mineLevel >= kUnlockLevel) {
    plan.gemRuns = energyAt(p, context.now);
    int free = 0;
    for (const Gem& g : gems) free += !g.socketed;
    // Every run of a visit adds its hits to the next run's chance and bonus, so the refilled run
    // comes last in its visit; more visits only while gems are wanted.
    const bool wanted = policy.adverts && free < policy.gemsWanted;
    plan.gemRefill = wanted;
    plan.gemVisits = wanted ? policy.gemVisits : plan.gemRuns > 0 ? 1 : 0;
  }
  const int gemRunsPlanned = plan.gemRuns + (plan.gemRefill ? plan.gemVisits : 0);
  for (int i = 0; i < gemRunsPlanned; ++i) {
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
  plan.continues = policy.adverts ? policy.continues : 0;
  plan.freeReturn = plan.doubleSpeed = plan.gatherBonus = policy.adverts;

  // The forest until the mine opens, then the mine; only while gathering pays.
  const bool mineOpen = p.woodLevel >= kUnlockLevel;
  plan.ground = mineOpen ? Ground::Mine : Ground::Forest;
  if (gatheringPays(p, policy))
    plan.gatherBlocks = std::max(1, static_cast<int>(std::lround(policy.gatherSeconds / 15)));

  double units = p.stockTotal() +
                 (plan.gatherBlocks > 0 ? kUnitsAMinute * policy.gatherSeconds / 60 : 0);
  int forges = static_cast<int>(units / std::max(p.maxMaterials, 1));
  // Long without a better katana, forging slows to a try a round.
  const int most = context.forgesSinceRecord > policy.forgesWithoutRecord ? 1 : policy.maxForges;
  forges = std::clamp(forges, p.stockTotal() > 0 || plan.gatherBlocks > 0 ? 1 : 0, most);
  // Each forge takes the strongest units left: all of the best kind before any of the next.
  std::array<int, 15> stock = p.stock;
  std::vector<const Material*> byPower;
  for (const Material& m : kMaterials) byPower.push_back(&m);
  std::stable_sort(byPower.begin(), byPower.end(), [](const Material* a, const Material* b) {
    return a->forgePower > b->forgePower;
  });
  for (int i = 0; i < forges; ++i) {
    plan.forges.push_back(drawStrikes(policy, rng));
    std::vector<int> units;
    for (const Material* m : byPower)
      while (static_cast<int>(units.size()) < std::max(p.maxMaterials, 1) &&
             stock[static_cast<size_t>(m->index)] > 0) {
        --stock[static_cast<size_t>(m->index)];
        units.push_back(m->index);
      }
    plan.forgeMaterials.push_back(units);
  }

  // The battles take what the session has left after the rest of the round, shared alike.
  const double rest = kHubSeconds +
                      kHubActionSeconds *
                          static_cast<double>(plan.sales.size() + plan.sockets.size() +
                                              plan.combines.size()) +
                      kGemRunSeconds * gemRunsPlanned + 4.0 * plan.gemVisits +
                      15.0 * plan.gatherBlocks + kForgeSeconds * forges + 2 * kBattleStartSeconds;
  const int fit = static_cast<int>((context.secondsLeft - rest) / 2 / 30);
  plan.battleBlocks = std::clamp(fit, 1, policy.battleBlocks);

  for (const Katana& k : kept) plan.katanaColumns.push_back(k.key);
  for (int i = 1; i <= forges; ++i)
    plan.katanaColumns.push_back("Kt" + std::to_string(p.katanasForged + i));
  return plan;
}

}  // namespace bot
