// img/help/h1-5.jpg: picture-only help pages, stretched over the screen. Each shows what to do
// (a finger taps or swipes the thing that matters) with the game's own buttons and pictures.
// Pages 2 to 5 are also the play modes' own help, shown with no caption under them, so their
// scenes run down to the frame; the texts laid higher on them get calm, dark places: on page 2 a
// band round 0.65 of the height (gathering's help), on page 3 the left middle (the forge's help),
// on page 4 a plaque in the sky (gate defence's help). Page 1 is the hub's alone: it keeps a dark
// floor for the first-run text (up to 0.45 of the height) and the settings' caption. Nothing
// crowds the frame: every drawing keeps clear of it above the ground.
#include <cmath>
#include <string>
#include <utility>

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

// The ground of a page from row `top` to the frame's bottom, inside the frame: light where it
// meets the scene above, dark at the foot.
void ground(cairo_t* cr, double top, Color light, Color mid, Color foot) {
  cairo_save(cr);
  framePath(cr, 2);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, top, W, H - top);
  cairo_pattern_t* p = linear(0, top, 0, H, {{0, light}, {0.35, mid}, {1, foot}});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Blades of grass in a row from x0 to x1 round row y.
void tufts(cairo_t* cr, double x0, double x1, double y, Rng& rng) {
  for (double x = x0; x < x1; x += rng.range(50, 90)) {
    const double yy = y + rng.range(-12, 12), s = rng.range(10, 16);
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, x + k * s * 0.5, yy);
      cairo_line_to(cr, x + k * s * 0.9, yy - s * (k ? 1.0 : 1.5));
    }
    stroke(cr, 3, withAlpha(rgb(0x9ad06a), 0.7));
  }
}

// Grey stones strewn on the ground below row `top`, from x0 rightwards, clear of the frame.
void rocks(cairo_t* cr, double x0, double top, Rng& rng) {
  for (double x = x0 + 40; x < W - 60; x += rng.range(70, 120)) {
    const double y = rng.range(top + 40, H - 50), r = rng.range(10, 18);
    ellipse(cr, x, y, r * 1.4, r);
    fillOutlined(cr, rgb(0x8a8494), rgb(0x4a4454), y - r, y + r, 3);
  }
}

// A lump of rock with ore of colour c in it.
void ore(cairo_t* cr, double x, double y, double s, Color c) {
  polygon(cr, {x - s, y + s * 0.4, x - s * 0.7, y - s * 0.5, x, y - s * 0.7, x + s * 0.8,
               y - s * 0.4, x + s, y + s * 0.4});
  fillOutlined(cr, rgb(0x8a8290), rgb(0x4a4250), y - s * 0.7, y + s * 0.4, 4);
  for (auto [dx, dy] : {std::pair{-0.45, -0.1}, {0.1, -0.35}, {0.45, 0.05}, {-0.05, 0.15}}) {
    polygon(cr, {x + dx * s, y + (dy - 0.14) * s, x + (dx + 0.14) * s, y + dy * s, x + dx * s,
                 y + (dy + 0.14) * s, x + (dx - 0.14) * s, y + dy * s});
    fillOutlined(cr, shade(c, 0.35), shade(c, -0.2), y + (dy - 0.14) * s, y + (dy + 0.14) * s, 2);
  }
}

// A small cut gem of colour c lying on the ground.
void chip(cairo_t* cr, double x, double y, double s, Color c) {
  polygon(cr, {x - s, y - s * 0.3, x - s * 0.5, y - s, x + s * 0.5, y - s, x + s, y - s * 0.3, x,
               y + s * 0.8});
  fillOutlined(cr, shade(c, 0.3), shade(c, -0.3), y - s, y + s * 0.8, 3);
}

// The smithy's floor of stone slabs from row `top` down.
void flagstones(cairo_t* cr, double top) {
  cairo_save(cr);
  framePath(cr, 2);
  cairo_clip(cr);
  int row = 0;
  for (double y = top + 8; y < H; y += 58, ++row)
    for (double x = (row % 2 ? -50 : 0) + 20; x < W; x += 124) {
      roundRect(cr, x, y, 116, 50, 10);
      setColor(cr, withAlpha(rgb(0xffe0c0), 0.06 - row * 0.012));
      cairo_fill_preserve(cr);
      stroke(cr, 3, withAlpha(kInk, 0.55));
    }
  cairo_restore(cr);
}

// The smith's hammer lying with its head at (x, y), the handle along angleDeg.
void hammer(cairo_t* cr, double x, double y, double len, double angleDeg) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angleDeg * M_PI / 180);
  roundRect(cr, 0, -7, len, 14, 7);
  fillOutlined(cr, rgb(0xb08050), rgb(0x6a4424), -7, 7, 3);
  roundRect(cr, -22, -26, 44, 52, 6);
  fillOutlined(cr, rgb(0xc0c8d4), rgb(0x4a5260), -26, 26, 4);
  cairo_restore(cr);
}

// Tongs standing on their tips at (x, y), `len` tall.
void tongs(cairo_t* cr, double x, double y, double len) {
  for (int k : {-1, 1}) {
    cairo_move_to(cr, x + k * 6, y);
    cairo_line_to(cr, x - k * 14, y - len * 0.55);
    cairo_line_to(cr, x - k * 8, y - len);
    stroke(cr, 10, kInk);
    cairo_move_to(cr, x + k * 6, y);
    cairo_line_to(cr, x - k * 14, y - len * 0.55);
    cairo_line_to(cr, x - k * 8, y - len);
    stroke(cr, 5, rgb(0x8a9098));
  }
  circle(cr, x - 4, y - len * 0.55, 6);
  fillOutlined(cr, rgb(0xc0c8d4), rgb(0x4a5260), y - len * 0.55 - 6, y - len * 0.55 + 6, 2);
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
  glow(cr, 735, 118, 150, rgb(0xff8a30), 0.45);
  paintIcon(cr, "btCraft", 735, 122, 150);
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

// 2: gathering. Materials pop up in the forest and the mine: tap them before they go. Trees
// above, the text band, then the ground with wood on the forest side and ore on the mine side,
// down to the frame.
void drawGathering(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x2a3a2a, 0x0e1a10);
  Rng rng(22);
  for (int i = 0; i < 9; ++i) tree(cr, 84 + i * 99 + rng.range(-8, 8), 128, 70);
  plaque(cr, 52, 140, W - 104, 174);
  ground(cr, 318, rgb(0x5a7a3a), rgb(0x2a3a1c), rgb(0x1a2410));
  rocks(cr, 560, 318, rng);
  tufts(cr, 40, 540, 420, rng);
  logPic(cr, 150, 362, 40);
  // The mine's side: ore in the rock.
  ore(cr, 760, 366, 42, rgb(0xd0703c));
  ore(cr, 860, 470, 38, rgb(0xd8dce4));
  ore(cr, 660, 560, 34, rgb(0xf0c040));
  // More wood lying on the forest floor.
  logPic(cr, 120, 470, 36);
  logPic(cr, 330, 560, 40);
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
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h2.jpg", 92);
}

// 3: the forge, with its own anvil, bar and pointers on the right. Tap when the sweeping pointer
// is over the mark; the help text stands on the left. Below, the smithy's floor: the anvil on
// its stump, the chosen materials waiting, the hammer and tongs.
void drawForgeBar(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x4a2018, 0x1a0a08);
  plaque(cr, 38, 76, 566, 298);
  glow(cr, 780, 280, 220, rgb(0xff7a20), 0.45);
  ground(cr, 470, rgb(0x5a3a2c), rgb(0x2a1a14), rgb(0x160c08));
  flagstones(cr, 470);
  // The stump the anvil stands on.
  cairo_rectangle(cr, 722, 392, 116, 110);
  fillOutlined(cr, rgb(0x8a5a32), rgb(0x4a2c16), 392, 502, 4);
  ellipse(cr, 780, 502, 58, 10);
  fillOutlined(cr, rgb(0x6a4024), rgb(0x3a2010), 492, 512, 3);
  paintIcon(cr, "anvil", 780, 352, 88);
  paintIcon(cr, "bthotS", 780, 278, 118);
  paintIcon(cr, "btPoint2", 812, 214, 66);
  paintIcon(cr, "btPoint", 744, 170, 84);
  arrow(cr, 690, 104, 790, 104, rgb(0xfff0a0));
  finger(cr, 862, 250, 56, -25);
  Rng rng(33);
  for (int i = 0; i < 14; ++i) {
    double a = rng.range(-M_PI, 0), d = rng.range(40, 120);
    glow(cr, 780 + d * std::cos(a), 250 + d * std::sin(a) * 0.7, 6, rgb(0xffd060), 1);
  }
  // The materials chosen for this katana, on the floor by the anvil.
  logPic(cr, 150, 520, 40);
  logPic(cr, 190, 470, 36);
  ore(cr, 300, 520, 40, rgb(0xd8dce4));
  ore(cr, 390, 540, 34, rgb(0xd0703c));
  // The hammer and the tongs, laid down between strikes.
  hammer(cr, 520, 560, 150, -12);
  tongs(cr, 880, 540, 120);
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h3.jpg", 92);
}

// 4: gate defence. Slimes come along the road from the right towards the gate; steer the
// spinning katana with a finger and it cuts what it meets. The words stand on the plaque in the
// sky.
void drawGate(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x3a2448, 0x1a2a14);
  plaque(cr, 160, 44, 760, 100);
  ground(cr, 300, rgb(0x6a8a3e), rgb(0x3e5a2a), rgb(0x1e3014));
  // The road the slimes take to the gate.
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 420);
  cairo_curve_to(cr, 400, 400, 640, 440, W - 16, 410);
  cairo_line_to(cr, W - 16, 540);
  cairo_curve_to(cr, 640, 560, 400, 520, 16, 548);
  cairo_close_path(cr);
  fillV(cr, rgb(0x9a7a50), rgb(0x5a4228), 400, 560);
  stroke(cr, 3, withAlpha(kInk, 0.5));
  Rng rng(44);
  tufts(cr, 150, W - 40, 340, rng);
  tufts(cr, 150, W - 40, 590, rng);
  // The gate stands on the ground and runs out of the page at its foot.
  cairo_save(cr);
  framePath(cr, 2);
  cairo_clip(cr);
  for (double x : {52.0, 98.0}) paintIcon(cr, "btfence", x, 345, 600);
  cairo_restore(cr);
  slime(cr, 420, 500, 40, rgb(0xff7a7a));
  slime(cr, 600, 506, 52, rgb(0x7ae05a));
  slime(cr, 780, 496, 44, rgb(0x8a9aff));
  for (double x : {480.0, 676.0, 846.0}) arrow(cr, x - 6, 518, x - 52, 518, rgb(0xff9a9a));
  // The spinning katana: the finger steers it, it cuts every slime it meets.
  double kx = 240, ky = 240;
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, kx, ky, 105, i * 2.1, i * 2.1 + 1.3);
    stroke(cr, 9, withAlpha(rgb(0xffffff), 0.35));
  }
  katana(cr, kx - 100, ky + 35, 200, -20, rgb(0x7a1820));
  arrow(cr, 350, 300, 560, 400, rgb(0xfff0a0));
  finger(cr, 600, 420, 50, -30);
  frame(cr);
  out.saveJpeg(c.surface, "img/help/h4.jpg", 92);
}

// 5: gem mining. Stars line up on the rock: slide a finger through them in one stroke; the gem
// it gives flies off. Below, the cave's floor with chips of gems; the words lie on it.
void drawGemMining(AssetOut& out) {
  Canvas c(W, H);
  cairo_t* cr = c.cr;
  page(cr, 0x1e1838, 0x0a0818);
  ground(cr, 380, rgb(0x4a4258), rgb(0x2a2438), rgb(0x16121e));
  Rng rng(55);
  rocks(cr, 16, 380, rng);
  for (int i = 0; i < 7; ++i) {
    const uint32_t tints[] = {0xff7a7a, 0xa0d0ff, 0x9ae07a, 0xd8a0ff, 0xffe070};
    chip(cr, 60 + i * 140 + rng.range(-20, 20), 430 + rng.range(0, 170), 14 + rng.range(0, 8),
         rgb(tints[i % 5]));
  }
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
  // The gem it gives, well inside the frame.
  glow(cr, 840, 160, 70, rgb(0xa0d0ff), 0.35);
  polygon(cr, {790, 140, 816, 112, 864, 112, 890, 140, 840, 214});
  fillOutlined(cr, rgb(0xa0d0ff), rgb(0x2a6ad0), 112, 214, 4);
  arrow(cr, 700, 230, 772, 182, rgb(0xa0d0ff));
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
