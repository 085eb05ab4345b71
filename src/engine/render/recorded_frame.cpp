/*
 * Stores a frame as three linked arrays, where each call refers by index to its state and its run
 * of vertices, and compares two such frames for the pixels that may differ. reset starts a frame
 * and add appends to it in drawing order. changedPixels passes over the calls both frames share at
 * either end and marks the bounds of what differs between.
 */
#include "engine/render/recorded_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

void RecordedFrame::reset(int width, int height, Color3 clear) {
  width_ = width;
  height_ = height;
  clear_ = clear;
  // Clearing keeps the vectors' capacity, so a frame of similar size is recorded without new
  // allocations.
  states_.clear();
  calls_.clear();
  vertices_.clear();
}

void RecordedFrame::add(const DrawState& state, uint64_t contentId, const SDL_Vertex* v,
                        int count) {
  if (count <= 0) return;
  // sameAs leaves out the SDL pointer, as frames are compared by id. Here it counts too, because
  // the shared entry holds the one pointer to draw with.
  if (states_.empty() || !states_.back().sameAs(state) || states_.back().texture != state.texture)
    states_.push_back(state);
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
  }
  // A pixel or two of margin: rectangle copies round their corners, filtering reads a neighbour.
  PixelBox box{int(std::floor(x0)) - 2, int(std::floor(y0)) - 2, int(std::ceil(x1)) + 2,
               int(std::ceil(y1)) + 2};
  DrawCall call;
  call.state = uint32_t(states_.size() - 1);
  call.contentId = contentId;
  // Taken before the vertices are appended, so it is the index of this call's first one.
  call.first = uint32_t(vertices_.size());
  call.count = uint32_t(count);
  // A call wholly outside its clip gets an empty box, which DirtyRegion::add ignores; the call
  // itself is still recorded.
  call.bounds = intersect(box, state.clip);
  vertices_.insert(vertices_.end(), v, v + count);
  calls_.push_back(call);
}

bool RecordedFrame::uses(const SDL_Texture* texture) const {
  for (const DrawState& s : states_)
    if (s.texture == texture) return true;
  return false;
}

namespace {
bool sameCall(const RecordedFrame& a, const DrawCall& ca, const RecordedFrame& b,
              const DrawCall& cb) {
  // The state index and first vertex are not compared, since they depend on the calls before this
  // one in its own frame. Vertices are compared byte by byte, so 0 and -0 count as different,
  // which costs only a needless redraw.
  if (ca.contentId != cb.contentId || ca.count != cb.count) return false;
  if (!a.states()[ca.state].sameAs(b.states()[cb.state])) return false;
  return std::memcmp(&a.vertices()[ca.first], &b.vertices()[cb.first],
                     sizeof(SDL_Vertex) * ca.count) == 0;
}
}  // namespace

bool changedPixels(const RecordedFrame& before, const RecordedFrame& now, DirtyRegion& changed) {
  if (before.width() != now.width() || before.height() != now.height() ||
      !(before.clear() == now.clear()))
    return false;
  const auto &a = before.calls(), &b = now.calls();
  // What both frames begin and end with is drawn in the same order over the same pixels.
  size_t head = 0;
  while (head < a.size() && head < b.size() && sameCall(before, a[head], now, b[head])) ++head;
  size_t tail = 0;
  // The bounds keep a call from counting in both head and tail: with 3 calls before and 4 now, all
  // alike, head takes 3 and tail stays 0.
  while (tail < a.size() - head && tail < b.size() - head &&
         sameCall(before, a[a.size() - 1 - tail], now, b[b.size() - 1 - tail]))
    ++tail;
  const size_t endA = a.size() - tail, endB = b.size() - tail;
  if (endA - head == endB - head) {
    // The same number of calls between: only those that differ, pair by pair (a moving sprite).
    for (size_t i = head; i < endA; ++i)
      if (!sameCall(before, a[i], now, b[i])) {
        // The old place must show again what the call covered, and the new place must show the
        // call.
        changed.add(a[i].bounds);
        changed.add(b[i].bounds);
      }
    return true;
  }
  // The counts differ, so calls cannot be paired. From A B C to A X B C, head is 1 and tail is 2,
  // and only the bounds of X are added.
  for (size_t i = head; i < endA; ++i) changed.add(a[i].bounds);
  for (size_t i = head; i < endB; ++i) changed.add(b[i].bounds);
  return true;
}

}  // namespace eng
