#include "engine/clock.h"

#include <chrono>

namespace eng {
namespace {
bool gFixed = false;
int64_t gNow = 0;
}  // namespace

int64_t realClockNow() {
  using namespace std::chrono;
  return static_cast<int64_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

int64_t wallClockNow() { return gFixed ? gNow : realClockNow(); }

void setWallClock(int64_t epochSeconds) {
  gFixed = true;
  gNow = epochSeconds;
}

void advanceWallClock(int64_t seconds) {
  if (!gFixed) setWallClock(wallClockNow());
  gNow += seconds;
}

void useRealWallClock() { gFixed = false; }
bool wallClockFixed() { return gFixed; }

}  // namespace eng
