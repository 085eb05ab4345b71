// The forge's board around the timing bar: the pause button with its caption, the help button
// and the anvil, and the opening: the units flying into the bar under the sun.
#pragma once

#include "data/materials.h"
#include "engine/geometry.h"

class SceneLayer;

class ForgeBoard {
 public:
  // Pause and help buttons (tags `pauseTag`, `helpTag`) and the anvil, in `layer`.
  static void build(SceneLayer& layer, int pauseTag, int helpTag);
  // A unit's picture flying from the top of the screen into the bar's centre `into`.
  static void flyIn(SceneLayer& layer, const Material& unit, int position, eng::Vec2 into);
  // The sun over the bar's centre, burning for 2 s.
  static void lightSun(SceneLayer& layer, eng::Vec2 at);
};
