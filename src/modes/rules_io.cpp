/*
 * Builds the shared parts of the rules' interfaces: a saturating add over any value store, and
 * dice that draw from a borrowed engine.
 */
#include "modes/rules_io.h"

#include "common/numbers.h"
#include "common/percent_roll.h"
#include "engine/random.h"

namespace rules {

int32_t Values::add(const std::string& key, int64_t amount, int32_t def) {
  const int32_t value = saturatingAdd(getInt(key, def), amount);
  setInt(key, value);
  return value;
}

bool EngineDice::percent(float chance) {
  // Two named draws fix their order, which function arguments would not.
  const auto first = static_cast<uint32_t>(engine_());
  const auto second = static_cast<uint32_t>(engine_());
  return percentRollWith(eng::unitFromOutputs(first, second), chance);
}

int EngineDice::between(int lo, int hi) { return eng::uniformInt(engine_, lo, hi); }

double EngineDice::real(double lo, double hi) { return eng::uniformReal(engine_, lo, hi); }

}  // namespace rules
