// Every scene of the game is made here, so no scene includes another: the loading scene opens
// the hub, the hub opens a mode (its table of mode doors is in hub/dispatch.cpp) and a mode
// returns to the hub, all through these factories.
#pragma once

#include "engine/director.h"
#include "engine/scene.h"

namespace scenes {

enum class Id {
  Hub,          // MainMenu
  Gathering,    // PlayCollect (forest or mine by "CollectMode")
  Forge,        // PlayCraft
  GemMining,    // PlayGem
  GateDefence,  // PlayOut
  Tower,        // PlayTower
};

// A new scene of that kind built from the store: a physics scene holding the scene's layer.
// Null (with one log line) for a mode that is not part of this build.
eng::ScenePtr create(Id id);

// Replaces the running scene by a new one of that kind through `transition` (queued when asked
// inside a frame or callback). False, and nothing changes, when the scene cannot be made.
bool go(Id id, eng::Transition transition);

}  // namespace scenes
