/*
 * Converts between seconds since 1970 and calendar dates with integer arithmetic, and writes
 * moments as text. Both directions count days in 400-year eras of March-based years, and round
 * down so that moments before 1970 land on the right day. Formatting adds an offset to the moment,
 * splits the sum as if it were UTC and fills in the pattern. Only the local offset comes from the
 * C library; no state is kept between calls.
 */
#include "engine/calendar.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace eng {
namespace {

constexpr int64_t kDaySeconds = 86400;

// Division rounding down, for the moments before 1970.
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  // C++ division truncates toward zero: -1 / 86400 gives 0, and the nonzero remainder with
  // differing signs lowers it to -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a date. Years run from March, so that the leap day ends them; a 400
// year era has 146097 days.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Months outside 1-12 carry into the year first: month 13 adds a year and becomes 1, month 0
  // takes one off and becomes 12.
  y += floorDiv(m - 1, 12);
  m = (m - 1) - floorDiv(m - 1, 12) * 12 + 1;  // 1-12
  if (m <= 2) --y;
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;                                    // 0-399
  // Five months from March have 153 days, so April 1st gives (153 + 2) / 5 = 31. The day is simply
  // added, which lets day 0 or 32 carry over.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // from March 1st
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // 0-146096
  return era * 146097 + doe - 719468;  // 719468: 0000-03-01 to 1970
}

}  // namespace

int64_t dayNumber(int64_t epochSeconds) { return floorDiv(epochSeconds, kDaySeconds); }

CivilTime civilFromEpoch(int64_t epochSeconds) {
  const int64_t days = dayNumber(epochSeconds);
  int64_t secs = epochSeconds % kDaySeconds;  // of the day, 0-86399 (never days * 86400: at the
  if (secs < 0) secs += kDaySeconds;          // far end of the range that overflows)
  const int64_t z = days + 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1 =
  // 145999 gives year 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February end a March-based year, so they belong to the next calendar year.
  t.year = yoe + era * 400 + (t.month <= 2 ? 1 : 0);
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

int64_t epochFromCivil(const CivilTime& t) {
  // In 128 bits: the first day of the range starts before the first second int64 holds.
  const __int128 seconds = __int128{daysFromCivil(t.year, t.month, t.day)} * kDaySeconds +
                           int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 + t.second;
  if (seconds > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (seconds < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(seconds);
}

namespace {

std::string format(int64_t epochSeconds, const char* pattern, int64_t offset) {
  using Limits = std::numeric_limits<int64_t>;
  // The limit is compared before adding, because the sum itself could overflow.
  const int64_t shifted = offset > 0 && epochSeconds > Limits::max() - offset ? Limits::max()
                          : offset < 0 && epochSeconds < Limits::min() - offset
                              ? Limits::min()
                              : epochSeconds + offset;
  const CivilTime t = civilFromEpoch(shifted);
  std::string out;
  char buf[32];
  for (const char* p = pattern; *p; ++p) {
    // A lone % at the end is copied too, so the step below never passes the terminator.
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    ++p;
    int value = 0;
    switch (*p) {
      case 'Y':
        std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(t.year));
        out += buf;
        continue;
      case 'm': value = t.month; break;
      case 'd': value = t.day; break;
      case 'H': value = t.hour; break;
      case 'M': value = t.minute; break;
      case 'S': value = t.second; break;
      case '%': out += '%'; continue;
      case 'z': {
        // The sign is printed separately: -12600 becomes 210 minutes, then "-0330".
        const int64_t minutes = (offset < 0 ? -offset : offset) / 60;
        std::snprintf(buf, sizeof buf, "%c%02d%02d", offset < 0 ? '-' : '+', int(minutes / 60),
                      int(minutes % 60));
        out += buf;
        continue;
      }
      default:
        out += '%';
        out += *p;
        continue;
    }
    std::snprintf(buf, sizeof buf, "%02d", value);
    out += buf;
  }
  return out;
}

}  // namespace

std::string formatUtc(int64_t epochSeconds, const char* pattern) {
  return format(epochSeconds, pattern, 0);
}

std::string formatLocal(int64_t epochSeconds, const char* pattern) {
  return format(epochSeconds, pattern, localOffsetSeconds(epochSeconds));
}

int64_t localOffsetSeconds(int64_t epochSeconds) {
  using Limits = std::numeric_limits<std::time_t>;
  int64_t held = epochSeconds;
  // Clamped before the cast, since a narrower time_t would turn the value into an unrelated
  // moment.
  if (held > static_cast<int64_t>(Limits::max())) held = static_cast<int64_t>(Limits::max());
  if (held < static_cast<int64_t>(Limits::min())) held = static_cast<int64_t>(Limits::min());
  const std::time_t t = static_cast<std::time_t>(held);
  std::tm local{};
  // Fails when the year does not fit the int in std::tm.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace eng
