/*
 * Builds paths, gradient fills, a sword and text on a cairo context, and supplies seeded random
 * numbers and a surface with its context. Some fills keep the current path so that an outline can
 * follow, while the strokes clear it for the next shape. Text runs from a fontconfig pattern to a
 * cached FreeType face, through HarfBuzz for glyph positions, and into the cairo path as outlines.
 * The cached faces are shared, so one mutex is held for the whole of each text call.
 */
#include "paint.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "assetgen.h"

namespace assetgen::paint {

void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int n, double rotDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * n; ++i) {
    // Outer and inner corners alternate every pi / n, and the -90 turns angle 0 upwards because y
    // grows downwards. With n = 5 there are ten corners 36 degrees apart, the first at (cx, cy -
    // rOut).
    double a = (rotDeg - 90) * M_PI / 180 + i * M_PI / n;
    double r = i % 2 ? rIn : rOut;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<double>& xy) {
  cairo_new_sub_path(cr);
  // Writing the test as i + 1 < size copes with an empty list and ignores an odd last number.
  for (size_t i = 0; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
  cairo_close_path(cr);
}

void fillV(cairo_t* cr, Color top, Color bottom, double y0, double y1) {
  fillWith(cr, linear(0, y0, 0, y1, {{0, top}, {1, bottom}}));
}

void fillR(cairo_t* cr, Color inner, Color outer, double cx, double cy, double r) {
  fillWith(cr, radial(cx, cy, r, {{0, inner}, {1, outer}}));
}

void stroke(cairo_t* cr, double width, Color c) {
  core::outline(cr, width, c);
  cairo_new_path(cr);
}

void fillOutlined(cairo_t* cr, Color top, Color bottom, double y0, double y1, double lineW) {
  core::fillOutlined(cr, linear(0, y0, 0, y1, {{0, top}, {1, bottom}}), lineW, kInk);
  cairo_new_path(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Color c, double alpha) {
  cairo_pattern_t* p =
      radial(cx, cy, r,
             {{0, withAlpha(c, alpha)}, {0.45, withAlpha(c, alpha * 0.45)}, {1, withAlpha(c, 0)}});
  cairo_save(cr);
  // cairo_save does not cover the path, so a path the caller had pending is dropped here for good.
  cairo_new_path(cr);
  cairo_set_source(cr, p);
  circle(cr, cx, cy, r);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

void gloss(cairo_t* cr, double y0, double y1, double alpha) {
  // Clipping consumes the path and cairo_restore does not bring it back, so a copy is taken now
  // and appended again at the end.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_pattern_t* p = linear(0, y0, 0, y1, {{0, {1, 1, 1, alpha}}, {1, {1, 1, 1, 0}}});
  cairo_set_source(cr, p);
  // The band is far wider than the shape; the clip trims it to the outline.
  cairo_rectangle(cr, -1e4, y0, 2e4, y1 - y0);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

void katana(cairo_t* cr, double x, double y, double len, double angleDeg, Color wrap) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angleDeg * M_PI / 180);
  double s = len / 100;  // drawn on a 100-unit long model
  // The outline never gets thinner than one unit: a length of 50 would give 0.7 and is raised to
  // 1.
  double lw = std::max(1.0, 1.4 * s);
  // Blade: a long gentle curve with a point at the right.
  cairo_new_path(cr);
  cairo_move_to(cr, 30 * s, -1.2 * s);
  cairo_curve_to(cr, 60 * s, -1.6 * s, 85 * s, -3.2 * s, 100 * s, -5.5 * s);
  cairo_curve_to(cr, 97 * s, -1.5 * s, 94 * s, 0.2 * s, 90 * s, 0.6 * s);
  cairo_curve_to(cr, 70 * s, 2.2 * s, 50 * s, 2.4 * s, 30 * s, 2.6 * s);
  cairo_close_path(cr);
  fillV(cr, rgb(0xf4f7fb), rgb(0x8d97a6), -3 * s, 3 * s);
  stroke(cr, lw);
  // Temper line.
  cairo_move_to(cr, 32 * s, 0.9 * s);
  // A zigzag of points 5 units apart, from 36 to 91, that climbs 0.12 a step to follow the curve
  // of the blade.
  for (int i = 0; i < 12; ++i)
    cairo_line_to(cr, (36 + i * 5) * s, (i % 2 ? 0.2 : 1.0) * s - i * 0.12 * s);
  cairo_set_line_width(cr, 0.5 * s);
  setColor(cr, withAlpha(rgb(0xffffff), 0.8));
  cairo_stroke(cr);
  // Guard and collar.
  ellipse(cr, 29 * s, 0.5 * s, 1.8 * s, 5.5 * s);
  fillV(cr, rgb(0xe0b24a), rgb(0x8a5a1c), -5 * s, 6 * s);
  stroke(cr, lw);
  // Handle with a diamond wrap.
  roundRect(cr, 2 * s, -2.3 * s, 26 * s, 5.6 * s, 2 * s);
  fillV(cr, shade(wrap, 0.25), shade(wrap, -0.35), -2.3 * s, 3.3 * s);
  stroke(cr, lw);
  for (int i = 0; i < 6; ++i) {
    double cx = (5 + i * 4) * s;
    polygon(cr, {cx - 1.6 * s, 0.5 * s, cx, -1.6 * s, cx + 1.6 * s, 0.5 * s, cx, 2.6 * s});
  }
  setColor(cr, rgb(0xf1e4c4));
  cairo_fill(cr);
  // Drawn last, so that it covers the left end of the handle.
  roundRect(cr, 0, -2.6 * s, 3 * s, 6.2 * s, 1 * s);
  fillV(cr, rgb(0xe0b24a), rgb(0x8a5a1c), -2.6 * s, 3.6 * s);
  stroke(cr, lw);
  cairo_restore(cr);
}

// --- text ------------------------------------------------------------------------------------

namespace {
constexpr double kFtPx = 256;  // shaping size; positions are scaled to the asked size

// One loaded font; hb and cairo both work on the same ft, and a null ft marks a pattern that could
// not be loaded.
struct Face {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  cairo_font_face_t* cairo = nullptr;
};

std::mutex gTextMutex;  // FreeType faces are not to be used from two threads at once
FT_Library gFt = nullptr;
std::map<std::string, Face> gFaces;

std::string findFontFile(const std::string& pattern) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  std::string file;
  FcChar8* f = nullptr;
  // The string belongs to match, so it is copied before the pattern is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch)
    file = reinterpret_cast<char*>(f);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  return file;
}

// Caller holds gTextMutex.
Face* faceFor(const std::string& pattern) {
  auto it = gFaces.find(pattern);
  if (it != gFaces.end()) return it->second.ft ? &it->second : nullptr;
  // The entry goes in before loading, so a failure is remembered and later calls return null
  // without another search or message. Map entries do not move, which keeps returned pointers
  // valid as more fonts are added.
  Face& face = gFaces[pattern];
  if (!gFt && FT_Init_FreeType(&gFt) != 0) return nullptr;
  std::string file = findFontFile(pattern);
  if (file.empty() || FT_New_Face(gFt, file.c_str(), 0, &face.ft) != 0) {
    std::fprintf(stderr, "assetgen: no font for \"%s\"\n", pattern.c_str());
    face.ft = nullptr;
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(kFtPx));
  face.hb = hb_ft_font_create_referenced(face.ft);
  face.cairo = cairo_ft_font_face_create_for_ft_face(face.ft, FT_LOAD_NO_HINTING);
  return &face;
}

struct Shaped {
  std::vector<cairo_glyph_t> glyphs;
  double advance = 0;
};

Shaped shape(Face& face, double px, const std::string& utf8) {
  // cairo resizes the shared FT_Face whenever it draws: set the shaping size again each time.
  FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(kFtPx));
  hb_ft_font_changed(face.hb);
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, utf8.c_str(), -1, 0, -1);
  hb_buffer_guess_segment_properties(buf);
  hb_shape(face.hb, buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  Shaped out;
  // HarfBuzz positions are in 1/64 pixel at the shaping size. For px = 32, k is 1/512, so an
  // advance of 8192 becomes 16.
  double k = px / kFtPx / 64.0, x = 0, y = 0;
  for (unsigned i = 0; i < n; ++i) {
    // After shaping, codepoint holds a glyph index. The offsets shift this glyph alone, while the
    // advances move the pen; y is subtracted because HarfBuzz counts upwards and cairo downwards.
    out.glyphs.push_back({info[i].codepoint, x + pos[i].x_offset * k, y - pos[i].y_offset * k});
    x += pos[i].x_advance * k;
    y -= pos[i].y_advance * k;
  }
  out.advance = x;
  hb_buffer_destroy(buf);
  return out;
}
}  // namespace

double textPath(cairo_t* cr, const std::string& fontPattern, double px, const std::string& utf8,
                double x, double y, double align) {
  std::lock_guard lock(gTextMutex);
  Face* face = faceFor(fontPattern);
  if (!face) return 0;
  Shaped s = shape(*face, px, utf8);
  // With x = 200, an advance of 100 and align 0.5, the text starts at 150.
  double x0 = x - s.advance * align;
  for (auto& g : s.glyphs) {
    g.x += x0;
    g.y += y;
  }
  cairo_save(cr);
  cairo_set_font_face(cr, face->cairo);
  cairo_set_font_size(cr, px);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opt);
  cairo_glyph_path(cr, s.glyphs.data(), static_cast<int>(s.glyphs.size()));
  cairo_font_options_destroy(opt);
  // Puts back the caller's font settings; the glyph outlines stay, since the path is not part of
  // the saved state.
  cairo_restore(cr);
  return s.advance;
}

double textWidth(const std::string& fontPattern, double px, const std::string& utf8) {
  std::lock_guard lock(gTextMutex);
  Face* face = faceFor(fontPattern);
  return face ? shape(*face, px, utf8).advance : 0;
}

// --- random, canvas ----------------------------------------------------------------------------

uint64_t Rng::next() {
  // These shifts would keep a zero state at zero for ever; the + 1 in the constructor makes seed 0
  // start from 1.
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return s_ * 2685821657736338717ull;
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// stays below 1.
double Rng::unit() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * unit(); }
int Rng::below(int n) { return static_cast<int>(unit() * n); }

// surface is declared before cr and so is ready when the context is created on it.
Canvas::Canvas(int w_, int h_)
    : surface(newSurface(w_, h_)), cr(cairo_create(surface)), w(w_), h(h_) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace assetgen::paint
