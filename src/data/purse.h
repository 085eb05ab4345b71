// The purse: the one owner of the player's money. Nothing else writes "kcoin" and "kcash" or the
// lifetime counts of what was earned ("qTotalCoin", "qTotalCash", which the coin and cash quests
// watch). Amounts are 64-bit whole numbers: a balance or a count that reaches the int64 limit
// stays there (a warning in the log), it never wraps, and a spend that cannot be paid is refused
// with nothing taken. A balance reads 0 when never written; a stored negative balance (a garbled
// save) reads 0, as a purse cannot hold less than nothing.
//
// Reads and writes go to the store at once; a call that writes several keys is one store batch.
#pragma once

#include <cstdint>

namespace eng {
class Store;
}

enum class Currency { Coins, Cash };

// Why money comes in. Whether an amount counts toward the coin or cash quest depends on it.
enum class EarnReason {
  Battle,       // coins banked at the end of a battle, cash picked up in one (counted)
  Sale,         // a katana sold (counted)
  Quest,        // a quest's reward (counted)
  DailyLogin,   // the daily reward (not counted)
  UpdateBonus,  // the one-time bonus of older saves (not counted)
  GiftCode,     // a redeemed gift code (not counted)
  Rating,       // the reward for rating the game (not counted)
};

// Why money goes out.
enum class SpendReason { Upgrade, Repair };

class Purse {
 public:
  explicit Purse(eng::Store& store);
  // The purse of the process's store.
  static Purse& get();

  int64_t balance(Currency c) const;
  int64_t coins() const { return balance(Currency::Coins); }
  int64_t cash() const { return balance(Currency::Cash); }
  // All that was ever earned and counted for the quests (0 for never).
  int64_t earned(Currency c) const;

  // Adds amount (0 or more; a negative amount is refused and logged) and returns the new
  // balance. Counted for the quests when the reason counts.
  int64_t earn(Currency c, int64_t amount, EarnReason why);
  // The same for an amount computed in floating point: its whole part (toward zero, NaN and
  // negatives 0), so no whole coin is lost below 2^53.
  int64_t earn(Currency c, double amount, EarnReason why);
  // Whether amount (0 or more) can be paid now.
  bool canPay(Currency c, int64_t amount) const;
  // Takes amount when the balance holds it: true. False, with nothing taken, when it does not or
  // the amount is negative.
  bool spend(Currency c, int64_t amount, SpendReason why);

  // The coin quest's counter of an older save, which never counted coins, starts from its
  // balance (once, from the quest counters' migration).
  void startCoinCountFromBalance();

  // Whether an earning of that reason counts toward the quests.
  static bool counts(EarnReason why);

 private:
  eng::Store& store_;
};

// The whole coins an earning of `amount` pays: its whole part (toward zero); 0 for NaN and
// amounts below 1; INT64_MAX past the range. What earn(double) adds, and what a label promising
// such an earning shows.
int64_t wholeCoins(double amount);

// The whole coins a price costs: a fractional price costs its next whole number; 0 for a price of
// 0 or less (or NaN); prices past the int64 range cost INT64_MAX, which no balance holds more of.
int64_t costOf(double price);
