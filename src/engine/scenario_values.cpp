/*
 * Turns stored values into text and compares them with script words by the variant's index, so the
 * case numbers and the kinds table must follow its order: int64, bool, double, string.
 */
#include "engine/scenario_values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/number_text.h"
#include "engine/scenario.h"

namespace eng {

std::string storeValuePlain(const StoreValue& v) {
  switch (v.index()) {
    case 0: return std::to_string(std::get<int64_t>(v));
    case 1: return std::get<bool>(v) ? "true" : "false";
    case 2: return shortestNumberText(std::get<double>(v));
    default: return std::get<std::string>(v);
  }
}

std::string storeValueDescribed(const StoreValue& v) {
  static const char* kinds[] = {"int", "bool", "double", "string"};
  std::string text = storeValuePlain(v);
  if (v.index() == 3) text = "\"" + printableText(text) + "\"";
  return std::string(kinds[v.index()]) + " " + text;
}

bool storeValueEquals(const StoreValue& v, const std::string& expected) {
  char* end = nullptr;
  switch (v.index()) {
    case 0: {
      // strtoll clamps on overflow and reports it only through errno, so a stale ERANGE must be
      // cleared first; unchecked, 9223372036854775808 would equal a stored 9223372036854775807.
      errno = 0;
      long long e = std::strtoll(expected.c_str(), &end, 10);
      return !expected.empty() && *end == '\0' && errno != ERANGE && e == std::get<int64_t>(v);
    }
    case 1: {
      bool b = std::get<bool>(v);
      return expected == (b ? "true" : "false") || expected == (b ? "1" : "0");
    }
    case 2: {
      double e = std::strtod(expected.c_str(), &end);
      double d = std::get<double>(v);
      // An empty word would parse as 0, hence the check; the tolerance grows with expected above
      // 1, so 2000000 allows 0.002.
      return !expected.empty() && *end == '\0' &&
             std::fabs(e - d) <= 1e-9 * std::max(1.0, std::fabs(e));
    }
    default: return std::get<std::string>(v) == expected;
  }
}

}  // namespace eng
