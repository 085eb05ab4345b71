#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

bool readsBack(const std::string& text, double v) {
  return std::strtod(text.c_str(), nullptr) == v;
}

// The significant digits and decimal exponent of "d.ddde+XX" (value = d.ddd x 10^exponent).
void splitScientific(const char* text, std::string& digits, int& exponent) {
  digits.clear();
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// One more or one less in the last of `digits` significant digits, carrying; the exponent moves
// when the count of digits would change (9.99 + 1 unit is 1.000e+1, 1.00 - 1 unit is 9.99e-1).
void stepLastDigit(std::string& digits, int& exponent, int step) {
  if (step > 0) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  } else {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '0') digits[--i] = '9';
    --digits[i - 1];
    if (digits[0] == '0') {  // 1000 - 1 = 0999: one digit fewer above, a 9 more below
      digits.erase(digits.begin());
      digits += '9';
      --exponent;
    }
  }
}

std::string scientific(bool negative, const std::string& digits, int exponent) {
  std::string s = negative ? "-" : "";
  s += digits[0];
  if (digits.size() > 1) s += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return s + e;
}

std::string fixed(double v, bool negative, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) {
    // A whole number: its exact value (past 2^53 the shortest digits padded with zeros would be
    // another number of the same length).
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  std::string s = negative ? "-" : "";
  if (exponent >= 0)
    return s + digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
  return s + "0." + std::string(size_t(-exponent - 1), '0') + digits;
}

}  // namespace

std::string shortestNumberText(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  const bool negative = v < 0;
  std::string digits;
  int exponent = 0;
  for (int precision = 1; precision <= 17; ++precision) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    const double nearest = std::strtod(buf, nullptr);
    if (nearest == v) {
      splitScientific(buf, digits, exponent);
      break;
    }
    // The nearest decimal of this many digits reads back as another double; the one on v's
    // other side may not (beside a power of two the gap below v is half the gap above).
    splitScientific(buf, digits, exponent);
    digits.resize(size_t(precision), '0');
    stepLastDigit(digits, exponent, (nearest > v) == !negative ? -1 : +1);
    if (readsBack(scientific(negative, digits, exponent), v)) {
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
      break;
    }
    digits.clear();
  }
  if (digits.empty()) {  // 17 digits always read back; kept for a C library that says otherwise
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.16e", v);
    splitScientific(buf, digits, exponent);
  }
  const std::string f = fixed(v, negative, digits, exponent);
  const std::string e = scientific(negative, digits, exponent);
  return f.size() <= e.size() ? f : e;
}

}  // namespace eng
