// Layout arithmetic every scene shares: stretching, scaling to a displayed size, the size as
// drawn, and printf-style formatting of one text. Sizes are design units (the visible area is
// 480 x 320).
#pragma once

#include <cstdio>
#include <string>

#include "engine/node.h"

namespace kit {

// Stretches a picture over (0,0)-size with separate x and y scales, anchored at its bottom-left.
inline void stretchOver(eng::Node& node, eng::Size size) {
  eng::Size cs = node.getContentSize();
  if (cs.width > 0 && cs.height > 0) node.setScale(size.width / cs.width, size.height / cs.height);
  node.setAnchorPoint({0, 0});
  node.setPosition(0, 0);
}

// Scales uniformly so the displayed height (width) is `height` (`width`) design units. A node
// without a size (a missing picture) keeps its scale.
inline void scaleToHeight(eng::Node& node, float height) {
  float h = node.getContentSize().height;
  if (h > 0) node.setScale(height / h);
}
inline void scaleToWidth(eng::Node& node, float width) {
  float w = node.getContentSize().width;
  if (w > 0) node.setScale(width / w);
}

// The size as drawn in the parent's units (content size times scale).
inline eng::Size displayedSize(const eng::Node& node) {
  eng::Size cs = node.getContentSize();
  return {cs.width * node.getScaleX(), cs.height * node.getScaleY()};
}

// The point of the node at the fraction `at` of its displayed size, in the parent's units
// (rotation ignored): {0.5, 0.5} is its centre, {0.5, 0} its bottom centre.
inline eng::Vec2 pointOf(const eng::Node& node, eng::Vec2 at) {
  eng::Size s = displayedSize(node);
  eng::Vec2 a = node.getAnchorPoint();
  return {node.getPositionX() + (at.x - a.x) * s.width,
          node.getPositionY() + (at.y - a.y) * s.height};
}

// printf-style formatting of one text.
template <typename... Args>
std::string format(const char* fmt, Args... args) {
  int n = std::snprintf(nullptr, 0, fmt, args...);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  // The string's own terminator takes snprintf's closing '\0'.
  std::snprintf(out.data(), out.size() + 1, fmt, args...);
  return out;
}

}  // namespace kit
