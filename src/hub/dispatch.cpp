// Every hub button reports here: it acts when the finger lifts over the button and decides by
// the button's tag (upgrade buttons, named "uppp", by their own table).
#include "app/panel_kit.h"
#include "app/scenes.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

namespace {

// The doors from the hub into the play modes: the mode button's tag, the scene it opens and the
// transition that brings it in.
struct ModeDoor {
  hub::Tag tag;
  scenes::Id scene;
  eng::Transition transition;
};
const ModeDoor kModeDoors[] = {
    {hub::kTagForest, scenes::Id::Gathering, eng::Transition::slideInLeft(1)},
    {hub::kTagMine, scenes::Id::Gathering, eng::Transition::slideInLeft(1)},
    {hub::kTagGemMining, scenes::Id::GemMining, eng::Transition::slideInLeft(1)},
    {hub::kTagGoForge, scenes::Id::Forge, eng::Transition::slideInRight(0.5f)},
    {hub::kTagGate, scenes::Id::GateDefence, eng::Transition::slideInRight(1)},
    {hub::kTagTower, scenes::Id::Tower, eng::Transition::slideInRight(1)},
};

}  // namespace

void MainMenu::goToMode(int tag) {
  for (const ModeDoor& door : kModeDoors)
    if (door.tag == tag) {
      scenes::go(door.scene, door.transition);
      return;
    }
}

void MainMenu::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  auto* button = dynamic_cast<eng::Button*>(sender);
  if (!button || type != eng::TouchEventType::Ended) return;
  // Keep the button alive through whatever its branch removes.
  auto keep = button->shared_from_this();
  const int tag = button->getTag();
  const float w = visibleSize_.width, h = visibleSize_.height;
  eng::Store& st = *store_;

  if (button->getName() == hub::kUpgradeButtonName) {
    if (tag < hub::kUpDamage || tag > hub::kUpCashDrop) return;
    if (updateList_) updateListY_ = updateList_->getInnerContainerPosition().y;
    buyUpgrade(tag);
    return;
  }

  // The locks' messages, in the player's language (they used to be English everywhere).
  const eng::Vec2 lockTarget{0.5f * w, 0.5f * h + 0.15f * h};
  switch (tag) {
    case hub::kTagForest:
      st.setInt(keys::CollectMode, 1);
      goToMode(tag);
      break;
    case hub::kTagMine:
      if (st.getInt(keys::lvWood, 0) > 7) {
        st.setInt(keys::CollectMode, 0);
        goToMode(tag);
      } else {
        kit::showPopup(*this, lang_->getStringForKey("needWood"), lockTarget, 0.85f * w);
      }
      break;
    case hub::kTagGemMining:
      if (st.getInt(keys::lvMine, 0) > 7) goToMode(tag);
      else kit::showPopup(*this, lang_->getStringForKey("needMine"), lockTarget, 0.85f * w);
      break;
    case hub::kTagGemBag:
      selectedKata_.clear();
      createlaChoseGem("");
      break;
    case hub::kTagGoForge: goForge(); break;
    case hub::kTagGate:
    case hub::kTagTower: goToMode(tag); break;
    case hub::kTagForge: createChoseMAte(); break;
    case hub::kTagMaterial: addMateUnit(button); break;
    case hub::kTagHide: HideLa(); break;
    case hub::kTagKatana:
      selectedKata_ = button->getName();
      createlaDetails(selectedKata_);
      break;
    case hub::kTagSell: sellKata(button->getName(), false); break;
    case hub::kTagSellDouble: sellKata(button->getName(), true); break;
    case hub::kTagDesign: createlaKataImg(button->getName()); break;
    case hub::kTagUpgrades: createlaUpdate(); break;
    case hub::kTagLibrary: createlaLibary(); break;
    case hub::kTagRename: startRename(button); break;
    case hub::kTagRenameConfirm: confirmRename(button); break;
    case hub::kTagMusic: toggleMusic(button); break;
    case hub::kTagSound: toggleSound(button); break;
    case hub::kTagRate: rateGame(); break;
    case hub::kTagMoreGames: moreGames(); break;
    case hub::kTagLoginCollect: collectLoginReward(); break;
    case hub::kTagLanguages: createLaLang(); break;
    case hub::kTagLanguage: switchLanguage(button); break;
    case hub::kTagGiftCode: createLaGiftCode(); break;
    case hub::kTagGiftContinue: redeemGiftCode(); break;
    case hub::kTagHelpPage: nextHelpPage(button); break;
    case hub::kTagHowToPlay: createLaHelp(); break;
    case hub::kTagSettings: createlaSetting(); break;
    case hub::kTagQuests: createQuestLa(); break;
    case hub::kTagCloseByName: kit::closeByName(*this, button->getName()); break;
    case hub::kTagGemSlot: createlaChoseGem(""); break;
    case hub::kTagGem: createlaAddGemDetail(selectedKata_, button->getName()); break;
    case hub::kTagSocket: socketGem(button->getName()); break;
    case hub::kTagCombinePanel:
      pickCount_ = 0;
      pickList_.clear();
      createLaCombineGem();
      break;
    case hub::kTagCombine: combinePickedGems(button); break;
    case hub::kTagCombinePick: pickCombineGem(button); break;
    default: break;  // kTagNothing and unknown tags do nothing
  }
}
