#include "modes/rules_io.h"

#include "common/numbers.h"
#include "common/percent_roll.h"

namespace rules {

int32_t Values::add(const std::string& key, int64_t amount, int32_t def) {
  const int32_t value = saturatingAdd(getInt(key, def), amount);
  setInt(key, value);
  return value;
}

bool EngineDice::percent(float chance) {
  const auto first = static_cast<uint32_t>(engine_());
  const auto second = static_cast<uint32_t>(engine_());
  return percentRollWith(unitFromTwoOutputs(first, second), chance);
}

int EngineDice::between(int lo, int hi) {
  if (hi < lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

double EngineDice::real(double lo, double hi) {
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<double>(lo, hi)(engine_);
}

}  // namespace rules
