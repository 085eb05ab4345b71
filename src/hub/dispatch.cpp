// Every hub button reports here: it acts when the finger lifts over the button and decides by
// the button's tag (upgrade buttons, named "uppp", by their own table).
#include <cstdlib>

#include "app/scenes.h"
#include "common/fast_code.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/scroll_view.h"
#include "engine/store.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

void MainMenu::showPopup(const std::string& text, eng::Vec2 target, float maxWidth) {
  const float w = visibleSize_.width, h = visibleSize_.height;
  auto label = fast_->fastLB(text, 35);
  label->setName("lbPopup");  // lets a scenario read the message
  label->setPosition(0.5f * w, 0.5f * h);
  if (maxWidth >= 0) label->setScale(fast_->scaleText(*label, maxWidth));
  addChild(label, 999);
  label->runAction(fast_->LBup(target));
}

namespace {

// The doors from the hub into the play modes: the mode button's tag, the scene it opens and the
// transition that brings it in.
struct ModeDoor {
  int tag;
  scenes::Id scene;
  eng::Transition transition;
};
const ModeDoor kModeDoors[] = {
    {0, scenes::Id::Gathering, eng::Transition::slideInLeft(1)},
    {1, scenes::Id::Gathering, eng::Transition::slideInLeft(1)},
    {2, scenes::Id::GemMining, eng::Transition::slideInLeft(1)},
    {4, scenes::Id::Forge, eng::Transition::slideInRight(0.5f)},
    {5, scenes::Id::GateDefence, eng::Transition::slideInRight(1)},
    {6, scenes::Id::Tower, eng::Transition::slideInRight(1)},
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

  if (button->getName() == "uppp") {
    if (tag < 0 || tag > 9) return;
    if (updateList_) updateListY_ = updateList_->getInnerContainerPosition().y;
    buyUpgrade(tag);
    return;
  }

  switch (tag) {
    case 0:
      st.setInt(keys::CollectMode, 1);
      goToMode(0);
      break;
    case 1:
      if (st.getInt(keys::lvWood, 0) > 7) {
        st.setInt(keys::CollectMode, 0);
        goToMode(1);
      } else {
        showPopup("Need lumber skill lever 8", {0.5f * w, 0.5f * h + 0.15f * h}, 0.85f * w);
      }
      break;
    case 2:
      if (st.getInt(keys::lvMine, 0) > 7) goToMode(2);
      else showPopup("Need mineral skill lever 8", {0.5f * w, 0.5f * h + 0.15f * h}, 0.85f * w);
      break;
    case 3:
      selectedKata_.clear();
      createlaChoseGem("");
      break;
    case 4: goForge(); break;
    case 5: goToMode(5); break;
    case 6: goToMode(6); break;
    case 8: createChoseMAte(); break;
    case 9: addMateUnit(button); break;
    case 10: HideLa(); break;
    case 11:
      selectedKata_ = button->getName();
      createlaDetails(selectedKata_);
      break;
    case 12: sellKata(button->getName(), false); break;
    case 13: sellKata(button->getName(), true); break;
    case 14: createlaKataImg(button->getName()); break;
    case 15: createlaUpdate(); break;
    case 16: createlaLibary(); break;
    case 17: startRename(button); break;
    case 18: confirmRename(button); break;
    case 19: toggleMusic(button); break;
    case 20: toggleSound(button); break;
    case 21: rateGame(); break;
    case 22: moreGames(); break;
    case 23: collectLoginReward(); break;
    case 24: createLaLang(); break;
    case 25: switchLanguage(button); break;
    case 26: createLaGiftCode(); break;
    case 27: redeemGiftCode(); break;
    case 28: nextHelpPage(button); break;
    case 29: createLaHelp(); break;
    case 30: createlaSetting(); break;
    case 31: createQuestLa(); break;
    case 32: removeChildByName(button->getName()); break;
    case 33: createlaChoseGem(""); break;
    case 34: createlaAddGemDetail(selectedKata_, button->getName()); break;
    case 35: socketGem(button->getName()); break;
    case 36:
      pickCount_ = 0;
      pickList_.clear();
      createLaCombineGem();
      break;
    case 37: combinePickedGems(button); break;
    case 38: pickCombineGem(button); break;
    default: break;  // 7 and unknown tags do nothing
  }
}
