// The player as the bot sees them between rounds: what a diligent player would know from the
// hub's screens (money, levels, stock, the shelf, the gems, the energy), read from a dump of the
// save. Nothing here changes the save.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store_dump.h"

namespace bot {

struct Katana {
  std::string key;  // "Kt<id>"
  int id = 0;
  int64_t damage = 0;
  int64_t hp = 0;
  int64_t maxHp = 0;
  bool hasGem = false;
};

struct Gem {
  std::string id;       // its key in "kListGemID", also its button's name in the gem panels
  std::string picture;  // gems of one kind and level share it: one button stands for them all
  int level = 0;
  int kind = 0;
  bool socketed = false;
};

struct Player {
  int64_t coins = 0, cash = 0;       // summed in 64 bits, as the purse keeps them
  int woodLevel = 1, mineLevel = 1;  // as the gathering screens show them
  int gateLevel = 1, towerFloor = 1;
  int katanasForged = 0;          // "kTotalKata": the next katana is Kt<katanasForged + 1>
  int maxMaterials = 1;           // units one forge may take
  std::array<int, 15> stock{};    // in the material table's order
  std::vector<Katana> katanas;    // the shelf, top to bottom
  std::vector<Gem> gems;          // in the order the gem panels list them
  int energy = 3, maxEnergy = 3;  // gem-mining energy as stored (see energyAt)
  double energyDue = 0;           // when the running countdown ends, seconds since 1970
  int questClaims = 0;            // claims of all ten quests together
  int totalGems = 0;              // "kTotalGem": gems ever made (it helps every new gem's level)

  int stockTotal() const;
  // The katanas from strongest to weakest (damage, then full HP, then the newer).
  std::vector<Katana> byStrength() const;
};

Player readPlayer(const StoreDump& dump);

// The energy the gem-mining screen would show at `now`: one point back every five hours after
// the stored moment, up to the maximum.
int energyAt(const Player& player, int64_t now);

// A katana's strength as the bot ranks them.
bool stronger(const Katana& a, const Katana& b);

}  // namespace bot
