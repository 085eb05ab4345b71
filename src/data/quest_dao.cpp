/*
 * Turns stored counters and claim levels into quest progress, rewards and text. One id indexes the
 * quest table and both key arrays, so all three must keep the same order. The claim check and the
 * text both build on getQuestCount. Recording a claim only raises the level, which moves the
 * target on; the counter keeps its value.
 */
#include "data/quest_dao.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/purse.h"
#include "data/store_keys.h"
#include "engine/log.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace {

constexpr const char* kLog = "quest";

struct Quest {
  int64_t step;  // target = step x (L + 1), or step x (L + 1)^2 when squared
  bool squared;
  int reward;
  const char* text;
};

// A row's place is its quest id. Row 7, squared with step 850, asks for 850, 3400 and 7650 at
// levels 0, 1 and 2.
constexpr std::array<Quest, QuestDAO::kQuests> kQuestTable = {{
    {10, false, 3, "tLv"},
    {20, false, 5, "tCMate"},
    {5, false, 5, "tKSm"},
    {10, false, 5, "tUp"},
    {25, false, 3, "tmKill"},
    {5, false, 10, "tKUnlock"},
    {25, true, 3, "tCash"},
    {850, true, 3, "tcoin"},
    {5, false, 5, "tAds"},  // the reward grows with the level, see calPrice
    {1, false, 10, "rateG"},
}};

bool validId(int id) { return id >= 0 && id < QuestDAO::kQuests; }

// Unlike readCount this does not clamp, so a negative stored value comes back as it is.
int32_t readInt(const char* key) { return eng::store().getInt(key, 0); }
// A count or a claim level: never below 0.
int64_t readCount(const char* key) { return std::max<int64_t>(0, eng::store().getInt64(key, 0)); }

}  // namespace

QuestDAO* QuestDAO::getInstance() {
  static QuestDAO* instance = new QuestDAO();
  return instance;
}

const char* QuestDAO::textKey(int id) { return validId(id) ? kQuestTable[size_t(id)].text : ""; }

void QuestDAO::calUpdate() {
  auto& st = eng::store();
  // Without this test a second call would replace counts gathered since the first with sums of the
  // older keys.
  if (st.getBool(keys::isupdate, false)) return;
  st.setBool(keys::isupdate, true);

  // Sums of older counters, in 64 bits and saturated, so a long-played store cannot wrap.
  const int64_t tower = readInt(keys::lvTower), out = readInt(keys::lvOut);
  auto put = [&](const char* key, int64_t value) { st.setInt(key, value); };
  put(keys::qTotalLever, tower + out);
  // Widening a factor first makes each product 64-bit. Values of 3 and 2 give 3 x 20 + 2 x 10 =
  // 80.
  put(keys::qTotalMaterial,
      int64_t{readInt(keys::lvWood)} * 20 + int64_t{readInt(keys::lvMine)} * 10);
  put(keys::qTotalKataCraft, readInt(keys::kTotalKata));
  // The first operand is widened and the sum runs left to right, so each addition is done in 64
  // bits.
  put(keys::qTotalUpdate, int64_t{readInt(keys::kUpDame)} + readInt(keys::kUpHp) +
                              readInt(keys::KupMS) + readInt(keys::KKataSpeed));
  put(keys::qTotalKill, (tower + out) * 13);
  put(keys::qTotalKatanaUnlocked,
      int64_t(codec::splitString(st.getString(keys::kListUnlock), '|').size()));
  Purse::get().startCoinCountFromBalance();
  put(keys::qTotalAdsWatched, 4);
  put(keys::qRateGame, readInt(keys::showrate));
}

std::pair<int64_t, int64_t> QuestDAO::getQuestCount(int id) {
  if (!validId(id)) return {0, 0};
  const Quest& q = kQuestTable[size_t(id)];
  const int64_t count = readCount(keys::kQuestCounters[size_t(id)]);
  // This quest has a fixed target of 1 and ignores its level.
  if (id == 9) return {count, 1};
  // The added 1 makes the first target one step instead of 0, which would be met at once. Quest 0
  // at level 2 asks for 10 x 3 = 30.
  const int64_t l1 = saturatingAdd64(readCount(keys::kQuestLevels[size_t(id)]), 1);
  const int64_t target = q.squared ? saturatingMul64(q.step, saturatingMul64(l1, l1))
                                   : saturatingMul64(q.step, l1);
  return {count, target};
}

bool QuestDAO::checkisFinnshed(int id) {
  if (!validId(id)) return false;
  // The target of quest 9 does not grow, so the count would go on meeting it after a claim; a
  // level above 0 ends it here.
  if (id == 9 && readInt(keys::RateGame) > 0) return false;
  const auto [count, target] = getQuestCount(id);
  return count >= target;
}

int64_t QuestDAO::calPrice(int id) {
  if (!validId(id)) return 0;
  // Pays 5 for each claim level and does not use the table's reward. An absent level counts as 1
  // and pays 5; a stored 3 pays 15.
  if (id == 8)
    return saturatingMul64(5,
                           std::max<int64_t>(0, eng::store().getInt64(keys::TotalAdsWatched, 1)));
  return kQuestTable[size_t(id)].reward;
}

std::string QuestDAO::getCaseString(int id) { return getCaseTexts(id).shown; }

LanguageManager::NumberTexts QuestDAO::getCaseTexts(int id) {
  if (!validId(id)) {
    eng::logWarn(kLog, "no quest " + std::to_string(id));
    return {};
  }
  LanguageManager& lang = *LanguageManager::getInstance();
  const std::pair<int64_t, int64_t> quest = getQuestCount(id);
  const int64_t count = quest.first, target = quest.second;  // plain names: a lambda takes them
  // The stored count as it is (compact when long), never a rounded copy of it.
  return lang.numberTexts([&](const auto& amount) {
    // The formatter comes in as `amount`, so one expression serves both forms of the text.
    return lang.getStringForKey(textKey(id)) + "\n (" + amount(count) + "/" + amount(target) + ")";
  });
}

// Neither checks that the quest is finished nor pays. A caller needs checkisFinnshed and calPrice
// before this call, since both depend on the level it raises.
void QuestDAO::setQuestDone(int id) {
  if (!validId(id)) {
    eng::logWarn(kLog, "no quest " + std::to_string(id) + " to claim; nothing written");
    return;
  }
  addToStoreInt(keys::kQuestLevels[size_t(id)], int64_t{1});
}
