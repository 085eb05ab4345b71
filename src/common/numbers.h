// Amounts, counters and times without wrapping: sums saturate at their range, and a double out of
// range converts to the nearest end instead of being undefined.
#pragma once

#include <cstdint>

// The integer part of v (toward zero), saturated at the int32 range; NaN gives 0.
int32_t saturateToInt32(double v);
// a + b saturated at the int32 range.
int32_t saturatingAdd(int32_t a, int64_t b);
// The integer part of v (toward zero), saturated at the int64 range; NaN gives 0.
int64_t saturateToInt64(double v);
// a + b saturated at the int64 range.
int64_t saturatingAdd64(int64_t a, int64_t b);
// a - b saturated at the int64 range.
int64_t saturatingSub64(int64_t a, int64_t b);
// a x b saturated at the int64 range.
int64_t saturatingMul64(int64_t a, int64_t b);
// A time in seconds read from a double ("LastLogin", "KX2SpeedTime", "ktimeCdEnergy").
inline int64_t timeFromDouble(double seconds) { return saturateToInt64(seconds); }
