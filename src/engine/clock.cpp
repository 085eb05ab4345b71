#include "engine/clock.h"

#include <chrono>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace eng {
namespace {
bool gFixed = false;
int64_t gNow = 0;
}  // namespace

int64_t realClockMillis() {
#ifdef __EMSCRIPTEN__
  // The browser's own clock: the C library's time_t there is 32 bits, and ends in 2038.
  return static_cast<int64_t>(std::floor(emscripten_date_now()));
#else
  using namespace std::chrono;
  return static_cast<int64_t>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
#endif
}

int64_t realClockNow() {
  const int64_t ms = realClockMillis();
  return ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);  // rounded down before 1970 too
}

int64_t wallClockNow() { return gFixed ? gNow : realClockNow(); }

void setWallClock(int64_t epochSeconds) {
  gFixed = true;
  gNow = epochSeconds;
}

void advanceWallClock(int64_t seconds) {
  // Freezes the present time first, so advancing a real clock by 60 leaves it fixed 60 seconds
  // ahead.
  if (!gFixed) setWallClock(wallClockNow());
  gNow += seconds;
}

void useRealWallClock() { gFixed = false; }
bool wallClockFixed() { return gFixed; }

}  // namespace eng
