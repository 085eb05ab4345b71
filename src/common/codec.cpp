#include "common/codec.h"

#include <cstdio>
#include <limits>

namespace codec {

std::vector<std::string> splitString(const std::string& text, char separator) {
  std::vector<std::string> items;
  size_t pos = 0;
  // Each round takes one item and consumes the separator after it; a round starts only while
  // something (an item character or a separator) is left to read.
  while (pos < text.size()) {
    size_t next = text.find(separator, pos);
    if (next == std::string::npos) {
      items.push_back(text.substr(pos));
      break;
    }
    items.push_back(text.substr(pos, next - pos));
    pos = next + 1;
  }
  return items;
}

std::string dataToString(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += '|';
    out += items[i];
  }
  return out;
}

namespace {

// Optional leading spaces and sign, then digits; stops growing once past cap.
int64_t leadingNumber(const std::string& field, uint64_t cap) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t' || field[i] == '\n' ||
                              field[i] == '\r' || field[i] == '\v' || field[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  uint64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value > cap / 10 ? cap : value * 10 + uint64_t(field[i] - '0');
    if (value > cap) value = cap;
  }
  // cap is at most 2^63, so both signs fit once clamped to the range below.
  if (negative)
    return value >= (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -int64_t(value);
  return value > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                               : int64_t(value);
}

}  // namespace

int32_t fieldToInt(const std::string& field) {
  const int64_t value = leadingNumber(field, uint64_t{std::numeric_limits<int32_t>::max()} + 1);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int64_t fieldToInt64(const std::string& field) { return leadingNumber(field, uint64_t{1} << 63); }

std::string cleanField(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (char c : field)
    if (c != '|') out += c;
  return out;
}

std::string clampCodePoints(const std::string& text, size_t maxCodePoints) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A code point starts at every byte that is not a continuation byte (10xxxxxx).
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == maxCodePoints) return text.substr(0, i);
      ++count;
    }
  }
  return text;
}

std::string formatInt(int64_t value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
  return buf;
}

std::string formatRounded(double value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.0f", value);
  return buf;
}

}  // namespace codec
