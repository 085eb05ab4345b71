/*
 * Turns a printed store listing into a map from key to kind and text, then answers typed reads
 * from that map. parse keeps the lines that fit the listing's shape and drops the others, and a
 * key printed twice keeps its last value. Text stays unconverted until a getter asks: getInt goes
 * through getDouble, which accepts only a complete, finite number, and a missing key gives the
 * caller's fallback.
 */
#include "store_dump.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace bot {
namespace {

// The escapes `dump store` writes inside a string (\n \t \r \xHH), turned back into bytes.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    char e = s[++i];
    if (e == 'n') out += '\n';
    else if (e == 't') out += '\t';
    else if (e == 'r') out += '\r';
    else if (e == 'x' && i + 2 < s.size()) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += '\\';
      out += e;
    }
  }
  return out;
}

bool readDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return *end == '\0' && errno == 0 && std::isfinite(out);
}

}  // namespace

StoreDump StoreDump::parse(const std::string& text) {
  StoreDump dump;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find(" = ");
    // The line's first space must be the one that opens " = ", so keys hold no spaces: "kcoin =
    // int 5" has both at 5 and passes, "gold now = 5" has a space at 4 and is dropped.
    if (eq == std::string::npos || eq == 0 || line.find(' ') < eq) continue;
    std::string rest = line.substr(eq + 3);
    size_t space = rest.find(' ');
    if (space == std::string::npos) continue;
    Value v{rest.substr(0, space), rest.substr(space + 1)};
    if (v.kind == "string") {
      if (v.text.size() < 2 || v.text.front() != '"' || v.text.back() != '"') continue;
      v.text = unescape(v.text.substr(1, v.text.size() - 2));
    } else if (v.kind != "int" && v.kind != "bool" && v.kind != "double") {
      continue;
    }
    dump.values_[line.substr(0, eq)] = v;
  }
  return dump;
}

double StoreDump::getDouble(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& v = it->second;
  if (v.kind == "bool") return v.text == "true" ? 1 : 0;
  double d = 0;
  return readDouble(v.text, d) ? d : fallback;
}

int32_t StoreDump::getInt(const std::string& key, int32_t fallback) const {
  if (!has(key)) return fallback;
  // NaN can stand for "not a number" here because readDouble refuses text that parses to NaN.
  double d = getDouble(key, NAN);
  if (std::isnan(d)) return fallback;
  // The limits come before the cast, since converting an out-of-range double to an integer is
  // undefined.
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

int64_t StoreDump::getInt64(const std::string& key, int64_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A double has 53 significant bits and would turn 9007199254740993 into 9007199254740992, so an
  // int is parsed from its text.
  if (it->second.kind == "int") {
    char* end = nullptr;
    long long v = std::strtoll(it->second.text.c_str(), &end, 10);
    return *end == '\0' ? static_cast<int64_t>(v) : fallback;
  }
  double d = getDouble(key, NAN);
  if (std::isnan(d)) return fallback;
  if (d >= 9223372036854775808.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(d);
}

std::string StoreDump::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second.text;
}

}  // namespace bot
