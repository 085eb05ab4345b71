/*
 * Maps an Id to its class's createScene and hands the result to the director. go builds the new
 * scene completely before asking for the replacement, so a null result leaves the running one in
 * place.
 */
#include "app/scenes.h"

#include "engine/log.h"
#include "hub/main_menu.h"
#include "modes/forge/play_craft.h"
#include "modes/gate/play_out.h"
#include "modes/gathering/play_collect.h"
#include "modes/gem/play_gem.h"
#include "modes/tower/play_tower.h"

namespace scenes {

eng::ScenePtr create(Id id) {
  switch (id) {
    case Id::Hub: return MainMenu::createScene();
    case Id::Gathering: return PlayCollect::createScene();
    case Id::Forge: return PlayCraft::createScene();
    case Id::GemMining: return PlayGem::createScene();
    case Id::GateDefence: return PlayOut::createScene();
    case Id::Tower: return PlayTower::createScene();
  }
  // Reached only by a value without a case above, since each case returns.
  eng::logInfo("scenes", "this mode is not built yet");
  return nullptr;
}

bool go(Id id, eng::Transition transition) {
  eng::ScenePtr scene = create(id);
  if (!scene) return false;
  eng::director().replaceScene(std::move(scene), transition);
  return true;
}

}  // namespace scenes
