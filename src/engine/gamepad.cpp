/*
 * Turns pad buttons and the left stick into focus moves, focus presses and key events. Direction
 * changes and the frame update go through one MoveRepeat, so a D-pad and a stick held the same way
 * make a single run of moves. A press of A is remembered as the focus's or the scene's, and its
 * release goes to the same one.
 */
#include "engine/gamepad.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"

namespace eng {

std::optional<PadButton> padButtonNamed(const std::string& name) {
  // The order must match PadButton, as the index is cast straight to it.
  static const char* const names[kPadButtonCount] = {"a",  "b",  "x",  "y",    "start", "back",
                                                     "lb", "rb", "up", "down", "left",  "right"};
  for (int i = 0; i < kPadButtonCount; ++i)
    if (name == names[i]) return PadButton(i);
  return std::nullopt;
}

std::optional<FocusMove> MoveRepeat::step(std::optional<FocusMove> held, float dt) {
  if (held != held_) {
    held_ = held;
    waited_ = 0;
    return held;  // a new direction moves at once
  }
  if (!held) return std::nullopt;
  waited_ += dt;
  if (waited_ < kDelay) return std::nullopt;
  // Taking off one interval instead of clearing the wait makes the next repeat due after
  // kInterval, not a full kDelay, and carries over any extra time. One call gives at most one
  // move, however long the frame.
  waited_ -= kInterval;
  return held;
}

Gamepads& gamepads() {
  static Gamepads* g = new Gamepads();
  return *g;
}

Vec2 Gamepads::shaped(Vec2 raw) {
  // A round dead zone, the travel past it stretched back to the full range.
  float len = raw.length();
  // Also keeps a stick at rest, with length 0, from reaching the division below.
  if (len <= kDeadZone) return {};
  // Scales the length and keeps the angle. Were kDeadZone 0.2, a length of 0.6 would become 0.4 /
  // 0.8 = 0.5; lengths past 1 are capped at 1.
  float k = std::min(1.0f, (len - kDeadZone) / (1 - kDeadZone)) / len;
  return {std::clamp(raw.x * k, -1.0f, 1.0f), std::clamp(raw.y * k, -1.0f, 1.0f)};
}

// The D-pad wins over the stick, and Up over the other buttons when several are held.
std::optional<FocusMove> Gamepads::heldDirection() const {
  if (held(PadButton::Up)) return FocusMove::Up;
  if (held(PadButton::Down)) return FocusMove::Down;
  if (held(PadButton::Left)) return FocusMove::Left;
  if (held(PadButton::Right)) return FocusMove::Right;
  Vec2 s = left_;
  if (std::max(std::fabs(s.x), std::fabs(s.y)) < kMoveThreshold) return std::nullopt;
  // An exact diagonal goes to the vertical: (0.7, 0.7) gives Up.
  if (std::fabs(s.x) > std::fabs(s.y)) return s.x > 0 ? FocusMove::Right : FocusMove::Left;
  return s.y > 0 ? FocusMove::Up : FocusMove::Down;
}

void Gamepads::buttonChanged(PadButton b, bool down) {
  // A repeated report of the same state must not press or release twice.
  if (held(b) == down) return;
  held_[size_t(b)] = down;
  switch (b) {
    case PadButton::Up:
    case PadButton::Down:
    case PadButton::Left:
    case PadButton::Right:
      // Letting go of one direction while another is held moves at once in the one left. The zero
      // adds no waiting time.
      if (auto m = repeat_.step(heldDirection(), 0)) focus().move(*m, InputKind::Pad);
      return;
    case PadButton::A:
      if (down) {
        pressedFocus_ = focus().pressBegan(InputKind::Pad);
        if (!pressedFocus_) input().keyPressed(kKeyEnter);
      } else if (pressedFocus_) {
        pressedFocus_ = false;
        focus().pressEnded();
      } else {
        input().keyReleased(kKeyEnter);
      }
      return;
    case PadButton::B:
      focus().noteInput(InputKind::Pad);
      if (!down) sendBackKey();
      return;
    case PadButton::Start:
      focus().noteInput(InputKind::Pad);
      if (!down) input().keyReleased(kKeyPause);
      return;
    default: focus().noteInput(InputKind::Pad); return;
  }
}

void Gamepads::leftStickMoved(Vec2 raw) {
  // The y axis is flipped here because heldDirection takes positive y as up.
  left_ = {raw.x, -raw.y};
  if (auto m = repeat_.step(heldDirection(), 0)) focus().move(*m, InputKind::Pad);
}

void Gamepads::update(float dt) {
  if (auto m = repeat_.step(heldDirection(), dt)) focus().move(*m, InputKind::Pad);
}

void Gamepads::setConnected(int count) {
  connected_ = count;
  if (count > 0) return;
  // The last pad went with something held: nothing may stay pressed or keep repeating.
  if (pressedFocus_) focus().pressEnded();
  held_ = {};
  left_ = right_ = {};
  pressedFocus_ = false;
  repeat_ = MoveRepeat();
}

// Unlike losing the last pad, this drops a running press without telling the focus.
void Gamepads::reset() {
  held_ = {};
  left_ = right_ = {};
  connected_ = 0;
  pressedFocus_ = false;
  repeat_ = MoveRepeat();
}

}  // namespace eng
