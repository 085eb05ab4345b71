// Drawing helpers for the item families (katanas, gems, materials, monsters) and anyone else who
// wants them: the shared basics of draw_core.h plus glints, seeded noise, blur-based glows.
// Everything is deterministic: the same inputs give the same pixels on every build.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "draw_core.h"

namespace assetgen::draw {

// The shared basics (colour, gradients, outlines, paths) are part of this library.
using namespace core;

// k > 0 towards white, k < 0 towards black; |k| beyond 1 counts as 1. Alpha kept.
Color tone(Color c, double k);

// The outline colour of the item families: a warm near-black.
inline constexpr Color kInk{0.13, 0.08, 0.07, 1};

// outline(cr, width, c) strokes the current path with round joins, keeping it; without a colour
// it strokes in the item ink.
using core::outline;
inline void outline(cairo_t* cr, double width) { core::outline(cr, width, kInk); }

// A four- (or n-) pointed glint: thin rays of length r.
void sparklePath(cairo_t* cr, double cx, double cy, double r, int points = 4, double rotRad = 0);
// A white glint with a soft halo (the sparkle on gems and polished metal).
void sparkle(cairo_t* cr, double cx, double cy, double r, Color c = {1, 1, 1, 1});

// Seeded hash noise: hash01 is white noise in [0, 1); valueNoise is smooth noise in [0, 1) with
// features one unit apart; fbm sums octaves of it (also in [0, 1)).
double hash01(uint32_t seed, int x, int y = 0);
double valueNoise(uint32_t seed, double x, double y);
double fbm(uint32_t seed, double x, double y, int octaves = 4);

// splitmix64: a small seeded generator for picking parameters.
class Rand {
 public:
  explicit Rand(uint64_t seed) : s_(seed) {}
  uint64_t next();
  double unit();                       // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  int below(int n);                    // [0, n); 0 when n <= 0
 private:
  uint64_t s_;
};

// Box blur (three passes, close to a gaussian) of an ARGB32 surface in place; radius in pixels.
void blur(cairo_surface_t* surface, int radius);
// Fades an ARGB32 surface to transparent over the last `margin` pixels at each picture edge, so a
// glow or haze never touches the border.
void fadeEdges(cairo_surface_t* surface, int margin);
// Draws `paint` into a scratch layer, blurs it by radius and composites it onto cr at alpha:
// the soft glow or shadow of whatever `paint` draws. paint receives a context on the layer with
// the same user-space transform as cr had at the call.
template <typename F>
void softLayer(cairo_t* cr, int radius, double alphaValue, F&& paint);

// --- implementation detail of softLayer ---
cairo_t* beginSoftLayer(cairo_t* cr, cairo_surface_t** layer);
void endSoftLayer(cairo_t* cr, cairo_t* layerCr, cairo_surface_t* layer, int radius,
                  double alphaValue);

template <typename F>
void softLayer(cairo_t* cr, int radius, double alphaValue, F&& paint) {
  cairo_surface_t* layer = nullptr;
  cairo_t* lc = beginSoftLayer(cr, &layer);
  paint(lc);
  endSoftLayer(cr, lc, layer, radius, alphaValue);
}

}  // namespace assetgen::draw
