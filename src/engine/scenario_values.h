// Stored values as scenario text: how `expect store`, `print`, `dump` and `record` read them.
#pragma once

#include <string>

#include "engine/store.h"

namespace eng {

// The value alone: 500, true, 1.5 (the shortest text that reads back the same), Blade.
std::string storeValuePlain(const StoreValue& value);
// With its kind, for messages and dumps: int 500, bool true, double 1.5, string "Blade".
std::string storeValueDescribed(const StoreValue& value);
// The plain equality of `expect store KEY VALUE`: the text read as the value's kind (a bool
// also as 1 or 0, a double within a hair of it).
bool storeValueEquals(const StoreValue& value, const std::string& expected);

}  // namespace eng
