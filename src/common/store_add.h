// Adding to what the store holds: an amount to a stored integer (a lifetime counter, a claim
// level...) in 64 bits without wrapping, and an item to a stored '|' list. Money goes through
// the purse (data/purse.h), never through this.
#pragma once

#include <cstdint>
#include <string>

// Returns the value written; def is the default of the read.
int64_t addToStoreInt(const std::string& key, int64_t amount, int64_t def = 0);

// Appends an item ('|' removed) to the list stored under key.
void appendToStoredList(const std::string& key, const std::string& item);
