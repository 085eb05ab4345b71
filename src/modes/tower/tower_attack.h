// The tower katana's five attack patterns against a strike point: the leap, the pattern's turns
// (1 to 4) or three thrusts (5), and the way home. Durations are multiplied by the time factor.
#pragma once

#include "engine/actions.h"
#include "engine/geometry.h"

namespace towerattack {

eng::ActionPtr attack(int pattern, eng::Vec2 strike, eng::Vec2 home, float timeFactor);

}  // namespace towerattack
