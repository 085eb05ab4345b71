/*
 * Puts the forge's fixed buttons and anvil on the layer and plays the opening effects. The
 * functions keep no state: each adds its nodes to the layer passed in, and the flying units and
 * the sun remove themselves when they finish.
 */
#include "modes/forge/forge_board.h"

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "modes/forge/forge_names.h"

using namespace forge;

namespace {

constexpr int kBoardZ = 12;  // the pause button under its caption (z 13)

}  // namespace

void ForgeBoard::build(SceneLayer& layer, int pauseTag, int helpTag) {
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  auto pause = kit::addBackButton(layer, layer, 0.12f, pauseTag, names::kPauseButton, kBoardZ);
  kit::addBackCaption(layer, *pause, 15, 13);
  kit::addHelpButton(layer, layer, helpTag, names::kHelpButton);
  kit::addSprite(layer, {.picture = "img/icon/anvil.png",
                         .anchor = {0.5f, 0},
                         .position = {0.5f * w, 0},
                         .width = 0.7f * w,
                         .height = 0.3f * h,
                         .name = names::kAnvil});
}

void ForgeBoard::flyIn(SceneLayer& layer, const Material& unit, int position, eng::Vec2 into) {
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  auto sprite =
      kit::addSprite(layer,
                     {.picture = materialPicture(unit),
                      .anchor = {0.5f, 0},
                      .position = {(0.3f + 0.1f * static_cast<float>(position)) * w, 0.85f * h},
                      .width = 0.08f * w,
                      .name = names::kFlyingUnit,
                      .z = 5});
  // Waits one second, flies for one and then removes the sprite, so a unit is gone two seconds
  // after it appears.
  sprite->runAction(eng::sequence(eng::delayTime(1), eng::moveTo(1, into), eng::removeSelf()));
}

void ForgeBoard::lightSun(SceneLayer& layer, eng::Vec2 at) {
  auto sun = eng::ParticleSystem::create("img/effect/sun.plist");
  sun->setName(names::kSun);
  sun->setPosition(at);
  sun->setScale(0.58f);
  sun->setDuration(2);
  // No pointer to the sun is kept, so it has to take itself off the layer once its 2 s are over.
  sun->setAutoRemoveOnFinish(true);
  layer.addChild(sun, 999);
}
