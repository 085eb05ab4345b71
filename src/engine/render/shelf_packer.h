// Places rectangles in a page of fixed size, row by row (shelves), and takes them back: the
// shared pages labels' texts are drawn from. A freed place joins its free neighbours and is
// found again by a rectangle of about its row's height; a free row at the bottom is given back.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/dirty_region.h"

namespace eng {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // A free place of at least w x h pixels, taken; nullopt when the page has none.
  std::optional<PixelBox> allocate(int w, int h);
  // Gives back a place that allocate returned (exactly that box).
  void release(const PixelBox& box);
  bool empty() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Span {
    int x0, x1;
    bool used;
  };
  struct Shelf {
    int y, height;
    std::vector<Span> spans;  // in x order, covering the page's width
  };
  std::optional<PixelBox> takeFrom(Shelf& shelf, int w, int h);
  int width_, height_;
  std::vector<Shelf> shelves_;  // in y order
};

}  // namespace eng
