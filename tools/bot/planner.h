// The bot's decisions for one round, made in the hub from what the save shows at the round's
// start: which katanas to sell and which to keep, where to socket gems, which upgrades to buy,
// whether to mine gems, which katana to fight with, where to gather and how many forges to run,
// and the human touch of each forge strike and gem swipe (seeded).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/random.h"
#include "player.h"

namespace bot {

struct Policy {
  int keepKatanas = 3;         // the strongest stay on the shelf, the others are sold
  double gatherSeconds = 90;   // one gathering visit a round
  int maxForges = 3;           // forges a round
  double perfectShare = 0.2;   // of forge strikes: perfect, then good, the rest missed
  double missShare = 0.15;
  double gemSlipShare = 0.2;   // of gem rows: swiped short, leaving one star (a broken combo)
  int strikesPlanned = 60;     // strikes written for one forge (the forge ends long before)
  int gemRowsPlanned = 24;     // rows written for one gem-mining run (30 s hold about 18)
  int battleBlocks = 20;       // a battle is fought in blocks of 30 s, at most this many
};

enum class Ground { Forest, Mine };
enum class Strike { Perfect, Good, Miss };

struct Socketing {
  std::string katana;  // the katana's key
  std::string gem;     // the gem button's name: the first free gem of its group
};

struct RoundPlan {
  std::vector<std::string> sales;         // katana keys, sold in this order from the shelf
  std::vector<Socketing> sockets;
  std::vector<int> upgradeTags;           // buy buttons, in purchase order
  int gemRuns = 0;
  std::string battleKatana;               // empty: no battle this round
  int battleBlocks = 0;                   // each battle in blocks of 30 s, at most this many
  Ground ground = Ground::Forest;
  int gatherBlocks = 0;                   // gathering in blocks of 15 s
  std::vector<std::vector<Strike>> forges;    // one list of strikes a forge
  std::vector<std::vector<bool>> gemSlips;    // per run, per row: swiped short
  std::vector<std::string> katanaColumns; // katana keys worth recording this round
};

// Upgrade levels in the panel's row order (upgradeLevels).
RoundPlan planRound(const Player& player, const std::array<int, 10>& upgradeLevels, int64_t now,
                    int round, const Policy& policy, eng::RandomEngine& rng);

// The upgrade buttons to press, in order, with `coins` and `cash` to spend: coins go first to
// more materials per forge, then to the cheapest of damage, HP and speed, always keeping
// `coinReserve` back (a repair); cash goes to the cheapest row not at its top level.
std::vector<int> chooseUpgrades(std::array<int, 10> levels, int64_t coins, int64_t cash, int64_t coinReserve);

}  // namespace bot
