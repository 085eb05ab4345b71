/*
 * Maps two generator outputs to a percentage and compares it with the chance.
 */
#include "common/percent_roll.h"

#include <cstdint>

#include "engine/random.h"

bool percentRollWith(double u, float percent) {
  double r = 0.001 + u * 99.99900000001;
  return static_cast<float>(r) < percent;
}

bool percentRoll(float percent) {
  auto& engine = eng::randomEngine();
  // Separate statements fix the draw order; argument evaluation order is unspecified.
  const auto first = static_cast<uint32_t>(engine());
  const auto second = static_cast<uint32_t>(engine());
  return percentRollWith(eng::unitFromOutputs(first, second), percent);
}
