// The mine's energy arithmetic, apart from the scene so every branch can be checked on its own:
// one point every refill period up to the maximum, the countdown to the next point, and what
// the refresh writes back. Times are whole seconds since 1970 in 64 bits.
#pragma once

#include <cstdint>

namespace gemenergy {

inline constexpr int64_t kRefillPeriod = 18000;  // five hours a point

// A stored energy as the mine counts it: below 0 counts as 0, above the maximum as the maximum
// (a damaged store loses nothing and gains nothing). A maximum below 0 counts as 0.
int countedEnergy(int32_t stored, int32_t max);
int countedMax(int32_t storedMax);

// What the countdown does after a refresh.
enum class Countdown {
  Stop,      // energy full: stopped, its label and the add-energy button hidden
  Start,     // runs, its label and the add-energy button shown
  Continue,  // runs; its label and the button stay as they are
};

// The outcome of a refresh (GetEcount) for the stored values and the clock.
struct Refresh {
  int shown = 0;            // energy to show
  Countdown countdown = Countdown::Stop;
  int64_t secondsLeft = 0;  // until the next point, while the countdown runs
  bool writeEnergy = false;
  int newEnergy = 0;
  bool writeDue = false;
  int64_t newDue = 0;       // the moment the next point is due
};

// storedDue is "ktimeCdEnergy" as read (a double; NaN and out-of-range values saturate).
// - energy at the maximum: show it, stop the countdown.
// - the due moment still ahead: count down to it (at most one period: a clock set back does
//   not stall the energy for longer than a refill).
// - the due moment passed d seconds ago: one point for it and one for every whole period
//   since; below the maximum the next point is due at due + period x (d div period + 1).
Refresh refresh(int32_t storedEnergy, int32_t storedMax, double storedDue, int64_t now);

// now - then without overflow (saturated at the int64 range).
int64_t secondsBetween(int64_t then, int64_t now);

}  // namespace gemenergy
