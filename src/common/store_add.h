// Adding to what the store holds: an amount to a stored integer ("kcoin", "kcash", the quest
// counters...) without wrapping, and an item to a stored '|' list.
#pragma once

#include <cstdint>
#include <string>

// Returns the value written; def is the default of the read.
int32_t addToStoreInt(const std::string& key, int64_t amount, int32_t def = 0);
// The same for an amount computed in floating point: the integer part of (stored + amount).
int32_t addToStoreInt(const std::string& key, double amount, int32_t def = 0);

// Appends an item ('|' removed) to the list stored under key.
void appendToStoredList(const std::string& key, const std::string& item);
