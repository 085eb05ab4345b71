/*
 * Each overload reads the stored integer or its default, adds the amount, limits the sum to int32,
 * writes it back and returns it.
 */
#include "common/numbers.h"

#include "engine/store.h"

int32_t addToStoreInt(const std::string& key, int64_t amount, int32_t def) {
  int32_t value = saturatingAdd(eng::store().getInt(key, def), amount);
  eng::store().setInt(key, value);
  return value;
}

int32_t addToStoreInt(const std::string& key, double amount, int32_t def) {
  int32_t value = saturateToInt32(double(eng::store().getInt(key, def)) + amount);
  eng::store().setInt(key, value);
  return value;
}
