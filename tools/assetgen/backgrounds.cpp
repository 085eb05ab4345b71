// img/bg/: the scenes' backdrops (all stretched over the screen) and the three veils.
// One light for all of them: a warm evening, lamps and forge fire against deep violet shade.
#include <cmath>
#include <string>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
using namespace paint;

// The stop offsets run from 0 at y to 1 at y + h, so a stop list works for a rectangle of any
// height. Setting the source makes cairo take its own reference, so destroying the pattern here
// only gives up the local one.
void gradientRect(cairo_t* cr, double x, double y, double w, double h,
                  std::initializer_list<std::pair<double, Color>> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  for (auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Fills from the origin, so a caller that wants the sky elsewhere must translate first, as
// drawSmithy does for its window.
void duskSky(cairo_t* cr, double w, double h) {
  gradientRect(
      cr, 0, 0, w, h,
      {{0, rgb(0x1b1233)}, {0.45, rgb(0x5a2448)}, {0.75, rgb(0xd2603a)}, {1, rgb(0xf6b25a)}});
}

void stars(cairo_t* cr, Rng& rng, double w, double h, int n) {
  for (int i = 0; i < n; ++i) {
    double x = rng.range(0, w), y = rng.range(0, h);
    circle(cr, x, y, rng.range(0.6, 1.7));
    // The alpha falls with height so that stars fade out towards the horizon: halfway down, at y =
    // h / 2, the 0.25 to 0.8 range becomes 0.125 to 0.4, and at y = h it reaches zero.
    setColor(cr, withAlpha(rgb(0xfff2d8), rng.range(0.25, 0.8) * (1 - y / h)));
    cairo_fill(cr);
  }
}

// A rolling ridge line from x 0 to w, filled down to `bottom`.
void ridge(cairo_t* cr, double w, double bottom, double base, double amp, double freq,
           uint64_t seed, Color col) {
  // A private generator keeps the outline tied to the seed argument alone, so adding a ridge does
  // not shift the random numbers the scene draws for its trees or stars.
  Rng r(seed);
  double p1 = r.range(0, 6.28), p2 = r.range(0, 6.28), p3 = r.range(0, 6.28);
  cairo_move_to(cr, 0, bottom);
  // The three sine weights add up to 1, so the line stays within base plus or minus amp. The loop
  // runs past w to put the last points outside the picture: for w = 960 it ends at x = 966, and
  // the closing edge at 968 is out of sight as well.
  for (double x = 0; x <= w + 8; x += 6)
    cairo_line_to(cr, x,
                  base -
                      amp * (0.55 * std::sin(x * freq + p1) + 0.3 * std::sin(x * freq * 2.3 + p2) +
                             0.15 * std::sin(x * freq * 5.1 + p3)));
  cairo_line_to(cr, w + 8, bottom);
  cairo_close_path(cr);
  setColor(cr, col);
  cairo_fill(cr);
}

// A layered pine, base at (x, y).
void pine(cairo_t* cr, double x, double y, double h, Color col, bool outline) {
  // Four tiers widen downwards around this measure. For h = 100 it is 42: the top tier spans y -
  // 100 to y - 46 with a half width of 18.9, the lowest y - 40 to y - 10 with 41.6. The widest
  // tier therefore reaches about 0.42 h to each side of x.
  double w = h * 0.42;
  // The trunk is filled before the tiers so that the lowest one, which ends at y - 0.1 h, overlaps
  // its top. It also reaches 0.02 h below y, which roots the tree slightly into the ground.
  cairo_rectangle(cr, x - h * 0.03, y - h * 0.12, h * 0.06, h * 0.14);
  setColor(cr, shade(col, -0.4));
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    double top = y - h + i * h * 0.2, bot = y - h * 0.1 - (3 - i) * h * 0.12;
    double hw = w * (0.45 + i * 0.18);
    polygon(cr, {x, top, x + hw, bot, x + hw * 0.25, bot - h * 0.03, x - hw * 0.25, bot - h * 0.03,
                 x - hw, bot});
  }
  // All four tiers are still one path here. Filling them together gives a single silhouette, while
  // the outlined variant also strokes each tier's edge and so shows the layers. The flat variant
  // suits the distant rows.
  if (outline) {
    fillV(cr, shade(col, 0.12), shade(col, -0.2), y - h, y);
    stroke(cr, 2.5, withAlpha(kInk, 0.8));
  } else {
    setColor(cr, col);
    cairo_fill(cr);
  }
}

// (x, y) lies inside the glass and s scales everything. The cord starts at y - 2.2 s and the lower
// cap ends at y + 1.25 s, so s = 16 gives a lantern about 55 units tall including its cord. The
// glow goes first to stay behind the body, and the caps go last to cover the rims of the glass.
void lantern(cairo_t* cr, double x, double y, double s) {
  glow(cr, x, y, s * 4.5, rgb(0xffa040), 0.45);
  cairo_move_to(cr, x, y - s * 2.2);
  cairo_line_to(cr, x, y - s * 1.2);
  stroke(cr, s * 0.18);
  roundRect(cr, x - s * 0.7, y - s * 1.2, s * 1.4, s * 2.2, s * 0.3);
  fillV(cr, rgb(0xfff0b0), rgb(0xff9a30), y - s, y + s);
  stroke(cr, s * 0.2);
  cairo_rectangle(cr, x - s * 0.85, y - s * 1.35, s * 1.7, s * 0.35);
  cairo_rectangle(cr, x - s * 0.85, y + s * 0.9, s * 1.7, s * 0.35);
  fillV(cr, rgb(0x5a3a28), rgb(0x2a1a12), y - s * 1.35, y + s * 1.25);
  stroke(cr, s * 0.15);
}

// The handle tapers from y - 0.6 s down to y + 1.8 s and the flame rises to y - 2.6 s. The flame
// is painted after the handle so that its base hides the handle's top edge, and the glow is
// centred on the flame rather than on (x, y).
void torch(cairo_t* cr, double x, double y, double s) {
  glow(cr, x, y - s * 1.4, s * 6, rgb(0xff8a2a), 0.5);
  polygon(cr, {x - s * 0.35, y - s * 0.6, x + s * 0.35, y - s * 0.6, x + s * 0.18, y + s * 1.8,
               x - s * 0.18, y + s * 1.8});
  fillOutlined(cr, rgb(0x7a5030), rgb(0x3a2414), y, y + s * 2, s * 0.15);
  // Two mirrored curves start and end at the tip, so the outline closes without an extra line.
  cairo_move_to(cr, x, y - s * 2.6);
  cairo_curve_to(cr, x + s * 0.9, y - s * 1.6, x + s * 0.7, y - s * 0.5, x, y - s * 0.55);
  cairo_curve_to(cr, x - s * 0.7, y - s * 0.5, x - s * 0.9, y - s * 1.6, x, y - s * 2.6);
  fillV(cr, rgb(0xfff2a0), rgb(0xff6a1a), y - s * 2.6, y - s * 0.5);
  stroke(cr, s * 0.12, withAlpha(rgb(0x8a2a08), 0.8));
}

// Rows of bricks or stone blocks with light mortar lines; colours vary a little per block.
void blocks(cairo_t* cr, Rng& rng, double x0, double y0, double w, double h, double bw, double bh,
            Color base, double lineW) {
  // Blocks are drawn whole and may overhang the area, so the clip trims them to the rectangle.
  // With h = 230 and bh = 24 the tenth row starts at 216 and would end at 240. The save and
  // restore pair keeps the clip from affecting later drawing.
  cairo_save(cr);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_clip(cr);
  for (int row = 0; row * bh < h; ++row) {
    // Odd rows start half a block to the left, which staggers the joints. The loop still runs up
    // to the right edge, so the shift leaves no gap there.
    double off = (row % 2) * bw / 2;
    for (double x = x0 - off; x < x0 + w; x += bw) {
      double y = y0 + row * bh;
      roundRect(cr, x + lineW / 2, y + lineW / 2, bw - lineW, bh - lineW, bh * 0.12);
      Color c = shade(base, rng.range(-0.12, 0.1));
      fillV(cr, shade(c, 0.08), shade(c, -0.12), y, y + bh);
      stroke(cr, lineW, withAlpha(kInk, 0.55));
    }
  }
  cairo_restore(cr);
}

// There is no clip here, so w should be a multiple of pw or the last plank sticks out on the
// right. Both callers keep to that: 960 / 60 gives 16 planks and 960 / 80 gives 12.
void planksV(cairo_t* cr, Rng& rng, double x0, double y0, double w, double h, double pw,
             Color base) {
  for (double x = x0; x < x0 + w; x += pw) {
    cairo_rectangle(cr, x, y0, pw, h);
    Color c = shade(base, rng.range(-0.1, 0.08));
    // The gradient runs across the plank, darker at both edges and darkest on the right, so
    // neighbouring boards read as separate, slightly rounded pieces.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + pw, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, shade(c, -0.15).r, shade(c, -0.15).g, shade(c, -0.15).b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, shade(c, -0.2).r, shade(c, -0.2).g, shade(c, -0.2).b);
    cairo_set_source(cr, p);
    // The fill must preserve the rectangle because the outline stroke below uses the same path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke(cr, 2, withAlpha(kInk, 0.6));
    for (int k = 0; k < 3; ++k) {  // grain
      // Grain marks may be centred right at the lower edge and spill past it. In the smithy the
      // floor, painted later, covers that spill.
      double gx = x + rng.range(0.2, 0.8) * pw, gy = y0 + rng.range(0, h);
      ellipse(cr, gx, gy, 2, rng.range(8, 20));
      setColor(cr, withAlpha(kInk, 0.25));
      cairo_fill(cr);
    }
  }
}

// (cx, by) is the middle of the stump's foot, and s scales the whole shape. The face lies 1.28 s
// above by and the horn reaches 1.1 s to the left: with s = 150 at (520, 612) the face is at y =
// 420 and the horn tip at x = 355.
void anvilShape(cairo_t* cr, double cx, double by, double s) {
  // Stump.
  roundRect(cr, cx - s * 0.55, by - s * 0.7, s * 1.1, s * 0.7, s * 0.08);
  fillOutlined(cr, rgb(0x8a5a34), rgb(0x4a2c18), by - s * 0.7, by, s * 0.05);
  // Anvil body: horn to the left, flat face on top.
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s * 1.1, by - s * 1.15);
  cairo_curve_to(cr, cx - s * 0.8, by - s * 1.1, cx - s * 0.6, by - s * 1.05, cx - s * 0.5,
                 by - s * 1.0);
  cairo_line_to(cr, cx - s * 0.3, by - s * 0.85);
  cairo_line_to(cr, cx - s * 0.4, by - s * 0.72);
  cairo_line_to(cr, cx + s * 0.4, by - s * 0.72);
  cairo_line_to(cr, cx + s * 0.3, by - s * 0.85);
  cairo_line_to(cr, cx + s * 0.7, by - s * 1.0);
  cairo_line_to(cr, cx + s * 0.7, by - s * 1.28);
  cairo_line_to(cr, cx - s * 0.5, by - s * 1.28);
  cairo_curve_to(cr, cx - s * 0.7, by - s * 1.25, cx - s * 0.9, by - s * 1.2, cx - s * 1.1,
                 by - s * 1.15);
  cairo_close_path(cr);
  fillOutlined(cr, rgb(0x7a8290), rgb(0x2e323a), by - s * 1.3, by - s * 0.7, s * 0.05);
  // A pale strip along the top of the flat face, from the root of the horn to the right end,
  // suggests polished steel.
  cairo_rectangle(cr, cx - s * 0.5, by - s * 1.28, s * 1.2, s * 0.06);
  setColor(cr, withAlpha(rgb(0xd8e0ea), 0.8));
  cairo_fill(cr);
}

void savePngOrJpeg(AssetOut& out, Canvas& c, const std::string& rel) {
  // The extension picks the format, and it must be lower case. The length check comes first
  // because size() - 4 would wrap around for a shorter name and make compare throw.
  if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".jpg") == 0)
    out.saveJpeg(c.surface, rel, 92);
  else out.savePng(c.surface, rel);
}

// --- the hub: a smithy at dusk ------------------------------------------------------------------
void drawSmithy(AssetOut& out) {
  // The scene is painted back to front, so each step may cover the feet and edges of earlier ones.
  // Moving a block of code changes what hides what.
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  Rng rng(101);
  planksV(cr, rng, 0, 0, 960, 520, 60, rgb(0x6a4028));
  // Roof beam and posts.
  cairo_rectangle(cr, 0, 40, 960, 36);
  fillOutlined(cr, rgb(0x5a3220), rgb(0x3a1e12), 40, 76, 3);
  for (double x : {150.0, 810.0}) {
    cairo_rectangle(cr, x - 18, 76, 36, 444);
    fillOutlined(cr, rgb(0x5a3220), rgb(0x3a1e12), 76, 520, 3);
  }
  // Window onto the evening.
  double wx = 330, wy = 110, ww = 300, wh = 210;
  // The sky and ridges draw from (0, 0) and the ridges run past their width, so the window needs
  // both the translation and the clip. The restore drops the two together, and the coordinates
  // after it are those of the wall again.
  cairo_save(cr);
  roundRect(cr, wx, wy, ww, wh, 10);
  cairo_clip(cr);
  cairo_translate(cr, wx, wy);
  duskSky(cr, ww, wh);
  glow(cr, ww * 0.5, wh * 0.95, 150, rgb(0xffc060), 0.7);
  ridge(cr, ww, wh, wh * 0.82, 18, 0.03, 7, rgb(0x4a2236));
  ridge(cr, ww, wh, wh * 0.92, 10, 0.05, 8, rgb(0x2a1424));
  cairo_restore(cr);
  // The frame is stroked outside the clip. Its 12 unit line straddles the edge of the opening, and
  // the inner half would be all that showed if the clip were still active.
  roundRect(cr, wx, wy, ww, wh, 10);
  stroke(cr, 12, rgb(0x3a1e12));
  cairo_move_to(cr, wx + ww / 2, wy);
  cairo_line_to(cr, wx + ww / 2, wy + wh);
  cairo_move_to(cr, wx, wy + wh / 2);
  cairo_line_to(cr, wx + ww, wy + wh / 2);
  stroke(cr, 8, rgb(0x3a1e12));
  // Sword rack on the left wall.
  cairo_rectangle(cr, 195, 150, 110, 16);
  cairo_rectangle(cr, 195, 420, 110, 16);
  fillOutlined(cr, rgb(0x8a5a34), rgb(0x5a3820), 150, 436, 2.5);
  katana(cr, 215, 440, 300, -90, rgb(0x7a1820));
  katana(cr, 250, 440, 290, -90, rgb(0x1e2a5a));
  katana(cr, 285, 440, 280, -90, rgb(0x2a4a22));
  // Forge on the right: brick hearth, glowing mouth, hood.
  glow(cr, 820, 420, 320, rgb(0xff7a2a), 0.45);
  // The hearth reaches down to y = 530, ten units below the floor line. The floor painted later
  // cuts it off cleanly at 520.
  blocks(cr, rng, 700, 300, 240, 230, 48, 24, rgb(0x8a4a36), 2);
  polygon(cr, {690, 300, 950, 300, 900, 150, 740, 150});
  fillOutlined(cr, rgb(0x4a3a36), rgb(0x2a201e), 150, 300, 3);
  cairo_rectangle(cr, 780, 0, 80, 150);
  fillOutlined(cr, rgb(0x4a3a36), rgb(0x2a201e), 0, 150, 3);
  roundRect(cr, 745, 390, 150, 90, 40);
  fillR(cr, rgb(0xfff2a0), rgb(0xe04a10), 820, 470, 110);
  stroke(cr, 4);
  for (int i = 0; i < 9; ++i) {  // coals
    // Alternate coals sit 6 units higher, at y = 466 instead of 472, which makes the row look
    // heaped. Their centres run from x = 760 to 888, inside the mouth.
    circle(cr, 760 + i * 16, 472 - (i % 2) * 6, 10);
    fillR(cr, rgb(0xffd060), rgb(0x8a1a08), 760 + i * 16, 468, 12);
    stroke(cr, 1.5, withAlpha(kInk, 0.6));
  }
  // Floor.
  gradientRect(cr, 0, 520, 960, 120, {{0, rgb(0x4a3228)}, {1, rgb(0x24160f)}});
  // Floor joints spread from 40 units apart at the wall to 160 at the lower edge, for perspective.
  // The line for i = 6 is vertical at x = 480, while i = 0 runs from x = 240 out to -480.
  for (int i = 0; i < 12; ++i) {
    cairo_move_to(cr, 480 + (i - 6) * 40, 520);
    cairo_line_to(cr, 480 + (i - 6) * 160, 640);
  }
  cairo_move_to(cr, 0, 560);
  cairo_line_to(cr, 960, 560);
  cairo_move_to(cr, 0, 605);
  cairo_line_to(cr, 960, 605);
  // The joints and the two cross lines share one stroke. Stroked separately, the translucent ink
  // would double up and leave darker dots at the crossings.
  stroke(cr, 2, withAlpha(kInk, 0.4));
  cairo_move_to(cr, 0, 520);
  cairo_line_to(cr, 960, 520);
  stroke(cr, 4, rgb(0x2a160c));
  // Anvil in the middle of the room, lanterns from the beam.
  ellipse(cr, 520, 612, 120, 14);
  setColor(cr, withAlpha(kInk, 0.4));
  cairo_fill(cr);
  anvilShape(cr, 520, 612, 150);
  lantern(cr, 90, 140, 16);
  lantern(cr, 660, 140, 16);
  // These glows repeat the light sources on top of the finished objects, so the warm light falls
  // on the anvil and bricks and not only on the wall behind them.
  glow(cr, 820, 440, 260, rgb(0xff8a3a), 0.3);
  glow(cr, 90, 150, 90, rgb(0xffb050), 0.3);
  glow(cr, 660, 150, 90, rgb(0xffb050), 0.3);
  // Dusk tint over everything.
  cairo_rectangle(cr, 0, 0, 960, 640);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 640);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.15, 0.05, 0.2, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.15, 0.05, 0.2, 0.1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  savePngOrJpeg(out, c, "img/bg/bg1.png");
}

// --- gathering: the forest and the mine ------------------------------------------------------------
void drawForest(AssetOut& out) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  Rng rng(303);
  duskSky(cr, 960, 640);
  // The stars use a height of 200 rather than the full 640, so they have faded out well above the
  // glow on the horizon.
  stars(cr, rng, 960, 200, 40);
  glow(cr, 600, 420, 360, rgb(0xffc070), 0.6);
  ridge(cr, 960, 640, 380, 40, 0.007, 31, rgb(0x6a3048));
  // Depth comes from growth and order: this far row is 110 to 160 tall, the next 170 to 230, and
  // the framing pair over 500. Spacing of 40 takes the row from x = 0 to about 1000, so it covers
  // the right edge despite the jitter.
  for (int i = 0; i < 26; ++i)
    pine(cr, i * 40 + rng.range(-10, 10), 430 + rng.range(-10, 10), rng.range(110, 160),
         rgb(0x4a2a44), false);
  ridge(cr, 960, 640, 460, 16, 0.01, 32, rgb(0x3a2038));
  for (int i = 0; i < 16; ++i)
    pine(cr, i * 64 + rng.range(-14, 14), 500 + rng.range(-8, 8), rng.range(170, 230),
         rgb(0x2e3a30), false);
  // Light rays through the trees.
  for (int i = 0; i < 5; ++i) {
    double x = 380 + i * 90;
    // Each ray widens from 40 units at the top to 100 at the bottom and slants to the left. The
    // alpha is tiny because the rays lie over the sky and both rows of trees. The meadow is
    // painted afterwards, so they end behind it.
    polygon(cr, {x, 0, x + 40, 0, x - 120, 640, x - 220, 640});
    setColor(cr, withAlpha(rgb(0xffd090), 0.035));
    cairo_fill(cr);
  }
  // Meadow.
  cairo_move_to(cr, 0, 520);
  cairo_curve_to(cr, 300, 490, 650, 540, 960, 505);
  cairo_line_to(cr, 960, 640);
  cairo_line_to(cr, 0, 640);
  cairo_close_path(cr);
  fillV(cr, rgb(0x5a7a3a), rgb(0x2a3a1c), 500, 640);
  stroke(cr, 3, withAlpha(kInk, 0.7));
  for (int i = 0; i < 160; ++i) {  // grass tufts
    // Tufts start at y = 530, below the meadow's upper edge, which stays between about 505 and
    // 520, so none is rooted in the trees behind.
    double x = rng.range(0, 960), y = rng.range(530, 640), hgt = rng.range(6, 14);
    cairo_move_to(cr, x - 3, y);
    cairo_line_to(cr, x - 5, y - hgt);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 1, y - hgt * 1.2);
    cairo_move_to(cr, x + 3, y);
    cairo_line_to(cr, x + 6, y - hgt);
    stroke(cr, 1.6, withAlpha(rgb(0x8aa85a), 0.7));
  }
  // Two big framing pines at the sides, sharp with outlines.
  pine(cr, 40, 640, 560, rgb(0x2a4a34), true);
  pine(cr, 930, 640, 520, rgb(0x2a4a34), true);
  for (int i = 0; i < 30; ++i)
    glow(cr, rng.range(80, 880), rng.range(300, 600), rng.range(3, 6), rgb(0xfff0a0), 0.9);
  savePngOrJpeg(out, c, "img/bg/bg3.png");
}

void rockWall(cairo_t* cr, Rng& rng, double w, double h, Color base) {
  // The darker base is painted over the whole surface first because the stones are scattered at
  // random and may leave gaps, which then read as deep cracks.
  setColor(cr, shade(base, -0.3));
  cairo_paint(cr);
  for (int i = 0; i < 140; ++i) {
    // Centres may lie up to 40 units outside the picture, which lets stones cover the borders as
    // densely as the middle.
    double cx = rng.range(-40, w + 40), cy = rng.range(-40, h + 40), r = rng.range(30, 80);
    cairo_new_sub_path(cr);
    int n = 7;
    for (int k = 0; k < n; ++k) {
      // Corners sit 2π / 7, about 0.9 radians, apart. The jitter of at most 0.3 each way is less
      // than half of that, so the corners keep their order around the centre and the outline
      // cannot cross itself.
      double a = k * 2 * M_PI / n + rng.range(-0.3, 0.3), rr = r * rng.range(0.7, 1.1);
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a) * 0.75);
    }
    cairo_close_path(cr);
    Color col = shade(base, rng.range(-0.2, 0.12));
    fillV(cr, shade(col, 0.1), shade(col, -0.2), cy - r, cy + r);
    stroke(cr, 2.5, withAlpha(kInk, 0.6));
  }
}

void drawMine(AssetOut& out) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  Rng rng(404);
  rockWall(cr, rng, 960, 640, rgb(0x5a4a4e));
  // Ore veins glinting in the rock.
  const uint32_t ores[] = {0xffc040, 0x60d0ff, 0xff6070, 0xb0ff80};
  for (int i = 0; i < 26; ++i) {
    // Veins stop at y = 470 so that they stay on the wall above the floor line at 520. They are
    // drawn before the darkness, which dims those far from the centre.
    double x = rng.range(20, 940), y = rng.range(20, 470);
    Color col = rgb(ores[i % 4]);
    glow(cr, x, y, 16, col, 0.5);
    polygon(cr, {x, y - 7, x + 5, y, x, y + 7, x - 5, y});
    fillOutlined(cr, shade(col, 0.5), col, y - 7, y + 7, 1.5);
  }
  // Darkness deeper in the tunnel.
  cairo_rectangle(cr, 0, 0, 960, 640);
  // The gradient is clear within 60 units of (480, 330) and reaches its full 0.55 at 560. The
  // corners are farther away than that, and cairo extends the last colour to them.
  cairo_pattern_t* p = cairo_pattern_create_radial(480, 330, 60, 480, 330, 560);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.02, 0.05, 0.55);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The tunnel going on into the dark.
  cairo_new_path(cr);
  // The opening starts at y = 522, just below the floor line, so the floor hides its lower edge.
  // With control points at 300 the crown of the curve lies at 0.25 * 522 + 0.75 * 300 = 355.5.
  cairo_move_to(cr, 330, 522);
  cairo_curve_to(cr, 330, 300, 630, 300, 630, 522);
  cairo_close_path(cr);
  fillR(cr, rgb(0x050204), rgb(0x2a2024), 480, 500, 200);
  stroke(cr, 4, withAlpha(kInk, 0.8));
  // Timber frame.
  for (double x : {110.0, 850.0}) {
    cairo_rectangle(cr, x - 22, 90, 44, 450);
    fillOutlined(cr, rgb(0x8a5a34), rgb(0x4a2c18), 90, 540, 3);
  }
  cairo_rectangle(cr, 60, 70, 840, 44);
  fillOutlined(cr, rgb(0x9a6a3c), rgb(0x5a3820), 70, 114, 3);
  // Floor and rails running into the dark.
  gradientRect(cr, 0, 520, 960, 120, {{0, rgb(0x3a2e2c)}, {1, rgb(0x1e1614)}});
  for (int i = 0; i < 7; ++i) {
    // The quadratic term widens the gaps towards the viewer: the sleepers start at 530, 536.4,
    // 547.6, 563.6 and so on. They also grow wider and thicker. The rails are stroked afterwards
    // so that they lie on top.
    double y = 530 + i * i * 2.4 + i * 4;
    double hw = 60 + i * 40;
    cairo_rectangle(cr, 480 - hw, y, 2 * hw, 6 + i);
    fillOutlined(cr, rgb(0x6a4a30), rgb(0x3a2818), y, y + 6 + i, 1.5);
  }
  cairo_move_to(cr, 440, 522);
  cairo_line_to(cr, 220, 640);
  cairo_move_to(cr, 520, 522);
  cairo_line_to(cr, 740, 640);
  stroke(cr, 7, rgb(0x9aa0aa));
  cairo_move_to(cr, 0, 520);
  cairo_line_to(cr, 960, 520);
  stroke(cr, 3, withAlpha(kInk, 0.7));
  lantern(cr, 200, 150, 15);
  lantern(cr, 760, 150, 15);
  // A cart of ore at the side.
  polygon(cr, {740, 520, 900, 520, 880, 590, 760, 590});
  fillOutlined(cr, rgb(0x6a5040), rgb(0x3a2a20), 520, 590, 3);
  for (int i = 0; i < 7; ++i) {
    // The lumps are drawn over the cart's rim in a repeating rise of 515, 509 and 503, which gives
    // the load an uneven top.
    circle(cr, 765 + i * 20, 515 - (i % 3) * 6, 14);
    fillOutlined(cr, rgb(0x8a8a96), rgb(0x4a4a56), 500, 530, 2);
  }
  circle(cr, 785, 595, 14);
  circle(cr, 855, 595, 14);
  fillOutlined(cr, rgb(0x4a4a50), rgb(0x2a2a30), 580, 610, 3);
  savePngOrJpeg(out, c, "img/bg/bg4.png");
}

// --- the forge: the furnace behind the anvil (the anvil itself is a separate picture) --------------
void drawForge(AssetOut& out) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  Rng rng(505);
  blocks(cr, rng, 0, 0, 960, 640, 80, 40, rgb(0x6a3a32), 3);
  // The wash darkens the bricks before the furnace is added, so the fire and its glow keep their
  // full brightness against the wall.
  cairo_rectangle(cr, 0, 0, 960, 640);
  setColor(cr, withAlpha(rgb(0x1a0810), 0.35));
  cairo_fill(cr);
  // Furnace: a stone arch with roaring fire, top centre.
  glow(cr, 480, 200, 420, rgb(0xff6a20), 0.55);
  cairo_new_path(cr);
  cairo_move_to(cr, 300, 330);
  cairo_line_to(cr, 300, 150);
  // With y pointing down, the arc from π to 2π is the upper half. It starts at (300, 150), where
  // the left side ends, and finishes above the right side. The radius of 180 takes the crown to y
  // = -30, outside the picture, and the fill gradient starts there too.
  cairo_arc(cr, 480, 150, 180, M_PI, 2 * M_PI);
  cairo_line_to(cr, 660, 330);
  cairo_close_path(cr);
  fillOutlined(cr, rgb(0x5a4a48), rgb(0x2e2424), -30, 330, 4);
  cairo_new_path(cr);
  cairo_move_to(cr, 370, 320);
  cairo_line_to(cr, 370, 170);
  cairo_arc(cr, 480, 170, 110, M_PI, 2 * M_PI);
  cairo_line_to(cr, 590, 320);
  cairo_close_path(cr);
  fillR(cr, rgb(0xfff6b0), rgb(0xd0400c), 480, 300, 200);
  stroke(cr, 4);
  for (int i = 0; i < 7; ++i) {  // tongues of flame
    double x = 385 + i * 30;
    cairo_move_to(cr, x - 16, 320);
    // Flame tips repeat at y = 200, 220 and 240. The feet all stand at 320, where the stone ledge
    // drawn next covers the line they start from.
    cairo_curve_to(cr, x - 18, 280, x + 4, 260, x, 200 + (i % 3) * 20);
    cairo_curve_to(cr, x + 12, 250, x + 20, 280, x + 16, 320);
    cairo_close_path(cr);
    setColor(cr, withAlpha(rgb(0xffe070), 0.75));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 280, 320, 400, 40);
  fillOutlined(cr, rgb(0x7a6a66), rgb(0x4a3e3c), 320, 360, 4);
  // Tools on the walls: tongs and hammers.
  auto hammer = [&](double x, double y, double s) {
    cairo_rectangle(cr, x - s * 0.08, y, s * 0.16, s * 1.3);
    fillOutlined(cr, rgb(0x9a6a3c), rgb(0x5a3820), y, y + s * 1.3, 2.5);
    roundRect(cr, x - s * 0.4, y - s * 0.1, s * 0.8, s * 0.32, s * 0.05);
    fillOutlined(cr, rgb(0x9aa2b0), rgb(0x4a5058), y - s * 0.1, y + s * 0.22, 2.5);
  };
  hammer(110, 130, 120);
  hammer(190, 160, 100);
  hammer(850, 130, 120);
  for (double x : {770.0, 800.0}) {  // tongs
    cairo_move_to(cr, x, 120);
    // The two arms lean towards each other, from 30 units apart at the top to 2 at the bottom. The
    // test against 780 only tells the left arm from the right. A 9 unit dark stroke under a 5 unit
    // grey one leaves an outline of 2 on each side.
    cairo_line_to(cr, x + (x < 780 ? 14 : -14), 300);
    stroke(cr, 9, kInk);
    cairo_move_to(cr, x, 120);
    cairo_line_to(cr, x + (x < 780 ? 14 : -14), 300);
    stroke(cr, 5, rgb(0x6a6e78));
  }
  // Floor in front: the anvil stands on it.
  gradientRect(cr, 0, 470, 960, 170, {{0, rgb(0x3a2a26)}, {1, rgb(0x1a1210)}});
  cairo_move_to(cr, 0, 470);
  cairo_line_to(cr, 960, 470);
  stroke(cr, 4, withAlpha(kInk, 0.8));
  glow(cr, 480, 520, 300, rgb(0xff8a30), 0.25);
  for (int i = 0; i < 40; ++i)
    glow(cr, rng.range(320, 640), rng.range(40, 340), rng.range(2, 5), rgb(0xffc060), 0.9);
  savePngOrJpeg(out, c, "img/bg/bg5.png");
}

// --- gate defence: a wide field the view drifts across ----------------------------------------------
void drawBattlefield(AssetOut& out) {
  constexpr int W = 1440, H = 960;
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  Rng rng(606);
  // The sky ends at y = 720. The first ridge covers what is left: its line stays between 470 and
  // 650 and it is filled down to H.
  duskSky(cr, W, H * 0.75);
  stars(cr, rng, W, 300, 80);
  glow(cr, 900, 620, 520, rgb(0xffc070), 0.6);
  circle(cr, 900, 560, 70);
  setColor(cr, withAlpha(rgb(0xffe0a0), 0.9));
  cairo_fill(cr);
  ridge(cr, W, H, 560, 90, 0.004, 61, rgb(0x6a3050));
  // A castle on the far hill: keep, towers, battlements, lit windows.
  setColor(cr, rgb(0x4a2440));
  // The castle's parts overlap but go into one path and one fill, so they merge into a silhouette
  // without seams. The roof triangles run in the same direction as cairo's rectangles. Under the
  // default winding rule the overlaps therefore stay filled.
  cairo_rectangle(cr, 1090, 470, 220, 90);
  cairo_rectangle(cr, 1160, 400, 80, 160);
  cairo_rectangle(cr, 1080, 420, 40, 140);
  cairo_rectangle(cr, 1280, 420, 40, 140);
  // Battlements are 10 wide every 20 units, the last ending at x = 1300 on a wall that ends at
  // 1310. The keep's four, 12 wide every 22, end at 1238 on a keep that ends at 1240.
  for (int i = 0; i < 11; ++i) cairo_rectangle(cr, 1090 + i * 20, 460, 10, 10);
  for (int i = 0; i < 4; ++i) cairo_rectangle(cr, 1160 + i * 22, 390, 12, 10);
  polygon(cr, {1074, 422, 1100, 380, 1126, 422});
  polygon(cr, {1274, 422, 1300, 380, 1326, 422});
  cairo_fill(cr);
  setColor(cr, rgb(0xffc060));
  for (double x : {1180.0, 1210.0}) cairo_rectangle(cr, x, 430, 8, 14);
  cairo_rectangle(cr, 1096, 450, 7, 12);
  cairo_rectangle(cr, 1296, 450, 7, 12);
  cairo_fill(cr);
  ridge(cr, W, H, 620, 40, 0.006, 62, rgb(0x4a2a40));
  for (int i = 0; i < 30; ++i)
    pine(cr, i * 50 + rng.range(-12, 12), 650 + rng.range(-10, 10), rng.range(90, 130),
         rgb(0x3a2a3a), false);
  // The field where the slimes come.
  cairo_move_to(cr, 0, 650);
  cairo_curve_to(cr, 400, 630, 1000, 670, W, 640);
  cairo_line_to(cr, W, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  fillV(cr, rgb(0x6a8a3e), rgb(0x2e4a22), 640, H);
  stroke(cr, 3, withAlpha(kInk, 0.7));
  // A worn road across it.
  cairo_move_to(cr, 0, 760);
  // The upper edge runs left to right and the lower one back from right to left, so the closed
  // shape is a ribbon. Drawing both in the same direction would make the outline cross itself.
  cairo_curve_to(cr, 500, 730, 900, 790, W, 750);
  cairo_line_to(cr, W, 880);
  cairo_curve_to(cr, 900, 910, 500, 860, 0, 890);
  cairo_close_path(cr);
  fillV(cr, rgb(0xa08058), rgb(0x6a5038), 740, 900);
  stroke(cr, 2.5, withAlpha(kInk, 0.5));
  for (int i = 0; i < 60; ++i) {
    ellipse(cr, rng.range(0, W), rng.range(770, 880), rng.range(3, 8), rng.range(2, 4));
    setColor(cr, withAlpha(rgb(0x5a4028), 0.6));
    cairo_fill(cr);
  }
  for (int i = 0; i < 300; ++i) {
    double x = rng.range(0, W), y = rng.range(670, H), hgt = rng.range(6, 16);
    // Tufts that would grow on the road are dropped, not moved. The band takes 165 of the 290
    // units between 670 and H, so on average about 130 of the 300 attempts leave grass.
    if (y > 735 && y < 900) continue;
    cairo_move_to(cr, x - 3, y);
    cairo_line_to(cr, x - 5, y - hgt);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 1, y - hgt * 1.2);
    cairo_move_to(cr, x + 3, y);
    cairo_line_to(cr, x + 6, y - hgt);
    stroke(cr, 1.8, withAlpha(rgb(0x9ab860), 0.7));
  }
  // Banners of the defenders at the left.
  for (int i = 0; i < 3; ++i) {
    double x = 60 + i * 110, y = 640;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 170);
    stroke(cr, 5, rgb(0x3a2418));
    polygon(cr, {x + 2, y - 168, x + 50, y - 160, x + 44, y - 120, x + 2, y - 112});
    fillOutlined(cr, rgb(0xd2382a), rgb(0x8a1a14), y - 170, y - 110, 2.5);
    circle(cr, x + 24, y - 140, 9);
    setColor(cr, rgb(0xf6d070));
    cairo_fill(cr);
  }
  savePngOrJpeg(out, c, "img/bg/bg6.png");
}

// --- the dungeon tower ----------------------------------------------------------------------------
void drawDungeon(AssetOut& out) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  Rng rng(707);
  blocks(cr, rng, 0, 0, 960, 640, 96, 56, rgb(0x4a4660), 3);
  // Three tall arches opening onto the night.
  for (int i = 0; i < 3; ++i) {
    double cx = 200 + i * 280, top = 120, bot = 470, hw = 80;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - hw, bot);
    cairo_line_to(cr, cx - hw, top + hw);
    cairo_arc(cr, cx, top + hw, hw, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + hw, bot);
    cairo_close_path(cr);
    fillV(cr, rgb(0x1a1438), rgb(0x4a2448), top, bot);
    // The clip takes over the arch path, so the stars stay inside the opening, and the restore
    // lifts it again before the rim is drawn.
    cairo_save(cr);
    cairo_clip(cr);
    // Each arch has its own generator, so the three skies differ and changing the number of stars
    // leaves the other random draws in the scene alone.
    Rng s(710 + i);
    for (int k = 0; k < 12; ++k) {
      circle(cr, cx + s.range(-hw, hw), s.range(top, bot - 100), s.range(0.8, 1.8));
      setColor(cr, withAlpha(rgb(0xfff2d8), 0.7));
      cairo_fill(cr);
    }
    cairo_restore(cr);
    // Clipping consumed the path, and cairo's restore does not bring a path back, so the arch is
    // traced again. It is left open this time so that no rim is drawn along the sill.
    cairo_move_to(cr, cx - hw, bot);
    cairo_line_to(cr, cx - hw, top + hw);
    cairo_arc(cr, cx, top + hw, hw, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + hw, bot);
    stroke(cr, 10, rgb(0x2a2638));
  }
  // The middle torches hang halfway between the arches: the first opening ends at x = 280 and the
  // second starts at 400, so 340 is the centre of that pillar.
  for (double x : {60.0, 340.0, 620.0, 900.0}) torch(cr, x, 260, 18);
  // Stone floor.
  gradientRect(cr, 0, 470, 960, 170, {{0, rgb(0x3a3648)}, {1, rgb(0x16141e)}});
  for (int i = 0; i < 4; ++i) {
    // Rows lie at y = 470, 492, 538 and 608, with gaps of 22, 46 and 70, so the slabs seem to grow
    // towards the viewer.
    double y = 470 + i * i * 12 + i * 10;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 960, y);
  }
  for (int i = -8; i <= 8; ++i) {
    cairo_move_to(cr, 480 + i * 60, 470);
    cairo_line_to(cr, 480 + i * 150, 640);
  }
  stroke(cr, 2, withAlpha(kInk, 0.5));
  cairo_move_to(cr, 0, 470);
  cairo_line_to(cr, 960, 470);
  stroke(cr, 4, withAlpha(kInk, 0.8));
  // Cool shade from above.
  gradientRect(cr, 0, 0, 960, 640, {{0, rgb(0x0a0818, 0.45)}, {0.6, rgb(0x0a0818, 0.0)}});
  savePngOrJpeg(out, c, "img/bg/bgDungeon.png");
}

// --- gem mining: a crystal cave, dark enough for the stars on it to shine ------------------------
void crystal(cairo_t* cr, double x, double y, double h, double lean, Color col) {
  double w = h * 0.28;
  double tx = x + lean * h;
  polygon(cr, {x - w / 2, y, x - w / 2 + lean * h * 0.7, y - h * 0.8, tx, y - h,
               x + w / 2 + lean * h * 0.7, y - h * 0.8, x + w / 2, y});
  fillV(cr, shade(col, 0.45), shade(col, -0.35), y - h, y);
  stroke(cr, 2.5, withAlpha(kInk, 0.8));
  polygon(cr, {x - w * 0.1, y, x - w * 0.1 + lean * h * 0.7, y - h * 0.8, tx, y - h,
               x + w * 0.1 + lean * h * 0.7, y - h * 0.8});
  setColor(cr, withAlpha(rgb(0xffffff), 0.25));
  cairo_fill(cr);
}

void drawGemCave(AssetOut& out) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  Rng rng(808);
  rockWall(cr, rng, 960, 640, rgb(0x3a3050));
  // The wash goes over the rock only. Crystals and sparkles come later and stay bright against it.
  cairo_rectangle(cr, 0, 0, 960, 640);
  setColor(cr, withAlpha(rgb(0x0a0820), 0.45));
  cairo_fill(cr);
  const uint32_t cols[] = {0xe03a4a, 0x3a8aff, 0xb04aff, 0x40e0c0, 0xff9a30};
  // Clusters along the sides and the floor, the middle kept calm for the play area.
  for (int i = 0; i < 14; ++i) {
    // Clusters alternate between the sides. With five colours, an odd number, the colour cycle
    // does not lock to a side, so both get the full mix.
    bool left = i % 2 == 0;
    double x = left ? rng.range(10, 200) : rng.range(760, 950), y = rng.range(120, 640);
    Color col = rgb(cols[i % 5]);
    glow(cr, x, y - 30, 90, col, 0.35);
    for (int k = 0; k < 3; ++k)
      crystal(cr, x + (k - 1) * 18, y, rng.range(50, 110), (k - 1) * 0.25, col);
  }
  for (int i = 0; i < 60; ++i)
    glow(cr, rng.range(0, 960), rng.range(0, 640), rng.range(2, 4), rgb(0xd0e0ff), 0.8);
  savePngOrJpeg(out, c, "img/bg/bgGem.jpg");
}

// --- gem combining: a jeweller's cabinet, a brazier on the left, shelves on the right ------------
void drawGemShelf(AssetOut& out) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr;
  Rng rng(909);
  planksV(cr, rng, 0, 0, 960, 640, 80, rgb(0x4a2c1c));
  cairo_rectangle(cr, 0, 0, 960, 640);
  setColor(cr, withAlpha(rgb(0x100610), 0.3));
  cairo_fill(cr);
  // Right: a velvet tray the gem list scrolls over.
  roundRect(cr, 490, 30, 450, 580, 18);
  fillOutlined(cr, rgb(0x7a4a2c), rgb(0x4a2a18), 30, 610, 5);
  roundRect(cr, 510, 50, 410, 540, 10);
  fillV(cr, rgb(0x3a1a3a), rgb(0x221024), 50, 590);
  stroke(cr, 3);
  // Left: a carved board with the five spots picked gems go to (one, two, two).
  polygon(cr, {240, 10, 460, 360, 20, 360});
  fillOutlined(cr, rgb(0x5a3a5a), rgb(0x2e1a30), 10, 360, 5);
  // The spots mirror around x = 240, the apex of the board: 72 to each side in the second row and
  // 120 in the third. Moving one means moving its partner to keep the symmetry.
  const double spots[][2] = {{240, 64}, {168, 176}, {312, 176}, {120, 304}, {360, 304}};
  for (auto& sp : spots) {
    circle(cr, sp[0], sp[1], 36);
    fillR(cr, rgb(0x140a18), rgb(0x3a2440), sp[0], sp[1] - 8, 46);
    stroke(cr, 4, rgb(0xd9a441));
  }
  glow(cr, 240, 560, 200, rgb(0xff7a2a), 0.5);
  polygon(cr, {150, 540, 330, 540, 300, 600, 180, 600});
  fillOutlined(cr, rgb(0x8a8a96), rgb(0x3a3a46), 540, 600, 4);
  cairo_rectangle(cr, 200, 600, 80, 40);
  fillOutlined(cr, rgb(0x5a5a66), rgb(0x2a2a36), 600, 640, 4);
  for (int i = 0; i < 6; ++i) {
    // The coals are centred on the rim at y = 540 and drawn after the bowl, so they show in front
    // of its upper edge.
    circle(cr, 175 + i * 26, 540, 12);
    fillR(cr, rgb(0xffd060), rgb(0xa02a08), 175 + i * 26, 535, 14);
  }
  savePngOrJpeg(out, c, "img/bg/bgshelf.jpg");
}

// One flat colour survives any stretching, so a small square is enough. The veil is saved directly
// as PNG because JPEG has no alpha channel.
void drawVeil(AssetOut& out, const std::string& rel, Color c) {
  Canvas v(64, 64);
  setColor(v.cr, c);
  // The source operator writes the colour and its alpha straight into the surface instead of
  // blending them with what is there, so the file holds the requested opacity.
  cairo_set_operator(v.cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(v.cr);
  out.savePng(v.surface, rel);
}
}  // namespace

// Every scene makes its own canvas and starts its generators from fixed seeds, so none depends on
// what another has drawn, and a scene can be added without changing the rest.
void drawBackgrounds(AssetOut& out) {
  drawSmithy(out);
  drawForest(out);
  drawMine(out);
  drawForge(out);
  drawBattlefield(out);
  drawDungeon(out);
  drawGemCave(out);
  drawGemShelf(out);
  // Veils are stretched over the screen: plain colour, the alpha does the work.
  drawVeil(out, "img/bg/bg00.png", rgb(0x140a0c, 0.45));
  drawVeil(out, "img/bg/bgB80.png", rgb(0x000000, 0.8));
  drawVeil(out, "img/bg/bgW30.png", rgb(0xffffff, 0.3));
}

}  // namespace assetgen
