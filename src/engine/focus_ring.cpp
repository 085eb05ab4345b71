// The focus ring: two outlines round the focused node, dark outside light, drawn with flat
// triangles through the renderer's public interface over everything else in the frame.
#include <algorithm>
#include <cmath>

#include "engine/focus.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

constexpr float kGap = 2;       // design units between the node and the light line
constexpr float kLight = 2;     // the light line's width
constexpr float kDark = 1.5f;   // the dark line's width, outside the light one
constexpr double kPulse = 1.2;  // seconds a pulse takes

// A frame of width `t` just inside rectangle r: four bars, 24 vertices.
void addFrame(std::vector<Vertex>& out, const Rect& r, float t, Color4 c) {
  auto quad = [&](float x0, float y0, float x1, float y1) {
    Vertex a{{x0, y0}, c}, b{{x1, y0}, c}, d{{x1, y1}, c}, e{{x0, y1}, c};
    out.insert(out.end(), {a, b, d, a, d, e});
  };
  quad(r.minX(), r.minY(), r.maxX(), r.minY() + t);          // bottom
  quad(r.minX(), r.maxY() - t, r.maxX(), r.maxY());          // top
  quad(r.minX(), r.minY() + t, r.minX() + t, r.maxY() - t);  // left
  quad(r.maxX() - t, r.minY() + t, r.maxX(), r.maxY() - t);  // right
}

Rect grown(const Rect& r, float by) {
  return {{r.origin.x - by, r.origin.y - by}, {r.size.width + 2 * by, r.size.height + 2 * by}};
}

}  // namespace

void drawFocusRing(Renderer& r, const Rect& world, double seconds) {
  // Kept on the screen: a node at its edge (a whole-screen page) gets its ring just inside.
  float w = r.designWidth, h = r.designHeight;
  float outer = kGap + kLight + kDark;
  Rect ring = grown(world, outer);
  float x0 = std::max(ring.minX(), 0.0f), y0 = std::max(ring.minY(), 0.0f);
  float x1 = std::min(ring.maxX(), w), y1 = std::min(ring.maxY(), h);
  if (x1 - x0 < 2 * outer || y1 - y0 < 2 * outer) return;
  ring = {{x0, y0}, {x1 - x0, y1 - y0}};
  // Between 70 % and 100 % strength: alive without flashing.
  double wave = 0.5 + 0.5 * std::sin(seconds * 2 * 3.14159265358979 / kPulse);
  auto alpha = uint8_t(std::lround(255 * (0.7 + 0.3 * wave)));
  std::vector<Vertex> v;
  v.reserve(48);
  addFrame(v, ring, kDark, {20, 16, 12, alpha});
  addFrame(v, grown(ring, -kDark), kLight, {255, 236, 140, alpha});
  r.drawTriangles(nullptr, v.data(), int(v.size()));
}

}  // namespace eng
