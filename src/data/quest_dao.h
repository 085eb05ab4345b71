// The ten quests: each watches one lifetime counter in the store ("q..." keys) and has a claim
// level; the target grows with the level. Reads the store on every call, keeps nothing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "i18n/language_manager.h"

class QuestDAO {
 public:
  static constexpr int kQuests = 10;

  // The one instance, made on first use, never destroyed.
  static QuestDAO* getInstance();

  // Fills the counters once per store from older keys ("isupdate" marks it done).
  void calUpdate();
  // (count, target at the current level), whole numbers in 64 bits (the target saturates at the
  // limit); (0, 0) for an id outside 0 to 9. A negative stored count or level reads 0.
  std::pair<int64_t, int64_t> getQuestCount(int id);
  // Whether the quest can be claimed now (false for an id outside 0 to 9).
  bool checkisFinnshed(int id);
  // The cash a claim pays now; 0 for an id outside 0 to 9.
  int64_t calPrice(int id);
  // "<text>\n (<count>/<target>)" in the current language; "" for an id outside 0 to 9.
  std::string getCaseString(int id);
  // The same in both forms: as shown (compact counts) and with every digit (the tooltip's).
  LanguageManager::NumberTexts getCaseTexts(int id);
  // Records one claim (the level rises by one); nothing for an id outside 0 to 9.
  void setQuestDone(int id);

  // The language key of the quest's text ("" for an unknown id).
  static const char* textKey(int id);

 private:
  QuestDAO() = default;
};
