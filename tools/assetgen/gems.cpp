// Gems: five elements, one cut each. A higher level is a bigger stone in the same-size picture,
// cut with more facets, with more sparkle and, from the middle levels on, a halo.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assetgen.h"
#include "draw_util.h"

namespace assetgen {
namespace {
using namespace draw;

constexpr int kSize = 128;
constexpr double kLight = -2.2;  // light from the upper left (screen angle, radians)

enum class Cut { Pear, Oval, Round, Emerald, Trillion };

struct Kind {
  const char* folder;
  const char* prefix;
  int levels;
  Cut cut;
  uint32_t deep, mid, light;
};

const Kind kKinds[] = {
    {"red", "r", 10, Cut::Pear, 0x6a0612, 0xd41e2c, 0xff8a78},
    {"orange", "or", 10, Cut::Emerald, 0x7a3004, 0xe8781a, 0xffd07a},
    {"blue", "b", 8, Cut::Oval, 0x06206e, 0x2a6ae6, 0x9adcff},
    {"diamond", "d", 8, Cut::Round, 0x2e6a8e, 0x8fd6f2, 0xffffff},
    {"pp", "pp", 8, Cut::Trillion, 0x24063e, 0x7a26c4, 0xdc9aff},
};

struct P {
  double x, y;
};

// A point of the cut's outline at parameter t in [0, 2 pi), on a unit scale, y down.
P shapePoint(Cut cut, double t) {
  switch (cut) {
    case Cut::Pear: {  // a drop, point up: the flame of the fire stone
      double s = std::sin(t / 2);
      return {std::sin(t) * s * 1.05, -std::cos(t) * 1.0 + 0.12 * (1 - std::cos(t))};
    }
    case Cut::Oval: return {std::sin(t) * 0.78, -std::cos(t)};
    case Cut::Round: return {std::sin(t), -std::cos(t)};
    case Cut::Trillion: {  // a rounded triangle, point down
      // Distance to the nearest flat side (their normals at 0, 120 and 240 degrees from up),
      // clipped by a circle so the corners are rounded.
      double d = std::fmod(t + M_PI / 3, 2 * M_PI / 3) - M_PI / 3;
      double r = std::min(0.5 / std::cos(d), 0.84) / 0.84;
      return {std::sin(t) * r * 1.1, -std::cos(t) * r};
    }
    case Cut::Emerald: break;
  }
  return {0, 0};
}

Color shadeFor(const Kind& k, double bright) {
  bright = std::clamp(bright, 0.0, 1.0);
  Color deep = rgb(k.deep), mid = rgb(k.mid), light = rgb(k.light);
  return bright < 0.5 ? mix(deep, mid, bright * 2) : mix(mid, light, (bright - 0.5) * 2);
}

void polygon(cairo_t* cr, std::initializer_list<P> pts) {
  cairo_new_path(cr);
  for (const P& p : pts) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// Brightness of a facet whose outward direction is at angle a, tilted by `tilt` (0 flat .. 1 steep).
double facetLight(double a, double tilt, uint32_t seed, int i) {
  return 0.52 + 0.42 * tilt * std::cos(a - kLight) + 0.16 * (hash01(seed, i) - 0.5);
}

void drawBrilliant(cairo_t* cr, const Kind& k, int level, double R, double cx, double cy,
                   std::vector<P>& silhouette) {
  // Facets grow with the level; a triangle keeps a vertex on each of its corners.
  const int n = k.cut == Cut::Trillion ? 6 * (1 + level / 3)
                                       : 6 + 2 * ((level + 1) / 2) + (k.cut == Cut::Round ? 2 : 0);
  const double step = 2 * M_PI / n;
  const uint32_t seed = static_cast<uint32_t>(level * 131 + static_cast<int>(k.cut) * 7);
  auto ring = [&](double scale, double offset) {
    std::vector<P> pts;
    for (int i = 0; i < n; ++i) {
      P p = shapePoint(k.cut, i * step + offset);
      pts.push_back({cx + p.x * R * scale, cy + p.y * R * scale});
    }
    return pts;
  };
  std::vector<P> girdle = ring(1, 0), mid = ring(0.74, step / 2), table = ring(0.46, 0);
  silhouette = girdle;
  const double lw = 0.9;
  auto facet = [&](std::initializer_list<P> pts, double bright) {
    polygon(cr, pts);
    setColor(cr, shadeFor(k, bright));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(shadeFor(k, 1), 0.35));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  };
  auto angleOf = [&](P p) { return std::atan2(p.y - cy, p.x - cx); };
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n, h = (i + n - 1) % n;
    P c1{(girdle[i].x + girdle[j].x + mid[i].x) / 3, (girdle[i].y + girdle[j].y + mid[i].y) / 3};
    facet({girdle[i], girdle[j], mid[i]}, facetLight(angleOf(c1), 1, seed, i) - 0.12);
    facet({mid[h], girdle[i], mid[i]}, facetLight(angleOf(girdle[i]), 0.9, seed, i + 50) + 0.05);
    P c2{(table[i].x + table[j].x + mid[i].x) / 3, (table[i].y + table[j].y + mid[i].y) / 3};
    facet({table[i], table[j], mid[i]}, facetLight(angleOf(c2), 0.7, seed, i + 100) + 0.08);
    facet({mid[h], table[i], mid[i]}, facetLight(angleOf(table[i]), 0.6, seed, i + 150));
  }
  // The table: the flat top, brightest towards the light.
  cairo_new_path(cr);
  for (const P& p : table) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
  fillWith(cr, linear(cx - R * 0.4, cy - R * 0.4, cx + R * 0.4, cy + R * 0.4,
                      {{0, shadeFor(k, 0.95)}, {0.55, shadeFor(k, 0.62)}, {1, shadeFor(k, 0.42)}}));
  setColor(cr, withAlpha(shadeFor(k, 1), 0.5));
  cairo_set_line_width(cr, lw);
  cairo_stroke(cr);
  // Star lines from the table's centre on the finer cuts.
  if (level >= 5) {
    for (int i = 0; i < n; i += 2) {
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, table[i].x, table[i].y);
    }
    setColor(cr, withAlpha(shadeFor(k, 1), 0.22));
    cairo_stroke(cr);
  }
}

void drawEmerald(cairo_t* cr, const Kind& k, int level, double R, double cx, double cy,
                 std::vector<P>& silhouette) {
  // A rectangle with cut corners, stepped in rings towards a flat table.
  const double hw = R * 0.8, hh = R * 0.98;
  const int steps = 2 + level / 3;
  auto octagon = [&](double s) {
    double w = hw * s, h = hh * s, c = std::min(w, h) * 0.32;
    return std::vector<P>{{cx - w + c, cy - h}, {cx + w - c, cy - h}, {cx + w, cy - h + c},
                          {cx + w, cy + h - c}, {cx + w - c, cy + h}, {cx - w + c, cy + h},
                          {cx - w, cy + h - c}, {cx - w, cy - h + c}};
  };
  silhouette = octagon(1);
  const double sideAngle[8] = {-M_PI / 2, -M_PI / 4,    0,    M_PI / 4,
                               M_PI / 2,  3 * M_PI / 4, M_PI, -3 * M_PI / 4};
  for (int s = 0; s < steps; ++s) {
    double a = 1 - 0.5 * s / steps, b = 1 - 0.5 * (s + 1) / steps;
    auto outer = octagon(a), inner = octagon(b);
    for (int i = 0; i < 8; ++i) {
      int j = (i + 1) % 8;
      double tilt = 1 - 0.35 * s / steps;
      double bright = 0.5 + 0.45 * tilt * std::cos(sideAngle[i] - kLight) + (s % 2 ? 0.08 : -0.04);
      polygon(cr, {outer[i], outer[j], inner[j], inner[i]});
      setColor(cr, shadeFor(k, bright));
      cairo_fill_preserve(cr);
      setColor(cr, withAlpha(shadeFor(k, 1), 0.35));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
  }
  auto table = octagon(0.5);
  cairo_new_path(cr);
  for (const P& p : table) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
  fillWith(cr, linear(cx - hw * 0.5, cy - hh * 0.5, cx + hw * 0.5, cy + hh * 0.5,
                      {{0, shadeFor(k, 0.9)}, {0.5, shadeFor(k, 0.6)}, {1, shadeFor(k, 0.45)}}));
  cairo_new_path(cr);
  // Light streaks across the table.
  cairo_save(cr);
  cairo_new_path(cr);
  for (const P& p : table) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
  cairo_clip(cr);
  for (int s = 0; s < 2; ++s) {
    double off = s * hw * 0.35;
    polygon(cr, {{cx - hw + off, cy + hh * 0.1},
                 {cx - hw * 0.7 + off, cy + hh * 0.1},
                 {cx + off, cy - hh},
                 {cx - hw * 0.3 + off, cy - hh}});
    setColor(cr, withAlpha(rgb(0xffffff), 0.22 - 0.08 * s));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void drawGem(AssetOut& out, const Kind& k, int level) {
  cairo_surface_t* s = newSurface(kSize, kSize);
  cairo_t* cr = cairo_create(s);
  const double f = k.levels > 1 ? (level - 1.0) / (k.levels - 1) : 1;
  const double R = kSize * 0.5 * (0.5 + 0.36 * f);
  // A triangle's centre sits above its middle height: lift it so the stone looks centred.
  const double cx = kSize / 2.0, cy = kSize / 2.0 - 2 - (k.cut == Cut::Trillion ? R * 0.2 : 0);
  const Kind& kind = k;

  // Work out the outline first (drawn on a throwaway context) for the halo and the shadow.
  std::vector<P> rim;
  {
    cairo_surface_t* scratch = newSurface(kSize, kSize);
    cairo_t* sc = cairo_create(scratch);
    if (k.cut == Cut::Emerald) drawEmerald(sc, kind, level, R, cx, cy, rim);
    else drawBrilliant(sc, kind, level, R, cx, cy, rim);
    cairo_destroy(sc);
    cairo_surface_destroy(scratch);
  }
  auto outlinePath = [&](cairo_t* c, double grow) {
    cairo_new_path(c);
    for (const P& p : rim) cairo_line_to(c, cx + (p.x - cx) * grow, cy + (p.y - cy) * grow);
    cairo_close_path(c);
  };
  if (level >= 3) {
    softLayer(cr, 12, 0.25 + 0.6 * f, [&](cairo_t* lc) {
      outlinePath(lc, 1.12);
      setColor(lc, rgb(k.light));
      cairo_fill(lc);
    });
  }
  softLayer(cr, 4, 0.45, [&](cairo_t* lc) {
    ellipse(lc, cx, cy + R * 0.98, R * 0.75, R * 0.16);
    setColor(lc, kInk);
    cairo_fill(lc);
  });
  if (k.cut == Cut::Emerald) drawEmerald(cr, kind, level, R, cx, cy, rim);
  else drawBrilliant(cr, kind, level, R, cx, cy, rim);
  outlinePath(cr, 1);
  outline(cr, 2.6);
  cairo_new_path(cr);
  // Gloss on the lit shoulder.
  cairo_save(cr);
  outlinePath(cr, 0.9);
  cairo_clip(cr);
  ellipse(cr, cx - R * 0.42, cy - R * 0.5, R * 0.28, R * 0.12);
  setColor(cr, withAlpha(rgb(0xffffff), 0.45));
  cairo_fill(cr);
  cairo_restore(cr);

  // Sparkle grows with the level.
  const int sparkles = 1 + level / 2;
  const uint32_t seed = static_cast<uint32_t>(level * 17 + static_cast<int>(k.cut) * 101 + 5);
  for (int i = 0; i < sparkles; ++i) {
    double a = 2 * M_PI * hash01(seed, i, 0), rr = R * (0.2 + 0.75 * hash01(seed, i, 1));
    double size = i == 0 ? R * 0.28 + 4 : R * (0.1 + 0.12 * hash01(seed, i, 2)) + 2;
    if (i == 0) {
      a = kLight;
      rr = R * 0.55;
    }
    sparkle(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr, size);
  }
  cairo_destroy(cr);
  out.savePng(s,
              std::string("img/gem/") + k.folder + "/" + k.prefix + std::to_string(level) + ".png");
  cairo_surface_destroy(s);
}

}  // namespace

void drawGems(AssetOut& out) {
  for (const Kind& k : kKinds)
    for (int level = 1; level <= k.levels; ++level) drawGem(out, k, level);
}

}  // namespace assetgen
