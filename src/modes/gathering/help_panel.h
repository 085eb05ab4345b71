// Gathering's help over the whole screen: the picture (tag `closeTag`) closes it when tapped.
// The timers run on beneath.
#pragma once

class SceneLayer;

namespace gatherhelp {

inline constexpr const char* kPanel = "laHelp";

void open(SceneLayer& layer, int closeTag);
void close(SceneLayer& layer);

}  // namespace gatherhelp
