/*
 * Returns either system time or a held value, chosen by one unlocked flag.
 */
#include "engine/clock.h"

#include <chrono>

namespace eng {
namespace {
bool gFixed = false;
int64_t gNow = 0;
}  // namespace

int64_t wallClockNow() {
  if (gFixed) return gNow;
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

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
