/*
 * Supplies colour tinting, star-shaped glints, repeatable noise and random numbers, and blurring
 * and edge fading done directly on the pixels of cairo image surfaces. The noise is layered:
 * hash01 gives a value per lattice point, valueNoise interpolates between four of them, and fbm
 * sums several scales of that. A soft layer starts in beginSoftLayer, is painted by the caller,
 * and ends in endSoftLayer, which blurs it, composites it and frees it. The pixel routines expect
 * premultiplied ARGB32, flush the surface before touching its memory and mark it dirty afterwards.
 * Only Rand keeps state between calls.
 */
#include "draw_util.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace assetgen::draw {

// The clamp matters because core::shade blends by |k| and would overshoot white or black beyond 1.
Color tone(Color c, double k) {
  return core::shade(c, k >= 0 ? std::min(1.0, k) : std::max(-1.0, k));
}

void sparklePath(cairo_t* cr, double cx, double cy, double r, int points, double rotRad) {
  const double inner = r * 0.16;
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // The quarter turn back puts the first tip straight up. Even steps are tips and odd ones
    // notches, so 4 points give 8 vertices 45 degrees apart.
    double a = rotRad + i * M_PI / points - M_PI / 2;
    double rr = (i % 2 == 0) ? r : inner;
    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
  }
  cairo_close_path(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Color c) {
  cairo_save(cr);
  circle(cr, cx, cy, r * 0.7);
  fillWith(cr, radial(cx, cy, r * 0.7, {{0, withAlpha(c, 0.55 * c.a)}, {1, withAlpha(c, 0)}}));
  // fillWith keeps the halo's circle, which would otherwise be filled solid with the glint. This
  // also drops any path the caller had begun, since cairo_save does not preserve paths.
  cairo_new_path(cr);
  sparklePath(cr, cx, cy, r);
  setColor(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {
// Every step is reversible, so different inputs never collide; 0 maps to 0.
uint32_t mixBits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}
double smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

double hash01(uint32_t seed, int x, int y) {
  uint32_t h = mixBits(seed * 0x9E3779B9U ^
                       mixBits(static_cast<uint32_t>(x) * 0x85ebca6bU ^
                               mixBits(static_cast<uint32_t>(y) + 0x632be5abU)));
  // Keeps the top 24 bits and divides by 2^24, so the result stays below 1.
  return (h >> 8) * (1.0 / 16777216.0);
}

double valueNoise(uint32_t seed, double x, double y) {
  // floor, not truncation, keeps cells even below zero: x = -0.3 lies in cell -1 at 0.7.
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = smooth(x - fx), ty = smooth(y - fy);
  double a = hash01(seed, ix, iy), b = hash01(seed, ix + 1, iy);
  double c = hash01(seed, ix, iy + 1), d = hash01(seed, ix + 1, iy + 1);
  double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

double fbm(uint32_t seed, double x, double y, int octaves) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // A separate seed per octave, or all octaves would share the same lattice value at the origin.
    // Dividing by norm (1.875 for 4 octaves) restores the range.
    sum += valueNoise(seed + static_cast<uint32_t>(i) * 1013U, x, y) * amp;
    norm += amp;
    amp *= 0.5;
    x *= 2;
    y *= 2;
  }
  return norm > 0 ? sum / norm : 0;
}

// The state just steps by a constant; the mixing affects only the returned value. An added or
// removed draw shifts all later values for that seed.
uint64_t Rand::next() {
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rand::unit() { return (next() >> 11) * (1.0 / 9007199254740992.0); }

double Rand::range(double lo, double hi) { return lo + (hi - lo) * unit(); }

// With n <= 0 nothing is drawn, so the sequence does not advance.
int Rand::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

namespace {
// One box pass over `lines` lines of `count` premultiplied pixels; consecutive pixels of a line
// are `step` apart, lines `lineStep` apart. Pixels beyond the line's ends count as transparent,
// so glows fade out at the picture's edges.
void boxPass(uint32_t* px, int count, int lines, std::ptrdiff_t step, std::ptrdiff_t lineStep,
             int radius, std::vector<uint32_t>& in) {
  const uint32_t window = static_cast<uint32_t>(2 * radius + 1);
  in.resize(static_cast<size_t>(count));
  for (int l = 0; l < lines; ++l) {
    uint32_t* line = px + l * lineStep;
    // The line is overwritten in place, so the running sums must read from a copy.
    for (int i = 0; i < count; ++i) in[static_cast<size_t>(i)] = line[i * step];
    uint32_t sum[4] = {0, 0, 0, 0};
    auto add = [&](uint32_t v) {
      sum[0] += v & 0xff;
      sum[1] += (v >> 8) & 0xff;
      sum[2] += (v >> 16) & 0xff;
      sum[3] += v >> 24;
    };
    auto sub = [&](uint32_t v) {
      sum[0] -= v & 0xff;
      sum[1] -= (v >> 8) & 0xff;
      sum[2] -= (v >> 16) & 0xff;
      sum[3] -= v >> 24;
    };
    for (int i = 0; i <= radius && i < count; ++i) add(in[static_cast<size_t>(i)]);
    const uint32_t half = window / 2;
    for (int i = 0; i < count; ++i) {
      // Always divides by the full window, even at the ends, where the missing pixels count as
      // transparent. A sum is at most 255 * window, so no channel spills into its neighbour.
      line[i * step] = ((sum[0] + half) / window) | (((sum[1] + half) / window) << 8) |
                       (((sum[2] + half) / window) << 16) | (((sum[3] + half) / window) << 24);
      // Moves the window on for the next pixel: with radius 2 at i = 5 it covers 3 to 7, then
      // drops 3 and takes in 8.
      int leave = i - radius, enter = i + radius + 1;
      if (leave >= 0) sub(in[static_cast<size_t>(leave)]);
      if (enter < count) add(in[static_cast<size_t>(enter)]);
    }
  }
}
}  // namespace

void blur(cairo_surface_t* surface, int radius) {
  if (radius <= 0 || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const std::ptrdiff_t stridePx = cairo_image_surface_get_stride(surface) / 4;
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  // Blur only the painted part and the margin the blur can spread into.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[y * stridePx + x] != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  // x1 is still -1 when no painted pixel was found, so there is nothing to blur.
  if (x1 < 0) return;
  const int r = std::max(1, radius / 2);  // three passes of r ~ one gaussian of about 1.5 r
  // Three passes spread paint by at most 3 r; radius 8 gives r = 4 and a margin of 13.
  const int margin = 3 * r + 1;
  x0 = std::max(0, x0 - margin);
  y0 = std::max(0, y0 - margin);
  x1 = std::min(w - 1, x1 + margin);
  y1 = std::min(h - 1, y1 + margin);
  uint32_t* origin = px + y0 * stridePx + x0;
  const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;
  std::vector<uint32_t> buffer;
  for (int pass = 0; pass < 3; ++pass) {
    // Rows first, then columns, by swapping the two steps.
    boxPass(origin, rw, rh, 1, stridePx, r, buffer);
    boxPass(origin, rh, rw, stridePx, 1, r, buffer);
  }
  cairo_surface_mark_dirty(surface);
}

void fadeEdges(cairo_surface_t* surface, int margin) {
  if (margin <= 0 || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const std::ptrdiff_t stridePx = cairo_image_surface_get_stride(surface) / 4;
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      if (d >= margin) continue;
      uint32_t& v = px[y * stridePx + x];
      // With margin 4, d = 0, 1, 2, 3 give k = 0, 64, 128, 192, so the outermost pixels become
      // fully transparent.
      const uint32_t k = static_cast<uint32_t>(256 * d / margin);  // premultiplied: scale all four
      v = ((((v >> 24) & 0xff) * k >> 8) << 24) | ((((v >> 16) & 0xff) * k >> 8) << 16) |
          ((((v >> 8) & 0xff) * k >> 8) << 8) | ((v & 0xff) * k >> 8);
    }
  cairo_surface_mark_dirty(surface);
}

// The layer matches the whole target, which must be an image surface. Only the transform is
// copied; colour, line width and clip start at cairo's defaults. Context and layer both belong to
// the caller until endSoftLayer takes them.
cairo_t* beginSoftLayer(cairo_t* cr, cairo_surface_t** layer) {
  cairo_surface_t* target = cairo_get_target(cr);
  int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  *layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* lc = cairo_create(*layer);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_set_matrix(lc, &m);
  return lc;
}

void endSoftLayer(cairo_t* cr, cairo_t* layerCr, cairo_surface_t* layer, int radius,
                  double alphaValue) {
  cairo_destroy(layerCr);
  blur(layer, radius);
  cairo_save(cr);
  // The layer is already in device pixels, so cr's transform would apply twice. The clip of cr
  // still holds, and radius does not scale with the transform.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, layer, 0, 0);
  cairo_paint_with_alpha(cr, alphaValue);
  cairo_restore(cr);
  cairo_surface_destroy(layer);
}

}  // namespace assetgen::draw
