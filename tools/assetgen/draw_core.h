// The drawing basics both helper libraries (draw_util.h for the item families, paint.h for the
// scenery and interface) are built on: the colour type, gradient fills, outlines and the common
// paths. Header-only, so every target that draws gets it without another source file.
// Everything is deterministic: the same inputs give the same pixels on every build.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace assetgen::core {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha in [0, 1].
inline Color rgb(uint32_t hex, double a = 1) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, a};
}

// Linear blend: t = 0 gives a, t = 1 gives b (alpha blended too).
inline Color mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// k > 0 towards white, k < 0 towards black by |k| (|k| in [0, 1]). Alpha kept.
inline Color shade(Color c, double k) {
  Color to = k >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
  return mix(c, to, std::fabs(k));
}

// The same colour with alpha a.
inline Color withAlpha(Color c, double a) { return {c.r, c.g, c.b, a}; }

// Makes c the source of cr.
inline void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

using Stop = std::pair<double, Color>;  // offset in [0, 1], colour

namespace detail {
inline void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const auto& [offset, c] : stops)
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}
}  // namespace detail

// A new linear gradient pattern (caller destroys) with the given stops.
inline cairo_pattern_t* linear(double x0, double y0, double x1, double y1,
                               std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  detail::addStops(p, stops);
  return p;
}

// A new radial gradient pattern (caller destroys) from (cx, cy) out to radius r.
inline cairo_pattern_t* radial(double cx, double cy, double r, std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  detail::addStops(p, stops);
  return p;
}

// Fills the current path with the pattern and destroys the pattern. The path is kept.
inline void fillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pattern);
}

// Strokes the current path in c with round joins and caps; the path is kept.
inline void outline(cairo_t* cr, double width, Color c) {
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
}

// Fills the current path with the pattern (destroyed), then outlines it; the path is kept.
inline void fillOutlined(cairo_t* cr, cairo_pattern_t* pattern, double lineWidth, Color ink) {
  fillWith(cr, pattern);
  outline(cr, lineWidth, ink);
}

// Paths (each starts a new sub-path; none fills or strokes).
inline void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

// Adds nothing when either radius is not positive (a flat ellipse would break the transform).
inline void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Corner radius r, limited to half the shorter side.
inline void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace assetgen::core
