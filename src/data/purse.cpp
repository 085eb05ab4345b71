/*
 * Keeps the balances and lifetime counts in the store alone, with no copy in memory, so a change
 * made by one call is seen by the next read. Additions go through one helper that reads, sums with
 * saturation and writes back. Floating-point amounts become whole numbers before they get there:
 * earnings round down, prices round up.
 */
#include "data/purse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {

constexpr const char* kLog = "purse";
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

const char* balanceKey(Currency c) { return c == Currency::Coins ? keys::kcoin : keys::kcash; }
const char* earnedKey(Currency c) {
  return c == Currency::Coins ? keys::qTotalCoin : keys::qTotalCash;
}
const char* name(Currency c) { return c == Currency::Coins ? "coins" : "cash"; }

// A stored amount: never negative.
int64_t readAmount(const eng::Store& st, const char* key) {
  return std::max<int64_t>(0, st.getInt64(key, 0));
}

// Adds and writes, saying once in the log when the sum meets the limit.
int64_t addAmount(eng::Store& st, const char* key, int64_t amount) {
  const int64_t before = readAmount(st, key);
  const int64_t after = saturatingAdd64(before, amount);
  if (after == kMax && before != kMax)
    eng::logWarn(kLog, std::string("\"") + key + "\" has reached " + std::to_string(kMax) +
                           " and keeps that value from now on");
  st.setInt(key, after);
  return after;
}

}  // namespace

Purse::Purse(eng::Store& store) : store_(store) {}

Purse& Purse::get() {
  static Purse purse(eng::store());
  return purse;
}

int64_t Purse::balance(Currency c) const { return readAmount(store_, balanceKey(c)); }

int64_t Purse::earned(Currency c) const { return readAmount(store_, earnedKey(c)); }

// Each reason is named and there is no default, so a compiler can point out a reason added later;
// the last return serves values outside the enum.
bool Purse::counts(EarnReason why) {
  switch (why) {
    case EarnReason::Battle:
    case EarnReason::Sale:
    case EarnReason::Quest: return true;
    case EarnReason::DailyLogin:
    case EarnReason::UpdateBonus:
    case EarnReason::GiftCode:
    case EarnReason::Rating: return false;
  }
  return false;
}

int64_t Purse::earn(Currency c, int64_t amount, EarnReason why) {
  if (amount < 0) {
    eng::logWarn(kLog, "refused to earn " + std::to_string(amount) + " " + name(c));
    return balance(c);
  }
  int64_t after = 0;
  // The count and the balance change in one batch. The lambda fills `after` by reference, and that
  // is the value returned.
  store_.batch([&] {
    if (counts(why)) addAmount(store_, earnedKey(c), amount);
    after = addAmount(store_, balanceKey(c), amount);
  });
  return after;
}

// wholeCoins yields 0 or more, so the refusal of negatives is not reached from here: -3.5 earns 0.
int64_t Purse::earn(Currency c, double amount, EarnReason why) {
  return earn(c, wholeCoins(amount), why);
}

// The test against 0 matters: a negative amount would pass the balance test, and spending it would
// add money.
bool Purse::canPay(Currency c, int64_t amount) const { return amount >= 0 && amount <= balance(c); }

bool Purse::spend(Currency c, int64_t amount, SpendReason) {
  if (!canPay(c, amount)) return false;
  // canPay has bounded the amount by 0 and the balance, so the difference can neither overflow nor
  // fall below 0.
  store_.setInt(balanceKey(c), balance(c) - amount);
  return true;
}

void Purse::startCoinCountFromBalance() { store_.setInt(keys::qTotalCoin, coins()); }

int64_t wholeCoins(double amount) {
  // An amount below 1 (a negative sale price of a garbled record) pays nothing.
  return amount > 0 ? saturateToInt64(amount) : 0;
}

int64_t costOf(double price) {
  // Written as a negation so that NaN, for which every comparison is false, also costs 0. A price
  // of 2.1 costs 3.
  if (!(price > 0)) return 0;
  return saturateToInt64(std::ceil(price));
}
