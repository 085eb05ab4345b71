// img/help/h1-5.jpg: picture-only help pages, stretched over the screen. Each shows what to do
// (a finger taps or swipes the thing that matters) and keeps a calm, darker area where the game
// lays its text: page 1 bottom left and bottom centre, page 2 across the upper middle, page 3 on
// the upper left, page 5 along the bottom.
#include <cmath>
#include <string>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
using namespace paint;

constexpr int W = 960, H = 640;

void page(cairo_t* cr, uint32_t top, uint32_t bottom) {
  cairo_rectangle(cr, 0, 0, W, H);
  fillV(cr, rgb(top), rgb(bottom), 0, H);
  cairo_new_path(cr);
  // Vignette and a thin gold frame, as a page of a smith's manual.
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_pattern_t* p = cairo_pattern_create_radial(W / 2.0, H / 2.0, 200, W / 2.0, H / 2.0, 640);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  roundRect(cr, 12, 12, W - 24, H - 24, 18);
  stroke(cr, 4, withAlpha(rgb(0xe0a83a), 0.8));
}

// A calm panel where text goes (darker, so yellow and red text both read).
void textArea(cairo_t* cr, double x, double y, double w, double h) {
  roundRect(cr, x, y, w, h, 20);
  setColor(cr, withAlpha(rgb(0x0a0408), 0.35));
  cairo_fill(cr);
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
  roundRect(cr, -s * 0.17, 0, s * 0.34, s * 1.1, s * 0.17);  // index finger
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
  polygon(cr, {x1, y1, x1 - hl * std::cos(a - 0.5), y1 - hl * std::sin(a - 0.5), x1 - hl * std::cos(a + 0.5), y1 - hl * std::sin(a + 0.5)});
  setColor(cr, c);
  cairo_fill_preserve(cr);
  stroke(cr, 4);
}

void roundel(cairo_t* cr, double x, double y, double r, Color face) {
  circle(cr, x, y, r);
  fillV(cr, rgb(0xffe9a0), rgb(0x9a5e18), y - r, y + r);
  stroke(cr, 4);
  circle(cr, x, y, r * 0.8);
  fillR(cr, shade(face, 0.3), shade(face, -0.4), x - r * 0.3, y - r * 0.3, r * 1.5);
  stroke(cr, 3);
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

// --- the pages ----------------------------------------------------------------------------------

// 1: the hub. Go gathering (top-left buttons), then forge (the anvil, bottom right).
void drawHub(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x3a2030, 0x1a0c14);
  // The hub's help text runs from 0.1 to about 0.7 of the width: the panel spans it.
  textArea(cr, 40, 330, 640, 280);
  // The three gathering buttons, top left, as on the hub.
  const Color faces[] = {rgb(0x3a6a3a), rgb(0x4a4050), rgb(0x2a3a5a)};
  for (int i = 0; i < 3; ++i) roundel(cr, 110 + i * 130, 120, 52, faces[i]);
  tree(cr, 110, 150, 60);
  for (int i = 0; i < 3; ++i) {  // rocks for the mine
    circle(cr, 225 + i * 18, 138 - (i % 2) * 10, 14);
    fillOutlined(cr, rgb(0x9a8a9e), rgb(0x4a3e44), 120, 150, 3);
  }
  polygon(cr, {370, 100, 395, 88, 420, 100, 395, 145});
  fillOutlined(cr, rgb(0xa0d0ff), rgb(0x2a6ad0), 88, 145, 3);
  // Their spoils flow to the anvil.
  arrow(cr, 440, 150, 720, 330, rgb(0xffd060));
  // The anvil with a blade on it, bottom right, clear of the text panel: tap it to forge.
  glow(cr, 815, 470, 180, rgb(0xff8a30), 0.5);
  polygon(cr, {700, 430, 925, 430, 925, 470, 871, 490, 889, 560, 736, 560, 754, 490, 718, 470});
  fillOutlined(cr, rgb(0x9aa2ae), rgb(0x2e323a), 430, 560, 5);
  katana(cr, 690, 415, 250, -4, rgb(0x7a1820));
  finger(cr, 830, 470, 64);
  // A finished katana on the shelf, top right.
  roundRect(cr, 560, 60, 360, 80, 14);
  fillOutlined(cr, rgb(0x9a6a40), rgb(0x4a2a16), 60, 140, 5);
  katana(cr, 585, 102, 310, -2, rgb(0x1e2a5a));
  star(cr, 900, 60, 26, 11, 5);
  fillOutlined(cr, rgb(0xfff8c0), rgb(0xf0a020), 34, 86, 3);
  out.saveJpeg(c.surface, "img/help/h1.jpg", 92);
}

// 2: gathering. Materials pop up in the forest: tap them before they go.
void drawGathering(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x2a3a2a, 0x0e1a10);
  textArea(cr, 60, 130, 840, 190);
  Rng rng(22);
  for (int i = 0; i < 9; ++i) tree(cr, 60 + i * 105 + rng.range(-15, 15), 120, 80);
  cairo_rectangle(cr, 24, 440, W - 48, 176);
  fillV(cr, rgb(0x5a7a3a), rgb(0x2a3a1c), 440, 616);
  cairo_new_path(cr);
  logPic(cr, 220, 470, 60);
  logPic(cr, 720, 500, 50);
  // The one being tapped, with its "+1".
  glow(cr, 470, 500, 110, rgb(0xfff0a0), 0.6);
  logPic(cr, 470, 500, 70);
  finger(cr, 490, 510, 75, -15);
  textPath(cr, "C059:style=Bold", 64, "+1", 560, 420, 0.5);
  cairo_set_line_width(cr, 10);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, kInk);
  cairo_stroke_preserve(cr);
  setColor(cr, rgb(0xfff060));
  cairo_fill(cr);
  out.saveJpeg(c.surface, "img/help/h2.jpg", 92);
}

// 3: the forge. Tap when the sweeping pointer is over the mark.
void drawForgeBar(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x4a2018, 0x1a0a08);
  textArea(cr, 30, 120, 560, 220);
  glow(cr, 720, 470, 260, rgb(0xff7a20), 0.45);
  // Anvil, hot bar, pointer over the mark.
  polygon(cr, {460, 520, 940, 520, 940, 560, 860, 580, 880, 620, 520, 620, 540, 580, 460, 560});
  fillOutlined(cr, rgb(0x9aa2ae), rgb(0x2e323a), 520, 620, 5);
  roundRect(cr, 540, 430, 320, 70, 16);
  fillV(cr, rgb(0xfff2a0), rgb(0xc02a08), 430, 500);
  stroke(cr, 5, rgb(0x4a1008));
  auto marker = [&](double x, double tipY, double s, Color top, Color bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, tipY);
    cairo_line_to(cr, x + s * 0.5, tipY - s * 0.7);
    cairo_curve_to(cr, x + s * 0.5, tipY - s * 1.3, x - s * 0.5, tipY - s * 1.3, x - s * 0.5, tipY - s * 0.7);
    cairo_close_path(cr);
    fillOutlined(cr, top, bottom, tipY - s * 1.2, tipY, 5);
  };
  marker(760, 440, 70, rgb(0xb0ff90), rgb(0x2a9a30));
  marker(760, 400, 80, rgb(0xfff0a0), rgb(0xe08a10));
  arrow(cr, 620, 300, 740, 300, rgb(0xfff0a0));
  finger(cr, 700, 470, 80, -25);
  Rng rng(33);
  for (int i = 0; i < 16; ++i) {
    double a = rng.range(-M_PI, 0), d = rng.range(50, 140);
    glow(cr, 700 + d * std::cos(a), 440 + d * std::sin(a), 7, rgb(0xffd060), 1);
  }
  out.saveJpeg(c.surface, "img/help/h3.jpg", 92);
}

// 4: gate defence. Slimes come from the right; tap to send the spinning katana at them.
void drawGate(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x3a2448, 0x1a2a14);
  cairo_rectangle(cr, 24, 400, W - 48, 216);
  fillV(cr, rgb(0x6a8a3e), rgb(0x2e4a22), 400, 616);
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {  // the gate at the left
    double x = 40 + i * 34;
    polygon(cr, {x, 600, x, 110, x + 16, 80, x + 32, 110, x + 32, 600});
    fillOutlined(cr, rgb(0xa8743e), rgb(0x5a3818), 80, 600, 4);
  }
  for (double y : {200.0, 480.0}) {
    cairo_rectangle(cr, 34, y, 112, 26);
    fillOutlined(cr, rgb(0x9aa2b0), rgb(0x3a4048), y, y + 26, 4);
  }
  slime(cr, 520, 520, 60, rgb(0x7ae05a));
  slime(cr, 700, 500, 50, rgb(0xff7a7a));
  slime(cr, 860, 530, 65, rgb(0x8a9aff));
  for (double x : {600.0, 780.0, 940.0}) arrow(cr, x - 10, 590, x - 90, 590, rgb(0xff9a9a));
  // The spinning katana: tap where it should go, it flies there and cuts what it meets.
  double kx = 330, ky = 250;
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, kx, ky, 120, i * 2.1, i * 2.1 + 1.3);
    stroke(cr, 10, withAlpha(rgb(0xffffff), 0.35));
  }
  katana(cr, kx - 115, ky + 40, 230, -20, rgb(0x7a1820));
  arrow(cr, 420, 300, 600, 430, rgb(0xfff0a0));
  finger(cr, 640, 460, 70, -30);
  out.saveJpeg(c.surface, "img/help/h4.jpg", 92);
}

// 5: gem mining. Stars line up on the rock: slide a finger through them in one stroke.
void drawGemMining(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x1e1838, 0x0a0818);
  textArea(cr, 60, 470, 840, 140);
  cairo_new_path(cr);
  cairo_move_to(cr, 200, 460);
  cairo_curve_to(cr, 240, 160, 720, 160, 760, 460);
  cairo_close_path(cr);
  fillOutlined(cr, rgb(0x9a8a9e), rgb(0x3a3044), 160, 460, 5);
  const double pts[][2] = {{300, 380}, {390, 330}, {480, 290}, {570, 330}, {660, 380}};
  cairo_move_to(cr, pts[0][0], pts[0][1]);
  for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
  stroke(cr, 16, withAlpha(rgb(0xffffff), 0.3));
  cairo_move_to(cr, pts[0][0], pts[0][1]);
  for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
  stroke(cr, 5, rgb(0xfff4c0));
  for (auto& p : pts) {
    glow(cr, p[0], p[1], 50, rgb(0xffe070), 0.5);
    star(cr, p[0], p[1], 32, 14, 5);
    fillOutlined(cr, rgb(0xfff8c0), rgb(0xf0a020), p[1] - 32, p[1] + 32, 4);
  }
  finger(cr, 660, 380, 70, -20);
  // The gem it gives.
  polygon(cr, {840, 150, 870, 120, 930, 120, 960 - 0, 150, 885, 230});
  fillOutlined(cr, rgb(0xa0d0ff), rgb(0x2a6ad0), 120, 230, 4);
  arrow(cr, 700, 250, 820, 180, rgb(0xa0d0ff));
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
