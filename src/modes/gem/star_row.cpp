/*
 * Picks a row's start and slope at random, and turns a star's index into a point on that straight
 * line.
 */
#include "modes/gem/star_row.h"

#include "engine/random.h"

namespace gemrow {

eng::Vec2 Row::star(int i) const {
  // dx is stored positive; the sign is applied here.
  const float step = direction == Direction::Right ? dx : -dx;
  return {origin.x + static_cast<float>(i) * step, origin.y + static_cast<float>(i) * dy};
}

Row drawRow(eng::Size visible) {
  const float w = visible.width, h = visible.height;
  Row row;
  row.direction = eng::randomInt(1, 2) == 2 ? Direction::Left : Direction::Right;
  // x before y: the draws keep their order.
  if (row.direction == Direction::Left) {
    // With w = 1000, x starts at 500 to 700 and a sixth star lies 175 further left.
    const float x = static_cast<float>(eng::randomReal(0.5 * w, 0.7 * w));
    const float y = static_cast<float>(eng::randomReal(0.35 * h, 0.58 * h));
    row.origin = {x, y};
  } else {
    const float x = static_cast<float>(eng::randomReal(0.258 * w, 0.5 * w));
    const float y = static_cast<float>(eng::randomReal(0.2 * h, 0.58 * h));
    row.origin = {x, y};
  }
  // Scaled by the width, like dx, so the slope doesn't depend on the height.
  row.dy = static_cast<float>(eng::randomReal(-0.035 * w, 0.025 * w));
  row.dx = 0.035f * w;
  int i = 0;
  while (i < eng::randomInt(3, 6)) ++i;
  row.count = i;
  return row;
}

}  // namespace gemrow
