// The socketed gem's splash skill in gate defence: after a katana's exchange, with the skill
// power as its chance, a tinted wave jumps to the contact point and runs to the right, cutting
// slimes as a blade that wears nothing.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

class SceneLayer;

class GemSplash {
 public:
  static constexpr const char* kName = "ssSkill";

  // The gem's kind picks the tint (an unknown kind is white).
  void setKind(int kind) { kind_ = kind; }
  // A wave of `power` (5 x the gem's level) at `worldPoint`, tagged `bladeTag`, in `layer`.
  void release(SceneLayer& layer, eng::Vec2 worldPoint, int32_t power, int bladeTag);

 private:
  int kind_ = 0;
};
