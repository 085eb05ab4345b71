// img/icon/: buttons, plates and small pictures of the interface. Buttons without a caption say
// what they do by their picture: a round wooden medallion with a gold rim and a bold symbol.
// Plates that carry captions are plain and dark (white text) or light (black text) as the
// screens use them; stretched plates keep their detail near the edges.
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
using namespace paint;

const Color kGoldHi = rgb(0xffe9a0), kGold = rgb(0xe0a83a), kGoldLo = rgb(0x9a5e18);
const Color kWoodHi = rgb(0x8a5634), kWoodLo = rgb(0x4a2816);

// Where each finished icon goes: written into the asset tree, or kept for another picture that
// shows it (the help pages show the hub's real buttons).
class IconSink {
 public:
  virtual ~IconSink() = default;
  virtual void take(Canvas& c, const std::string& name) = 0;
};

void save(IconSink& out, Canvas& c, const std::string& name) { out.take(c, name); }

// The common button: a medallion filling an s x s square, symbol drawn by `inner` in a frame
// where the medallion's centre is (0, 0) and its inner radius is 1.
void medallion(IconSink& out, const std::string& name, Color face,
               const std::function<void(cairo_t*)>& inner, int s = 200) {
  Canvas c(s, s);
  cairo_t* cr = c.cr;
  double cx = s / 2.0, cy = s / 2.0, R = s * 0.46;
  circle(cr, cx + 3, cy + 6, R);  // drop shadow
  setColor(cr, withAlpha(kInk, 0.35));
  cairo_fill(cr);
  circle(cr, cx, cy, R);
  fillV(cr, kGoldHi, kGoldLo, cy - R, cy + R);
  stroke(cr, s * 0.03);
  double r = R * 0.82;
  circle(cr, cx, cy, r);
  fillR(cr, shade(face, 0.25), shade(face, -0.45), cx - r * 0.3, cy - r * 0.4, r * 1.6);
  stroke(cr, s * 0.02);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, r, r);
  inner(cr);
  cairo_restore(cr);
  circle(cr, cx, cy - r * 0.05, r * 0.98);
  gloss(cr, cy - r, cy - r * 0.2, 0.22);
  cairo_new_path(cr);
  save(out, c, name);
}

// Inside a medallion the unit is its inner radius: line widths are given in that unit.
constexpr double kLine = 0.055;

void fillShape(cairo_t* cr, Color top, Color bottom, double y0, double y1) {
  fillV(cr, top, bottom, y0, y1);
  stroke(cr, kLine);
}

// --- symbols --------------------------------------------------------------------------------------

void symTree(cairo_t* cr) {
  cairo_rectangle(cr, -0.09, 0.35, 0.18, 0.4);
  fillShape(cr, rgb(0x9a6a3c), rgb(0x5a3820), 0.35, 0.75);
  for (int i = 0; i < 3; ++i) {
    double top = -0.78 + i * 0.33, bot = -0.18 + i * 0.3, hw = 0.34 + i * 0.14;
    polygon(cr, {0, top, hw, bot, -hw, bot});
    fillShape(cr, rgb(0x7ad05a), rgb(0x2a7a34), top, bot);
  }
}

void pickaxe(cairo_t* cr, double angle) {
  cairo_save(cr);
  cairo_rotate(cr, angle);
  roundRect(cr, -0.07, -0.55, 0.14, 1.3, 0.05);
  fillShape(cr, rgb(0xb07a44), rgb(0x6a4020), -0.55, 0.75);
  cairo_new_path(cr);
  cairo_move_to(cr, -0.72, -0.2);
  cairo_curve_to(cr, -0.4, -0.62, 0.4, -0.62, 0.72, -0.2);
  cairo_curve_to(cr, 0.4, -0.45, -0.4, -0.45, -0.72, -0.2);
  cairo_close_path(cr);
  fillShape(cr, rgb(0xe8eef4), rgb(0x7a8494), -0.6, -0.2);
  roundRect(cr, -0.12, -0.6, 0.24, 0.22, 0.04);
  fillShape(cr, rgb(0x9aa2b0), rgb(0x4a5058), -0.6, -0.38);
  cairo_restore(cr);
}

void symMine(cairo_t* cr) {
  polygon(cr, {-0.75, 0.7, -0.55, 0.25, -0.2, 0.1, 0.2, 0.2, 0.5, 0.05, 0.78, 0.7});
  fillShape(cr, rgb(0x9a8a8e), rgb(0x4a3e44), 0.05, 0.7);
  for (auto [x, y, col] :
       {std::tuple{-0.3, 0.45, 0xffc040u}, {0.2, 0.5, 0x60d0ffu}, {0.5, 0.4, 0xffc040u}}) {
    polygon(cr, {x, y - 0.09, x + 0.07, y, x, y + 0.09, x - 0.07, y});
    fillShape(cr, shade(rgb(col), 0.5), rgb(col), y - 0.09, y + 0.09);
  }
  cairo_save(cr);
  cairo_translate(cr, 0.05, -0.1);
  cairo_scale(cr, 1.2, 1.2);
  pickaxe(cr, -0.6);
  cairo_restore(cr);
}

void gemShape(cairo_t* cr, double cx, double cy, double s, Color col) {
  glow(cr, cx, cy, s * 1.5, col, 0.5);
  polygon(cr, {cx - s, cy - s * 0.35, cx - s * 0.5, cy - s * 0.8, cx + s * 0.5, cy - s * 0.8,
               cx + s, cy - s * 0.35, cx, cy + s});
  fillV(cr, shade(col, 0.55), shade(col, -0.3), cy - s, cy + s);
  stroke(cr, s * 0.09);
  // Facets.
  cairo_move_to(cr, cx - s, cy - s * 0.35);
  cairo_line_to(cr, cx + s, cy - s * 0.35);
  cairo_move_to(cr, cx - s * 0.5, cy - s * 0.8);
  cairo_line_to(cr, cx - s * 0.25, cy - s * 0.35);
  cairo_line_to(cr, cx, cy + s);
  cairo_line_to(cr, cx + s * 0.25, cy - s * 0.35);
  cairo_line_to(cr, cx + s * 0.5, cy - s * 0.8);
  cairo_move_to(cr, cx - s * 0.25, cy - s * 0.35);
  cairo_line_to(cr, cx, cy - s * 0.8);
  cairo_line_to(cr, cx + s * 0.25, cy - s * 0.35);
  cairo_set_line_width(cr, s * 0.04);
  setColor(cr, withAlpha(kInk, 0.55));
  cairo_stroke(cr);
  polygon(cr,
          {cx - s * 0.45, cy - s * 0.7, cx - s * 0.15, cy - s * 0.7, cx - s * 0.35, cy - s * 0.42});
  setColor(cr, withAlpha(rgb(0xffffff), 0.7));
  cairo_fill(cr);
}

void sparkle(cairo_t* cr, double x, double y, double r) {
  star(cr, x, y, r, r * 0.22, 4);
  setColor(cr, rgb(0xffffff));
  cairo_fill(cr);
}

void symBook(cairo_t* cr) {
  cairo_save(cr);
  cairo_rotate(cr, -0.12);
  roundRect(cr, -0.55, -0.62, 1.1, 1.24, 0.08);
  fillShape(cr, rgb(0xc03a34), rgb(0x6a1a18), -0.62, 0.62);
  cairo_rectangle(cr, -0.5, 0.48, 1.0, 0.1);
  fillShape(cr, rgb(0xfaf0d8), rgb(0xd8c8a0), 0.48, 0.58);
  cairo_rectangle(cr, -0.55, -0.62, 0.16, 1.24);
  fillShape(cr, rgb(0x8a2420), rgb(0x4a1010), -0.62, 0.62);
  star(cr, 0.08, -0.08, 0.28, 0.12, 5);
  fillShape(cr, kGoldHi, kGold, -0.36, 0.2);
  cairo_restore(cr);
}

void symBag(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, -0.22, -0.45);
  cairo_curve_to(cr, -0.75, -0.1, -0.8, 0.7, 0, 0.7);
  cairo_curve_to(cr, 0.8, 0.7, 0.75, -0.1, 0.22, -0.45);
  cairo_close_path(cr);
  fillShape(cr, rgb(0xc89a5a), rgb(0x7a5228), -0.45, 0.7);
  polygon(cr, {-0.22, -0.45, -0.35, -0.75, 0, -0.6, 0.35, -0.75, 0.22, -0.45});
  fillShape(cr, rgb(0xc89a5a), rgb(0x8a6230), -0.75, -0.45);
  cairo_move_to(cr, -0.3, -0.45);
  cairo_line_to(cr, 0.3, -0.45);
  stroke(cr, 0.09, rgb(0x7a2a20));
  gemShape(cr, 0, 0.2, 0.26, rgb(0x4aa0ff));
}

void symScroll(cairo_t* cr) {
  roundRect(cr, -0.5, -0.55, 1.0, 1.1, 0.05);
  fillShape(cr, rgb(0xfaf0d0), rgb(0xd8c090), -0.55, 0.55);
  for (double y : {-0.55, 0.55}) {
    roundRect(cr, -0.62, y - 0.1, 1.24, 0.2, 0.1);
    fillShape(cr, rgb(0xb07a44), rgb(0x6a4020), y - 0.1, y + 0.1);
  }
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, -0.32, -0.28 + i * 0.18);
    cairo_line_to(cr, i == 3 ? 0.05 : 0.32, -0.28 + i * 0.18);
  }
  stroke(cr, 0.06, rgb(0x6a4a30));
  cairo_move_to(cr, 0.12, 0.28);
  cairo_line_to(cr, 0.22, 0.38);
  cairo_line_to(cr, 0.42, 0.12);
  stroke(cr, 0.09, rgb(0x2a8a34));
}

void gearPath(cairo_t* cr, double rOut, double rIn, int teeth) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth; ++i) {
    double a0 = i * 2 * M_PI / teeth, step = 2 * M_PI / teeth;
    cairo_line_to(cr, rIn * std::cos(a0), rIn * std::sin(a0));
    cairo_line_to(cr, rOut * std::cos(a0 + step * 0.15), rOut * std::sin(a0 + step * 0.15));
    cairo_line_to(cr, rOut * std::cos(a0 + step * 0.45), rOut * std::sin(a0 + step * 0.45));
    cairo_line_to(cr, rIn * std::cos(a0 + step * 0.6), rIn * std::sin(a0 + step * 0.6));
  }
  cairo_close_path(cr);
}

void symGear(cairo_t* cr) {
  gearPath(cr, 0.72, 0.55, 10);
  circle(cr, 0, 0, 0.22);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  fillShape(cr, rgb(0xdde4ec), rgb(0x6a7480), -0.72, 0.72);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void arrowUp(cairo_t* cr, double s, Color top, Color bottom) {
  polygon(cr, {0, -0.75 * s, 0.6 * s, -0.05 * s, 0.25 * s, -0.05 * s, 0.25 * s, 0.7 * s, -0.25 * s,
               0.7 * s, -0.25 * s, -0.05 * s, -0.6 * s, -0.05 * s});
  fillShape(cr, top, bottom, -0.75 * s, 0.7 * s);
}

void symUpdate(cairo_t* cr) {
  // An upward arrow over a hammer: make the smithy better.
  cairo_save(cr);
  cairo_translate(cr, 0.18, 0.3);
  cairo_rotate(cr, 0.7);
  roundRect(cr, -0.06, -0.1, 0.12, 0.6, 0.04);
  fillShape(cr, rgb(0xb07a44), rgb(0x6a4020), -0.1, 0.5);
  roundRect(cr, -0.26, -0.28, 0.52, 0.22, 0.04);
  fillShape(cr, rgb(0xdde4ec), rgb(0x6a7480), -0.28, -0.06);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, -0.12, -0.05);
  arrowUp(cr, 0.85, rgb(0xa0ff70), rgb(0x1a8a2a));
  cairo_restore(cr);
}

void symGate(cairo_t* cr) {
  // A fortified gate: a stone gatehouse with battlements and a closed, iron-bound double door.
  cairo_rectangle(cr, -0.66, -0.42, 1.32, 1.08);
  fillShape(cr, rgb(0xc0b8b0), rgb(0x5a524e), -0.42, 0.66);
  for (int k = 0; k < 5; ++k) cairo_rectangle(cr, -0.66 + k * 0.3, -0.6, 0.18, 0.2);
  fillShape(cr, rgb(0xc0b8b0), rgb(0x9a928e), -0.6, -0.4);
  cairo_new_path(cr);
  cairo_move_to(cr, -0.4, 0.66);
  cairo_line_to(cr, -0.4, -0.02);
  cairo_arc(cr, 0, -0.02, 0.4, M_PI, 2 * M_PI);
  cairo_line_to(cr, 0.4, 0.66);
  cairo_close_path(cr);
  fillShape(cr, rgb(0xb0763a), rgb(0x5a3414), -0.42, 0.66);
  cairo_move_to(cr, 0, -0.42);
  cairo_line_to(cr, 0, 0.66);
  stroke(cr, 0.06, rgb(0x3a2a22));
  for (double y : {0.05, 0.4}) {
    cairo_move_to(cr, -0.4, y);
    cairo_line_to(cr, 0.4, y);
  }
  stroke(cr, 0.1, rgb(0x3a3e46));
  for (double x : {-0.1, 0.1}) {
    circle(cr, x, 0.25, 0.05);
    fillShape(cr, kGoldHi, kGold, 0.2, 0.3);
  }
}

void symHelp(cairo_t* cr) {
  textPath(cr, "C059:style=Bold", 1.5, "?", 0, 0.5, 0.5);
  cairo_set_line_width(cr, 0.16);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, kInk);
  cairo_stroke_preserve(cr);
  fillV(cr, rgb(0xffffff), rgb(0xffd070), -0.6, 0.5);
  cairo_new_path(cr);
}

void symMore(cairo_t* cr) {
  const uint32_t cols[] = {0xff6a5a, 0x5ac8ff, 0x7ae05a, 0xffd040};
  for (int i = 0; i < 4; ++i) {
    double x = (i % 2 ? 0.06 : -0.56), y = (i / 2 ? 0.06 : -0.56);
    roundRect(cr, x, y, 0.5, 0.5, 0.12);
    fillShape(cr, shade(rgb(cols[i]), 0.3), shade(rgb(cols[i]), -0.25), y, y + 0.5);
  }
}

void giftBox(cairo_t* cr, Color box, Color ribbon) {
  roundRect(cr, -0.55, -0.15, 1.1, 0.8, 0.05);
  fillShape(cr, shade(box, 0.2), shade(box, -0.3), -0.15, 0.65);
  roundRect(cr, -0.65, -0.35, 1.3, 0.25, 0.05);
  fillShape(cr, shade(box, 0.35), shade(box, -0.1), -0.35, -0.1);
  cairo_rectangle(cr, -0.1, -0.35, 0.2, 1.0);
  fillShape(cr, shade(ribbon, 0.3), ribbon, -0.35, 0.65);
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -0.36);
    cairo_curve_to(cr, side * 0.2, -0.8, side * 0.55, -0.7, side * 0.4, -0.5);
    cairo_curve_to(cr, side * 0.3, -0.38, side * 0.1, -0.38, 0, -0.36);
    cairo_close_path(cr);
    fillShape(cr, shade(ribbon, 0.3), ribbon, -0.8, -0.35);
  }
}

void symGift(cairo_t* cr) { giftBox(cr, rgb(0xd23a4a), rgb(0xf0c040)); }

void symHeart(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0.62);
  cairo_curve_to(cr, -0.9, 0.0, -0.6, -0.75, 0, -0.3);
  cairo_curve_to(cr, 0.6, -0.75, 0.9, 0.0, 0, 0.62);
  cairo_close_path(cr);
  fillShape(cr, rgb(0xff8a9a), rgb(0xc01a3a), -0.6, 0.62);
  ellipse(cr, -0.3, -0.25, 0.12, 0.08);
  setColor(cr, withAlpha(rgb(0xffffff), 0.7));
  cairo_fill(cr);
}

void noteShape(cairo_t* cr) {
  ellipse(cr, -0.28, 0.42, 0.2, 0.15);
  ellipse(cr, 0.32, 0.3, 0.2, 0.15);
  polygon(cr, {-0.12, 0.42, -0.12, -0.5, 0.48, -0.65, 0.48, 0.3, 0.42, 0.3, 0.42, -0.4, -0.06,
               -0.28, -0.06, 0.42});
  fillShape(cr, rgb(0xffffff), rgb(0xd0d8e8), -0.65, 0.57);
}

void speakerShape(cairo_t* cr) {
  polygon(cr, {-0.6, -0.2, -0.32, -0.2, 0.02, -0.5, 0.02, 0.5, -0.32, 0.2, -0.6, 0.2});
  fillShape(cr, rgb(0xffffff), rgb(0xd0d8e8), -0.5, 0.5);
}

void slash(cairo_t* cr) {
  cairo_move_to(cr, -0.6, -0.6);
  cairo_line_to(cr, 0.6, 0.6);
  stroke(cr, 0.24, kInk);
  cairo_move_to(cr, -0.6, -0.6);
  cairo_line_to(cr, 0.6, 0.6);
  stroke(cr, 0.13, rgb(0xff3a30));
}

void symMusicOn(cairo_t* cr) { noteShape(cr); }
void symMusicOff(cairo_t* cr) {
  noteShape(cr);
  slash(cr);
}
void symSoundOn(cairo_t* cr) {
  speakerShape(cr);
  for (int i = 0; i < 2; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.05, 0, 0.28 + i * 0.22, -0.8, 0.8);
    stroke(cr, 0.16, kInk);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.05, 0, 0.28 + i * 0.22, -0.8, 0.8);
    stroke(cr, 0.08, rgb(0xffffff));
  }
}
void symSoundOff(cairo_t* cr) {
  speakerShape(cr);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 0.2, -0.22 * side);
    cairo_line_to(cr, 0.62, 0.22 * side);
  }
  stroke(cr, 0.2, kInk);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, 0.2, -0.22 * side);
    cairo_line_to(cr, 0.62, 0.22 * side);
  }
  stroke(cr, 0.1, rgb(0xff3a30));
}

// --- pictures that are not medallions -------------------------------------------------------------

void drawGemMound(IconSink& out) {
  // Also the play area of gem mining (stretched to a near-square there): a rock mound with gems.
  Canvas c(240, 256);
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, 120, 128);
  cairo_scale(cr, 112, 112);
  cairo_new_path(cr);
  cairo_move_to(cr, -1, 1.1);
  cairo_curve_to(cr, -0.95, 0.3, -0.55, 0.0, -0.2, 0.05);
  cairo_curve_to(cr, 0.1, -0.15, 0.6, -0.05, 0.8, 0.3);
  cairo_curve_to(cr, 0.95, 0.55, 1.0, 0.8, 1, 1.1);
  cairo_close_path(cr);
  fillShape(cr, rgb(0x9a8a9e), rgb(0x3a3044), -0.1, 1.1);
  Rng rng(55);
  for (int i = 0; i < 9; ++i) {  // rock cracks
    double x = rng.range(-0.7, 0.7), y = rng.range(0.35, 0.95);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.range(-0.15, 0.15), y + rng.range(0.05, 0.15));
  }
  stroke(cr, 0.03, withAlpha(kInk, 0.6));
  cairo_restore(cr);
  gemShape(cr, 120, 88, 62, rgb(0x3a9aff));
  gemShape(cr, 50, 190, 26, rgb(0xe03a4a));
  gemShape(cr, 185, 175, 30, rgb(0xb04aff));
  gemShape(cr, 120, 215, 22, rgb(0x40e0a0));
  sparkle(cr, 160, 40, 16);
  sparkle(cr, 70, 70, 10);
  save(out, c, "btGem");
}

void anvilPath(cairo_t* cr, double x, double y, double w, double h) {
  // Unit anvil in a box (x, y, w, h): horn to the left, face on top, waist, foot.
  auto X = [&](double u) { return x + u * w; };
  auto Y = [&](double v) { return y + v * h; };
  cairo_new_path(cr);
  cairo_move_to(cr, X(0.0), Y(0.12));
  cairo_curve_to(cr, X(0.12), Y(0.08), X(0.2), Y(0.02), X(0.28), Y(0.0));
  cairo_line_to(cr, X(0.95), Y(0.0));
  cairo_line_to(cr, X(0.95), Y(0.35));
  cairo_line_to(cr, X(0.78), Y(0.42));
  cairo_curve_to(cr, X(0.7), Y(0.5), X(0.7), Y(0.62), X(0.74), Y(0.7));
  cairo_line_to(cr, X(0.9), Y(0.82));
  cairo_line_to(cr, X(0.9), Y(1.0));
  cairo_line_to(cr, X(0.18), Y(1.0));
  cairo_line_to(cr, X(0.18), Y(0.82));
  cairo_line_to(cr, X(0.34), Y(0.7));
  cairo_curve_to(cr, X(0.38), Y(0.62), X(0.38), Y(0.5), X(0.3), Y(0.42));
  cairo_curve_to(cr, X(0.2), Y(0.36), X(0.08), Y(0.24), X(0.0), Y(0.12));
  cairo_close_path(cr);
}

void drawAnvil(IconSink& out) {
  // The forge's anvil, stretched wide and low: the hot bar lies on its face.
  Canvas c(840, 240);
  cairo_t* cr = c.cr;
  anvilPath(cr, 20, 12, 800, 222);
  fillV(cr, rgb(0x8a929e), rgb(0x24282e), 12, 234);
  stroke(cr, 7);
  cairo_rectangle(cr, 250, 16, 500, 14);
  setColor(cr, withAlpha(rgb(0xe8f0f8), 0.7));
  cairo_fill(cr);
  glow(cr, 500, 20, 260, rgb(0xff8a30), 0.25);
  save(out, c, "anvil");
}

void drawCraft(IconSink& out) {
  // Forging: an anvil with a hammer striking a glowing blade, sparks flying.
  Canvas c(400, 320);
  cairo_t* cr = c.cr;
  glow(cr, 200, 150, 190, rgb(0xff9a40), 0.45);
  anvilPath(cr, 40, 140, 330, 160);
  fillV(cr, rgb(0x9aa2ae), rgb(0x2e323a), 140, 300);
  stroke(cr, 7);
  roundRect(cr, 90, 118, 240, 26, 12);
  fillV(cr, rgb(0xfff2a0), rgb(0xff5a10), 118, 144);
  stroke(cr, 5);
  glow(cr, 200, 130, 90, rgb(0xffd060), 0.6);
  cairo_save(cr);
  cairo_translate(cr, 280, 70);
  cairo_rotate(cr, -0.6);
  roundRect(cr, -10, -20, 20, 160, 7);
  fillV(cr, rgb(0xc08a50), rgb(0x6a4020), -20, 140);
  stroke(cr, 5);
  roundRect(cr, -55, -60, 110, 50, 8);
  fillV(cr, rgb(0xe0e6ee), rgb(0x5a6270), -60, -10);
  stroke(cr, 5);
  cairo_restore(cr);
  Rng rng(77);
  for (int i = 0; i < 14; ++i) {
    double a = rng.range(-M_PI, 0), d = rng.range(40, 110);
    double x = 200 + d * std::cos(a), y = 120 + d * std::sin(a) * 0.8;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 10 * std::cos(a), y + 10 * std::sin(a));
    stroke(cr, 4, rgb(0xffd060));
  }
  save(out, c, "btCraft");
}

void drawTower(IconSink& out) {
  // The dungeon tower: tall and narrow, a lit window near the top.
  Canvas c(120, 240);
  cairo_t* cr = c.cr;
  polygon(cr, {28, 232, 34, 70, 86, 70, 92, 232});
  fillV(cr, rgb(0xa09ab8), rgb(0x4a4460), 70, 232);
  stroke(cr, 5);
  for (int row = 0; row < 7; ++row) {
    cairo_move_to(cr, 32, 92 + row * 22);
    cairo_line_to(cr, 88, 92 + row * 22);
  }
  stroke(cr, 2, withAlpha(kInk, 0.5));
  cairo_rectangle(cr, 20, 50, 80, 24);
  fillV(cr, rgb(0xb0aac8), rgb(0x6a6480), 50, 74);
  stroke(cr, 5);
  for (int k = 0; k < 4; ++k) cairo_rectangle(cr, 20 + k * 22, 38, 14, 14);
  fillV(cr, rgb(0xb0aac8), rgb(0x8a84a0), 38, 52);
  stroke(cr, 4);
  polygon(cr, {14, 40, 60, 6, 106, 40});
  fillV(cr, rgb(0xd04a5a), rgb(0x7a1a2a), 6, 40);
  stroke(cr, 5);
  roundRect(cr, 50, 100, 20, 32, 10);
  setColor(cr, rgb(0xffc050));
  cairo_fill_preserve(cr);
  stroke(cr, 3);
  cairo_new_path(cr);
  cairo_move_to(cr, 45, 232);
  cairo_line_to(cr, 45, 200);
  cairo_arc(cr, 60, 200, 15, M_PI, 2 * M_PI);
  cairo_line_to(cr, 75, 232);
  cairo_close_path(cr);
  fillV(cr, rgb(0x3a2418), rgb(0x1a0e08), 185, 232);
  stroke(cr, 3);
  save(out, c, "btDungeon");
}

void drawCoin(IconSink& out) {
  Canvas c(128, 128);
  cairo_t* cr = c.cr;
  circle(cr, 64, 64, 58);
  fillV(cr, kGoldHi, kGoldLo, 6, 122);
  stroke(cr, 5);
  circle(cr, 64, 64, 44);
  fillV(cr, kGold, rgb(0xffd870), 20, 108);
  stroke(cr, 3, withAlpha(rgb(0x7a4a10), 0.9));
  // A square hole, as old coins have.
  cairo_rectangle(cr, 52, 52, 24, 24);
  setColor(cr, rgb(0x7a4a10));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  circle(cr, 64, 60, 57);
  gloss(cr, 6, 50, 0.35);
  cairo_new_path(cr);
  sparkle(cr, 40, 34, 10);
  save(out, c, "coin");
}

void drawDot(IconSink& out) {
  Canvas c(64, 64);
  cairo_t* cr = c.cr;
  circle(cr, 32, 32, 27);
  fillR(cr, rgb(0xff8070), rgb(0xc01010), 26, 24, 34);
  stroke(cr, 4, rgb(0xffffff));
  save(out, c, "dot");
}

void drawShelf2(IconSink& out) {
  // The materials tray: stretched to 3 columns by 5 rows of cells; grooves mark them.
  Canvas c(270, 420);
  cairo_t* cr = c.cr;
  roundRect(cr, 4, 4, 262, 412, 16);
  fillV(cr, rgb(0x6a4028), rgb(0x3a2014), 4, 416);
  stroke(cr, 6);
  roundRect(cr, 14, 14, 242, 392, 10);
  setColor(cr, withAlpha(rgb(0x1a0a06), 0.45));
  cairo_fill(cr);
  for (int i = 1; i < 5; ++i) {
    double y = 4 + 412.0 * i / 5;
    cairo_move_to(cr, 16, y);
    cairo_line_to(cr, 254, y);
  }
  for (int i = 1; i < 3; ++i) {
    double x = 4 + 262.0 * i / 3;
    cairo_move_to(cr, x, 16);
    cairo_line_to(cr, x, 404);
  }
  stroke(cr, 3, withAlpha(rgb(0xd9a441), 0.55));
  roundRect(cr, 4, 4, 262, 412, 16);
  stroke(cr, 3, withAlpha(rgb(0xd9a441), 0.9));
  save(out, c, "btShelf2");
}

void plank(cairo_t* cr, double x, double y, double w, double h) {
  roundRect(cr, x, y, w, h, h * 0.18);
  fillV(cr, rgb(0x9a6a40), rgb(0x4a2a16), y, y + h);
  stroke(cr, 6);
  Rng rng(88);
  for (int i = 0; i < 10; ++i) {
    double gx = x + rng.range(0.05, 0.95) * w, gy = y + rng.range(0.2, 0.8) * h;
    ellipse(cr, gx, gy, rng.range(20, 50), 2);
    setColor(cr, withAlpha(kInk, 0.25));
    cairo_fill(cr);
  }
  roundRect(cr, x + 10, y + 8, w - 20, h - 16, h * 0.12);
  stroke(cr, 2.5, withAlpha(rgb(0xf0c070), 0.45));
}

void drawKataShelf(IconSink& out) {
  // One katana's row: a wooden plank with two brass rests; the blade picture lies over it.
  Canvas c(600, 144);
  cairo_t* cr = c.cr;
  plank(cr, 4, 4, 592, 136);
  for (double x : {150.0, 450.0}) {
    roundRect(cr, x - 16, 96, 32, 30, 6);
    fillV(cr, kGoldHi, kGoldLo, 96, 126);
    stroke(cr, 4);
  }
  save(out, c, "btKataShelf");
}

void drawSelect(IconSink& out) {
  // The selection frame, the same size as a shelf plank: a glowing gold border, open inside.
  Canvas c(600, 144);
  cairo_t* cr = c.cr;
  roundRect(cr, 6, 6, 588, 132, 24);
  cairo_set_line_width(cr, 22);
  setColor(cr, withAlpha(rgb(0xffd060), 0.35));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 10);
  setColor(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6);
  setColor(cr, rgb(0xffd860));
  cairo_stroke(cr);
  for (auto [x, y] : {std::pair{6.0, 6.0}, {594.0, 6.0}, {6.0, 138.0}, {594.0, 138.0}})
    sparkle(cr, x + (x < 300 ? 16 : -16), y + (y < 70 ? 14 : -14), 12);
  save(out, c, "btSelect");
}

// The back button: a light parchment plate with a blunt point at its left end and a chevron
// pressed into it. The face fills the picture to within a few pixels of every edge, so a black
// caption centred on it and fitted to 85% of its width, or the "go" caption of the mirrored
// picture fitted to 95%, lies on the face in every language.
void drawBack(IconSink& out) {
  Canvas c(280, 160);
  cairo_t* cr = c.cr;
  auto tag = [&](double inset, double radius) {
    const double x0 = 1 + inset, y0 = 1 + inset, x1 = 279 - inset, y1 = 159 - inset;
    const double neck = 13 + inset * 0.15, r = std::max(2.0, radius - inset);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, 80);
    cairo_line_to(cr, neck, y0);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_line_to(cr, neck, y1);
    cairo_close_path(cr);
  };
  tag(0, 12);
  setColor(cr, kInk);
  cairo_fill(cr);
  tag(4, 12);
  fillV(cr, rgb(0xfff6da), rgb(0xe6c478), 5, 155);
  gloss(cr, 5, 70, 0.35);
  cairo_new_path(cr);
  tag(9, 12);
  stroke(cr, 2.5, withAlpha(rgb(0xa06a20), 0.5));
  // Two chevrons at the point say "back" (mirrored: "go") without words; faint, so that black
  // text reads over them.
  for (double x : {30.0, 46.0}) {
    cairo_move_to(cr, x, 40);
    cairo_line_to(cr, x - 14, 80);
    cairo_line_to(cr, x, 120);
  }
  stroke(cr, 6, withAlpha(rgb(0xc89a48), 0.45));
  save(out, c, "btBack");
}

// A plate for a white caption: an ink outline, a gold rim and a dark lacquer face that fill the
// picture edge to edge (small corners, no shadow outside), so a caption placed low on it, as the
// details' "Keep" and "Sell" are, still lies on the face.
void captionPlate(Canvas& c, Color top, Color bottom) {
  cairo_t* cr = c.cr;
  // Small corners: a caption fitted to 95% of the width and laid on the bottom edge keeps its
  // ends on the plate.
  double w = c.w, h = c.h, r = 10;
  roundRect(cr, 0.5, 0.5, w - 1, h - 1, r);
  setColor(cr, kInk);
  cairo_fill(cr);
  roundRect(cr, 3, 3, w - 6, h - 6, r - 2.5);
  fillV(cr, kGoldHi, kGoldLo, 3, h - 3);
  cairo_new_path(cr);
  roundRect(cr, 7, 7, w - 14, h - 14, r - 5);
  fillV(cr, top, bottom, 7, h - 7);
  gloss(cr, 7, h * 0.45, 0.22);
  stroke(cr, 1.5, withAlpha(kInk, 0.6));
}

void drawBt1(IconSink& out) {
  // The plain wide caption button: deep red lacquer, gold edge; white captions read on it.
  Canvas c(360, 130);
  captionPlate(c, rgb(0xa8322c), rgb(0x581010));
  save(out, c, "btBt1");
}

void drawQbt(IconSink& out) {
  // Quest claim: green plate, the reward text sits on its left part, a chest on the right.
  Canvas c(320, 120);
  captionPlate(c, rgb(0x5ab04a), rgb(0x1e5a20));
  cairo_t* cr = c.cr;
  double x = 262, y = 58;
  roundRect(cr, x - 30, y - 12, 60, 38, 5);
  fillV(cr, rgb(0xb07a44), rgb(0x6a4020), y - 12, y + 26);
  stroke(cr, 4);
  cairo_new_path(cr);
  cairo_move_to(cr, x - 30, y - 12);
  cairo_curve_to(cr, x - 30, y - 38, x + 30, y - 38, x + 30, y - 12);
  cairo_close_path(cr);
  fillV(cr, rgb(0xc08a50), rgb(0x8a5a30), y - 36, y - 12);
  stroke(cr, 4);
  cairo_rectangle(cr, x - 7, y - 16, 14, 16);
  fillV(cr, kGoldHi, kGold, y - 16, y);
  stroke(cr, 3);
  save(out, c, "btQbt");
}

void drawX2(IconSink& out) {
  // Sell for double: "x2" on a gold coin stack.
  Canvas c(200, 170);
  cairo_t* cr = c.cr;
  for (int i = 0; i < 3; ++i) {
    ellipse(cr, 70, 140 - i * 18, 55, 18);
    fillV(cr, kGoldHi, kGoldLo, 120 - i * 18, 158 - i * 18);
    stroke(cr, 4);
  }
  circle(cr, 70, 62, 48);
  fillV(cr, kGoldHi, kGoldLo, 14, 110);
  stroke(cr, 5);
  circle(cr, 70, 62, 36);
  stroke(cr, 3, withAlpha(rgb(0x7a4a10), 0.8));
  textPath(cr, "C059:style=Bold", 92, "x2", 140, 150, 0.5);
  cairo_set_line_width(cr, 12);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, kInk);
  cairo_stroke_preserve(cr);
  fillV(cr, rgb(0xfff6c0), rgb(0xff9a20), 90, 150);
  cairo_new_path(cr);
  save(out, c, "btX2");
}

void drawEditBox(IconSink& out) {
  // Text field: light parchment with an inset edge; black text is typed on it.
  Canvas c(400, 90);
  cairo_t* cr = c.cr;
  roundRect(cr, 4, 4, 392, 82, 16);
  fillV(cr, rgb(0xe8dcc0), rgb(0xfff8e8), 4, 86);
  stroke(cr, 5);
  roundRect(cr, 10, 10, 380, 70, 12);
  stroke(cr, 2, withAlpha(rgb(0xa07a40), 0.6));
  save(out, c, "btEditBox");
}

void drawGemHold(IconSink& out) {
  // An empty gem socket with a "+": tap to set a gem.
  Canvas c(160, 160);
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, 80, 80);
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i)
    cairo_line_to(cr, 72 * std::cos(i * M_PI / 3 + M_PI / 6),
                  72 * std::sin(i * M_PI / 3 + M_PI / 6));
  cairo_close_path(cr);
  fillV(cr, kGoldHi, kGoldLo, -72, 72);
  stroke(cr, 5);
  cairo_new_sub_path(cr);
  for (int i = 0; i < 6; ++i)
    cairo_line_to(cr, 54 * std::cos(i * M_PI / 3 + M_PI / 6),
                  54 * std::sin(i * M_PI / 3 + M_PI / 6));
  cairo_close_path(cr);
  fillR(cr, rgb(0x3a2440), rgb(0x120818), 0, -10, 70);
  stroke(cr, 3);
  for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
    cairo_move_to(cr, -24 * dx, -24 * dy);
    cairo_line_to(cr, 24 * dx, 24 * dy);
  }
  stroke(cr, 14, kInk);
  for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
    cairo_move_to(cr, -24 * dx, -24 * dy);
    cairo_line_to(cr, 24 * dx, 24 * dy);
  }
  stroke(cr, 7, rgb(0xfff0c0));
  cairo_restore(cr);
  save(out, c, "btGemHold");
}

void drawCombine(IconSink& out) {
  // Combine gems: two arrows chasing round a gem (the button turns for ever).
  medallion(out, "btCombine", rgb(0x5a2a6a), [](cairo_t* cr) {
    for (int i = 0; i < 2; ++i) {
      cairo_save(cr);
      cairo_rotate(cr, i * M_PI);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, 0.62, M_PI * 0.05, M_PI * 0.8);
      stroke(cr, 0.22, kInk);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, 0.62, M_PI * 0.05, M_PI * 0.8);
      stroke(cr, 0.12, rgb(0x8aff70));
      double a = M_PI * 0.85;
      polygon(cr,
              {0.62 * std::cos(a) + 0.05, 0.62 * std::sin(a) - 0.22, 0.62 * std::cos(a) - 0.25,
               0.62 * std::sin(a) + 0.12, 0.62 * std::cos(a) + 0.25, 0.62 * std::sin(a) + 0.08});
      fillShape(cr, rgb(0xc0ff90), rgb(0x3aa02a), -1, 1);
      cairo_restore(cr);
    }
    gemShape(cr, 0, 0.02, 0.3, rgb(0xff4a8a));
  });
}

void drawCraftF(IconSink& out) {
  // Gem combining's fuse button over the flame: a crucible of molten gem light.
  Canvas c(300, 220);
  cairo_t* cr = c.cr;
  glow(cr, 150, 80, 130, rgb(0xff70d0), 0.45);
  cairo_new_path(cr);
  cairo_move_to(cr, 40, 70);
  cairo_line_to(cr, 260, 70);
  cairo_curve_to(cr, 255, 160, 220, 205, 150, 208);
  cairo_curve_to(cr, 80, 205, 45, 160, 40, 70);
  cairo_close_path(cr);
  fillV(cr, rgb(0x8a8a96), rgb(0x2a2a36), 70, 208);
  stroke(cr, 7);
  ellipse(cr, 150, 72, 110, 24);
  fillR(cr, rgb(0xffffff), rgb(0xd040b0), 150, 66, 110);
  stroke(cr, 6);
  gemShape(cr, 105, 50, 24, rgb(0x3a9aff));
  gemShape(cr, 195, 50, 24, rgb(0xe03a4a));
  gemShape(cr, 150, 36, 30, rgb(0xffd040));
  sparkle(cr, 70, 30, 12);
  sparkle(cr, 235, 26, 10);
  save(out, c, "btCraftF");
}

void drawUp(IconSink& out) {
  // Buy an upgrade: a green key with a white upward arrow.
  Canvas c(160, 160);
  cairo_t* cr = c.cr;
  roundRect(cr, 8, 8, 144, 144, 30);
  fillV(cr, rgb(0x7ad05a), rgb(0x1e6a24), 8, 152);
  gloss(cr, 8, 70, 0.3);
  stroke(cr, 6);
  cairo_save(cr);
  cairo_translate(cr, 80, 82);
  cairo_scale(cr, 70, 70);
  arrowUp(cr, 1, rgb(0xffffff), rgb(0xd8f0d0));
  cairo_restore(cr);
  save(out, c, "btUp");
}

// The round green face of the plus and minus buttons, with a white bar across it (and one down
// it for the plus).
void drawSignButton(IconSink& out, bool plus, const char* name) {
  Canvas c(128, 128);
  cairo_t* cr = c.cr;
  circle(cr, 64, 64, 56);
  fillV(cr, rgb(0x8ae06a), rgb(0x1e7a2a), 8, 120);
  gloss(cr, 8, 60, 0.3);
  stroke(cr, 6);
  for (int pass = 0; pass < 2; ++pass) {
    if (plus) {
      cairo_move_to(cr, 64, 34);
      cairo_line_to(cr, 64, 94);
    }
    cairo_move_to(cr, 34, 64);
    cairo_line_to(cr, 94, 64);
    stroke(cr, pass ? 12 : 22, pass ? rgb(0xffffff) : kInk);
  }
  save(out, c, name);
}

// More energy, a volume up.
void drawAdd(IconSink& out) { drawSignButton(out, true, "btAdd"); }

// A volume down.
void drawLess(IconSink& out) { drawSignButton(out, false, "btLess"); }

void drawLine(IconSink& out) {
  // A stripe behind every other row of a list: a faint warm band with fine gold edges.
  Canvas c(256, 40);
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, 0, 0, 256, 40);
  setColor(cr, withAlpha(rgb(0xffe0a0), 0.12));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, 256, 2);
  cairo_rectangle(cr, 0, 38, 256, 2);
  setColor(cr, withAlpha(rgb(0xe0a83a), 0.5));
  cairo_fill(cr);
  save(out, c, "bgLine");
}

void drawQtray(IconSink& out) {
  // A quest row's plate, stretched across the screen: dark wood with a gold line.
  Canvas c(600, 100);
  cairo_t* cr = c.cr;
  roundRect(cr, 6, 6, 588, 88, 14);
  fillV(cr, rgb(0x5a3420), rgb(0x2a160c), 6, 94);
  stroke(cr, 5);
  roundRect(cr, 14, 14, 572, 72, 9);
  stroke(cr, 2, withAlpha(rgb(0xd9a441), 0.7));
  save(out, c, "btQtray");
}

void drawBonus(IconSink& out) {
  // A bonus for watching: a treasure chest spilling coins, with a play mark.
  medallion(out, "btBonus", rgb(0x1e6a8a), [](cairo_t* cr) {
    roundRect(cr, -0.6, -0.05, 1.2, 0.6, 0.06);
    fillShape(cr, rgb(0xc08a50), rgb(0x6a4020), -0.05, 0.55);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.6, -0.05);
    cairo_curve_to(cr, -0.6, -0.55, 0.6, -0.55, 0.6, -0.05);
    cairo_close_path(cr);
    fillShape(cr, rgb(0xd09a60), rgb(0x8a5a30), -0.45, -0.05);
    for (double x : {-0.35, 0.35}) {
      cairo_rectangle(cr, x - 0.06, -0.4, 0.12, 0.95);
      fillShape(cr, kGoldHi, kGold, -0.4, 0.55);
    }
    circle(cr, 0, 0.2, 0.22);
    fillShape(cr, rgb(0xffffff), rgb(0xe0e0e0), 0, 0.42);
    polygon(cr, {-0.07, 0.08, -0.07, 0.32, 0.13, 0.2});
    setColor(cr, rgb(0xd02a2a));
    cairo_fill(cr);
    sparkle(cr, -0.45, -0.55, 0.16);
    sparkle(cr, 0.5, -0.5, 0.12);
  });
}

void drawSplash(IconSink& out) {
  // The splash of a gem's power: a white crescent wave (the game tints it and sends it right).
  Canvas c(200, 256);
  cairo_t* cr = c.cr;
  for (int i = 0; i < 3; ++i) {
    double k = 1 - i * 0.22;
    cairo_new_path(cr);
    cairo_move_to(cr, 60 + i * 10, 128 - 118 * k);
    cairo_curve_to(cr, 200 - i * 20, 128 - 80 * k, 200 - i * 20, 128 + 80 * k, 60 + i * 10,
                   128 + 118 * k);
    cairo_curve_to(cr, 140 - i * 20, 128 + 60 * k, 140 - i * 20, 128 - 60 * k, 60 + i * 10,
                   128 - 118 * k);
    cairo_close_path(cr);
    setColor(cr, withAlpha(rgb(0xffffff), 0.45 + i * 0.25));
    cairo_fill(cr);
  }
  save(out, c, "btSplash");
}

void drawStar(IconSink& out) {
  Canvas c(128, 128);
  cairo_t* cr = c.cr;
  glow(cr, 64, 66, 64, rgb(0xffe070), 0.5);
  star(cr, 64, 68, 56, 24, 5);
  fillV(cr, rgb(0xfff8c0), rgb(0xf0a020), 12, 120);
  stroke(cr, 5);
  star(cr, 64, 68, 30, 13, 5);
  setColor(cr, withAlpha(rgb(0xffffff), 0.45));
  cairo_fill(cr);
  save(out, c, "btStar");
}

void drawFence(IconSink& out) {
  // The gate the slimes attack: a tall palisade of sharpened logs bound with iron.
  Canvas c(128, 1024);
  cairo_t* cr = c.cr;
  for (int i = 0; i < 3; ++i) {
    double x = 8 + i * 38;
    polygon(cr, {x, 1020, x, 40, x + 18, 6, x + 36, 40, x + 36, 1020});
    fillV(cr, rgb(0xa8743e), rgb(0x5a3818), 0, 1024);
    stroke(cr, 5);
    for (int k = 0; k < 12; ++k) {
      ellipse(cr, x + 18, 80 + k * 80 + (i * 23) % 40, 5, 14);
      setColor(cr, withAlpha(kInk, 0.25));
      cairo_fill(cr);
    }
  }
  for (double y : {160.0, 500.0, 840.0}) {
    cairo_rectangle(cr, 4, y, 120, 34);
    fillV(cr, rgb(0x9aa2b0), rgb(0x3a4048), y, y + 34);
    stroke(cr, 5);
    for (double x : {22.0, 64.0, 106.0}) {
      circle(cr, x, y + 17, 6);
      fillV(cr, rgb(0xe0e6ee), rgb(0x6a7280), y + 11, y + 23);
      stroke(cr, 2);
    }
  }
  save(out, c, "btfence");
}

void drawHotBar(IconSink& out) {
  // The hot steel bar; its width is the forging progress, so it reads at any width. It sits low
  // in its frame so that it lies on the anvil's face, its glow rising above it.
  Canvas c(400, 180);
  cairo_t* cr = c.cr;
  glow(cr, 200, 120, 175, rgb(0xff7a20), 0.35);
  roundRect(cr, 10, 86, 380, 86, 18);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 86, 0, 172);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 1.0, 0.6, 0.15);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.12, 0.04);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  stroke(cr, 6, rgb(0x4a1008));
  cairo_rectangle(cr, 24, 100, 352, 8);
  setColor(cr, withAlpha(rgb(0xffffff), 0.55));
  cairo_fill(cr);
  save(out, c, "bthotS");
}

void pointerShape(IconSink& out, const std::string& name, int w, int h, Color top, Color bottom) {
  // A marker pointing down at the bar.
  Canvas c(w, h);
  cairo_t* cr = c.cr;
  double m = 6;
  cairo_new_path(cr);
  cairo_move_to(cr, w / 2.0, h - m);
  cairo_line_to(cr, w - m, h * 0.42);
  cairo_curve_to(cr, w - m, m, m, m, m, h * 0.42);
  cairo_close_path(cr);
  fillV(cr, top, bottom, m, h - m);
  gloss(cr, m, h * 0.4, 0.35);
  stroke(cr, 6);
  circle(cr, w / 2.0, h * 0.33, w * 0.13);
  setColor(cr, withAlpha(rgb(0xffffff), 0.85));
  cairo_fill(cr);
  save(out, c, name);
}
}  // namespace

namespace {
void drawAllIcons(IconSink& out) {
  // Hub buttons.
  medallion(out, "btforest", rgb(0x3a6a3a), symTree);
  medallion(out, "btmine", rgb(0x4a4050), symMine);
  drawGemMound(out);
  drawCraft(out);
  medallion(out, "btGate", rgb(0x7a2a24), symGate);
  drawTower(out);
  medallion(out, "btUpdate", rgb(0x2a4a6a), symUpdate);
  medallion(out, "btLibary", rgb(0x4a3a2a), symBook);
  medallion(out, "btBag", rgb(0x2a3a5a), symBag);
  medallion(out, "btQuest", rgb(0x5a4a2a), symScroll);
  medallion(out, "btSetting", rgb(0x3a3a44), symGear);
  drawCoin(out);
  drawDot(out);
  // Trays, plates and frames.
  drawShelf2(out);
  drawKataShelf(out);
  drawSelect(out);
  drawBack(out);
  drawBt1(out);
  drawX2(out);
  drawEditBox(out);
  drawGemHold(out);
  drawCombine(out);
  drawCraftF(out);
  drawUp(out);
  drawAdd(out);
  drawLess(out);
  drawLine(out);
  drawQtray(out);
  drawQbt(out);
  drawBonus(out);
  // Combat and mining.
  drawSplash(out);
  drawStar(out);
  drawFence(out);
  // Settings and help.
  medallion(out, "bthow", rgb(0x2a5a8a), symHelp);
  medallion(out, "btMore", rgb(0x3a3a4a), symMore);
  medallion(out, "btgift", rgb(0x6a2a5a), symGift);
  medallion(out, "btLike", rgb(0x7a2a3a), symHeart);
  medallion(out, "mOn", rgb(0x2a6a4a), symMusicOn);
  medallion(out, "mOff", rgb(0x4a3a3a), symMusicOff);
  medallion(out, "sOn", rgb(0x2a6a4a), symSoundOn);
  medallion(out, "sOff", rgb(0x4a3a3a), symSoundOff);
  // The forge's timing game.
  drawAnvil(out);
  drawHotBar(out);
  pointerShape(out, "btPoint", 120, 150, rgb(0xfff0a0), rgb(0xe08a10));
  pointerShape(out, "btPoint2", 100, 120, rgb(0xb0ff90), rgb(0x2a9a30));
}

}  // namespace

namespace {
class FileSink final : public IconSink {
 public:
  explicit FileSink(AssetOut& out) : out_(out) {}
  void take(Canvas& c, const std::string& name) override {
    out_.savePng(c.surface, "img/icon/" + name + ".png");
  }

 private:
  AssetOut& out_;
};

class KeepSink final : public IconSink {
 public:
  void take(Canvas& c, const std::string& name) override {
    pictures_[name] = cairo_surface_reference(c.surface);
  }
  ~KeepSink() override {
    for (auto& [name, surface] : pictures_) cairo_surface_destroy(surface);
  }
  cairo_surface_t* find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, cairo_surface_t*> pictures_;
};

// Every icon drawn once for the pictures that show them; drawing them all takes milliseconds.
const KeepSink& keptIcons() {
  static const KeepSink* kept = [] {
    auto* k = new KeepSink;
    drawAllIcons(*k);
    return k;
  }();
  return *kept;
}
}  // namespace

void drawIcons(AssetOut& out) {
  FileSink sink(out);
  drawAllIcons(sink);
}

bool paintIcon(cairo_t* cr, const std::string& name, double cx, double cy, double height) {
  cairo_surface_t* icon = keptIcons().find(name);
  if (!icon) {
    std::fprintf(stderr, "assetgen: no icon \"%s\" to paint\n", name.c_str());
    return false;
  }
  double w = cairo_image_surface_get_width(icon), h = cairo_image_surface_get_height(icon);
  double k = height / h;
  cairo_save(cr);
  cairo_translate(cr, cx - w * k / 2, cy - height / 2);
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, icon, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace assetgen
