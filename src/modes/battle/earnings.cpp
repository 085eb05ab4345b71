/*
 * Keeps a battle's coins and level in memory and turns them into store writes. start has to run
 * before kills are recorded, as it reads the level that bosses then raise. Coins wait in the count
 * until a settlement banks them through the purse; the count is not cleared, so a second
 * settlement of the same battle would bank them again.
 */
#include "modes/battle/earnings.h"

#include "common/numbers.h"
#include "common/store_add.h"
#include "data/kata_dao.h"
#include "data/purse.h"
#include "data/store_keys.h"
#include "engine/store.h"

void BattleEarnings::start() { level_ = eng::store().getInt(rules_.levelKey, 1); }

// trunc(r + coins) is coins + trunc(r) for the whole coins counted so far: exact at any size.
void BattleEarnings::addCoins(double coins) { coins_ = saturatingAdd64(coins_, killCoins(coins)); }

int64_t BattleEarnings::killCoins(double coins) { return wholeCoins(coins); }

int64_t BattleEarnings::saleValue(int64_t damage, int64_t hp) const {
  return saturatingAdd64(coins_, KataDAO::saleCoins(damage, hp, false));
}

void BattleEarnings::recordKill(int32_t cash, bool boss) {
  // Raised in memory only: saveLevel or settleReturn stores it, settleSell and settleRepair do
  // not.
  if (boss) level_ = saturatingAdd(level_, 1);
  eng::store().batch([&] {
    addToStoreInt(keys::qTotalKill, 1);
    if (cash > 0) Purse::get().earn(Currency::Cash, int64_t{cash}, EarnReason::Battle);
    if (boss) addToStoreInt(keys::qTotalLever, 1);
  });
}

void BattleEarnings::saveLevel() { eng::store().setInt(rules_.levelKey, level_); }

void BattleEarnings::settleReturn(const std::string& katanaKey, const std::string& hp,
                                  bool afterAd) {
  eng::Store& st = eng::store();
  st.batch([&] {
    Purse::get().earn(Currency::Coins, coins_, EarnReason::Battle);
    st.setInt(rules_.levelKey, level_);
    if (!afterAd) KataDAO::getInstance()->wearKata(katanaKey, hp);
  });
}

void BattleEarnings::settleSell(const std::string& katanaKey, const std::string& hp) {
  eng::store().batch([&] {
    Purse::get().earn(Currency::Coins, coins_, EarnReason::Battle);
    // Worn before the sale, so the record already holds the battle's HP when the katana goes.
    KataDAO::getInstance()->wearKata(katanaKey, hp);
    KataDAO::getInstance()->deleteKAta(katanaKey, false);
  });
}

bool BattleEarnings::settleRepair(const std::string& katanaKey, const battle::RepairTerms& terms) {
  bool repaired = false;
  eng::store().batch([&] {
    Purse& purse = Purse::get();
    // Banked before the cost is taken, so the battle's coins help to pay: a balance of 30 plus 50
    // coins covers a cost of 70.
    purse.earn(Currency::Coins, coins_, EarnReason::Battle);
    if (!purse.spend(Currency::Coins, terms.cost, SpendReason::Repair)) return;
    KataDAO::getInstance()->repairKata(katanaKey);
    repaired = true;
  });
  return repaired;
}
