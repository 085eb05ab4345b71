#include "modes/gem/gem_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/numbers.h"

namespace gem {

int countedMax(int32_t storedMax) { return std::max<int32_t>(0, storedMax); }

int countedEnergy(int32_t stored, int32_t max) {
  return std::clamp<int32_t>(stored, 0, countedMax(max));
}

int64_t secondsBetween(int64_t then, int64_t now) {
  const __int128 d = __int128{now} - __int128{then};
  constexpr __int128 lo = std::numeric_limits<int64_t>::min(),
                     hi = std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(std::clamp(d, lo, hi));
}

Refresh refresh(int32_t storedEnergy, int32_t storedMax, double storedDue, int64_t now) {
  Refresh r;
  const int max = countedMax(storedMax);
  const int cur = countedEnergy(storedEnergy, storedMax);
  if (cur >= max) {
    r.shown = max;
    r.countdown = Countdown::Stop;
    return r;
  }
  const int64_t due = timeFromDouble(storedDue);
  const int64_t d = secondsBetween(due, now);
  if (d < 0) {
    r.shown = cur;
    r.countdown = Countdown::Continue;
    if (-d > kRefillPeriod) {
      // Only a clock set back (or a damaged store) puts the next point further away than one
      // refill; count from now instead.
      r.secondsLeft = kRefillPeriod;
      r.writeDue = true;
      r.newDue = now + kRefillPeriod;
    } else {
      r.secondsLeft = -d;
    }
    return r;
  }
  const int64_t periods = d / kRefillPeriod;  // whole periods past the due moment
  const int64_t n = int64_t{cur} + periods + 1;
  if (n >= max) {
    r.shown = max;
    r.countdown = Countdown::Stop;
    r.writeEnergy = true;
    r.newEnergy = max;
    return r;
  }
  // n < max keeps periods below the int32 range, so the sum cannot overflow.
  r.shown = static_cast<int>(n);
  r.countdown = Countdown::Start;
  r.newDue = due + kRefillPeriod * (periods + 1);
  r.secondsLeft = r.newDue - now;
  r.writeEnergy = true;
  r.newEnergy = r.shown;
  r.writeDue = true;
  return r;
}

Reward rewardFor(int hits, int bestCombo) {
  const int64_t s = std::max<int64_t>(0, hits) + 2 * std::max<int64_t>(0, bestCombo);
  return {static_cast<float>(s) * 0.5f, saturateToInt32(static_cast<double>(s) * 0.3)};
}

eng::Vec2 Row::star(int i) const {
  const float step = direction == Direction::Right ? dx : -dx;
  return {origin.x + static_cast<float>(i) * step, origin.y + static_cast<float>(i) * dy};
}

std::optional<float> firstTouchAlong(eng::Vec2 from, eng::Vec2 to, eng::Vec2 centre, float reach) {
  // |f + t d| = reach for the point f + t d of the move, relative to the centre; in double, so
  // that a path along the edge stays on it.
  const double fx = double(from.x) - centre.x, fy = double(from.y) - centre.y;
  const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
  const double r2 = double(reach) * reach;
  const double c = fx * fx + fy * fy - r2;
  if (c <= 0) return 0.0f;  // it starts within reach
  const double a = dx * dx + dy * dy;
  const double b = fx * dx + fy * dy;
  if (a == 0 || b >= 0) return std::nullopt;  // no move, or moving away
  const double disc = b * b - a * c;
  if (disc < 0) return std::nullopt;
  const double t = (-b - std::sqrt(disc)) / a;
  if (t > 1) return std::nullopt;
  return float(t);
}

Row drawRow(eng::Size visible, rules::Dice& dice) {
  const float w = visible.width, h = visible.height;
  Row row;
  row.direction = dice.between(1, 2) == 2 ? Direction::Left : Direction::Right;
  // x before y: the draws keep their order.
  if (row.direction == Direction::Left) {
    const float x = static_cast<float>(dice.real(0.5 * w, 0.7 * w));
    const float y = static_cast<float>(dice.real(0.35 * h, 0.58 * h));
    row.origin = {x, y};
  } else {
    const float x = static_cast<float>(dice.real(0.258 * w, 0.5 * w));
    const float y = static_cast<float>(dice.real(0.2 * h, 0.58 * h));
    row.origin = {x, y};
  }
  row.dy = static_cast<float>(dice.real(-0.035 * w, 0.025 * w));
  row.dx = 0.035f * w;
  int i = 0;
  while (i < dice.between(3, 6)) ++i;
  row.count = i;
  return row;
}

}  // namespace gem
