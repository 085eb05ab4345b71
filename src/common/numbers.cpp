/*
 * Range checks come before each cast from double, int32 sums run in 64 bits, and 64-bit arithmetic
 * relies on overflow builtins, with the operands' signs choosing the end to return.
 */
#include "common/numbers.h"

#include <cmath>
#include <limits>


int32_t saturateToInt32(double v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t saturatingAdd(int32_t a, int64_t b) {
  // b may be anything in int64; clamp it first so the sum cannot overflow either.
  const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // hi - lo is 4294967295, enough to carry the lowest a to the highest result, so this clamp never
  // changes the answer.
  if (b > hi - lo) b = hi - lo;
  if (b < lo - hi) b = lo - hi;
  int64_t sum = int64_t{a} + b;
  if (sum > hi) return static_cast<int32_t>(hi);
  if (sum < lo) return static_cast<int32_t>(lo);
  return static_cast<int32_t>(sum);
}

int64_t saturateToInt64(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 as a double; every double below it converts exactly.
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}


int64_t saturatingAdd64(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both signs agree, so b alone tells the end.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t saturatingSub64(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t saturatingMul64(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  // An overflowing product has no zero factor, so differing signs mean below the minimum.
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
}
