// What a battle earns and where it goes: the coins counted during the battle, the level, and
// every store write the battle makes (a kill's counters and cash, the level, and the
// settlements that bank the coins and write the katana back, sell it or repair it). Each write
// is one store batch, so leaving or a kill at any moment leaves consistent data.
#pragma once

#include <cstdint>
#include <string>

#include "modes/battle/battle_rules.h"

class BattleEarnings {
 public:
  explicit BattleEarnings(const BattleRules& rules) : rules_(rules) {}

  // Reads the level the battle starts at.
  void start();
  int64_t coins() const { return coins_; }
  int32_t level() const { return level_; }

  // A kill: its coins into the battle's count (not yet banked; saturating), as killCoins counts
  // them.
  void addCoins(double coins);
  // The whole coins a kill's reward adds (its whole part): what its rising label shows.
  static int64_t killCoins(double coins);
  // What settleSell pays for a katana of this damage and HP: the battle's coins and the sale.
  int64_t saleValue(int64_t damage, int64_t hp) const;
  // And into the store: the kill, its cash, and a boss's level (which also raises the level).
  void recordKill(int32_t cash, bool boss);
  void saveLevel();

  // Return: the coins banked, the level saved, and the katana worn down to `hp` unless the
  // return came after an advert (then it keeps the HP it had before the battle).
  void settleReturn(const std::string& katanaKey, const std::string& hp, bool afterAd);
  // Sell: the coins banked, the katana worn to `hp` and sold.
  void settleSell(const std::string& katanaKey, const std::string& hp);
  // Repair: the coins banked, the repair's cost paid, the katana whole again. False, with only the
  // coins banked, when the purse cannot pay the cost.
  bool settleRepair(const std::string& katanaKey, const battle::RepairTerms& terms);

 private:
  const BattleRules& rules_;
  int64_t coins_ = 0;
  int32_t level_ = 1;
};
