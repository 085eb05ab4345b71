// The '|' codec of the store's lists and records, and the text rules of their fields.
// Pure functions: no store, no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace codec {

// Splits text at every separator. "" -> no items; a trailing separator adds no item; a leading
// one gives an empty first item; two in a row give an empty item between them; "|" -> one "".
std::vector<std::string> splitString(const std::string& text, char separator);

// Joins with "|": no items -> ""; empty items are kept (so "a", "", "b" -> "a||b").
std::string dataToString(const std::vector<std::string>& items);

// A field read as an integer: optional leading spaces and sign, then digits; the rest is
// ignored, so "" and non-numeric text read 0. Saturates at the int32 range instead of wrapping.
int32_t fieldToInt(const std::string& field);
// The same in 64 bits, saturating at the int64 range: the amounts of records (damage, HP).
int64_t fieldToInt64(const std::string& field);

// The field as it may be stored: every '|' removed (a '|' would split the record).
std::string cleanField(const std::string& field);

// At most maxCodePoints UTF-8 code points of text, cut only between code points.
std::string clampCodePoints(const std::string& text, size_t maxCodePoints);

// Longest katana name kept, in code points.
inline constexpr size_t kMaxNameLength = 24;

// "%d" / "%.0f" as the records write them.
std::string formatInt(int64_t value);
std::string formatRounded(double value);

}  // namespace codec
