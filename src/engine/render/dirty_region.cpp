/*
 * Box arithmetic, and the upkeep of a short list of boxes that covers every pixel added. Each add
 * drops a box that one held box already contains; otherwise it appends the box, merges near ones,
 * then joins pairs until the count is within the limit. Joining may take in pixels nobody added.
 */
#include "engine/render/dirty_region.h"

#include <algorithm>
#include <limits>

namespace eng {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
  // An empty box still has corners, and a default one would stretch the union to the origin.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
  PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
             std::min(a.y1, b.y1)};
  // Boxes that do not meet give inverted corners; returning the default box makes all empty
  // results compare equal.
  return r.empty() ? PixelBox{} : r;
}

namespace {
bool near(const PixelBox& a, const PixelBox& b, int gap) {
  // With gap 8, x ranges [0, 10) and [18, 30) are near because 18 <= 10 + 8; a start at 19 is not.
  return a.x0 <= b.x1 + gap && b.x0 <= a.x1 + gap && a.y0 <= b.y1 + gap && b.y0 <= a.y1 + gap;
}
}  // namespace

void DirtyRegion::add(const PixelBox& box) {
  if (box.empty()) return;
  for (const PixelBox& b : boxes_)
    if (b.x0 <= box.x0 && b.y0 <= box.y0 && b.x1 >= box.x1 && b.y1 >= box.y1) return;  // inside
  boxes_.push_back(box);
  mergeOverlapping();
  // Too many: the pair whose union adds the least area becomes one.
  while (int(boxes_.size()) > maxBoxes_) {
    size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < boxes_.size(); ++i)
      for (size_t j = i + 1; j < boxes_.size(); ++j) {
        // Two 10 x 10 boxes side by side, 20 pixels apart, have a 40 x 10 union: 400 - 100 - 100 =
        // 200 pixels added.
        long long grow = unite(boxes_[i], boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
        if (grow < best) best = grow, bi = i, bj = j;
      }
    boxes_[bi] = unite(boxes_[bi], boxes_[bj]);
    // bj is always the larger index, so erasing it does not move the box at bi.
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bj));
    mergeOverlapping();
  }
}

void DirtyRegion::mergeOverlapping() {
  // A merged box may now reach others: repeat until no two are near.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes_.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes_.size(); ++j)
        if (near(boxes_[i], boxes_[j], near_)) {
          // The union stays at the lower index and the other box goes. Every merge shortens the
          // list, so the repeats come to an end.
          boxes_[i] = unite(boxes_[i], boxes_[j]);
          boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
}

long long DirtyRegion::area() const {
  long long a = 0;
  for (const PixelBox& b : boxes_) a += b.area();
  return a;
}

}  // namespace eng
