#include "modes/tower/tower_attack.h"

#include <array>
#include <vector>

#include "engine/random.h"

namespace towerattack {

namespace {

// A turn of the sweeping patterns: an absolute angle (degrees clockwise) reached in seconds.
struct Turn {
  float degrees;
  float seconds;
};
using Sweep = std::array<Turn, 6>;
// Pattern 1 (and 3 the same), pattern 2, pattern 4.
constexpr Sweep kWideSweep = {
    {{90, 0.5f}, {240, 0.6f}, {0, 0.6f}, {180, 0.5f}, {360, 0.5f}, {180, 0.5f}}};
constexpr Sweep kDoubleSweep = {
    {{90, 0.5f}, {240, 0.6f}, {180, 0.3f}, {90, 0.5f}, {240, 0.6f}, {180, 0.3f}}};
constexpr Sweep kQuickSweep = {
    {{270, 0.3f}, {0, 0.3f}, {180, 0.3f}, {270, 0.3f}, {0, 0.3f}, {180, 0.3f}}};
constexpr float kLeap = 1.2f;  // to the slime and back home

}  // namespace

eng::ActionPtr attack(int pattern, eng::Vec2 strike, eng::Vec2 home, float f) {
  std::vector<eng::ActionPtr> steps{eng::moveTo(kLeap * f, strike)};
  if (pattern == 5) {
    // Three thrusts: pull back and strike again, a little higher or lower each time.
    for (int i = 0; i < 3; ++i) {
      const int j = eng::randomInt(-30, 30);
      steps.push_back(eng::moveTo(0.2f * f, {strike.x - 50, strike.y - static_cast<float>(j)}));
      steps.push_back(eng::moveTo((i == 0 ? 0.2f : 0.3f) * f, strike));
    }
  } else {
    const Sweep& sweep = pattern == 2 ? kDoubleSweep : pattern == 4 ? kQuickSweep : kWideSweep;
    for (const Turn& turn : sweep) steps.push_back(eng::rotateTo(turn.seconds * f, turn.degrees));
  }
  steps.push_back(eng::moveTo(kLeap * f, home));
  return eng::sequence(steps);
}

}  // namespace towerattack
