// Small layout helpers the hub's panels share: sizes given as shares of the visible area.
#pragma once

#include <cstdio>
#include <string>

#include "engine/actions.h"
#include "engine/node.h"

namespace hub {

// Stretches a picture over (0,0)-size with separate x and y scales, anchored at its bottom-left.
inline void stretchOver(eng::Node& node, eng::Size size) {
  eng::Size cs = node.getContentSize();
  if (cs.width > 0 && cs.height > 0) node.setScale(size.width / cs.width, size.height / cs.height);
  node.setAnchorPoint({0, 0});
  node.setPosition(0, 0);
}

// Scales uniformly so the displayed height (width) is `height` (`width`) design units.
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

// A layer named `name` the size of the screen that grows from `fromScale` to 1 in `seconds`
// around the screen's centre; its children use screen units. The caller adds it.
inline eng::NodePtr makePopLayer(const std::string& name, eng::Size visible, float fromScale, float seconds) {
  auto layer = eng::Node::create();
  layer->setName(name);
  layer->setContentSize(visible);
  layer->setAnchorPoint({0.5f, 0.5f});
  layer->setPosition(0.5f * visible.width, 0.5f * visible.height);
  layer->setScale(fromScale);
  layer->runAction(eng::scaleTo(seconds, 1));
  return layer;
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

}  // namespace hub
