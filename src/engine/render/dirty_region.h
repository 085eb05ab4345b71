// The part of a frame that has to be drawn again: a few pixel rectangles, kept apart while they
// are small and far from each other, merged when they touch or when there are too many. Pixels,
// x and y from the output's top-left corner. Used by the renderer that keeps its last frame.
#pragma once

#include <vector>

namespace eng {

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open: [x0, x1) x [y0, y1)
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
  bool operator==(const PixelBox&) const = default;
};

PixelBox unite(const PixelBox& a, const PixelBox& b);
PixelBox intersect(const PixelBox& a, const PixelBox& b);

class DirtyRegion {
 public:
  // At most `maxBoxes` boxes are kept; boxes closer than `nearPixels` are merged as they come.
  explicit DirtyRegion(int maxBoxes = 6, int nearPixels = 8)
      : maxBoxes_(maxBoxes), near_(nearPixels) {}

  // Adds a box (an empty one is ignored), merging as above.
  void add(const PixelBox& box);
  void clear() { boxes_.clear(); }
  bool empty() const { return boxes_.empty(); }
  // Disjoint-or-not boxes whose union covers everything added (never less).
  const std::vector<PixelBox>& boxes() const { return boxes_; }
  long long area() const;

 private:
  void mergeOverlapping();
  int maxBoxes_, near_;
  std::vector<PixelBox> boxes_;
};

}  // namespace eng
