// language/langimg/*.jpg: one badge per language, shown stretched to a wide short button in the
// settings: a round flag emblem on the left, the language's own name on a lacquered plate.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
using namespace paint;

// Pixel size of the picture. drawBadge's layout follows from it: the emblem's radius is 0.36 * 120
// = 43.2, and the name gets x = 112.4 to 304.
constexpr int kW = 320, kH = 120;

// Each band takes its share of h, so the shares must add up to 1 to cover the square. The extra
// 0.5 lies under the next band and hides the antialiased seam, while `at` advances by the exact
// share, so the overlap never accumulates. The last band overshoots by 0.5, which the emblem's
// clip cuts off.
void bandsH(cairo_t* cr, double x, double y, double w, double h,
            const std::vector<std::pair<Color, double>>& bands) {
  double at = y;
  for (auto& [c, part] : bands) {
    setColor(cr, c);
    cairo_rectangle(cr, x, at, w, h * part + 0.5);
    cairo_fill(cr);
    at += h * part;
  }
}

void bandsV(cairo_t* cr, double x, double y, double w, double h, const std::vector<Color>& bands) {
  double bw = w / bands.size();
  for (size_t i = 0; i < bands.size(); ++i) {
    setColor(cr, bands[i]);
    cairo_rectangle(cr, x + i * bw, y, bw + 0.5, h);
    cairo_fill(cr);
  }
}

// Flags drawn into the square (x, y, s, s); the caller clips to the emblem.
using FlagFn = std::function<void(cairo_t*, double, double, double)>;

const Color kRed = rgb(0xd22630), kBlue = rgb(0x1f3f8f), kWhite = rgb(0xf8f6f0),
            kGold = rgb(0xf2c230);

void flagEnglish(cairo_t* cr, double x, double y, double s) {
  setColor(cr, rgb(0x1c3578));
  cairo_rectangle(cr, x, y, s, s);
  cairo_fill(cr);
  auto diag = [&](double width, Color c) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + s, y + s);
    cairo_move_to(cr, x + s, y);
    cairo_line_to(cr, x, y + s);
    cairo_set_line_width(cr, width);
    setColor(cr, c);
    cairo_stroke(cr);
  };
  // Wide white first, narrow red over it: (0.2 - 0.07) / 2 = 0.065 s of white stays visible on
  // either side of the red.
  diag(s * 0.2, kWhite);
  diag(s * 0.07, kRed);
  // The upright cross must come after the diagonals to cover their crossing. Its bars are centred
  // (0.38 + 0.24 / 2 = 0.5), and the red ones leave a white edge of 0.05 s.
  setColor(cr, kWhite);
  cairo_rectangle(cr, x + s * 0.38, y, s * 0.24, s);
  cairo_rectangle(cr, x, y + s * 0.38, s, s * 0.24);
  cairo_fill(cr);
  setColor(cr, kRed);
  cairo_rectangle(cr, x + s * 0.43, y, s * 0.14, s);
  cairo_rectangle(cr, x, y + s * 0.43, s, s * 0.14);
  cairo_fill(cr);
}

void flagFrench(cairo_t* cr, double x, double y, double s) {
  bandsV(cr, x, y, s, s, {rgb(0x1f3f9f), kWhite, kRed});
}
void flagGerman(cairo_t* cr, double x, double y, double s) {
  bandsH(cr, x, y, s, s,
         {{rgb(0x1a1a1a), 1 / 3.0}, {rgb(0xd40000), 1 / 3.0}, {rgb(0xffce00), 1 / 3.0}});
}
void flagSpanish(cairo_t* cr, double x, double y, double s) {
  bandsH(cr, x, y, s, s, {{rgb(0xc60b1e), 0.25}, {rgb(0xffc400), 0.5}, {rgb(0xc60b1e), 0.25}});
}
void flagRussian(cairo_t* cr, double x, double y, double s) {
  bandsH(cr, x, y, s, s, {{kWhite, 1 / 3.0}, {rgb(0x0039a6), 1 / 3.0}, {rgb(0xd52b1e), 1 / 3.0}});
}
void flagJapanese(cairo_t* cr, double x, double y, double s) {
  setColor(cr, kWhite);
  cairo_rectangle(cr, x, y, s, s);
  cairo_fill(cr);
  circle(cr, x + s / 2, y + s / 2, s * 0.26);
  setColor(cr, rgb(0xbc002d));
  cairo_fill(cr);
}
void flagVietnamese(cairo_t* cr, double x, double y, double s) {
  setColor(cr, rgb(0xda251d));
  cairo_rectangle(cr, x, y, s, s);
  cairo_fill(cr);
  star(cr, x + s / 2, y + s * 0.52, s * 0.3, s * 0.12, 5);
  setColor(cr, rgb(0xffdf00));
  cairo_fill(cr);
}
void flagHindi(cairo_t* cr, double x, double y, double s) {
  bandsH(cr, x, y, s, s, {{rgb(0xff9933), 1 / 3.0}, {kWhite, 1 / 3.0}, {rgb(0x138808), 1 / 3.0}});
  // The wheel has to fit the white band, which reaches s / 6 = 0.167 s from the centre; radius
  // plus half the rim's line width comes to 0.1425 s.
  double cx = x + s / 2, cy = y + s / 2, r = s * 0.13;
  circle(cr, cx, cy, r);
  cairo_set_line_width(cr, s * 0.025);
  setColor(cr, rgb(0x000080));
  cairo_stroke(cr);
  // Spokes 15 degrees apart. The rim's cairo_stroke has already cleared its path, so the thinner
  // stroke after the loop draws the spokes alone.
  for (int i = 0; i < 24; ++i) {
    double a = i * M_PI / 12;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_set_line_width(cr, s * 0.008);
  cairo_stroke(cr);
}

struct Badge {
  const char* file;
  const char* name;
  const char* font;  // the same face the game uses for this language
  FlagFn flag;
  Color accent;  // plate tint, taken from the flag
};

void drawBadge(AssetOut& out, const Badge& b) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr;
  // Plate: dark lacquered wood, tinted by the flag, framed in gold.
  setColor(cr, kInk);
  // JPEG has no transparency, so the corners outside the rounded plate need a colour of their own.
  cairo_paint(cr);
  roundRect(cr, 3, 3, kW - 6, kH - 6, 16);
  // The brown dominates: the accent makes up a quarter of one colour and 0.15 of the other. The
  // gold stroke below adds no path and relies on this rounded rectangle still being current.
  fillV(cr, mix(rgb(0x5a3420), b.accent, 0.25), mix(rgb(0x2a160c), b.accent, 0.15), 0, kH);
  cairo_set_line_width(cr, 5);
  setColor(cr, rgb(0xd9a441));
  cairo_stroke(cr);
  roundRect(cr, 9, 9, kW - 18, kH - 18, 11);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, withAlpha(rgb(0xffe7a8), 0.5));
  cairo_stroke(cr);
  // Emblem: the flag in a gold ring.
  double r = kH * 0.36, ex = 16 + r, ey = kH / 2.0;
  cairo_save(cr);
  circle(cr, ex, ey, r);
  cairo_clip(cr);
  // The flag gets the square around the circle, 86.4 on a side, and the clip removes its corners.
  b.flag(cr, ex - r, ey - r, 2 * r);
  circle(cr, ex - r * 0.2, ey - r * 0.35, r * 1.1);
  gloss(cr, ey - r, ey, 0.25);
  // cairo_restore brings back the clip and colours but not the path, so anything left here would
  // be stroked along with the ring.
  cairo_new_path(cr);
  cairo_restore(cr);
  // Drawn after the restore, because the emblem's clip would cut away the outer half of the ring.
  circle(cr, ex, ey, r);
  cairo_set_line_width(cr, 5);
  setColor(cr, rgb(0xd9a441));
  cairo_stroke_preserve(cr);
  stroke(cr, 1.5, kInk);
  // The name, as large as fits the space right of the emblem.
  double left = ex + r + 10, right = kW - 16, avail = right - left;
  double px = 52;
  double w = textWidth(b.font, px, b.name);
  // Only ever shrinks, taking width as proportional to size: a name 240 wide at 52 goes to 52 *
  // 191.6 / 240 = 41.5. The baseline and outline below use the reduced size.
  if (w > avail) px *= avail / w;
  double baseline = kH / 2.0 + px * 0.34;
  textPath(cr, b.font, px, b.name, (left + right) / 2, baseline, 0.5);
  // The ink is stroked before the fill, which then covers its inner half: at size 52 the line is
  // 6.24 wide and about 3.1 shows around the letters.
  cairo_set_line_width(cr, std::max(3.0, px * 0.12));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, kInk);
  cairo_stroke_preserve(cr);
  setColor(cr, rgb(0xfff3d6));
  cairo_fill(cr);
  out.saveJpeg(c.surface, std::string("language/langimg/") + b.file, 94);
}
}  // namespace

void drawLanguageBadges(AssetOut& out) {
  const Badge badges[] = {
      {"eng.jpg", "English", "DejaVu Serif:style=Bold Italic", flagEnglish, rgb(0x1c3578)},
      {"fra.jpg", "Français", "P052:style=Bold Italic", flagFrench, rgb(0x1f3f9f)},
      {"ger.jpg", "Deutsch", "C059:style=Bold", flagGerman, rgb(0xd40000)},
      {"es.jpg", "Español", "URW Bookman:style=Demi Italic", flagSpanish, rgb(0xc60b1e)},
      {"rus.jpg", "Русский", "URW Bookman:style=Demi", flagRussian, rgb(0x0039a6)},
      {"jp.jpg", "日本語", "IPAGothic", flagJapanese, rgb(0xbc002d)},
      {"vn.jpg", "Tiếng Việt", "DejaVu Serif:style=Bold Italic", flagVietnamese, rgb(0xda251d)},
      {"hindi.jpg", "हिन्दी", "Lohit Devanagari", flagHindi, rgb(0xff9933)},
  };
  for (const Badge& b : badges) drawBadge(out, b);
}

}  // namespace assetgen
