// img/load/: the loading scene's backdrop (stretched), the title logo (shown half the screen tall
// in the middle) and the turning loading icon (bottom-right corner).
#include <cmath>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
using namespace paint;

const char* kTitleFont = "C059:style=Bold";

// A dusk sky over a mountain ridge with a smithy's silhouette and sparks rising from it.
void drawBackdrop(AssetOut& out) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, 960, 640);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 640);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.10, 0.07, 0.20);
  cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.36, 0.14, 0.26);
  cairo_pattern_add_color_stop_rgb(sky, 0.72, 0.85, 0.40, 0.20);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.98, 0.70, 0.35);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  Rng rng(11);
  for (int i = 0; i < 70; ++i) {  // first stars
    double x = rng.range(0, 960), y = rng.range(0, 250), r = rng.range(0.6, 1.8);
    circle(cr, x, y, r);
    setColor(cr, withAlpha(rgb(0xfff2d8), rng.range(0.3, 0.8) * (1 - y / 300)));
    cairo_fill(cr);
  }
  glow(cr, 480, 560, 420, rgb(0xffb050), 0.55);  // the sun just gone
  // Far and near ridges.
  auto ridge = [&](double base, double amp, double freq, uint64_t seed, Color col) {
    Rng r(seed);
    double ph1 = r.range(0, 6.28), ph2 = r.range(0, 6.28);
    cairo_move_to(cr, 0, 640);
    for (int x = 0; x <= 960; x += 8)
      cairo_line_to(cr, x,
                    base - amp * (0.6 * std::sin(x * freq + ph1) +
                                  0.4 * std::sin(x * freq * 2.7 + ph2)));
    cairo_line_to(cr, 960, 640);
    cairo_close_path(cr);
    setColor(cr, col);
    cairo_fill(cr);
  };
  ridge(470, 50, 0.006, 3, rgb(0x5a2c3c));
  ridge(520, 35, 0.009, 4, rgb(0x3a1c2a));
  ridge(575, 20, 0.013, 5, rgb(0x24121a));
  // Smithy silhouette at the right with a lit doorway and a smoking chimney.
  setColor(cr, rgb(0x160a0e));
  polygon(cr, {700, 640, 700, 520, 690, 520, 780, 455, 870, 520, 860, 520, 860, 640});
  cairo_fill(cr);
  cairo_rectangle(cr, 820, 455, 22, 50);
  cairo_fill(cr);
  roundRect(cr, 760, 565, 40, 75, 6);
  setColor(cr, rgb(0xffa040));
  cairo_fill(cr);
  glow(cr, 780, 600, 110, rgb(0xff8a30), 0.5);
  cairo_rectangle(cr, 720, 540, 22, 18);
  cairo_rectangle(cr, 818, 540, 22, 18);
  setColor(cr, rgb(0xffc060));
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i) {  // smoke
    ellipse(cr, 831 + i * 9 - i * i * 1.5, 440 - i * 26, 12 + i * 5, 9 + i * 3);
    setColor(cr, withAlpha(rgb(0x6a5060), 0.35 - i * 0.045));
    cairo_fill(cr);
  }
  for (int i = 0; i < 40; ++i) {  // sparks
    double x = 831 + rng.range(-60, 60), y = rng.range(300, 450);
    glow(cr, x, y, rng.range(3, 7), rgb(0xffb040), 0.9);
  }
  // Ground.
  cairo_rectangle(cr, 0, 610, 960, 30);
  setColor(cr, rgb(0x120709));
  cairo_fill(cr);
  out.savePng(c.surface, "img/load/bgB.png");
}

void drawLogo(AssetOut& out) {
  constexpr int W = 840, H = 420;
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  // A red sun disc behind the name.
  glow(cr, W / 2.0, H * 0.47, 190, rgb(0xff7a30), 0.45);  // stays inside the canvas: no edge
  circle(cr, W / 2.0, H * 0.45, 150);
  fillR(cr, rgb(0xe0452a), rgb(0xa21e1a), W / 2.0, H * 0.35, 170);
  stroke(cr, 6, withAlpha(kInk, 0.8));
  // The katana under the name: handle left, point right.
  katana(cr, 70, H * 0.77, 700, -3, rgb(0x2a2450));
  // The name: gold letters with a thick dark outline and a soft drop shadow.
  const char* name = "Tessavor";
  double px = 168;
  double w = textWidth(kTitleFont, px, name);
  if (w > W - 60) px *= (W - 60) / w;
  double base = H * 0.60;
  textPath(cr, kTitleFont, px, name, W / 2.0 + 6, base + 8, 0.5);
  setColor(cr, withAlpha(kInk, 0.55));
  cairo_fill(cr);
  textPath(cr, kTitleFont, px, name, W / 2.0, base, 0.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 16);
  setColor(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 7);
  setColor(cr, rgb(0x7a3a12));
  cairo_stroke_preserve(cr);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, base - px * 0.75, 0, base);
  cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.96, 0.72);
  cairo_pattern_add_color_stop_rgb(gold, 0.45, 0.98, 0.78, 0.28);
  cairo_pattern_add_color_stop_rgb(gold, 0.55, 0.85, 0.55, 0.12);
  cairo_pattern_add_color_stop_rgb(gold, 1, 0.98, 0.80, 0.35);
  cairo_set_source(cr, gold);
  cairo_fill(cr);
  cairo_pattern_destroy(gold);
  out.savePng(c.surface, "img/load/logo.png");
}

// Three swirling commas in a gold ring: a clear sense of direction as it turns.
void drawSpinner(AssetOut& out) {
  constexpr int S = 240;
  Canvas c(S, S);
  cairo_t* cr = c.cr;
  double cx = S / 2.0, cy = S / 2.0, R = S * 0.46;
  circle(cr, cx, cy, R);
  fillR(cr, rgb(0xffe08a), rgb(0xc07a1c), cx - 30, cy - 30, R * 1.6);
  stroke(cr, 7);
  circle(cr, cx, cy, R * 0.84);
  fillR(cr, rgb(0x4a1a16), rgb(0x1e0a08), cx, cy, R);
  stroke(cr, 4);
  const double d = R * 0.34, rh = R * 0.2;
  for (int i = 0; i < 3; ++i) {
    double t = i * 2 * M_PI / 3 - M_PI / 2;
    double hx = cx + d * std::cos(t), hy = cy + d * std::sin(t);
    auto at = [&](double r, double a) {
      return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    auto [ox, oy] = at(d + rh, t);
    auto [c1x, c1y] = at(d + rh * 0.75, t + 1.35);
    auto [c2x, c2y] = at(d + rh * 0.1, t + 0.6);
    auto [ix, iy] = at(d - rh, t);
    // Head on the leading side, tail following round the ring.
    cairo_new_path(cr);
    cairo_move_to(cr, ox, oy);
    cairo_arc(cr, cx, cy, d + rh, t, t + 1.75);
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, ix, iy);
    cairo_arc(cr, hx, hy, rh, t + M_PI, t + 2 * M_PI);
    cairo_close_path(cr);
    fillV(cr, rgb(0xfff0c0), rgb(0xe0a030), cy - R, cy + R);
    stroke(cr, 4);
  }
  out.savePng(c.surface, "img/load/btLoad.png");
}
}  // namespace

void drawLoading(AssetOut& out) {
  drawBackdrop(out);
  drawLogo(out);
  drawSpinner(out);
}

}  // namespace assetgen
