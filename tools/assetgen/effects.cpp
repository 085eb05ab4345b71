// Particle pictures for the effects under img/effect/ (the .plist files beside them are
// hand-written data). Most are white shapes with soft alpha, so an effect's colours tint them;
// the coin for the gold rain carries its own colours. Computed per pixel from closed formulas,
// so the bytes are the same on every build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "assetgen.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smooth(double e0, double e1, double x) {
  double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Rgba {
  double r = 1, g = 1, b = 1, a = 0;
};

// Fills a w x h picture from fn(u, v): u, v in [-1, 1] at pixel centres, v up. 4 x 4 samples a
// pixel keep the thin shapes smooth.
void render(AssetOut& out, const std::string& rel, int w, int h,
            const std::function<Rgba(double, double)>& fn) {
  cairo_surface_t* s = newSurface(w, h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  const int n = 4;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      double r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          double u = ((x + (sx + 0.5) / n) / w) * 2 - 1;
          double v = 1 - ((y + (sy + 0.5) / n) / h) * 2;
          Rgba c = fn(u, v);
          double ca = clamp01(c.a);
          r += clamp01(c.r) * ca;
          g += clamp01(c.g) * ca;
          b += clamp01(c.b) * ca;
          a += ca;
        }
      }
      double k = 1.0 / (n * n);
      auto byte = [](double v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255)); };
      row[x] = (byte(a * k) << 24) | (byte(r * k) << 16) | (byte(g * k) << 8) | byte(b * k);
    }
  }
  cairo_surface_mark_dirty(s);
  out.savePng(s, rel);
  cairo_surface_destroy(s);
}

Rgba white(double a) { return {1, 1, 1, a}; }

// A soft round glow: bright middle, long gentle falloff to nothing at the edge.
Rgba glow(double u, double v) {
  double r = std::sqrt(u * u + v * v);
  double edge = 1 - smooth(0.75, 1.0, r);
  return white((std::exp(-r * r * 4.5) * 0.85 + 0.15 * (1 - r)) * edge * (r < 1 ? 1 : 0));
}

// A spark: a hard white core inside a small halo.
Rgba spark(double u, double v) {
  double r = std::sqrt(u * u + v * v);
  double core = std::exp(-std::pow(r / 0.2, 2));
  double halo = 0.45 * std::exp(-std::pow(r / 0.55, 2));
  return white((core + halo) * (1 - smooth(0.85, 1.0, r)));
}

// A four-pointed twinkle star with two fainter diagonal rays and a round heart.
Rgba star(double u, double v) {
  double r = std::sqrt(u * u + v * v);
  auto ray = [](double along, double across, double width) {
    double len = 1 - std::fabs(along);
    if (len <= 0) return 0.0;
    double w = width * (0.25 + len);
    return std::pow(len, 1.4) * std::exp(-std::pow(across / w, 2));
  };
  double d1 = (u + v) / std::sqrt(2.0), d2 = (u - v) / std::sqrt(2.0);
  double a = std::max({ray(u, v, 0.06), ray(v, u, 0.06), 0.45 * ray(d1 * 1.35, d2, 0.04),
                       0.45 * ray(d2 * 1.35, d1, 0.04)});
  a = std::max(a, std::exp(-std::pow(r / 0.22, 2)));
  a += 0.25 * std::exp(-std::pow(r / 0.5, 2));
  return white(a * (1 - smooth(0.9, 1.0, r)));
}

// A flame wisp: a rounded base tapering to a flickering tip, hottest low in the middle.
Rgba flame(double u, double v) {
  double t = (v + 1) / 2;  // 0 at the bottom, 1 at the top
  // Half-width of the silhouette along its height: round at the bottom, pointed at the top.
  double base = std::sqrt(std::max(0.0, 1 - std::pow((t - 0.34) / 0.3, 2)));
  double width = t < 0.34 ? 0.62 * base : 0.62 * std::pow(1 - (t - 0.34) / 0.66, 1.3);
  double bend = 0.08 * std::sin(t * kPi * 1.5);  // a slight lick to one side
  double x = u - bend * t;
  if (width <= 0.001) return white(0);
  double inside = 1 - smooth(width * 0.55, width, std::fabs(x));
  double fadeTop = 1 - smooth(0.8, 1.0, t);
  double fadeBottom = smooth(0.03, 0.12, t);
  double heat = 0.55 +
                0.45 * std::exp(-std::pow((t - 0.28) / 0.25, 2) - std::pow(x / (width + 0.05), 2));
  return white(inside * fadeTop * fadeBottom * heat);
}

// A sword slash: a thin crescent from lower left to upper right, sharp and bright along its
// middle and tapering at both ends.
Rgba slash(double u, double v) {
  // Work along the diagonal: s runs along the stroke, q across it.
  double s = (u + v) / std::sqrt(2.0), q = (v - u) / std::sqrt(2.0);
  double along = s / 0.95;
  if (std::fabs(along) >= 1) return white(0);
  double centre = 0.28 * (1 - along * along) - 0.12;  // bowed crescent
  double thickness = 0.13 * std::pow(1 - along * along, 1.5) + 0.004;
  double d = (q - centre) / thickness;
  double body = std::exp(-d * d * 2.2);
  double edge = q > centre ? std::exp(-std::pow((q - centre) / (thickness * 2.8), 2)) * 0.35
                           : 0;  // trailing haze
  double ends = std::pow(1 - along * along, 0.6);
  return white(std::max(body, edge) * ends);
}

// A small gold coin: rim, embossed square hole, a diagonal shine.
Rgba coin(double u, double v) {
  double r = std::sqrt(u * u + v * v);
  if (r > 0.96) return {0, 0, 0, 0};
  double edgeAa = 1 - smooth(0.9, 0.96, r);
  // Base gold, lighter towards the top left.
  double light = clamp01(0.55 + 0.35 * (v - u) * 0.7);
  Rgba c{0.95 * (0.7 + 0.3 * light), 0.72 * (0.6 + 0.4 * light), 0.18 + 0.12 * light, edgeAa};
  if (r > 0.8) {  // the rim: darker with its own light
    double k = 0.72 + 0.2 * (v - u) * 0.5;
    c = {0.85 * k, 0.55 * k, 0.12 * k, edgeAa};
  } else if (r > 0.74) {
    c = {0.55, 0.32, 0.06, edgeAa};  // the groove inside the rim
  }
  // The square hole with a raised border.
  double box = std::max(std::fabs(u), std::fabs(v));
  if (box < 0.17) c = {0.35, 0.2, 0.04, edgeAa};
  else if (box < 0.25) c = {1.0, 0.86, 0.4, edgeAa};
  // Shine: a soft diagonal highlight band.
  double band = std::exp(-std::pow((u - v - 0.75) / 0.14, 2)) * 0.3;
  c.r = clamp01(c.r + band);
  c.g = clamp01(c.g + band);
  c.b = clamp01(c.b + band * 0.8);
  return c;
}

}  // namespace

void drawEffectTextures(AssetOut& out) {
  render(out, "img/effect/glow.png", 64, 64, glow);
  render(out, "img/effect/spark.png", 32, 32, spark);
  render(out, "img/effect/star.png", 64, 64, star);
  render(out, "img/effect/flame.png", 64, 64, flame);
  render(out, "img/effect/slash.png", 128, 128, slash);
  render(out, "img/effect/coin.png", 48, 48, coin);
}

}  // namespace assetgen
