// The tags of the hub's buttons. MainMenu::buttonPressed decides by them what a press does; a
// button keeps the default tag -1 (does nothing) unless it is given one of these. Scenario files
// tap buttons by these numbers ("tap tag 8"), so a value never changes.
#pragma once

namespace hub {

// Buttons of the hub and of its panels (the main table).
enum Tag : int {
  kTagForest = 0,          // hub: gathering in the forest
  kTagMine = 1,            // hub: gathering in the mine (locked below wood level 8)
  kTagGemMining = 2,       // hub and empty gem choice: gem mining (locked below mineral level 8)
  kTagGemBag = 3,          // hub: the gem choice panel, browsing
  kTagGoForge = 4,         // material choice: go to the forge with the chosen units
  kTagGate = 5,            // hub: gate defence
  kTagTower = 6,           // hub: the dungeon tower
  kTagNothing = 7,         // kept free: a press does nothing
  kTagForge = 8,           // hub: the material choice panel
  kTagMaterial = 9,        // material choice: one unit of the kind named by the button
  kTagHide = 10,           // panels' back, return and outside buttons: close the top slot panel
  kTagKatana = 11,         // shelf: the details of the katana named by the button
  kTagSell = 12,           // details: sell the katana named by the button
  kTagSellDouble = 13,     // details: rewarded advert, then sell for double
  kTagDesign = 14,         // collection: a design full size
  kTagUpgrades = 15,       // hub: the upgrades panel
  kTagLibrary = 16,        // hub: the collection
  kTagRename = 17,         // details: start renaming
  kTagRenameConfirm = 18,  // details: apply the new name (the rename button turns into it)
  kTagMusic = 19,          // settings: music on or off
  kTagSound = 20,          // settings: sound on or off
  kTagRate = 21,           // settings like button and the rating prompt's confirm
  kTagMoreGames = 22,      // settings: the maker's store page
  kTagLoginCollect = 23,   // login reward panel: collect
  kTagLanguages = 24,      // settings: the language list
  kTagLanguage = 25,       // language list: the language named by the button's number
  kTagGiftCode = 26,       // settings: the gift-code panel
  kTagGiftContinue = 27,   // gift-code panel: redeem the entered code
  kTagHelpPage = 28,       // help pages: the next page, or close after the last
  kTagHowToPlay = 29,      // settings: the help pages
  kTagSettings = 30,       // hub: the settings panel
  kTagQuests = 31,         // hub: the quest panel
  kTagCloseByName = 32,    // close buttons of layers that are no slot: removes the hub's child
                           // named like the button
  kTagGemSlot = 33,        // details: the gem choice panel for the selected katana
  kTagGem = 34,            // gem choice: the detail of the gem named by the button
  kTagSocket = 35,         // gem detail: socket the gem into the selected katana
  kTagCombinePanel = 36,   // gem choice: the combining panel
  kTagCombine = 37,        // combining: combine the picked gems
  kTagCombinePick = 38,    // combining: pick one gem of that picture
  kTagMusicVolume =
      39,              // settings: the music volume bar (a press raises it a step, 100 wraps to 0)
  kTagMusicLess = 40,  // settings: the music a step quieter
  kTagMusicMore = 41,  // settings: the music a step louder
  kTagSoundVolume = 42,  // settings: the sound volume bar
  kTagSoundLess = 43,    // settings: the sound a step quieter
  kTagSoundMore = 44,    // settings: the sound a step louder
  kTagFullScreen = 45,   // settings: full screen on or off
  kTagQuit = 46,         // settings: end the game (a desktop build only)
};

// The buy buttons of the upgrades panel, all named kUpgradeButtonName: their own table, so a
// buy button never acts as the main table's button of the same number.
enum UpgradeTag : int {
  kUpDamage = 0,      // "kUpDame"
  kUpHp = 1,          // "kUpHp"
  kUpMaterials = 2,   // "kMaxMate"
  kUpSpeed = 3,       // "KKataSpeed"
  kUpCrit = 4,        // "kUpCrit"
  kUpCritDamage = 5,  // "kUpCritDame"
  kUpMateRare = 6,    // "KupMateC"
  kUpMateRate = 7,    // "KupMateRate"
  kUpCoinDrop = 8,    // "KupCoinDrop"
  kUpCashDrop = 9,    // "KupCashDrop"
};
inline constexpr const char* kUpgradeButtonName = "uppp";

}  // namespace hub
