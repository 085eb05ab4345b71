// The game's icon for the desktop's menus and docks: a katana across a red sun on a dusk sky,
// the loading screen's emblem in a rounded square. PNGs in the icon theme's sizes, and one SVG
// for any other size. Small sizes get a plainer, brighter blade so it still reads at 16 pixels.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
using namespace paint;

// A far ridge across the bottom of an S x S area.
void ridge(cairo_t* cr, double S) {
  cairo_move_to(cr, 0, S);
  cairo_line_to(cr, 0, S * 0.86);
  cairo_curve_to(cr, S * 0.22, S * 0.79, S * 0.35, S * 0.85, S * 0.52, S * 0.81);
  cairo_curve_to(cr, S * 0.70, S * 0.77, S * 0.85, S * 0.84, S, S * 0.79);
  cairo_line_to(cr, S, S);
  cairo_close_path(cr);
  setColor(cr, withAlpha(rgb(0x3a1c2a), 0.75));
  cairo_fill(cr);
}

void sun(cairo_t* cr, double S) {
  circle(cr, S * 0.5, S * 0.44, S * 0.27);
  fillR(cr, rgb(0xf0603a), rgb(0xa21e1a), S * 0.45, S * 0.36, S * 0.32);
  if (S > 24) stroke(cr, S * 0.018, withAlpha(kInk, 0.8));
  else cairo_new_path(cr);
}

void sparks(cairo_t* cr, double S) {
  const double at[][3] = {{0.70, 0.62, 0.020},
                          {0.78, 0.52, 0.014},
                          {0.64, 0.50, 0.012},
                          {0.84, 0.64, 0.011},
                          {0.74, 0.42, 0.009}};
  for (const auto& sp : at) glow(cr, S * sp[0], S * sp[1], S * sp[2] * 3, rgb(0xffc060), 0.9);
}

// The katana, handle low on the left, point high on the right.
void blade(cairo_t* cr, double S) {
  const double hx = S * 0.12, hy = S * 0.80, angle = -36 * M_PI / 180, len = S * 0.96;
  if (S >= 48) {
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, 1, S >= 128 ? 1.25 : 1.6);  // a bolder blade than the scenery's
    katana(cr, 0, 0, len, 0, rgb(0x2a2450));
    cairo_restore(cr);
    return;
  }
  // A few pixels: bright strokes without outlines, which would swallow them.
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  cairo_rotate(cr, angle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, len * 0.30, 0);
  cairo_curve_to(cr, len * 0.60, -len * 0.01, len * 0.85, -len * 0.03, len, -len * 0.06);
  cairo_set_line_width(cr, std::max(1.6, S * 0.10));
  setColor(cr, rgb(0xeef3fa));
  cairo_stroke(cr);
  cairo_move_to(cr, len * 0.02, 0);
  cairo_line_to(cr, len * 0.27, 0);
  cairo_set_line_width(cr, std::max(1.8, S * 0.12));
  setColor(cr, rgb(0x1c1838));
  cairo_stroke(cr);
  circle(cr, len * 0.29, 0, std::max(1.0, S * 0.07));
  setColor(cr, rgb(0xf0c050));
  cairo_fill(cr);
  cairo_restore(cr);
}

// The dusk sky from top to bottom (a new pattern, for fillWith).
cairo_pattern_t* skyPattern(double top, double bottom) {
  return linear(0, top, 0, bottom, {{0, rgb(0x1a1233)}, {0.5, rgb(0x5c2440)}, {1, rgb(0xd9662e)}});
}

// Draws the icon on an S x S area of cr.
void drawIcon(cairo_t* cr, double S) {
  const double inset = S * 0.04, side = S - 2 * inset;
  // The dusk sky in a rounded square.
  roundRect(cr, inset, inset, side, side, S * 0.2);
  fillWith(cr, skyPattern(inset, S - inset));
  cairo_save(cr);
  cairo_clip_preserve(cr);
  glow(cr, S * 0.5, S * 0.46, S * 0.45, rgb(0xffa050), 0.45);
  sun(cr, S);
  // The ridge and the sparks where there are pixels enough to show them.
  if (S >= 48) {
    ridge(cr, S);
    sparks(cr, S);
  }
  blade(cr, S);
  cairo_restore(cr);
  // The frame.
  roundRect(cr, inset, inset, side, side, S * 0.2);
  stroke(cr, std::max(1.0, S * 0.03));
}

// The sun, the sparks and the katana drawn smaller about the centre, so that all of them lie in
// the maskable icon's safe zone (the blade reaches 0.48 S from the centre at full size).
constexpr double kEmblemScale = 0.78;

void emblem(cairo_t* cr, double S) {
  cairo_save(cr);
  cairo_translate(cr, S * 0.5, S * 0.5);
  cairo_scale(cr, kEmblemScale, kEmblemScale);
  cairo_translate(cr, -S * 0.5, -S * 0.5);
  sun(cr, S);
  sparks(cr, S);
  blade(cr, S);
  cairo_restore(cr);
}

// The maskable icon: the sky to every edge (the platform cuts its own shape out of it), the
// emblem inside the safe zone.
void drawMaskable(cairo_t* cr, double S) {
  cairo_rectangle(cr, 0, 0, S, S);
  fillWith(cr, skyPattern(0, S));
  cairo_new_path(cr);
  glow(cr, S * 0.5, S * 0.46, S * 0.45, rgb(0xffa050), 0.45);
  ridge(cr, S);
  emblem(cr, S);
}

bool writePng(const std::string& file, int size, void (*draw)(cairo_t*, double)) {
  cairo_surface_t* surface = newSurface(size, size);
  cairo_t* cr = cairo_create(surface);
  draw(cr, size);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
  return ok;
}

bool writeSvg(const std::string& dir) {
  constexpr double kSide = 128;  // the SVG's own units; it scales to any size
  std::string file = dir + "/scalable.svg";
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kSide, kSide);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(surface);
  drawIcon(cr, kSide);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
  return ok;
}
bool makeDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) std::fprintf(stderr, "assetgen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
  return !ec;
}
}  // namespace

void drawWindowIcon(AssetOut& out) {
  cairo_surface_t* surface = newSurface(kWindowIconSize, kWindowIconSize);
  cairo_t* cr = cairo_create(surface);
  drawIcon(cr, kWindowIconSize);
  cairo_destroy(cr);
  out.savePng(surface, "img/icon/window.png");
  cairo_surface_destroy(surface);
}

bool drawDesktopIcons(const std::string& dir) {
  if (!makeDir(dir)) return false;
  bool ok = true;
  for (int size : kDesktopIconSizes)
    ok = writePng(dir + "/" + std::to_string(size) + ".png", size, drawIcon) && ok;
  return writeSvg(dir) && ok;
}

bool drawWebIcons(const std::string& dir) {
  if (!makeDir(dir)) return false;
  bool ok = true;
  for (int size : kWebIconSizes)
    ok = writePng(dir + "/icon-" + std::to_string(size) + ".png", size, drawIcon) && ok;
  return writePng(dir + "/icon-maskable-512.png", 512, drawMaskable) && ok;
}

void paintMaskableEmblem(cairo_t* cr, double side) { emblem(cr, side); }

}  // namespace assetgen
