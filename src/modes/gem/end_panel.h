// The end of a run: the visit's hits and best combo, the best combo ever, and the gem roll with
// the gem it gives (or none). Only its confirm closes it.
#pragma once

class SceneLayer;

namespace gemend {

// Opens the panel in `layer` for the visit's counts, rolling for the gem (and making it) now.
void open(SceneLayer& layer, int hits, int bestCombo);

}  // namespace gemend
