// The bot's decisions for one round, made in the hub from what the save shows at the round's
// start: which katanas to sell and which to keep, where to socket gems and which to combine,
// which upgrades to buy, whether to mine gems, which katana to fight with, whether and where to
// gather and how many forges to run, which adverts to take, and the human touch of each forge
// strike and gem swipe (seeded). The round is sized to the time left in the day's session.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/random.h"
#include "player.h"
#include "upgrades.h"

namespace bot {

struct Policy {
  int keepKatanas = 3;        // the strongest stay on the shelf, the others are sold
  double gatherSeconds = 90;  // one gathering visit a round, while gathering pays
  int maxForges = 3;          // forges a round
  double perfectShare = 0.2;  // of forge strikes: perfect, then good, the rest missed
  double missShare = 0.15;
  double gemSlipShare = 0.2;  // of gem rows: swiped short, leaving one star (a broken combo)
  int strikesPlanned = 60;    // strikes written for one forge (the forge ends long before)
  int gemRowsPlanned = 24;    // rows written for one gem-mining run (30 s hold about 18)
  int battleBlocks = 20;      // a battle is fought in blocks of 30 s, at most this many
  // Adverts, when the game offers them: a sale for double, an energy refill, double speed in
  // the tower, a battle that ended going on with full HP, the way home without wear, a burst of
  // materials.
  bool adverts = true;
  // The game offers one energy refill a visit to gem mining: while gems are wanted, a round pays
  // that many visits, each with its refilled run (the first also with the energy there is).
  int gemVisits = 2;
  int gemsWanted = 60;   // free gems enough: beyond them mining waits for its own energy
  int continues = 2;     // a battle that ends goes on this many times
  int stockRounds = 10;  // rounds of forges the best material in stock must last
  int maxCombines = 3;   // combinations a round
  // Forges since the best katana last grew: beyond this many a round forges once, not maxForges.
  int forgesWithoutRecord = 60;
  // An upgrade is worth its price when what its next level adds, as a share, times this much
  // play pays back the minutes of play its price costs.
  double paybackMinutes = 3000;
};

enum class Ground { Forest, Mine };
enum class Strike { Perfect, Good, Miss };

struct Socketing {
  std::string katana;  // the katana's key
  std::string gem;     // the gem button's name: the first free gem of its group
};

// The round's circumstances beside the save.
struct RoundContext {
  int64_t now = 1767225600;  // the wall clock, seconds since 1970
  int round = 1;
  double secondsLeft = 1800;  // of today's session
  // Earned lately, a minute of play (0: not known yet, so price alone decides).
  double coinsAMinute = 0, cashAMinute = 0;
  int forgesSinceRecord = 0;  // forges since the best katana owned last grew (by any means)
};

struct RoundPlan {
  std::vector<std::string> sales;  // katana keys, sold in this order from the shelf
  bool sellDouble = false;         // after an advert, for double
  std::vector<Socketing> sockets;
  std::vector<std::vector<std::string>> combines;  // per combination, the grid buttons pressed
  std::vector<int> upgradeTags;                    // buy buttons, in purchase order
  int gemRuns = 0;           // runs on the energy there is, on the first visit
  int gemVisits = 0;         // visits to gem mining
  bool gemRefill = false;    // each visit ends with a run on energy an advert refills
  std::string battleKatana;  // empty: no battle this round
  int battleBlocks = 0;      // each battle in blocks of 30 s, at most this many
  int continues = 0;         // after an advert, when a battle ends
  bool freeReturn = false;   // home from a battle after an advert, without wear
  bool doubleSpeed = false;  // the tower's x2 after an advert
  Ground ground = Ground::Forest;
  int gatherBlocks = 0;                     // gathering in blocks of 15 s; 0: no gathering
  bool gatherBonus = false;                 // the bonus button's burst after an advert
  std::vector<std::vector<Strike>> forges;  // one list of strikes a forge
  // A forge's units (material indices, strongest first) from the stock known at the round's
  // start, as many as a forge takes; short when the stock holds fewer (gathering adds more).
  std::vector<std::vector<int>> forgeMaterials;
  std::vector<std::vector<bool>>
      gemSlips;  // per run (the visits' runs in order), per row: swiped short
  std::vector<std::string> katanaColumns;  // katana keys worth recording this round
};

// Upgrade levels in the panel's row order (upgradeLevels).
RoundPlan planRound(const Player& player, const std::array<int, 10>& upgradeLevels,
                    const RoundContext& context, const Policy& policy, eng::RandomEngine& rng);

// What the purse may buy and how the bot weighs it.
struct UpgradeBudget {
  int64_t coins = 0, cash = 0;
  int64_t coinReserve = 0;                   // kept back (a repair)
  double coinsAMinute = 0, cashAMinute = 0;  // income; 0: unknown, no row is judged by it
  double paybackMinutes = 3000;
  Standing standing;
};

// The upgrade buttons to press, in order: coins go first to more materials per forge (saving
// for the next slot, buying only small change beside it), then to the cheapest of damage, HP and
// speed; cash to the row whose next level adds most for its price. A row whose next level adds
// too little for the play its price costs (UpgradeBudget::paybackMinutes) is left alone, unless
// coins lie idle (more than an hour and a half of their income): those cost no play, and what
// they buy only has to add something; and they make more coins a kill worth less.
std::vector<int> chooseUpgrades(std::array<int, 10> levels, const UpgradeBudget& budget);

// The level a combination of gems of these levels makes on average, with `totalGems` ever made
// (the rules: a chance of 39 x the levels' sum plus half the gems ever made for the first step,
// 0.35 of it for each next, up to the kind's top level, a fifth of the kinds ending at 10).
double expectedCombinedLevel(int levelSum, int totalGems);
// The same for a gem drawn with a chance of `chance` for its first step (a mined gem).
double expectedGemLevel(double chance);

// A katana's strength with the best free gem socketed when it has none yet (damage is raised
// by the gem's level x 10 %).
int64_t potentialDamage(const Katana& k, int bestFreeGemLevel);

}  // namespace bot
