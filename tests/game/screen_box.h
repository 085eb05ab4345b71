// Where a node is drawn on the screen, for the tests that check labels stay on it and clear of
// their neighbours.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/label.h"
#include "engine/node.h"

namespace screenbox {

// Where a rectangle in a node's own units is drawn on the screen (through every parent's
// transform).
inline eng::Rect screenRect(const eng::Node& n, const eng::Rect& local) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (eng::Vec2 corner :
       {eng::Vec2{local.minX(), local.minY()}, eng::Vec2{local.maxX(), local.minY()},
        eng::Vec2{local.minX(), local.maxY()}, eng::Vec2{local.maxX(), local.maxY()}}) {
    const eng::Vec2 p = n.convertToWorldSpace(corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// A node's drawn rectangle on the screen (its content box).
inline eng::Rect screenBox(const eng::Node& n) {
  return screenRect(n, {{0, 0}, n.getContentSize()});
}

// Where a label's glyphs are drawn on the screen (Label::inkBounds carried there).
inline eng::Rect inkOnScreen(const eng::Label& label) {
  return screenRect(label, label.inkBounds(4));
}

inline bool overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float kSlack = 0.5f;  // touching edges are no overlap
  return a.minX() + kSlack < b.maxX() && b.minX() + kSlack < a.maxX() &&
         a.minY() + kSlack < b.maxY() && b.minY() + kSlack < a.maxY();
}

inline std::string describe(const eng::Rect& r) {
  std::ostringstream o;
  o << "[" << r.minX() << ", " << r.minY() << " - " << r.maxX() << ", " << r.maxY() << "]";
  return o.str();
}

}  // namespace screenbox
