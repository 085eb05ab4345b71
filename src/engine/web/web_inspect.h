// What a page's script may read of the running game, for the browser tests: a node's place on
// the page and whether it shows, and a stored value. Read-only; the page calls
// tessavor_inspect("node NAME" | "tag N" | "store KEY") and gets JSON back.
#pragma once

#include <string>

namespace eng::web {

// {"visible":bool,"x":..,"y":..,"width":..,"height":..} in the canvas's CSS pixels (top-left
// origin), and "text" for a label or text box, for the first node of the running scene with that
// name or tag, depth first; {"kind":..,"value":".."} for a stored key; null when there is no
// such node or key.
std::string inspect(const std::string& query);

}  // namespace eng::web
