/*
 * Both helpers read the stored value, extend it and write it back, opening no batch of their own.
 */
#include "common/store_add.h"

#include "common/codec.h"
#include "common/numbers.h"
#include "engine/store.h"

int64_t addToStoreInt(const std::string& key, int64_t amount, int64_t def) {
  const int64_t value = saturatingAdd64(eng::store().getInt64(key, def), amount);
  eng::store().setInt(key, value);
  return value;
}

void appendToStoredList(const std::string& key, const std::string& item) {
  const std::string clean = codec::cleanField(item);
  const std::string old = eng::store().getString(key);
  // The first item goes in without a leading '|'.
  eng::store().setString(key, old.empty() ? clean : old + "|" + clean);
}
