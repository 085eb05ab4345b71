// Gem mining's rules apart from the screen, so every branch can be checked on its own: the
// energy (one point every refill period up to the maximum, the countdown to the next point,
// what a refresh writes back), what a run's counts are worth, and the rows of stars a run
// draws. Times are whole seconds since 1970 in 64 bits; positions are design units of the
// visible area. The dice are handed in (rules_io.h).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/geometry.h"
#include "modes/rules_io.h"

namespace gem {

// --- energy ---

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
  int shown = 0;  // energy to show
  Countdown countdown = Countdown::Stop;
  int64_t secondsLeft = 0;  // until the next point, while the countdown runs
  bool writeEnergy = false;
  int newEnergy = 0;
  bool writeDue = false;
  int64_t newDue = 0;  // the moment the next point is due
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

// --- the reward ---

struct Reward {
  float chance = 0;   // percent, for the percentage roll
  int32_t bonus = 0;  // "kGemBonuss" for the gem's level roll, on success
};

// What a run's counts are worth: s = hits + 2 x best combo; the chance is s x 0.5 percent and the bonus s x 0.3 truncated.
// Counts below 0 count as 0.
Reward rewardFor(int hits, int bestCombo);

// --- the rows ---

enum class Direction { Right = 1, Left = 2 };

struct Row {
  Direction direction = Direction::Right;
  eng::Vec2 origin;  // star 0
  float dx = 0;      // horizontal step, always 0.035 W (a leftward row steps back by it)
  float dy = 0;      // vertical step, in [-0.035 W, 0.025 W)
  int count = 0;     // 3 to 6

  // Centre of star i.
  eng::Vec2 star(int i) const;
};

// --- the swipe ---

// Where along a finger's move from `from` to `to` (0 at `from`, 1 at `to`) it first comes
// within `reach` of `centre`, the edge included: a fast swipe touches every star its path
// crosses, not only those its move events land on. nullopt when the path never comes that near;
// a move of no length is its point alone.
std::optional<float> firstTouchAlong(eng::Vec2 from, eng::Vec2 to, eng::Vec2 centre, float reach);

// Draws, in this order (so seeded runs repeat): the direction (1 right, 2 left), x0 and y0 in the direction's ranges,
// the vertical step, then a bound of 3 to 6 afresh before every star until the star's index
// reaches it (so 3 stars with probability 1/4, 4 with 3/8, 5 with 9/32, 6 with 3/32).
Row drawRow(eng::Size visible, rules::Dice& dice);

}  // namespace gem
