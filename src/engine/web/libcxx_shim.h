// The browser's C++ library (libc++ 13) lacks std::to_chars for double: given here, the shortest
// text that reads back as the same number (fixed or scientific, whichever is shorter), and the
// "general" form at a precision. Included first in every file of the browser build.
#pragma once

#ifdef __cplusplus
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  char buf[400];
  const char* spec = fmt == chars_format::general ? "%.*g" : fmt == chars_format::fixed ? "%.*f" : "%.*e";
  int n = snprintf(buf, sizeof buf, spec, precision, value);
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, size_t(n));
  return {first + n, errc()};
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  std::string out;
  if (std::isnan(value)) {
    out = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    out = value < 0 ? "-inf" : "inf";
  } else {
    // The fewest significant digits that read back as the same double.
    char sci[64];
    for (int digits = 1; digits <= 17; ++digits) {
      snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
      if (strtod(sci, nullptr) == value) break;
    }
    std::string s = sci;
    std::string sign = s[0] == '-' ? "-" : "";
    if (!sign.empty()) s.erase(0, 1);
    size_t e = s.find('e');
    int exponent = atoi(s.c_str() + e + 1);
    std::string mantissa = s.substr(0, e), d;
    for (char c : mantissa)
      if (c != '.') d += c;
    std::string fixed;
    if (exponent >= 0) {
      if (int(d.size()) <= exponent + 1) fixed = d + std::string(size_t(exponent + 1) - d.size(), '0');
      else fixed = d.substr(0, size_t(exponent) + 1) + "." + d.substr(size_t(exponent) + 1);
    } else {
      fixed = "0." + std::string(size_t(-exponent - 1), '0') + d;
    }
    char ex[16];
    snprintf(ex, sizeof ex, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string scientific = d.substr(0, 1) + (d.size() > 1 ? "." + d.substr(1) : "") + ex;
    out = sign + (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  if (std::ptrdiff_t(out.size()) > last - first) return {last, errc::value_too_large};
  memcpy(first, out.data(), out.size());
  return {first + out.size(), errc()};
}

}  // namespace std
#endif
#endif
