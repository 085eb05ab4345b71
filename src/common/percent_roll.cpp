#include "common/percent_roll.h"

#include <cmath>

#include "engine/random.h"

double unitFromTwoOutputs(uint32_t first, uint32_t second) {
  // Summed in double as the standard library's canonical generator does, so a sum that rounds
  // up to 2^64 is pulled back just below 1.
  double u = (double(first) + double(second) * 4294967296.0) * 0x1p-64;
  if (u >= 1.0) u = std::nextafter(1.0, 0.0);
  return u;
}

bool percentRollWith(double u, float percent) {
  double r = 0.001 + u * 99.99900000001;
  return static_cast<float>(r) < percent;
}

bool percentRoll(float percent) {
  auto& engine = eng::randomEngine();
  uint32_t first = static_cast<uint32_t>(engine());
  uint32_t second = static_cast<uint32_t>(engine());
  return percentRollWith(unitFromTwoOutputs(first, second), percent);
}
