// The wall clock that login days, energy and boosts read. Real time unless a run fixes it
// (--clock, the scenario command "clock"); a fixed clock moves only when told to.
#pragma once

#include <cstdint>

namespace eng {

// Seconds since 1970-01-01 UTC, 64-bit so 2038 is no limit.
int64_t wallClockNow();

// The system's clock in the same units, whatever the game's clock says (for file names and log
// stamps); and in milliseconds.
int64_t realClockNow();
int64_t realClockMillis();

// Fixes the clock at this time (it then stays there until advanced or set again).
void setWallClock(int64_t epochSeconds);
void advanceWallClock(int64_t seconds);
// Back to the real clock.
void useRealWallClock();
bool wallClockFixed();

}  // namespace eng
