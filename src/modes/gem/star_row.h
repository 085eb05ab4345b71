// One row of stars for the swipe: where it starts, which way it runs, its slope and how many
// stars it has, drawn from the process-wide random engine in a fixed order so seeded runs
// repeat. Design units of the visible area.
#pragma once

#include "engine/geometry.h"

namespace gemrow {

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

// Draws, in this order: the direction (1 right, 2 left), x0 and y0 in the direction's ranges,
// the vertical step, then a bound of 3 to 6 afresh before every star until the star's index
// reaches it (so 3 stars with probability 1/4, 4 with 3/8, 5 with 9/32, 6 with 3/32).
Row drawRow(eng::Size visible);

}  // namespace gemrow
