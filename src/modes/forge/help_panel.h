// The forge's help page over a board that goes on: one picture over the whole screen (a tap on
// it closes the page) with the hint.
#pragma once

class SceneLayer;

namespace forgehelp {

// Opens the page in `layer` unless it is open; its picture has tag `closeTag`.
void open(SceneLayer& layer, int closeTag);
bool isOpen(const SceneLayer& layer);
void close(SceneLayer& layer);

}  // namespace forgehelp
