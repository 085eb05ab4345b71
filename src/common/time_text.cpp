#include "common/time_text.h"

#include <cstdio>

#include "engine/clock.h"

namespace time_text {

std::string hoursMinutesSeconds(int64_t seconds) {
  // A clock set back must not print "0-5".
  if (seconds < 0) seconds = 0;
  const int64_t hours = seconds / 3600, minutes = (seconds % 3600) / 60, secs = seconds % 60;
  auto part = [](int64_t value, bool pad) {
    char buf[40];
    std::snprintf(buf, sizeof buf, pad ? "0%.0f" : "%.0f", double(value));
    return std::string(buf);
  };
  return part(hours, seconds <= 35999) + ":" + part(minutes, seconds % 3600 <= 599) + ":" +
         part(secs, secs <= 9);
}

bool moreThanPassed(int64_t start, int64_t seconds) {
  // In 128 bits so no pair of times can overflow the difference.
  const __int128 elapsed = __int128{eng::wallClockNow()} - __int128{start};
  return __int128{seconds} < elapsed;
}

}  // namespace time_text
