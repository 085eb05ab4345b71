// The mine's help: one picture over the whole screen with the hint below; a tap anywhere closes
// it (tag kGemClose, named like its layer).
#pragma once

class SceneLayer;

namespace gemhelp {

void open(SceneLayer& scene);

}  // namespace gemhelp
