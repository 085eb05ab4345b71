// Keys and pad controls held down now, for scenes that act on holding rather than on presses:
// steering with the arrows or the stick, drawing a swipe while Enter or A is down. The desktop
// layer tells the keyboard's changes (first press and release, never the auto-repeat); the pads
// keep their own state (gamepad.h).
#pragma once

#include <array>

#include "engine/geometry.h"

namespace eng {

enum class HeldKey { Up, Down, Left, Right, Enter, Space };
inline constexpr int kHeldKeyCount = 6;

class HeldKeys {
 public:
  bool held(HeldKey k) const { return held_[size_t(k)]; }
  void changed(HeldKey k, bool down) { held_[size_t(k)] = down; }
  // Nothing held (the window lost the keyboard, tests, scene teardown).
  void reset() { held_ = {}; }

 private:
  std::array<bool, kHeldKeyCount> held_{};
};

// The process's keyboard state.
HeldKeys& heldKeys();

// The direction the player holds, y up, no longer than 1: the arrows and the pads' D-pads as
// unit steps, the left stick as far as it is pushed past its dead zone; (0, 0) when none is.
Vec2 heldDirection();
// Enter or Space on the keyboard, or a pad's A, is held down.
bool actionHeld();

}  // namespace eng
