/*
 * Ties each scene id listed here to the static function that builds its scene; only function
 * addresses are handed over, so installing the makers builds no scene by itself.
 */
#include "app/scene_factory.h"

#include "app/scenes.h"
#include "hub/main_menu.h"
#include "modes/forge/play_craft.h"
#include "modes/gate/play_out.h"
#include "modes/gathering/play_collect.h"
#include "modes/gem/play_gem.h"
#include "modes/tower/play_tower.h"

namespace scenes {

void installFactory() {
  setMaker(Id::Hub, &MainMenu::createScene);
  setMaker(Id::Gathering, &PlayCollect::createScene);
  setMaker(Id::Forge, &PlayCraft::createScene);
  setMaker(Id::GemMining, &PlayGem::createScene);
  setMaker(Id::GateDefence, &PlayOut::createScene);
  setMaker(Id::Tower, &PlayTower::createScene);
}

}  // namespace scenes
