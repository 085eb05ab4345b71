// How one scene opens another, so that no scene includes another: the loading scene opens the
// hub, the hub opens a mode (its table of mode doors is in hub/dispatch.cpp) and a mode returns
// to the hub, all through these doors. The scenes themselves are made by the app's scene factory
// (app/scene_factory.h), the one place that knows every scene; it installs a maker per kind at
// start.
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
  Tower,        // PlayTower (the last: the doors' table is sized by it)
};

// Makes a new scene of one kind from the store: a physics scene holding the scene's layer.
using Maker = eng::ScenePtr (*)();

// Installs (or, with null, removes) the maker of one kind.
void setMaker(Id id, Maker maker);

// A new scene of that kind built from the store. Null (with one log line) for a kind that has no
// maker: not part of this build, or the factory was not installed.
eng::ScenePtr create(Id id);

// Replaces the running scene by a new one of that kind through `transition` (queued when asked
// inside a frame or callback). False, and nothing changes, when the scene cannot be made.
bool go(Id id, eng::Transition transition);

}  // namespace scenes
