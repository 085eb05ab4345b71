// img/help/h1-5.jpg: picture-only help pages, stretched over the screen. Each shows what to do
// (a finger taps or swipes the thing that matters) with the game's own buttons and pictures, and
// keeps calm, dark places where the game lays its texts: on every page the bottom band (the
// settings' "how to play" caption, and gem mining's help on page 5), on page 1 the lower left
// (the first-run text, up to 0.45 of the height), on page 2 a band round 0.65 of the height
// (gathering's help), on page 3 the left middle (the forge's help). Nothing is drawn there.
#include <cmath>
#include <string>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
using namespace paint;

constexpr int W = 960, H = 640;
constexpr double kFrameInset = 12, kFrameRadius = 18;

void framePath(cairo_t* cr, double inset) {
  roundRect(cr, kFrameInset + inset, kFrameInset + inset, W - 2 * (kFrameInset + inset),
            H - 2 * (kFrameInset + inset), kFrameRadius - inset);
}

void page(cairo_t* cr, uint32_t top, uint32_t bottom) {
  cairo_rectangle(cr, 0, 0, W, H);
  fillV(cr, rgb(top), rgb(bottom), 0, H);
  cairo_new_path(cr);
  // Vignette, as a page of a smith's manual.
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_pattern_t* p = cairo_pattern_create_radial(W / 2.0, H / 2.0, 200, W / 2.0, H / 2.0, 640);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The thin gold frame, drawn last so that it runs over the dark places too.
void frame(cairo_t* cr) {
  framePath(cr, 0);
  stroke(cr, 4, withAlpha(rgb(0xe0a83a), 0.8));
}

const Color kCalm = rgb(0x0c080a);

// The dark floor of every page from row `top` down, inside the frame: the settings' caption
// (and page 5's help) is laid there. A faint gold line marks its upper edge, above the texts.
void floorFrom(cairo_t* cr, double top) {
  cairo_save(cr);
  framePath(cr, 2);
  cairo_clip(cr);
  // A faint fall of light towards the bottom, too gentle to disturb any text on it.
  cairo_rectangle(cr, 0, top, W, H - top);
  fillV(cr, shade(kCalm, 0.05), kCalm, top, H);
  cairo_new_path(cr);
  cairo_move_to(cr, kFrameInset + 24, top + 3);
  cairo_line_to(cr, W - kFrameInset - 24, top + 3);
  stroke(cr, 2, withAlpha(rgb(0xe0a83a), 0.45));
  cairo_restore(cr);
}

// A dark plaque for a text laid higher on the page: opaque enough that nothing shows through.
void plaque(cairo_t* cr, double x, double y, double w, double h) {
  roundRect(cr, x, y, w, h, 20);
  setColor(cr, withAlpha(kCalm, 0.94));
  cairo_fill_preserve(cr);
  stroke(cr, 2, withAlpha(rgb(0xe0a83a), 0.45));
}

// A pointing finger whose tip is at (x, y), the hand coming from below right.
void finger(cairo_t* cr, double x, double y, double s, double angleDeg = -20) {
  for (int i = 0; i < 3; ++i) {
    circle(cr, x, y, s * (0.35 + i * 0.28));
    stroke(cr, s * 0.06, withAlpha(rgb(0xffffff), 0.7 - i * 0.2));
  }
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angleDeg * M_PI / 180);
  cairo_new_path(cr);
  roundRect(cr, -s * 0.17, 0, s * 0.34, s * 1.1, s * 0.17);         // index finger
  roundRect(cr, -s * 0.45, s * 0.75, s * 0.95, s * 0.95, s * 0.3);  // fist
  fillV(cr, rgb(0xffffff), rgb(0xd8d0c8), 0, s * 1.7);
  stroke(cr, s * 0.07);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, s * 0.17, s * (0.95 + i * 0.22));
    cairo_line_to(cr, s * 0.46, s * (0.95 + i * 0.22));
  }
  stroke(cr, s * 0.05, withAlpha(kInk, 0.6));
  cairo_restore(cr);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Color c) {
  double a = std::atan2(y1 - y0, x1 - x0), hl = 26;
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1 - 0.6 * hl * std::cos(a), y1 - 0.6 * hl * std::sin(a));
    stroke(cr, pass ? 7 : 14, pass ? c : kInk);
  }
  polygon(cr, {x1, y1, x1 - hl * std::cos(a - 0.5), y1 - hl * std::sin(a - 0.5),
               x1 - hl * std::cos(a + 0.5), y1 - hl * std::sin(a + 0.5)});
  setColor(cr, c);
  cairo_fill_preserve(cr);
  stroke(cr, 4);
}

void tree(cairo_t* cr, double x, double y, double s) {
  cairo_rectangle(cr, x - s * 0.08, y - s * 0.3, s * 0.16, s * 0.3);
  fillOutlined(cr, rgb(0x9a6a3c), rgb(0x5a3820), y - s * 0.3, y, 3);
  for (int i = 0; i < 3; ++i) {
    double top = y - s * (1.3 - i * 0.3), bot = y - s * (0.75 - i * 0.2), hw = s * (0.3 + i * 0.12);
    polygon(cr, {x, top, x + hw, bot, x - hw, bot});
    fillOutlined(cr, rgb(0x7ad05a), rgb(0x2a7a34), top, bot, 3);
  }
}

void logPic(cairo_t* cr, double x, double y, double s) {
  roundRect(cr, x - s, y - s * 0.35, s * 2, s * 0.7, s * 0.3);
  fillOutlined(cr, rgb(0xc08a50), rgb(0x6a4020), y - s * 0.35, y + s * 0.35, 4);
  ellipse(cr, x + s * 0.85, y, s * 0.22, s * 0.33);
  fillOutlined(cr, rgb(0xf0d09a), rgb(0xc09a60), y - s * 0.33, y + s * 0.33, 3);
}

void slime(cairo_t* cr, double x, double y, double s, Color c) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - s, y);
  cairo_curve_to(cr, x - s, y - s * 1.3, x + s, y - s * 1.3, x + s, y);
  cairo_close_path(cr);
  fillV(cr, shade(c, 0.4), shade(c, -0.2), y - s, y);
  stroke(cr, 4);
  for (int k : {-1, 1}) {
    ellipse(cr, x + k * s * 0.3, y - s * 0.45, s * 0.1, s * 0.16);
    setColor(cr, kInk);
    cairo_fill(cr);
  }
}

// --- the pages ------------------------------------------------------------------------------------

// 1: the hub, with its own buttons. Gather (forest, mine, gem mining), forge (the anvil button),
// the katana lands on the shelf, then fight at the gate.
void drawHub(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x3a2030, 0x1a0c14);
  // The first-run text runs from 0.1 of the height up to at most 0.45 of it: the floor starts
  // above that.
  floorFrom(cr, 348);
  paintIcon(cr, "btforest", 105, 100, 118);
  paintIcon(cr, "btmine", 235, 100, 132);
  paintIcon(cr, "btGem", 370, 100, 132);
  arrow(cr, 450, 100, 600, 100, rgb(0xffd060));
  glow(cr, 735, 110, 150, rgb(0xff8a30), 0.45);
  paintIcon(cr, "btCraft", 735, 112, 170);
  finger(cr, 760, 135, 52, -20);
  arrow(cr, 660, 210, 545, 250, rgb(0xffd060));
  paintIcon(cr, "btKataShelf", 320, 275, 96);
  katana(cr, 160, 272, 320, -2, rgb(0x1e2a5a));
  star(cr, 505, 232, 22, 9, 5);
  fillOutlined(cr, rgb(0xfff8c0), rgb(0xf0a020), 210, 254, 3);
  arrow(cr, 560, 292, 760, 292, rgb(0xff9a7a));
  paintIcon(cr, "btGate", 845, 282, 120);
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h1.jpg", 92);
}

// 2: gathering. Materials pop up in the forest: tap them before they go. Trees above, the text
// band, then the ground with the materials.
void drawGathering(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x2a3a2a, 0x0e1a10);
  Rng rng(22);
  for (int i = 0; i < 9; ++i) tree(cr, 70 + i * 103 + rng.range(-12, 12), 128, 76);
  plaque(cr, 52, 140, W - 104, 174);
  cairo_rectangle(cr, 16, 318, W - 32, 82);
  fillV(cr, rgb(0x5a7a3a), rgb(0x2a3a1c), 318, 400);
  cairo_new_path(cr);
  logPic(cr, 190, 362, 44);
  logPic(cr, 760, 366, 40);
  // The one being tapped, with its "+1".
  glow(cr, 470, 360, 80, rgb(0xfff0a0), 0.6);
  logPic(cr, 470, 360, 50);
  finger(cr, 484, 356, 42, -50);
  textPath(cr, "C059:style=Bold", 52, "+1", 600, 378, 0.5);
  cairo_set_line_width(cr, 9);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, kInk);
  cairo_stroke_preserve(cr);
  setColor(cr, rgb(0xfff060));
  cairo_fill(cr);
  floorFrom(cr, 404);
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h2.jpg", 92);
}

// 3: the forge, with its own anvil, bar and pointers on the right. Tap when the sweeping pointer
// is over the mark; the help text stands on the left.
void drawForgeBar(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x4a2018, 0x1a0a08);
  plaque(cr, 34, 76, 570, 298);
  glow(cr, 780, 280, 220, rgb(0xff7a20), 0.45);
  paintIcon(cr, "anvil", 780, 352, 88);
  paintIcon(cr, "bthotS", 780, 278, 118);
  paintIcon(cr, "btPoint2", 812, 214, 66);
  paintIcon(cr, "btPoint", 744, 170, 84);
  arrow(cr, 690, 104, 790, 104, rgb(0xfff0a0));
  finger(cr, 880, 250, 56, -25);
  Rng rng(33);
  for (int i = 0; i < 14; ++i) {
    double a = rng.range(-M_PI, 0), d = rng.range(40, 120);
    glow(cr, 780 + d * std::cos(a), 250 + d * std::sin(a) * 0.7, 6, rgb(0xffd060), 1);
  }
  floorFrom(cr, 404);
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h3.jpg", 92);
}

// 4: gate defence. Slimes come from the right towards the gate; tap to send the spinning katana
// at them. All above the floor.
void drawGate(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x3a2448, 0x1a2a14);
  cairo_rectangle(cr, 16, 300, W - 32, 100);
  fillV(cr, rgb(0x6a8a3e), rgb(0x2e4a22), 300, 400);
  cairo_new_path(cr);
  for (double x : {52.0, 98.0}) paintIcon(cr, "btfence", x, 212, 368);
  slime(cr, 520, 380, 52, rgb(0x7ae05a));
  slime(cr, 690, 370, 44, rgb(0xff7a7a));
  slime(cr, 850, 384, 56, rgb(0x8a9aff));
  for (double x : {600.0, 768.0, 935.0}) arrow(cr, x - 6, 392, x - 64, 392, rgb(0xff9a9a));
  // The spinning katana: tap where it should go, it flies there and cuts what it meets.
  double kx = 330, ky = 170;
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, kx, ky, 105, i * 2.1, i * 2.1 + 1.3);
    stroke(cr, 9, withAlpha(rgb(0xffffff), 0.35));
  }
  katana(cr, kx - 100, ky + 35, 200, -20, rgb(0x7a1820));
  arrow(cr, 420, 210, 560, 290, rgb(0xfff0a0));
  finger(cr, 600, 300, 50, -30);
  floorFrom(cr, 404);
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h4.jpg", 92);
}

// 5: gem mining. Stars line up on the rock: slide a finger through them in one stroke; the gem
// it gives flies off. The help text lies on the floor with the caption.
void drawGemMining(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x1e1838, 0x0a0818);
  cairo_new_path(cr);
  cairo_move_to(cr, 200, 396);
  cairo_curve_to(cr, 240, 96, 720, 96, 760, 396);
  cairo_close_path(cr);
  fillOutlined(cr, rgb(0x9a8a9e), rgb(0x3a3044), 96, 396, 5);
  const double pts[][2] = {{300, 330}, {390, 280}, {480, 240}, {570, 280}, {660, 330}};
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
    stroke(cr, pass ? 5 : 16, pass ? rgb(0xfff4c0) : withAlpha(rgb(0xffffff), 0.3));
  }
  for (auto& p : pts) {
    glow(cr, p[0], p[1], 46, rgb(0xffe070), 0.5);
    paintIcon(cr, "btStar", p[0], p[1], 70);
  }
  finger(cr, 660, 330, 48, -45);
  // The gem it gives.
  polygon(cr, {820, 110, 850, 80, 910, 80, 932, 110, 865, 190});
  fillOutlined(cr, rgb(0xa0d0ff), rgb(0x2a6ad0), 80, 190, 4);
  arrow(cr, 700, 210, 800, 150, rgb(0xa0d0ff));
  floorFrom(cr, 404);
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h5.jpg", 92);
}
}  // namespace

void drawHelpPages(AssetOut& out) {
  drawHub(out);
  drawGathering(out);
  drawForgeBar(out);
  drawGate(out);
  drawGemMining(out);
}

}  // namespace assetgen
