// Drawing helpers shared by the scenery and interface families: the basics of draw_core.h plus
// two-colour fills, strokes, glows, text (shaped by HarfBuzz, drawn as cairo paths) and a seeded
// random source.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draw_core.h"

namespace assetgen::paint {

// The shared basics (colour, gradients, outlines, paths) are part of this library.
using namespace core;

// The outline colour of the scenery and interface: a warm near-black.
inline constexpr Color kInk{0.12, 0.07, 0.05, 1};

// More paths (each starts a new sub-path; none fills or strokes).
// A star of n points, the first pointing at angle rotDeg (0 = up).
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int n, double rotDeg = 0);
// Closed polygon through x0 y0 x1 y1 ...
void polygon(cairo_t* cr, const std::vector<double>& xy);

// Fills the current path (kept) with a vertical gradient from top (y0) to bottom (y1).
void fillV(cairo_t* cr, Color top, Color bottom, double y0, double y1);
// Fills the current path (kept) with a radial gradient, inner colour at (cx, cy).
void fillR(cairo_t* cr, Color inner, Color outer, double cx, double cy, double r);
// Strokes and clears the current path with round joins.
void stroke(cairo_t* cr, double width, Color c = kInk);
// The usual look: vertical gradient fill, then a dark outline; the path is cleared.
void fillOutlined(cairo_t* cr, Color top, Color bottom, double y0, double y1, double lineW);
// A soft round light (additive-looking glow) of radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Color c, double alpha);
// A light highlight band across the upper part of the current path (kept).
void gloss(cairo_t* cr, double y0, double y1, double alpha = 0.35);

// A plain katana for scenery and help pages (not one of the collectable designs): handle at
// (x, y), blade pointing along angleDeg (0 = right, clockwise), total length len.
void katana(cairo_t* cr, double x, double y, double len, double angleDeg,
            Color wrap = {0.45, 0.08, 0.1, 1});

// Text. fontPattern is a fontconfig pattern ("DejaVu Serif:style=Bold"). Adds the shaped text to
// the current path, its baseline at y, aligned by align (0 left, 0.5 centre, 1 right) around x.
// Returns the advance width; 0 when the font cannot be found (a line on stderr).
double textPath(cairo_t* cr, const std::string& fontPattern, double px, const std::string& utf8,
                double x, double y, double align = 0.5);
// The advance width the text would take.
double textWidth(const std::string& fontPattern, double px, const std::string& utf8);

// xorshift64*: the same numbers on every build.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next();
  double unit();                       // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  int below(int n);                    // [0, n)
 private:
  uint64_t s_;
};

// A surface and its context together; saves as PNG or JPEG.
struct Canvas {
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_surface_t* surface;
  cairo_t* cr;
  int w, h;
};

}  // namespace assetgen::paint
