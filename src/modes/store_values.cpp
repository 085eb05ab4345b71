/*
 * Adapts the game's store and random engine to the rules' interfaces by plain forwarding, with one
 * shared instance of each made on first use.
 */
#include "modes/store_values.h"

#include "engine/random.h"
#include "engine/store.h"

namespace rules {

int32_t StoreValues::getInt(const std::string& key, int32_t def) const {
  return store_.getInt(key, def);
}

std::string StoreValues::getString(const std::string& key, const std::string& def) const {
  return store_.getString(key, def);
}

void StoreValues::setInt(const std::string& key, int32_t value) { store_.setInt(key, value); }

void StoreValues::setString(const std::string& key, const std::string& value) {
  store_.setString(key, value);
}

void StoreValues::batch(const std::function<void()>& writes) { store_.batch(writes); }

StoreValues& gameValues() {
  static StoreValues values(eng::store());
  return values;
}

Dice& gameDice() {
  // Holds a reference to the engine, so draws here advance the process-wide sequence.
  static EngineDice dice(eng::randomEngine());
  return dice;
}

}  // namespace rules
