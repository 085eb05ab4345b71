// A message the player must see before there is a window (the game cannot start): a desktop
// message box where the system can show one, else nothing (the caller writes stderr as well).
#pragma once

#include <string>

namespace eng {

// Blocks until the player closes the box. False when no box could be shown (no display, or the
// offscreen or dummy video driver).
bool showErrorMessage(const std::string& title, const std::string& text);

}  // namespace eng
