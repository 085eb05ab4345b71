/*
 * Merges the keyboard's held keys with the pads' state into one direction and one action flag,
 * worked out afresh at each call.
 */
#include "engine/held_keys.h"

#include "engine/gamepad.h"

namespace eng {

HeldKeys& heldKeys() {
  static HeldKeys* k = new HeldKeys();  // never destroyed, like the input
  return *k;
}

Vec2 heldDirection() {
  const HeldKeys& k = heldKeys();
  const Gamepads& p = gamepads();
  Vec2 d;
  // A key and the D-pad together count once; opposite directions cancel.
  if (k.held(HeldKey::Left) || p.held(PadButton::Left)) d.x -= 1;
  if (k.held(HeldKey::Right) || p.held(PadButton::Right)) d.x += 1;
  if (k.held(HeldKey::Up) || p.held(PadButton::Up)) d.y += 1;
  if (k.held(HeldKey::Down) || p.held(PadButton::Down)) d.y -= 1;
  d = d + p.leftStick();
  float len = d.length();
  // Up with Right gives (1, 1), scaled to about (0.71, 0.71).
  return len > 1 ? Vec2{d.x / len, d.y / len} : d;
}

bool actionHeld() {
  const HeldKeys& k = heldKeys();
  return k.held(HeldKey::Enter) || k.held(HeldKey::Space) || gamepads().held(PadButton::A);
}

}  // namespace eng
