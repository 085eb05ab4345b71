// Every hub button reports here: it acts when the finger lifts over the button and decides by
// the button's tag. A panel's own buttons go to that panel; the doors into the modes and the
// buttons that open a panel are the hub's.
#include "app/panel_kit.h"
#include "app/scenes.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "hub/panel_set.h"
#include "i18n/language_manager.h"

namespace {

// The doors from the hub into the play modes: the mode button's tag, the scene it opens and the
// transition that brings it in; a door locked below a level of gathering says so instead; the
// gathering doors choose the forest or the mine.
struct ModeDoor {
  hub::Tag tag;
  scenes::Id scene;
  eng::Transition transition;
  const char* lockLevel = nullptr;  // open above level 7 of this skill
  const char* lockText = nullptr;   // the lock's message (a text key)
  int collectMode = -1;             // "CollectMode" written on the way in; -1: none
};
const ModeDoor kModeDoors[] = {
    {hub::kTagForest, scenes::Id::Gathering, eng::Transition::slideInLeft(1), nullptr, nullptr, 1},
    {hub::kTagMine, scenes::Id::Gathering, eng::Transition::slideInLeft(1), keys::lvWood,
     "needWood", 0},
    {hub::kTagGemMining, scenes::Id::GemMining, eng::Transition::slideInLeft(1), keys::lvMine,
     "needMine"},
    {hub::kTagGoForge, scenes::Id::Forge, eng::Transition::slideInRight(0.5f)},
    {hub::kTagGate, scenes::Id::GateDefence, eng::Transition::slideInRight(1)},
    {hub::kTagTower, scenes::Id::Tower, eng::Transition::slideInRight(1)},
};

const ModeDoor* doorOf(int tag) {
  for (const ModeDoor& door : kModeDoors)
    if (door.tag == tag) return &door;
  return nullptr;
}

}  // namespace

void MainMenu::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  auto* button = dynamic_cast<eng::Button*>(sender);
  if (!button || type != eng::TouchEventType::Ended) return;
  // Keep the button alive through whatever its press removes.
  auto keep = button->shared_from_this();
  for (hub::HubPanel* panel : panels_->all()) {
    if (!panel->handles(*button)) continue;
    panel->buttonPressed(*button);
    return;
  }
  const int tag = button->getTag();
  if (enterDoor(tag) || openPanelOf(*button)) return;
  if (tag == hub::kTagHide) HideLa();
  else if (tag == hub::kTagCloseByName) kit::closeByName(*this, button->getName());
  // kTagNothing and unknown tags do nothing.
}

bool MainMenu::enterDoor(int tag) {
  const ModeDoor* door = doorOf(tag);
  if (!door) return false;
  eng::Store& st = *store_;
  if (door->lockLevel && st.getInt(door->lockLevel, 0) <= 7) {
    // The locks' messages, in the player's language (they used to be English everywhere).
    const float w = visibleSize_.width, h = visibleSize_.height;
    kit::showPopup(*this, LanguageManager::getInstance()->getStringForKey(door->lockText),
                   {0.5f * w, 0.5f * h + 0.15f * h}, 0.85f * w);
    return true;
  }
  if (door->collectMode >= 0) st.setInt(keys::CollectMode, door->collectMode);
  goToMode(tag);
  return true;
}

void MainMenu::goToMode(int tag) {
  if (const ModeDoor* door = doorOf(tag)) scenes::go(door->scene, door->transition);
}

bool MainMenu::openPanelOf(const eng::Button& button) {
  switch (button.getTag()) {
    case hub::kTagForge: createChoseMAte(); break;
    case hub::kTagKatana:
      selectedKata_ = button.getName();
      createlaDetails(selectedKata_);
      break;
    case hub::kTagDesign: createlaKataImg(button.getName()); break;
    case hub::kTagUpgrades: createlaUpdate(); break;
    case hub::kTagLibrary: createlaLibary(); break;
    case hub::kTagLanguages: createLaLang(); break;
    case hub::kTagGiftCode: createLaGiftCode(); break;
    case hub::kTagHowToPlay: createLaHelp(); break;
    case hub::kTagSettings: createlaSetting(); break;
    case hub::kTagQuests: createQuestLa(); break;
    case hub::kTagGemBag:
      selectedKata_.clear();
      createlaChoseGem("");
      break;
    case hub::kTagGemSlot: createlaChoseGem(""); break;
    case hub::kTagGem: createlaAddGemDetail(selectedKata_, button.getName()); break;
    case hub::kTagCombinePanel: createLaCombineGem(); break;
    default: return false;
  }
  return true;
}

// The panels' entry points: each opens its panel.
void MainMenu::createChoseMAte() { panels_->materialChoice.open(); }
void MainMenu::createlaDetails(const std::string& key) { panels_->details.open(key); }
void MainMenu::createlaLibary() { panels_->collection.open(); }
void MainMenu::createlaKataImg(const std::string& path) { panels_->collection.openDesign(path); }
void MainMenu::createlaChoseGem(const std::string& /*unused*/) { panels_->gemChoice.open(); }
void MainMenu::createlaAddGemDetail(const std::string& kataKey, const std::string& gemId) {
  panels_->gemChoice.openDetail(kataKey, gemId);
}
void MainMenu::createLaCombineGem() { panels_->combine.open(); }
void MainMenu::createlaUpdate() { panels_->upgrades.open(); }
void MainMenu::createQuestLa() { panels_->quests.open(); }
void MainMenu::createLALoginBouns() { panels_->loginReward.open(); }
void MainMenu::createUpdateBonusLa() { panels_->updateBonus.open(); }
void MainMenu::createlaSetting() { panels_->settings.open(); }
void MainMenu::createLaLang() { panels_->languages.open(); }
void MainMenu::createLaHelp() { panels_->helpPages.open(); }
void MainMenu::createlaRate() { panels_->rating.open(); }
void MainMenu::createLaGiftCode() { panels_->giftCode.open(); }
void MainMenu::createFirstHelp() { panels_->firstHelp.open(); }
void MainMenu::showStoreNotice() { panels_->storeNotice.open(); }
