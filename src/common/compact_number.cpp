/*
 * Turns a signed amount into text by the number rules of one language. The parseUnits overloads
 * read those rules from '|' lists into a Units, dropping bad parts instead of failing; format and
 * exact then only read it. Both work on the unsigned magnitude and put the sign back last.
 */
#include "common/compact_number.h"

#include <algorithm>
#include <cstdlib>

#include "common/codec.h"

namespace compact {

Units parseUnits(const std::string& text, const std::string& decimal) {
  Units u;
  u.decimal = decimal.empty() ? "." : decimal;
  int last = 0;
  for (const std::string& part : codec::splitString(text, '|')) {
    const size_t colon = part.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const std::string power = part.substr(0, colon);
    // Two digits at most reach atoi, so it cannot overflow.
    if (power.find_first_not_of("0123456789") != std::string::npos || power.size() > 2) continue;
    const int p = std::atoi(power.c_str());
    // 10^18 is the largest power of ten an int64 holds. The strict rise lets format stop at the
    // first unit too big: "6:M|6:X|3:K" keeps only M.
    if (p < 1 || p > 18 || p <= last) continue;
    u.units.emplace_back(p, part.substr(colon + 1));
    last = p;
  }
  return u;
}

Units parseUnits(const std::string& units, const std::string& decimal, const std::string& groupMark,
                 const std::string& groupSizes) {
  Units u = parseUnits(units, decimal);
  u.groupMark = groupMark;
  u.groupSizes.clear();
  for (const std::string& part : codec::splitString(groupSizes, '|'))
    if (part.size() == 1 && part[0] >= '1' && part[0] <= '9') u.groupSizes.push_back(part[0] - '0');
  // exact indexes size() - 1, so the list must never stay empty.
  if (u.groupSizes.empty()) u.groupSizes = {3};
  return u;
}

namespace {

// The magnitude as unsigned, so the most negative amount has one too.
uint64_t magnitude(int64_t value) {
  // Negating a signed minimum would overflow; the unsigned subtraction gives 2^63.
  return value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
}

}  // namespace

std::string exact(int64_t value, const Units& units) {
  const std::string digits = std::to_string(magnitude(value));
  std::string out;
  // From the right, a group at a time; the last size goes on repeating.
  size_t end = digits.size(), group = 0;
  while (end > 0) {
    const size_t size = size_t(units.groupSizes[std::min(group, units.groupSizes.size() - 1)]);
    // Without a mark the first round takes every digit. With sizes {3, 2} and a comma, 1234567
    // gives "567", "34,567", then "12,34,567".
    const size_t begin = end > size && !units.groupMark.empty() ? end - size : 0;
    out.insert(0, digits.substr(begin, end - begin));
    if (begin > 0) out.insert(0, units.groupMark);
    end = begin;
    ++group;
  }
  return (value < 0 ? "-" : "") + out;
}

std::string format(int64_t value, const Units& units) {
  const bool negative = value < 0;
  const uint64_t v = magnitude(value);
  const std::string sign = negative ? "-" : "";
  const std::pair<int, std::string>* unit = nullptr;
  uint64_t scale = 1;
  if (v >= uint64_t(kFrom)) {
    for (const auto& u : units.units) {
      uint64_t s = 1;
      for (int i = 0; i < u.first; ++i) s *= 10;
      // Units rise, so no later one fits either; the last one reached stays chosen.
      if (v < s) break;
      unit = &u;
      scale = s;
    }
  }
  if (!unit) return sign + std::to_string(v);

  const uint64_t whole = v / scale;
  std::string text = std::to_string(whole);
  // Three significant digits: two decimals under 10, one under 100, none from 100 on.
  const int decimals = whole < 10 ? 2 : whole < 100 ? 1 : 0;
  if (decimals > 0) {
    // Digits are cut off one by one with integers, so nothing rounds up: 12345678 with "6:M" has
    // whole 12 and fraction 345678, and one step of 100000 gives 3, so "12.3M".
    uint64_t fraction = v % scale;
    uint64_t step = scale;
    std::string digits;
    for (int i = 0; i < decimals && step >= 10; ++i) {
      step /= 10;
      digits += char('0' + fraction / step);
      fraction %= step;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // The mark goes in only when a nonzero decimal is left: 10000000 gives "10M".
    if (!digits.empty()) text += units.decimal + digits;
  }
  return sign + text + unit->second;
}

}  // namespace compact
