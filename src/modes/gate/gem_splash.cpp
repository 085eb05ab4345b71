/*
 * Releases a short-lived wave that carries the blade's tag and a body, so the contact rules treat
 * its hits as a blade's. Its name tells it apart from the katana, and it removes itself when its
 * run ends.
 */
#include "modes/gate/gem_splash.h"

#include <array>

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "engine/actions.h"
#include "modes/battle/battle_slime.h"

namespace {

// The splash's tint by the gem's kind.
constexpr std::array<eng::Color3, 5> kSplashTints = {
    {{230, 20, 16}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}, {22, 0, 39}}};

}  // namespace

void GemSplash::release(SceneLayer& layer, eng::Vec2 worldPoint, int32_t skillPower, int bladeTag) {
  const float w = layer.visibleSize().width, h = layer.visibleSize().height;
  const float power = static_cast<float>(skillPower);
  auto splash = eng::Button::create("img/icon/btSplash.png");
  splash->setTouchEnabled(false);
  splash->setName(kName);
  splash->setTag(bladeTag);
  splash->setAnchorPoint({0.5f, 0.5f});
  // Size, distance and time all grow with power, so the speed stays the same. Power 5 gives 0.125
  // of the screen height and a run of 0.25 of its width in 0.58 s.
  kit::scaleToHeight(*splash, 0.125f * h * power * 0.2f);
  const bool knownKind = kind_ >= 0 && kind_ < static_cast<int>(kSplashTints.size());
  splash->setColor(knownKind ? kSplashTints[static_cast<size_t>(kind_)] : eng::colors::white);
  battleslime::giveBoxBody(*splash, 0.45f, 0.95f);
  splash->setPosition(-w, -h);
  layer.addChild(splash, 55);
  const float seconds = power * 0.58f * 0.2f;
  splash->runAction(eng::sequence(eng::jumpTo(0.0001f, layer.convertToNodeSpace(worldPoint), 0, 1),
                                  eng::moveBy(seconds, {0.05f * w * power, 0}), eng::removeSelf()));
  // Runs beside the sequence for the same time, so the wave has faded out as it is removed.
  splash->runAction(eng::fadeOut(seconds));
}
