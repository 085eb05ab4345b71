// Game controllers as the game sees them: buttons held, the sticks, and what the pad does to the
// focus (see focus.h): the D-pad and the left stick move it (held, they repeat), A presses, B is
// the back key, Start is the pause key (kKeyPause to the scene's key-released callback). Every
// connected pad feeds the same state. The desktop layer turns SDL's game-controller events into
// these calls (gamepad_sdl.h); tests and scenarios may call them directly. No SDL here.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/focus.h"
#include "engine/geometry.h"

namespace eng {

// The pause key: a pad's Start, the keyboard's Pause.
inline constexpr int kKeyPause = 19;

enum class PadButton {
  A,
  B,
  X,
  Y,
  Start,
  Back,
  LeftShoulder,
  RightShoulder,
  Up,
  Down,
  Left,
  Right
};
inline constexpr int kPadButtonCount = 12;

// The scenario names: a b x y start back lb rb up down left right.
std::optional<PadButton> padButtonNamed(const std::string& name);

// A held direction made into moves: one at once, then after `delay` one every `interval`.
class MoveRepeat {
 public:
  static constexpr float kDelay = 0.4f, kInterval = 0.12f;
  // The direction held now (none: released); returns the move to make this time, if any.
  std::optional<FocusMove> step(std::optional<FocusMove> held, float dt);

 private:
  std::optional<FocusMove> held_;
  float waited_ = 0;
};

class Gamepads {
 public:
  // Stick travel (0..1) below which it counts as resting, and past which it moves the focus.
  static constexpr float kDeadZone = 0.2f, kMoveThreshold = 0.5f;

  bool held(PadButton b) const { return held_[size_t(b)]; }
  // The left / right stick past the dead zone, each axis in [-1, 1], y up; (0, 0) at rest.
  Vec2 leftStick() const { return shaped(left_); }
  Vec2 rightStick() const { return shaped(right_); }
  int connected() const { return connected_; }
  // The sticks as stored, before the dead zone (y up).
  Vec2 leftStickRaw() const { return left_; }
  Vec2 rightStickRaw() const { return right_; }

  // --- from the desktop layer ---
  void buttonChanged(PadButton b, bool down);
  // Raw axes in [-1, 1], y as the pad reports it (down positive); the state keeps it up.
  // The left stick moves the focus as it crosses into a direction, as the D-pad does.
  void leftStickMoved(Vec2 raw);
  void rightStickMoved(Vec2 raw) { right_ = {raw.x, -raw.y}; }
  // A pad came or went; when the last goes, nothing stays held.
  void setConnected(int count);
  // Once a frame: held directions repeat, the stick moves the focus.
  void update(float dt);
  void reset();

 private:
  static Vec2 shaped(Vec2 raw);
  std::optional<FocusMove> heldDirection() const;
  std::array<bool, kPadButtonCount> held_{};
  Vec2 left_, right_;
  int connected_ = 0;
  bool pressedFocus_ = false;  // A's press went to the focus (else to the scene as Enter)
  MoveRepeat repeat_;
};

// The process's pads.
Gamepads& gamepads();

}  // namespace eng
