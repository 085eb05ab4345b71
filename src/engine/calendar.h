// Calendar dates of times in seconds since 1970, in 64 bits all the way: no time_t (32 bits on
// some platforms, which end in 2038) and no C library date call between the game and its days.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct CivilTime {
  int64_t year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0, minute = 0, second = 0;
};

// Whole days since 1970-01-01 UTC, rounded down (a second before 1970 is day -1).
int64_t dayNumber(int64_t epochSeconds);
// The UTC date and time of a moment, over the whole int64 range (proleptic Gregorian calendar).
CivilTime civilFromEpoch(int64_t epochSeconds);
// The moment of a UTC date and time. Fields out of their range carry over as a calendar would
// (month 13 is January of the next year, day 0 the last of the month before); a moment beyond
// the int64 range gives its nearest end.
int64_t epochFromCivil(const CivilTime& t);

// The moment in UTC as text: %Y (four digits at least), %m, %d, %H, %M, %S (two digits) and %%;
// any other character as it stands.
std::string formatUtc(int64_t epochSeconds, const char* pattern);

// The same in the machine's local time, where %z is its offset from UTC ("+0900", "-0330").
std::string formatLocal(int64_t epochSeconds, const char* pattern);

// How far the machine's local time is ahead of UTC at that moment, in seconds (for names the
// player reads in local time). A moment beyond what the platform's time_t holds takes the offset
// at the nearest moment it does hold; 0 (UTC) where the C library cannot say.
int64_t localOffsetSeconds(int64_t epochSeconds);

}  // namespace eng
