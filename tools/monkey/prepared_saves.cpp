/*
 * Fills the open store with one of a few named starting states. A table pairs each name with a
 * function that writes the save; the list of names is drawn from that table, and preparing a save
 * looks up the name and runs its function inside one store batch. The rich and huge saves share a
 * function and differ in the number of katanas, which it creates through the game's own data
 * classes. The garbled save writes raw record strings instead, since the damage has to reach the
 * store as it stands. The store must be open and the wall clock set beforehand.
 */
#include "monkey/prepared_saves.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/clock.h"
#include "engine/store.h"
#include "modes/forge/forge_rules.h"
#include "modes/store_values.h"

namespace monkey {
namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Help pages, the update bonus and the quest migration seen: a player who has played before.
void seenEverything(eng::Store& st) {
  st.setInt(keys::kfirstH, 1);
  st.setInt(keys::kfirstH1, 1);
  st.setInt(keys::kfirstH2, 1);
  st.setInt(keys::kUpdate21, 1);
  st.setBool(keys::isupdate, true);
}

// A late-game player: money near the int32 limit, every mode unlocked, `katanas` katanas (a
// third carrying gems) and twice as many gems, every design collected, high levels everywhere.
void lateGameSave(eng::Store& st, int katanas) {
  // Times are set relative to the run's simulated clock, so they keep their distance from it
  // whatever --clock says.
  const auto now = double(eng::wallClockNow());
  seenEverything(st);
  st.setInt(keys::showrate, 1);
  // Leaves room for 1000 more before the int32 limit, so that play itself can reach the edge.
  st.setInt(keys::kcoin, kMaxInt - 1000);
  st.setInt(keys::kcash, kMaxInt - 5);
  for (const char* name : keys::kMaterialNames) st.setInt(name, 99999);
  st.setInt(keys::lvWood, 60);
  st.setInt(keys::lvMine, 60);
  st.setInt(keys::lvWoodExp, 5000);
  st.setInt(keys::lvMineExp, 5000);
  for (const char* up :
       {keys::kUpDame, keys::kUpHp, keys::KKataSpeed, keys::kUpCrit, keys::kUpCritDame,
        keys::KupMateC, keys::KupMateRate, keys::KupCoinDrop, keys::KupCashDrop})
    st.setInt(up, 120);
  st.setInt(keys::kMaxMate, 15);
  st.setInt(keys::lvOut, 100000);
  st.setInt(keys::lvTower, 5000);
  st.setInt(keys::kTotalCreep, kMaxInt - 10);
  st.setInt(keys::kCurEnergy, 10);
  st.setInt(keys::kMaxEnergy, 10);
  st.setInt(keys::kbestCb, 250);
  st.setBool(keys::KisX2Speed, true);
  st.setDouble(keys::KX2SpeedTime, now + 300);
  // Yesterday's login: today's reward waits in the hub.
  st.setDouble(keys::LastLogin, now - 86400);
  st.setInt(keys::ContinueLogin, 6);
  st.setInt(keys::kTotalDayLogin, 400);
  for (size_t q = 0; q < keys::kQuestCounters.size(); ++q) {
    st.setInt(keys::kQuestCounters[q], kMaxInt - 100);
    st.setInt(keys::kQuestLevels[q], 40);
  }
  // The wood loop runs one number past kWoodDesigns, the metal loop stops at its count. The
  // pictures chosen below stay within 1 to kWoodDesigns, so no katana here carries that extra
  // design.
  for (int n = 1; n <= forge::kWoodDesigns + 1; ++n)
    forge::recordDesign(forge::woodDesign(n), rules::gameValues());
  for (int n = 1; n <= forge::kMetalDesigns; ++n)
    forge::recordDesign(forge::metalDesign(n), rules::gameValues());

  auto* kata = KataDAO::getInstance();
  auto* gems = GemDAO::getInstance();
  // Gems come first because the katana loop sockets gemKey(i), which has to exist by then. For 300
  // katanas this makes 600 gems, of which 100 are socketed.
  for (int i = 1; i <= 2 * katanas; ++i) gems->getNewGems();
  for (int i = 1; i <= katanas; ++i) {
    // Powers from a splinter to the largest a record holds.
    const int power = i % 50 == 0 ? kMaxInt : i * 7919 % 2000000 + 1;
    // The remainder plus one keeps the design number between 1 and the count, so design 0 is never
    // asked for.
    const std::string picture = i % 3 == 0 ? forge::woodDesign(i % forge::kWoodDesigns + 1)
                                           : forge::metalDesign(i % forge::kMetalDesigns + 1);
    const std::string key = kata->AddKata(power, picture);
    if (i % 3 == 0) kata->socketGem(key, keys::gemKey(i));
    if (i % 7 == 0) kata->wearKata(key, "1");  // nearly broken
  }
}

// A damaged save: records that are empty, negative, non-numeric, too short or too long, lists
// naming keys that hold nothing, values of the wrong kind, counters at and past their limits.
void garbledSave(eng::Store& st) {
  seenEverything(st);
  st.setInt(keys::kcoin, kMaxInt - 1);
  st.setString(keys::kcash, "lots");
  st.setInt(keys::lvOut, 100000);
  st.setInt(keys::lvTower, -5);
  // A double far beyond the int32 range, under a key that the rich save writes as an int.
  st.setDouble(keys::lvWood, 1e300);
  st.setInt(keys::lvMine, 8);
  st.setInt(keys::lvWoodExp, -1000);
  st.setInt(keys::lvMineExp, kMaxInt);
  st.setInt(keys::kTotalCreep, -7);

  st.setInt(keys::kTotalKata, 3);  // below the ids in use
  // Kt1 is listed twice, one entry is empty, and neither Kt99 nor junk gets a record here.
  st.setString(keys::kListID, "|Kt1|Kt2|Kt3|Kt4|Kt5|Kt6|Kt7||Kt99|Kt8|Kt9|Kt1|junk|");
  st.setString("Kt1", "");
  // Fields are parted by bars. Kt2 has all eight with negative numbers, Kt3 has words where
  // numbers belong, and Kt4 ends after two.
  st.setString("Kt2", "2|Negative|img/kata/normal/5.png|-500|-10|-1|0|0");
  st.setString("Kt3", "3|Words|img/kata/normal/9.png|abc|def|ghi|jkl|mno");
  st.setString("Kt4", "4|Short");
  // 99999999999 is past the int32 limit of 2147483647, the record has ten fields instead of eight,
  // and its Gem3 is itself garbled below.
  st.setString("Kt5",
               "5|Huge|img/kata/normal/115.png|99999999999|99999999999|99999999999|Gem3|"
               "particle/none.plist|extra|fields");
  st.setString("Kt6", "6|No picture|img/kata/nope.png|100|100|100|0|0");
  st.setString("Kt7", "7|Zero|img/kata/wood/1.png|0|0|0|0|0");
  st.setString("Kt8", "8|Lost gem|img/kata/normal/3.png|50|20|40|Gem999|");
  // The name opens with bytes that are not valid UTF-8 and runs to 311 bytes; the picture path
  // climbs out of its folder.
  st.setString("Kt9", "9|\xff\xfe\xc3 broken " + std::string(300, 'W') +
                          "|../../../etc/passwd|"
                          "1e9|-0|nan|0|0");

  st.setInt(keys::kTotalGem, -2);
  // Gem5 appears twice, one entry is empty and Gem77 has no record, while the total above is
  // negative.
  st.setString(keys::kListGemID, "Gem1|Gem2|Gem3|Gem4|Gem5||Gem77|Gem5");
  st.setString("Gem1", "");
  st.setString("Gem2", "Gem2|img/gem/nope.png|-3|-30|0|9");
  st.setString("Gem3", "Gem3|x|abc|def|0|abc");
  st.setString("Gem4", "Gem4");
  st.setString("Gem5", "Gem5|img/gem/fire/1.png|99999|999990|0|0");
  st.setString(keys::klAddedGem, "Gem3|Gem3|Gem404|");
  st.setInt(keys::kGemBonuss, kMaxInt);
  st.setBool(keys::kisCb, true);
  st.setInt(keys::kbestCb, -1);
  st.setInt(keys::kCurEnergy, -3);
  st.setInt(keys::kMaxEnergy, 100000);
  st.setDouble(keys::ktimeCdEnergy, 1e300);

  st.setString(keys::klistCraftMate, "99|-1|abc|3||14|15");
  st.setInt("pine", -50);
  st.setInt("oak", kMaxInt);
  st.setString("mapple", "x");
  // Starts at index 3, so the odd amounts set by name above survive only while those names hold
  // the first three places in kMaterialNames.
  for (size_t i = 3; i < keys::kMaterialNames.size(); ++i) st.setInt(keys::kMaterialNames[i], 5);

  st.setString(keys::LastLogin, "yesterday");
  st.setInt(keys::ContinueLogin, -4);
  st.setInt(keys::kTotalDayLogin, kMaxInt);
  st.setBool(keys::KisX2Speed, true);
  st.setDouble(keys::KX2SpeedTime, -1e18);

  st.setInt(keys::lcase, 99);
  st.setInt(keys::CollectMode, 7);
  st.setInt(keys::kmusic, 5);
  st.setInt(keys::ksound, -1);
  st.setString(keys::reCode, "|||");
  st.setString(keys::kListUnlock, "img/kata/normal/999.png||../../etc/passwd|img/kata/wood/28.png");

  st.setInt(keys::kUpDame, kMaxInt);
  st.setInt(keys::kUpHp, -1);
  st.setInt(keys::KKataSpeed, 100000);
  st.setInt(keys::kUpCrit, 1000);
  st.setInt(keys::kUpCritDame, -50);
  st.setInt(keys::KupMateC, 100000);
  st.setInt(keys::KupMateRate, kMaxInt);
  st.setInt(keys::KupCoinDrop, -1);
  st.setInt(keys::KupCashDrop, 1000);
  st.setInt(keys::kMaxMate, 0);

  st.setInt(keys::TotalKill, kMaxInt);
  st.setInt(keys::qTotalKill, -5);
  st.setInt(keys::TotalLever, -3);
  st.setInt(keys::qTotalCoin, kMaxInt);
  st.setString(keys::qTotalCash, "many");
}

// Built once, on first use. A save added here is accepted by --save at once, but the usage text in
// monkey_main.cpp has to be changed by hand.
const std::vector<std::pair<std::string, std::function<void(eng::Store&)>>>& saves() {
  static const std::vector<std::pair<std::string, std::function<void(eng::Store&)>>> table = {
      {"fresh", [](eng::Store&) {}},
      {"rich", [](eng::Store& st) { lateGameSave(st, 300); }},
      // As many katanas and gems as the hub's lists are measured with.
      {"huge", [](eng::Store& st) { lateGameSave(st, 5000); }},
      {"garbled", garbledSave},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& saveNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, fill] : saves()) n.push_back(name);
    return n;
  }();
  return names;
}

// Names must match exactly, case included; an unknown one returns before the store is touched.
bool prepareSave(const std::string& name) {
  for (const auto& [saveName, fill] : saves()) {
    if (saveName != name) continue;
    eng::Store& st = eng::store();
    st.batch([&] { fill(st); });
    return true;
  }
  return false;
}

}  // namespace monkey
