#include "common/store_add.h"

#include "common/codec.h"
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

void appendToStoredList(const std::string& key, const std::string& item) {
  const std::string clean = codec::cleanField(item);
  const std::string old = eng::store().getString(key);
  eng::store().setString(key, old.empty() ? clean : old + "|" + clean);
}
