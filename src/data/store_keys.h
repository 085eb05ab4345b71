// Every store key the game uses, spelled once. A constant is named after its key, so a search
// for the key's text finds its one spelling here. Changing a spelling orphans players' data.
#pragma once

#include <array>
#include <string>

namespace keys {

// --- application, settings and hub ---
inline constexpr const char* kmusic = "kmusic";              // int, 0 on / 1 off
inline constexpr const char* ksound = "ksound";              // int, 0 on / 1 off
inline constexpr const char* kMusicVolume = "kMusicVolume";  // int, percent 0-100 (100 when unset)
inline constexpr const char* kSoundVolume = "kSoundVolume";  // int, percent 0-100 (100 when unset)
inline constexpr const char* lcase = "lcase";                // int, language number; -1 none yet
inline constexpr const char* reCode = "reCode";              // IdList of redeemed gift codes
inline constexpr const char* kfirstH = "kfirstH";            // int, hub help shown
inline constexpr const char* kUpdate21 = "kUpdate21";        // int, update-bonus panel shown
inline constexpr const char* showrate = "showrate";          // int, rating panel shown / used
inline constexpr const char* KpromoKataDun = "KpromoKataDun";  // int, more-games entry followed
inline constexpr const char* CollectMode = "CollectMode";      // int, 1 forest / 0 mine (default 1)

// --- money ---
inline constexpr const char* kcoin = "kcoin";  // int, coins
inline constexpr const char* kcash = "kcash";  // int, cash

// --- katanas, forging and collection ---
inline constexpr const char* kTotalKata = "kTotalKata";          // int, last katana id
inline constexpr const char* kListID = "kListID";                // IdList of katana keys
inline constexpr const char* kListUnlock = "kListUnlock";        // IdList of unlocked pictures
inline constexpr const char* klistCraftMate = "klistCraftMate";  // material indices for the forge

// --- gems and gem mining ---
inline constexpr const char* kTotalGem = "kTotalGem";          // int, last gem number
inline constexpr const char* kListGemID = "kListGemID";        // IdList of gem keys owned
inline constexpr const char* klAddedGem = "klAddedGem";        // IdList of socketed gems
inline constexpr const char* kGemBonuss = "kGemBonuss";        // int, bonus for the next draw
inline constexpr const char* kisCb = "kisCb";                  // bool, a combination is drawing
inline constexpr const char* kCurEnergy = "kCurEnergy";        // int, default 3
inline constexpr const char* kMaxEnergy = "kMaxEnergy";        // int, default 3
inline constexpr const char* ktimeCdEnergy = "ktimeCdEnergy";  // time, written as a double
inline constexpr const char* kbestCb = "kbestCb";              // int, best mining combo
inline constexpr const char* kfirstH2 = "kfirstH2";            // int, mining / gate help shown

// --- gathering ---
inline constexpr const char* lvWood = "lvWood";
inline constexpr const char* lvMine = "lvMine";
inline constexpr const char* lvWoodExp = "lvWoodExp";
inline constexpr const char* lvMineExp = "lvMineExp";
inline constexpr const char* kfirstH1 = "kfirstH1";

// --- upgrades ---
inline constexpr const char* kUpDame = "kUpDame";
inline constexpr const char* kUpHp = "kUpHp";
inline constexpr const char* KKataSpeed = "KKataSpeed";
inline constexpr const char* kUpCrit = "kUpCrit";
inline constexpr const char* kUpCritDame = "kUpCritDame";
inline constexpr const char* KupMateC = "KupMateC";
inline constexpr const char* KupMateRate = "KupMateRate";
inline constexpr const char* KupCoinDrop = "KupCoinDrop";
inline constexpr const char* KupCashDrop = "KupCashDrop";
inline constexpr const char* kMaxMate = "kMaxMate";  // default 1
inline constexpr const char* KupMS = "KupMS";        // read only by the quest migration

// --- combat ---
inline constexpr const char* lvOut = "lvOut";
inline constexpr const char* lvTower = "lvTower";
inline constexpr const char* kTotalCreep = "kTotalCreep";
inline constexpr const char* KisX2Speed = "KisX2Speed";      // bool
inline constexpr const char* KX2SpeedTime = "KX2SpeedTime";  // time, double

// --- daily login ---
inline constexpr const char* LastLogin = "LastLogin";          // time, double; 0 = never
inline constexpr const char* ContinueLogin = "ContinueLogin";  // int, default 1
inline constexpr const char* kTotalDayLogin = "kTotalDayLogin";
// int: the cash of a daily reward offered and not yet collected (0 or absent: none). Written with
// the day it belongs to, so that closing or killing the game before collecting loses nothing.
inline constexpr const char* kLoginDue = "kLoginDue";

// --- quests: the migration flag, the counters and the claim levels ---
inline constexpr const char* isupdate = "isupdate";  // bool
inline constexpr const char* qTotalLever = "qTotalLever";
inline constexpr const char* qTotalMaterial = "qTotalMaterial";
inline constexpr const char* qTotalKataCraft = "qTotalKataCraft";
inline constexpr const char* qTotalUpdate = "qTotalUpdate";
inline constexpr const char* qTotalKill = "qTotalKill";
inline constexpr const char* qTotalKatanaUnlocked = "qTotalKatanaUnlocked";
inline constexpr const char* qTotalCash = "qTotalCash";
inline constexpr const char* qTotalCoin = "qTotalCoin";
inline constexpr const char* qTotalAdsWatched = "qTotalAdsWatched";
inline constexpr const char* qRateGame = "qRateGame";

inline constexpr const char* TotalLever = "TotalLever";
inline constexpr const char* TotalMaterial = "TotalMaterial";
inline constexpr const char* TotalKataCraft = "TotalKataCraft";
inline constexpr const char* TotalUpdate = "TotalUpdate";
inline constexpr const char* TotalKill = "TotalKill";
inline constexpr const char* TotalKatanaUnlocked = "TotalKatanaUnlocked";
inline constexpr const char* TotalCash = "TotalCash";
inline constexpr const char* TotalCoin = "TotalCoin";
inline constexpr const char* TotalAdsWatched = "TotalAdsWatched";
inline constexpr const char* RateGame = "RateGame";

// Quest counters and claim levels, by quest id 0 to 9.
inline constexpr std::array<const char*, 10> kQuestCounters = {
    qTotalLever,          qTotalMaterial, qTotalKataCraft, qTotalUpdate,     qTotalKill,
    qTotalKatanaUnlocked, qTotalCash,     qTotalCoin,      qTotalAdsWatched, qRateGame};
inline constexpr std::array<const char*, 10> kQuestLevels = {TotalLever,      TotalMaterial,
                                                             TotalKataCraft,  TotalUpdate,
                                                             TotalKill,       TotalKatanaUnlocked,
                                                             TotalCash,       TotalCoin,
                                                             TotalAdsWatched, RateGame};

// --- materials: each name is the store key of that kind's stock, in the material order ---
inline constexpr std::array<const char*, 15> kMaterialNames = {"pine",     "oak",     "mapple",
                                                               "wallnut",  "redwood", "copper",
                                                               "iron",     "sliver",  "gold",
                                                               "Titanium", "diamond", "mithirl",
                                                               "Azurnium", "Lithium", "Plutonium"};

// --- key families ---
// One katana's record: "Kt" and the id.
inline std::string kataKey(int id) { return "Kt" + std::to_string(id); }
inline constexpr const char* kKataKeyPrefix = "Kt";
// One gem's record: "Gem" and the gem number.
inline std::string gemKey(int n) { return "Gem" + std::to_string(n); }

}  // namespace keys
