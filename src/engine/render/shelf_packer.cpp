/*
 * Hands out rectangles on a page in rows stacked from the top, each row split into used and free
 * spans. allocate tries the existing rows before it opens one below the last, and takeFrom cuts
 * the first free span that is wide enough. release finds a span by the box's corner and merges it
 * with free neighbours, so wide places can form again.
 */
#include "engine/render/shelf_packer.h"

#include <algorithm>

namespace eng {

std::optional<PixelBox> ShelfPacker::takeFrom(Shelf& shelf, int w, int h) {
  for (size_t i = 0; i < shelf.spans.size(); ++i) {
    Span& s = shelf.spans[i];
    if (s.used || s.x1 - s.x0 < w) continue;
    // Copied because the insert below may move the spans and leave s dangling.
    const int x0 = s.x0;
    if (s.x1 - s.x0 > w) {
      Span rest{x0 + w, s.x1, false};
      s.x1 = x0 + w;
      s.used = true;
      shelf.spans.insert(shelf.spans.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
    } else {
      s.used = true;
    }
    return PixelBox{x0, shelf.y, x0 + w, shelf.y + h};
  }
  return std::nullopt;
}

std::optional<PixelBox> ShelfPacker::allocate(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  // Rows come in heights of 8 pixels, so texts of one font size share them.
  const int rowHeight = (h + 7) / 8 * 8;
  // A height of 18 gives a row height of 24 and accepts rows from 18 to 36, so low texts don't use
  // up tall rows.
  for (Shelf& shelf : shelves_)
    if (shelf.height >= h && shelf.height <= rowHeight + rowHeight / 2)
      if (auto box = takeFrom(shelf, w, h)) return box;
  const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
  // The last row may be lower than usual: with 20 pixels left, a text 18 high gets a row of 20.
  const int height = std::min(rowHeight, height_ - top);
  if (height < h) return std::nullopt;
  shelves_.push_back({top, height, {{0, width_, false}}});
  return takeFrom(shelves_.back(), w, h);
}

void ShelfPacker::release(const PixelBox& box) {
  for (size_t k = 0; k < shelves_.size(); ++k) {
    Shelf& shelf = shelves_[k];
    if (shelf.y != box.y0) continue;
    for (size_t i = 0; i < shelf.spans.size(); ++i) {
      if (shelf.spans[i].x0 != box.x0 || !shelf.spans[i].used) continue;
      shelf.spans[i].used = false;
      // Joins the free neighbours on both sides.
      if (i + 1 < shelf.spans.size() && !shelf.spans[i + 1].used) {
        // The right neighbour goes first: erasing it leaves i valid for the merge to the left,
        // which then takes the widened end.
        shelf.spans[i].x1 = shelf.spans[i + 1].x1;
        shelf.spans.erase(shelf.spans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      }
      if (i > 0 && !shelf.spans[i - 1].used) {
        shelf.spans[i - 1].x1 = shelf.spans[i].x1;
        shelf.spans.erase(shelf.spans.begin() + static_cast<std::ptrdiff_t>(i));
      }
      // Empty rows at the bottom of the page are given back to any height.
      while (!shelves_.empty() && shelves_.back().spans.size() == 1 &&
             !shelves_.back().spans[0].used)
        shelves_.pop_back();
      return;
    }
  }
}

bool ShelfPacker::empty() const {
  for (const Shelf& s : shelves_)
    for (const Span& sp : s.spans)
      if (sp.used) return false;
  return true;
}

}  // namespace eng
