#include "modes/battle/earnings.h"

#include "common/numbers.h"
#include "common/store_add.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/store.h"

void BattleEarnings::start() { level_ = eng::store().getInt(rules_.levelKey, 1); }

void BattleEarnings::addCoins(double coins) { coins_ = saturateToInt32(coins + coins_); }

void BattleEarnings::recordKill(int32_t cash, bool boss) {
  if (boss) level_ = saturatingAdd(level_, 1);
  eng::store().batch([&] {
    addToStoreInt(keys::qTotalKill, int64_t{1});
    if (cash > 0) {
      addToStoreInt(keys::kcash, int64_t{cash});
      addToStoreInt(keys::qTotalCash, int64_t{cash});
    }
    if (boss) addToStoreInt(keys::qTotalLever, int64_t{1});
  });
}

void BattleEarnings::saveLevel() { eng::store().setInt(rules_.levelKey, level_); }

void BattleEarnings::settleReturn(const std::string& katanaKey, const std::string& hp, bool afterAd) {
  eng::Store& st = eng::store();
  st.batch([&] {
    addToStoreInt(keys::kcoin, int64_t{coins_});
    addToStoreInt(keys::qTotalCoin, int64_t{coins_});
    st.setInt(rules_.levelKey, level_);
    if (!afterAd) KataDAO::getInstance()->wearKata(katanaKey, hp);
  });
}

void BattleEarnings::settleSell(const std::string& katanaKey, const std::string& hp) {
  eng::store().batch([&] {
    addToStoreInt(keys::kcoin, int64_t{coins_});
    addToStoreInt(keys::qTotalCoin, int64_t{coins_});
    KataDAO::getInstance()->wearKata(katanaKey, hp);
    KataDAO::getInstance()->deleteKAta(katanaKey, false);
  });
}

void BattleEarnings::settleRepair(const std::string& katanaKey, const battle::RepairTerms& terms) {
  eng::Store& st = eng::store();
  st.batch([&] {
    st.setInt(keys::kcoin, terms.balance);
    addToStoreInt(keys::qTotalCoin, int64_t{coins_});
    KataDAO::getInstance()->repairKata(katanaKey);
  });
}
