// Katana designs: img/kata/wood/1-28.png and img/kata/normal/1-115.png, all from one parametric
// drawing. A design's number picks its parameters; higher numbers (and metal over wood) reach
// finer finishes. Point right, handle left, on a transparent ground. Each sword bows gently, the
// point rising; the bow's lowest point is the habaki at 0.285 of the picture's width and mid
// height, where the game sets a socketed gem's aura.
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

constexpr int kW = 640, kH = 120;
constexpr double kCy = 60;  // centre line height at the aura spot, the curve's lowest point
constexpr double kAuraX = 0.285 * kW;  // where the game sets a socketed gem's aura
constexpr double kTsubaX = 0.262 * kW;
constexpr double kBladeX0 = 0.298 * kW;

struct Pt {
  double x, y;
};

// Picks from a list so that designs n and n + 1 never take the same entry (step coprime-ish).
int pickCycled(int n, int step, int offset, int count) {
  if (count <= 1) return 0;
  int s = step % count;
  if (s == 0) s = 1;
  return ((n * s + offset) % count + count) % count;
}

struct Design {
  bool wood = false;
  int n = 1;
  double tier = 0;  // 0 plainest .. 1 finest over both families
  // blade
  // sori: how far the point rises above the habaki's line, in pixels; soriShape > 1 bends the
  // blade mostly near the point (higher) or evenly (near 2) or near the base (lower).
  double tipX = 0.97 * kW, width = 15, taper = 0.7, sori = 28, soriShape = 2;
  int point = 0;  // 0 standard, 1 long, 2 clipped, 3 needle, 4 rounded (wood)
  double kissaki = 0.09;
  int hamon = 0;
  double hamonFreq = 10, hamonAmp = 0.1, hamonBase = 0.62;
  bool groove = false, grain = false;
  Color steel{0.78, 0.8, 0.83, 1}, hamonColor{0.97, 0.98, 1, 1};
  Color woodColor{0.8, 0.6, 0.4, 1};
  bool woodStripes = false;  // bamboo-like slats
  // wooden blades: how the wood is finished and decorated
  bool lacquer = false;  // a glossy coat instead of bare grain
  bool knots = false;
  int bands = 0;  // bold painted bands across the blade (1: one wide collar band)
  Color paint{0.75, 0.15, 0.1, 1};
  bool spine = false;  // the back half stained or lacquered in the paint colour
  bool paintedTip = false;
  bool mockEdge = false;  // the edge side painted in the paint colour below a wavy line
  int carve = 0;          // 0 none, 1 rings, 2 long waves, 3 spiral grooves, 4 cloud scrolls
  Color inlayColor{0.93, 0.76, 0.32, 1};
  int inlay = 0;  // 0 none, 1 dots, 2 gold vine, 3 engraved dragon line
  // fittings
  Color fitting{0.8, 0.65, 0.3, 1}, habaki{0.85, 0.7, 0.35, 1};
  int tsubaShape = 0;
  double tsubaR = 24;
  Color tsubaColor{0.2, 0.2, 0.22, 1};
  bool tsubaRim = false, tsubaHoles = false, tsubaNone = false;
  // handle
  double handleX0 = 0.035 * kW, handleH = 11, handleRise = 5;  // the handle follows the curve
  int wrap = 0;  // 0 diamond, 1 spiral, 2 leather bands, 3 plain, 4 two-tone diamond, 5 cord
  Color ito{0.1, 0.1, 0.12, 1}, ito2{0.6, 0.1, 0.1, 1}, same{0.93, 0.9, 0.82, 1};
  int pommel = 0;  // 0 cap, 1 pointed, 2 ring, 3 gem
  bool menuki = false, tassel = false;
  Color tasselColor{0.7, 0.15, 0.15, 1};
  // aura
  double glow = 0;
  Color glowColor{0.6, 0.85, 1, 1};
  int sparkles = 0;
};

// ---------------------------------------------------------------- the wooden designs
// Written out by hand so that every one reads apart from its neighbours at shelf size (blade
// colour, bands, guard and wrap change together) while the finish climbs with the number:
// bare practice sticks, then painted and stained blades, lacquer, carving and inlay at the top.
namespace wood {
// blade woods, pale to dark
constexpr uint32_t kAsh = 0xeadcb8, kWhite = 0xf2ead4, kMaple = 0xe8cf9a, kPine = 0xe2c48c,
                   kBamboo = 0xd6c47a, kOak = 0xc49462, kRedOak = 0xb06a44, kCherry = 0x964430,
                   kWalnut = 0x6a4228, kRose = 0x5e2218, kEbony = 0x2a221f;
// lacquers
constexpr uint32_t kVermilion = 0xc0301e, kBlackLq = 0x1c181a, kGreenLq = 0x24583c,
                   kIndigoLq = 0x243062, kPlumLq = 0x5a2440, kGoldLq = 0xb08a3a;
// paints, guards and wraps
constexpr uint32_t kRed = 0xc02a1e, kBlack = 0x1c1816, kCream = 0xf2eee4, kGold = 0xe8c050,
                   kBlue = 0x2a4a8a, kSilver = 0xd8dde2, kLeather = 0x5b3a24, kGuardRed = 0x7a2a22,
                   kNavy = 0x1d2b3a, kOlive = 0x3b3f2a, kBronze = 0x8a6a3a, kBrass = 0xc9a24a,
                   kSteelGrey = 0xb8bec6, kTan = 0xa07a4a, kBrown = 0x5a2e1c, kWrapRed = 0x8a1e1e,
                   kGreen = 0x3a5a2a, kPurple = 0x4a2a5a, kWrapNavy = 0x1e2a44,
                   kWrapWhite = 0xe8e0cc;
}  // namespace wood

struct WoodRow {
  uint32_t blade;
  bool lacquer, knots, slats;
  int bands;
  uint32_t paint;
  bool spine, tip, mockEdge;
  int carve, inlay;
  uint32_t inlayColor;
  int guard;         // guard outline (see tsubaRadius)
  double guardSize;  // of the design's guard radius
  uint32_t guardColor;
  int wrap;  // see Design::wrap
  uint32_t ito, ito2;
  int point;
};

const WoodRow kWoodRows[28] = {
    // blade           lacq   knots  slats  bands paint          spine  tip    edge   carve inlay inlay colour  guard size  guard colour      wrap ito               ito2              point
    {wood::kAsh, false, true, false, 0, wood::kBlack, false, false, false, 0, 0, wood::kGold, 0,
     0.62, wood::kBlack, 3, wood::kTan, wood::kTan, 4},
    {wood::kWalnut, false, true, false, 0, wood::kBlack, false, false, false, 0, 0, wood::kGold, 0,
     0.66, wood::kLeather, 2, wood::kTan, wood::kTan, 0},
    {wood::kBamboo, false, false, true, 0, wood::kBlack, false, false, false, 0, 0, wood::kGold, 1,
     0.6, wood::kBlack, 5, wood::kWrapWhite, wood::kWrapWhite, 4},
    {wood::kRedOak, false, true, false, 1, wood::kBlack, false, false, false, 0, 0, wood::kGold, 0,
     0.78, wood::kBlack, 1, wood::kBlack, wood::kBlack, 2},
    {wood::kWhite, false, false, false, 2, wood::kRed, false, false, false, 0, 0, wood::kGold, 0,
     0.8, wood::kGuardRed, 3, wood::kRed, wood::kRed, 0},
    {wood::kCherry, false, true, false, 0, wood::kEbony, true, false, false, 0, 0, wood::kGold, 1,
     0.8, wood::kLeather, 2, wood::kBrown, wood::kBrown, 1},
    {wood::kPine, false, true, false, 0, wood::kBlack, false, true, false, 0, 0, wood::kGold, 6,
     0.84, wood::kBlack, 0, wood::kBlack, wood::kBlack, 0},
    {wood::kOak, false, false, false, 3, wood::kBlack, false, false, false, 0, 0, wood::kGold, 2,
     0.84, wood::kOlive, 5, wood::kGreen, wood::kGreen, 2},
    {wood::kRose, false, false, false, 0, wood::kBlack, false, false, false, 0, 0, wood::kGold, 0,
     0.88, wood::kBronze, 1, wood::kWrapRed, wood::kWrapRed, 0},
    {wood::kAsh, false, false, false, 0, wood::kBlack, false, false, true, 0, 0, wood::kGold, 4,
     0.86, wood::kBlack, 0, wood::kBlack, wood::kBlack, 1},
    {wood::kRedOak, false, false, false, 0, wood::kBlack, false, false, false, 1, 0, wood::kGold, 3,
     0.9, wood::kGuardRed, 0, wood::kBrown, wood::kBrown, 0},
    {wood::kMaple, false, false, false, 2, wood::kBlue, true, false, false, 0, 0, wood::kGold, 0,
     1.0, wood::kNavy, 2, wood::kWrapNavy, wood::kWrapNavy, 2},
    {wood::kBlackLq, true, false, false, 2, wood::kRed, false, false, false, 0, 0, wood::kGold, 0,
     0.95, wood::kGuardRed, 0, wood::kWrapRed, wood::kWrapRed, 0},
    {wood::kPine, false, false, false, 0, wood::kBlack, false, false, false, 2, 0, wood::kGold, 1,
     0.95, wood::kBronze, 5, wood::kBlue, wood::kBlue, 1},
    {wood::kVermilion, true, false, false, 3, wood::kBlack, false, false, false, 0, 0, wood::kGold,
     4, 0.95, wood::kBlack, 0, wood::kBlack, wood::kBlack, 0},
    {wood::kWalnut, false, false, false, 0, wood::kRed, false, false, true, 0, 0, wood::kGold, 2,
     1.0, wood::kBrass, 4, wood::kBlack, wood::kWrapRed, 1},
    {wood::kGreenLq, true, false, false, 1, wood::kGold, false, true, false, 0, 0, wood::kGold, 3,
     1.0, wood::kBrass, 0, wood::kWrapWhite, wood::kWrapWhite, 0},
    {wood::kAsh, false, false, false, 0, wood::kBlack, false, false, false, 3, 0, wood::kGold, 5,
     0.95, wood::kBlack, 0, wood::kPurple, wood::kPurple, 2},
    {wood::kIndigoLq, true, false, false, 2, wood::kCream, false, false, false, 0, 0, wood::kGold,
     6, 1.0, wood::kSteelGrey, 4, wood::kWrapNavy, wood::kWrapWhite, 1},
    {wood::kEbony, false, false, false, 0, wood::kBlack, false, false, false, 1, 1, wood::kGold, 7,
     1.0, wood::kBrass, 0, wood::kBlack, wood::kBlack, 0},
    {wood::kVermilion, true, false, false, 0, wood::kBlack, false, false, false, 0, 2, wood::kGold,
     0, 1.05, wood::kBlack, 0, wood::kBlack, wood::kBlack, 1},
    {wood::kOak, false, false, false, 0, wood::kBlackLq, true, false, false, 0, 2, wood::kGold, 8,
     1.0, wood::kBlack, 4, wood::kWrapRed, wood::kBlack, 0},
    {wood::kRose, false, false, false, 0, wood::kBlack, false, false, false, 4, 1, wood::kGold, 3,
     1.05, wood::kBrass, 5, wood::kWrapRed, wood::kWrapRed, 2},
    {wood::kBlackLq, true, false, false, 2, wood::kGold, false, false, true, 0, 0, wood::kGold, 4,
     1.05, wood::kBrass, 0, wood::kWrapWhite, wood::kWrapWhite, 1},
    {wood::kPlumLq, true, false, false, 0, wood::kBlack, false, false, false, 4, 0, wood::kSilver,
     5, 1.05, wood::kSteelGrey, 4, wood::kPurple, wood::kWrapWhite, 0},
    {wood::kEbony, false, false, false, 1, wood::kGold, false, false, false, 0, 2, wood::kGold, 7,
     1.1, wood::kBrass, 4, wood::kBlack, wood::kBrass, 1},
    {wood::kGoldLq, true, false, false, 2, wood::kBlack, false, false, false, 0, 3, wood::kBlack, 3,
     1.1, wood::kBlack, 0, wood::kBlack, wood::kBlack, 0},
    {wood::kBlackLq, true, false, false, 0, wood::kVermilion, false, false, true, 0, 3, wood::kGold,
     8, 1.1, wood::kBrass, 4, wood::kBlack, wood::kBrass, 1},
};

void applyWoodRow(Design& d, const WoodRow& row, Rand& r) {
  const int n = d.n;
  d.woodColor = rgb(row.blade);
  d.lacquer = row.lacquer;
  d.knots = row.knots;
  d.woodStripes = row.slats;
  d.grain = !row.lacquer;
  d.bands = row.bands;
  d.paint = rgb(row.paint);
  d.spine = row.spine;
  d.paintedTip = row.tip;
  d.mockEdge = row.mockEdge;
  d.carve = row.carve;
  d.inlay = row.inlay;
  d.inlayColor = rgb(row.inlayColor);
  d.point = row.point;
  d.kissaki = r.range(0.06, 0.1);
  d.sori *= 0.8;  // wooden blades curve a little less
  d.tsubaShape = row.guard;
  d.tsubaR *= row.guardSize;
  d.tsubaColor = rgb(row.guardColor);
  d.tsubaRim = n >= 12;
  d.wrap = row.wrap;
  d.ito = rgb(row.ito);
  d.ito2 = rgb(row.ito2);
  // Fittings climb from dark iron through bronze to brass and a bright gold on the last design.
  d.fitting = n == 28 ? rgb(0xf0cc58)
                      : (n >= 16 ? rgb(0xc9a24a) : (n >= 8 ? rgb(0x9a7440) : rgb(0x6a5a48)));
  d.habaki = n < 6 ? tone(d.woodColor, -0.35) : d.fitting;
  d.pommel = n >= 20 ? pickCycled(n, 1, 0, 3) : 0;
  d.menuki = n >= 14;
  d.tassel = n >= 22;
  d.tasselColor = rgb(n % 2 ? 0xb03a2a : 0x2a5a8a);
  d.glow = n == 28 ? 0.35 : 0;
  d.glowColor = rgb(0xffc870);
}

// ---------------------------------------------------------------- parameters from the number
Design makeDesign(bool wood, int n) {
  Design d;
  d.wood = wood;
  d.n = n;
  Rand r(static_cast<uint64_t>(n) * 7919u + (wood ? 104729u : 15485863u));
  const double q = wood ? (n - 1) / 27.0 : (n - 1) / 114.0;  // 0..1 within the family
  d.tier = wood ? q * 0.35 : 0.25 + 0.75 * q;

  d.tipX = kW * r.range(0.935, 0.978);
  d.width = r.range(19, 25) + d.tier * 2;
  d.taper = r.range(0.62, 0.8);
  d.sori = r.range(24, 36);
  d.soriShape = r.range(1.7, 2.5);
  d.handleX0 = kW * r.range(0.02, 0.06);
  d.handleH = r.range(12.5, 15);
  d.handleRise = r.range(3, 7);
  d.tsubaR = r.range(29, 37);

  if (wood) {
    applyWoodRow(d, kWoodRows[n - 1], r);
    return d;
  }

  // Metal family. Blade finishes open up with the number.
  struct Steel {
    uint32_t body, hamon, glow;
  };
  static const Steel plain[] = {{0x8e98a2, 0xeef2f4, 0xffffff},
                                {0x9ca2a6, 0xf4f4f0, 0xffffff},
                                {0x828c98, 0xe6ecf0, 0xffffff}};
  static const Steel polished[] = {{0xa8b4c2, 0xffffff, 0xd8f0ff}, {0x7e96b4, 0xf0f8ff, 0x9fd8ff},
                                   {0xb0a8a0, 0xfffaf0, 0xfff0c0}, {0x6e7a8c, 0xf4f8ff, 0xc0e0ff},
                                   {0xb49a84, 0xfff4e4, 0xffd8a8}, {0x56647e, 0xe8f0ff, 0xa8c8ff}};
  static const Steel exotic[] = {{0xe6cf86, 0xfff6d8, 0xffd060}, {0xc8565a, 0xffe0d8, 0xff6040},
                                 {0x6fc4a0, 0xe8fff4, 0x60ffb0}, {0x9a82d6, 0xf4ecff, 0xc080ff},
                                 {0x2c2c38, 0x8ce8ff, 0x40d0ff}, {0xbfe8f6, 0xffffff, 0x90e8ff},
                                 {0x3a2630, 0xff8a5a, 0xff5a2a}, {0xd8e0e8, 0xfff2a0, 0xffe060}};
  const Steel* s;
  if (n <= 30) s = &plain[pickCycled(n, 1, 0, 3)];
  else if (n <= 70) s = &polished[pickCycled(n, 5, 0, n <= 50 ? 4 : 6)];
  else s = &exotic[pickCycled(n, 3, 1, n <= 85 ? 4 : 8)];
  d.steel = rgb(s->body);
  d.hamonColor = rgb(s->hamon);
  d.glowColor = rgb(s->glow);

  d.point = pickCycled(n, 1, 0, n <= 30 ? 2 : 4);
  d.kissaki = d.point == 1 ? r.range(0.13, 0.17) : r.range(0.07, 0.1);
  d.hamon = pickCycled(n, 4, 0, n <= 15 ? 2 : (n <= 40 ? 5 : 9));
  d.hamonFreq = r.range(7, 14) + d.tier * 6;
  d.hamonAmp = r.range(0.07, 0.12) + d.tier * 0.05;
  d.hamonBase = r.range(0.58, 0.66);
  d.groove = n > 40 && (n % 3 != 1);
  d.grain = n > 55 && n % 2 == 0;
  d.inlay = n > 70 ? pickCycled(n, 1, 0, 4) : 0;

  static const uint32_t tsubas[] = {0x2c2b2e, 0x4a3a2c, 0x8a6a2e, 0x9aa0a8, 0xc9a040,
                                    0x7a2a26, 0x1e2e40, 0x3d6a58, 0x5a3a6a, 0xe0c060};
  int tsubaPalette = n <= 30 ? 3 : (n <= 50 ? 6 : (n <= 85 ? 9 : 10));
  d.tsubaColor = rgb(tsubas[pickCycled(n, 7, 0, tsubaPalette)]);
  d.tsubaShape = pickCycled(n, 2, 0, n <= 20 ? 2 : (n <= 50 ? 5 : (n <= 85 ? 7 : 9)));
  d.tsubaRim = n > 30;
  d.tsubaHoles = n > 50 && n % 2 == 1;

  static const uint32_t fittings[] = {0x6a6258, 0xb07a44, 0xc8cdd2, 0xd6ae4c, 0x3a3a40, 0xf0d070};
  int fitPalette = n <= 30 ? 2 : (n <= 70 ? 4 : 6);
  d.fitting = rgb(fittings[pickCycled(n, 5, 1, fitPalette)]);
  d.habaki = n <= 20 ? rgb(0xb07a44)
                     : (n > 70 ? rgb(0xe2bc58) : rgb(fittings[pickCycled(n, 3, 2, 4)]));

  static const uint32_t itos[] = {0x1c1c22, 0x2a2238, 0x4a2a1e, 0x1c2c4a, 0x7a1e22,
                                  0x4a1e5a, 0xe8e4d8, 0x1e4a3a, 0xc89a3a, 0x0e5a7a};
  int itoPalette = n <= 20 ? 4 : (n <= 50 ? 6 : 10);
  d.ito = rgb(itos[pickCycled(n, 3, 0, itoPalette)]);
  d.ito2 = rgb(itos[pickCycled(n, 7, 4, 10)]);
  static const uint32_t sames[] = {0xefe8d6, 0xd8d0bc, 0x2a2a2a, 0xf4f0e8, 0xe0d0a0};
  d.same = rgb(sames[pickCycled(n, 2, 0, n <= 40 ? 2 : 5)]);
  d.wrap = n <= 10 ? pickCycled(n, 1, 0, 2) * 3 : pickCycled(n, 5, 0, n <= 50 ? 4 : 6);
  if (d.wrap == 3 && n > 30) d.wrap = 0;
  d.pommel = pickCycled(n, 1, 0, n <= 40 ? 2 : (n <= 85 ? 3 : 4));
  d.menuki = n > 25;
  d.tassel = n > 60 && n % 3 != 0;
  d.tasselColor = n > 85 ? d.glowColor : d.ito2;
  if (n >= 85) d.glow = 0.25 + 0.6 * (n - 85) / 30.0;
  d.sparkles = n >= 100 ? 2 + (n - 100) / 4 : 0;
  return d;
}

// ---------------------------------------------------------------- geometry
struct Blade {
  std::vector<Pt> spine, edge;  // from the base to the tip, same count
};

double hamonPattern(const Design& d, double u) {
  double x = u * d.hamonFreq * 2 * M_PI;
  switch (d.hamon) {
    case 0: return 0;                                                 // straight
    case 1: return std::sin(x * 0.5);                                 // gentle wave
    case 2: return std::fabs(std::sin(x)) * 2 - 1;                    // rounded bumps
    case 3: return std::pow(std::fabs(std::sin(x)), 0.35) * 2 - 1.2;  // clove clusters
    case 4: {                                                         // pointed groups of three
      double ph = std::fmod(u * d.hamonFreq, 1.0);
      double tri = 1 - std::fabs(std::fmod(ph * 3, 1.0) * 2 - 1);
      double big = (static_cast<int>(ph * 3) == 1) ? 1.4 : 0.8;
      return tri * big * 1.4 - 0.8;
    }
    case 5:
      return (fbm(static_cast<uint32_t>(d.n), u * d.hamonFreq, 0.5, 3) - 0.5) * 3.5;  // irregular
    case 6: return std::sin(x) * 0.6 + std::sin(x * 2.3 + 1) * 0.5;                   // double wave
    case 7: return std::pow(std::fabs(std::sin(x * 0.7)), 3) * 2.4 - 1;  // flame tongues
    default: {                                                           // sawtooth
      double ph = std::fmod(u * d.hamonFreq * 1.5, 1.0);
      return (ph < 0.7 ? ph / 0.7 : (1 - ph) / 0.3) * 2 - 1;
    }
  }
}

// The sword's centre line: one gentle arc with the edge on its outer side, lowest (and level) at
// the aura spot, rising towards the point and a little towards the pommel.
double centreY(const Design& d, double x) {
  if (x >= kAuraX) {
    double u = (x - kAuraX) / (d.tipX - kAuraX);
    return kCy - d.sori * std::pow(u, d.soriShape);
  }
  double t = (kAuraX - x) / (kAuraX - d.handleX0);
  return kCy - d.handleRise * t * t;
}

Blade makeBlade(const Design& d) {
  Blade b;
  const int steps = 180;
  for (int i = 0; i <= steps; ++i) {
    double u = static_cast<double>(i) / steps;
    double x = kBladeX0 + (d.tipX - kBladeX0) * u;
    double w = d.width * (1 - (1 - d.taper) * u);
    double cy = centreY(d, x);
    double top = -w * 0.5, bottom = w * 0.5;
    double s = (u - (1 - d.kissaki)) / d.kissaki;  // 0..1 inside the point
    if (s > 0) {
      s = std::min(1.0, s);
      switch (d.point) {
        case 0:  // the edge sweeps up to the spine
          bottom = top + w * std::sqrt(std::max(0.0, 1 - s * s));
          top += w * 0.08 * s * s;
          break;
        case 1:  // long point, fuller sweep
          bottom = top + w * std::sqrt(std::max(0.0, 1 - std::pow(s, 1.6)));
          top += w * 0.1 * s * s;
          break;
        case 2:  // clipped: nearly straight edge line
          bottom = top + w * (1 - s) * (1 + 0.25 * s);
          break;
        case 3:  // needle: both lines meet in the middle
          top = -w * 0.5 + w * 0.5 * std::pow(s, 1.4);
          bottom = w * 0.5 - w * 0.5 * std::pow(s, 0.8);
          break;
        default:  // rounded practice tip
          bottom = w * 0.5 * std::sqrt(std::max(0.0, 1 - s * s));
          top = -bottom;
          break;
      }
    }
    b.spine.push_back({x, cy + top});
    b.edge.push_back({x, cy + bottom});
  }
  return b;
}

Pt lerp(Pt a, Pt b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void bladePath(cairo_t* cr, const Blade& b) {
  cairo_new_path(cr);
  for (const Pt& p : b.spine) cairo_line_to(cr, p.x, p.y);
  for (auto it = b.edge.rbegin(); it != b.edge.rend(); ++it) cairo_line_to(cr, it->x, it->y);
  cairo_close_path(cr);
}

// The band of the blade between cross-section fractions v0(i) and v1(i) (0 spine, 1 edge).
template <typename F0, typename F1>
void bandPath(cairo_t* cr, const Blade& b, F0 v0, F1 v1, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, b.spine.size());
  cairo_new_path(cr);
  for (size_t i = from; i < to; ++i) {
    Pt p = lerp(b.spine[i], b.edge[i], v0(i));
    cairo_line_to(cr, p.x, p.y);
  }
  for (size_t i = to; i-- > from;) {
    Pt p = lerp(b.spine[i], b.edge[i], v1(i));
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_close_path(cr);
}

template <typename F>
void linePath(cairo_t* cr, const Blade& b, F v, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, b.spine.size());
  cairo_new_path(cr);
  for (size_t i = from; i < to; ++i) {
    Pt p = lerp(b.spine[i], b.edge[i], v(i));
    cairo_line_to(cr, p.x, p.y);
  }
}

// ---------------------------------------------------------------- blade
void drawMetalBlade(cairo_t* cr, const Design& d, const Blade& b) {
  const size_t count = b.spine.size();
  const double ridge = 0.34;
  auto u = [&](size_t i) { return static_cast<double>(i) / (count - 1); };
  auto hamonLine = [&](size_t i) {
    double uu = u(i);
    double fade = std::min(1.0, uu * 12);  // calm start at the habaki
    double v = d.hamonBase - d.hamonAmp * hamonPattern(d, uu) * fade;
    return std::clamp(v, ridge + 0.08, 0.9);
  };
  // Base steel, spine to edge: darker ridge side, light flat, a bright edge.
  Color ji = d.steel;
  Color upper = tone(d.steel, -0.28);
  bandPath(
      cr, b, [&](size_t) { return 0.0; }, [&](size_t) { return ridge; });
  setColor(cr, upper);
  cairo_fill(cr);
  const int strips = 6;
  for (int k = 0; k < strips; ++k) {
    double a = ridge + (1 - ridge) * k / strips, c = ridge + (1 - ridge) * (k + 1) / strips;
    bandPath(
        cr, b, [&](size_t) { return a; }, [&](size_t) { return c + 0.01; });
    setColor(cr, tone(ji, 0.28 - 0.3 * k / strips));
    cairo_fill(cr);
  }
  // Steel grain: faint wavy lines on finer blades.
  if (d.grain) {
    cairo_set_line_width(cr, 0.8);
    for (int g = 0; g < 7; ++g) {
      double base = 0.05 + g * 0.13;
      linePath(cr, b, [&](size_t i) {
        return base + 0.05 * (fbm(static_cast<uint32_t>(d.n * 31 + g), u(i) * 9, g * 1.7, 2) - 0.5);
      });
      setColor(cr, withAlpha(tone(d.steel, g % 2 ? 0.45 : -0.4), 0.35));
      cairo_stroke(cr);
    }
  }
  // Groove along the upper flat.
  if (d.groove) {
    size_t end = static_cast<size_t>((count - 1) * 0.78);
    bandPath(
        cr, b, [&](size_t) { return 0.1; },
        [&](size_t i) { return i + 6 > end ? 0.1 + 0.16 * (end - i) / 6.0 : 0.26; }, 3, end);
    setColor(cr, tone(d.steel, -0.45));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(kInk, 0.5));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  // Temper line: a soft shadow above it so it reads on light steels, a soft glow, then the
  // frosted band down to the edge.
  softLayer(cr, 3, 0.85, [&](cairo_t* lc) {
    bandPath(
        lc, b, [&](size_t i) { return hamonLine(i) - 0.2; }, hamonLine);
    setColor(lc, tone(d.steel, -0.55));
    cairo_fill(lc);
  });
  softLayer(cr, 3, 0.8, [&](cairo_t* lc) {
    bandPath(
        lc, b, [&](size_t i) { return hamonLine(i) - 0.06; }, [&](size_t) { return 1.0; });
    setColor(lc, withAlpha(d.hamonColor, 0.9));
    cairo_fill(lc);
  });
  bandPath(cr, b, hamonLine, [&](size_t) { return 1.0; });
  setColor(cr, withAlpha(d.hamonColor, 0.95));
  cairo_fill(cr);
  // Ridge line, catching the light.
  linePath(cr, b, [&](size_t) { return ridge; });
  setColor(cr, withAlpha(tone(d.steel, 0.75), 0.9));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  // The point's dividing line.
  size_t yk = static_cast<size_t>((count - 1) * (1 - d.kissaki));
  if (d.point != 3) {
    Pt a = lerp(b.spine[yk], b.edge[yk], ridge), c = lerp(b.spine[yk], b.edge[yk], 1.0);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, c.x - 1.5, c.y);
    setColor(cr, withAlpha(tone(d.steel, -0.5), 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Ornaments along the upper flat.
  if (d.inlay == 1 || d.inlay == 3) {
    for (int k = 0; k < 5; ++k) {
      size_t i = static_cast<size_t>((count - 1) * (0.08 + 0.06 * k));
      Pt p = lerp(b.spine[i], b.edge[i], 0.2);
      if (d.inlay == 1) {
        circle(cr, p.x, p.y, 1.6);
        setColor(cr, rgb(0xf4d070));
        cairo_fill(cr);
      } else {
        sparklePath(cr, p.x, p.y, 3.2, 4, M_PI / 4);
        setColor(cr, rgb(0xf4d070));
        cairo_fill(cr);
      }
    }
  }
  if (d.inlay == 2 || d.inlay == 3) {
    size_t end = static_cast<size_t>((count - 1) * (d.inlay == 2 ? 0.55 : 0.3));
    linePath(
        cr, b, [&](size_t i) { return 0.17 + 0.09 * std::sin(u(i) * 60); }, 4, end);
    setColor(cr, rgb(0xf0c850));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Bright edge and spine lines.
  linePath(cr, b, [&](size_t) { return 0.97; });
  setColor(cr, withAlpha(rgb(0xffffff), 0.8));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

double luminance(Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

void drawWoodBlade(cairo_t* cr, const Design& d, const Blade& b) {
  const size_t count = b.spine.size();
  auto u = [&](size_t i) { return static_cast<double>(i) / (count - 1); };
  auto at = [&](double uu) { return static_cast<size_t>((count - 1) * std::clamp(uu, 0.0, 1.0)); };
  auto whole = [](size_t) { return 1.0; };
  auto none = [](size_t) { return 0.0; };
  const bool dark = luminance(d.woodColor) < 0.3;
  const uint32_t seed = static_cast<uint32_t>(d.n * 977 + 13);

  // The body: a rounded bar lit from above; lacquer takes the light harder.
  const int strips = 8;
  for (int k = 0; k < strips; ++k) {
    double a = static_cast<double>(k) / strips, c = static_cast<double>(k + 1) / strips;
    bandPath(
        cr, b, [&](size_t) { return a; }, [&](size_t) { return c + 0.01; });
    double lit = (d.lacquer ? 0.3 : 0.22) - std::fabs(a - 0.3) * (d.lacquer ? 0.9 : 0.7);
    setColor(cr, tone(d.woodColor, dark ? lit * 0.8 + 0.06 : lit));
    cairo_fill(cr);
  }
  // Grain: long wavy streaks, darker on pale woods and lighter on dark ones.
  if (d.grain) {
    cairo_set_line_width(cr, 1.1);
    for (int g = 0; g < 9; ++g) {
      double base = 0.08 + g * 0.105;
      linePath(cr, b,
               [&](size_t i) { return base + 0.08 * (fbm(seed + g, u(i) * 6, g * 0.9, 3) - 0.5); });
      double k = dark ? (g % 3 ? 0.3 : -0.4) : (g % 3 ? -0.5 : 0.35);
      setColor(cr, withAlpha(tone(d.woodColor, k), g % 3 ? 0.6 : 0.45));
      cairo_stroke(cr);
    }
  }
  if (d.knots) {
    for (int k = 0; k < 1 + d.n % 2; ++k) {
      size_t i = at(0.25 + 0.4 * hash01(seed, k, 7));
      Pt p = lerp(b.spine[i], b.edge[i], 0.35 + 0.3 * hash01(seed, k, 8));
      ellipse(cr, p.x, p.y, 6, 2.6);
      setColor(cr, withAlpha(tone(d.woodColor, -0.5), 0.8));
      cairo_fill(cr);
      ellipse(cr, p.x, p.y, 10, 4.2);
      setColor(cr, withAlpha(tone(d.woodColor, -0.45), 0.6));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  // The back stained or lacquered: a dark spine over a light edge side.
  if (d.spine) {
    auto line = [&](size_t i) { return 0.44 + 0.02 * std::sin(u(i) * 40); };
    bandPath(cr, b, none, line);
    fillWith(cr,
             linear(0, kCy - 14, 0, kCy + 4, {{0, tone(d.paint, 0.25)}, {1, tone(d.paint, -0.2)}}));
    linePath(cr, b, line);
    setColor(cr, withAlpha(kInk, 0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // The edge side painted below a soft wave, like a temper line done in paint.
  if (d.mockEdge) {
    auto line = [&](size_t i) {
      double fade = std::min(1.0, u(i) * 10);
      return 0.66 - 0.1 * fade * std::fabs(std::sin(u(i) * (9 + d.n % 4) * M_PI));
    };
    bandPath(cr, b, line, whole);
    fillWith(cr,
             linear(0, kCy - 6, 0, kCy + 12, {{0, tone(d.paint, 0.2)}, {1, tone(d.paint, -0.2)}}));
    linePath(cr, b, line);
    setColor(cr, withAlpha(kInk, 0.75));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Carving: each cut a dark groove with a lit lip below it.
  auto groove = [&](auto&& path) {
    path(0.0);
    setColor(cr, withAlpha(tone(d.woodColor, -0.6), 0.95));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    path(1.6);
    setColor(cr, withAlpha(tone(d.woodColor, dark ? 0.45 : 0.5), 0.85));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  };
  switch (d.carve) {
    case 1:  // rings cut round the blade
      for (double uu = 0.1; uu < 0.85; uu += 0.09) {
        size_t i = at(uu);
        groove([&](double off) {
          cairo_new_path(cr);
          cairo_move_to(cr, b.spine[i].x + off, b.spine[i].y);
          cairo_line_to(cr, b.edge[i].x + off, b.edge[i].y);
        });
      }
      break;
    case 2:  // two long waves along the flat
      for (double base : {0.3, 0.62})
        groove([&](double off) {
          linePath(
              cr, b,
              [&](size_t i) { return base + 0.1 * std::sin(u(i) * 38 + base * 7) + off * 0.04; },
              at(0.04), at(0.86));
        });
      break;
    case 3:  // spiral grooves slanting across
      for (double uu = 0.06; uu < 0.84; uu += 0.055) {
        size_t i0 = at(uu), i1 = at(uu + 0.03);
        groove([&](double off) {
          cairo_new_path(cr);
          cairo_move_to(cr, b.spine[i1].x + off, b.spine[i1].y);
          cairo_line_to(cr, b.edge[i0].x + off, b.edge[i0].y);
        });
      }
      break;
    case 4:  // cloud scrolls: little spirals strung along the middle
      for (double uu = 0.1; uu < 0.82; uu += 0.12) {
        size_t i = at(uu);
        Pt c = lerp(b.spine[i], b.edge[i], 0.5);
        double rr = (b.edge[i].y - b.spine[i].y) * 0.3;
        groove([&](double off) {
          cairo_new_path(cr);
          for (int k = 0; k <= 40; ++k) {
            double t = k / 40.0, a = t * 3.4 * M_PI;
            cairo_line_to(cr, c.x + std::cos(a) * rr * t * 1.6 + off * 0.6,
                          c.y + std::sin(a) * rr * t + off * 0.6);
          }
          cairo_line_to(cr, c.x + rr * 3.2 + off * 0.6, c.y + rr * 0.2 + off * 0.6);
        });
        if (d.inlayColor.r > 0.8 && d.inlayColor.b > 0.8) {  // silver filling in the cut
          cairo_new_path(cr);
          for (int k = 0; k <= 40; ++k) {
            double t = k / 40.0, a = t * 3.4 * M_PI;
            cairo_line_to(cr, c.x + std::cos(a) * rr * t * 1.6, c.y + std::sin(a) * rr * t);
          }
          setColor(cr, d.inlayColor);
          cairo_set_line_width(cr, 1.2);
          cairo_stroke(cr);
        }
      }
      break;
    default: break;
  }
  // Bold painted bands across the blade (one wide collar band when there is only one).
  auto crossBand = [&](double u0, double u1, Color c) {
    bandPath(cr, b, none, whole, at(u0), at(u1) + 1);
    fillWith(cr,
             linear(0, kCy - 12, 0, kCy + 8, {{0, tone(c, 0.3)}, {0.4, c}, {1, tone(c, -0.35)}}));
    outline(cr, 1, withAlpha(kInk, 0.75));
    cairo_new_path(cr);
  };
  if (d.bands == 1) crossBand(0.02, 0.1, d.paint);
  for (int k = 0; k < d.bands && d.bands > 1; ++k) {
    double uu = 0.1 + (0.62 / (d.bands - 1 + 0.5)) * (k + 0.25);
    crossBand(uu, uu + 0.05, d.paint);
  }
  if (d.paintedTip) crossBand(1 - d.kissaki - 0.1, 1, d.paint);
  if (d.woodStripes) {  // slats bound at intervals
    linePath(cr, b, [&](size_t) { return 0.5; });
    setColor(cr, withAlpha(kInk, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double uu : {0.25, 0.55, 0.8}) {
      size_t i = at(uu);
      Pt a = b.spine[i], c = b.edge[i];
      cairo_rectangle(cr, a.x - 3, a.y - 0.5, 6, c.y - a.y + 1);
      setColor(cr, rgb(0x3a2a20));
      cairo_fill(cr);
    }
  }
  // Inlay: dots, a vine, or a dragon's long body with its scales.
  if (d.inlay == 1) {
    for (double uu = 0.08; uu < 0.8; uu += 0.07) {
      size_t i = at(uu);
      Pt p = lerp(b.spine[i], b.edge[i], d.mockEdge ? 0.3 : 0.45);
      circle(cr, p.x, p.y, 2.2);
      setColor(cr, d.inlayColor);
      cairo_fill_preserve(cr);
      outline(cr, 0.8, withAlpha(kInk, 0.6));
      cairo_new_path(cr);
    }
  } else if (d.inlay == 2) {
    const double mid = d.mockEdge || d.spine ? 0.28 : 0.45,
                 amp = d.mockEdge || d.spine ? 0.1 : 0.16;
    auto vine = [&](size_t i) { return mid + amp * std::sin(u(i) * 44); };
    linePath(cr, b, vine, at(0.03), at(0.78));
    setColor(cr, d.inlayColor);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    for (double uu = 0.06; uu < 0.76; uu += 0.0715) {  // a leaf at each crest
      size_t i = at(uu);
      Pt p = lerp(b.spine[i], b.edge[i], vine(i));
      ellipse(cr, p.x + 3, p.y, 3.6, 1.8);
      setColor(cr, d.inlayColor);
      cairo_fill(cr);
    }
  } else if (d.inlay == 3) {
    // A dragon's long body: outlined, scaled, a horned head towards the point.
    const double mid = d.mockEdge ? 0.32 : 0.45;
    auto body = [&](size_t i) { return mid + 0.15 * std::sin(u(i) * 26); };
    size_t i0 = at(0.04), i1 = at(0.74);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = i0; i + 1 < i1; ++i) {  // drawn in short pieces so the body can taper
        Pt p = lerp(b.spine[i], b.edge[i], body(i)),
           q = lerp(b.spine[i + 1], b.edge[i + 1], body(i + 1));
        double w = 1.4 + 4.6 * std::min(1.0, static_cast<double>(i - i0) / (i1 - i0) * 2.2);
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, q.x, q.y);
        setColor(cr, pass ? d.inlayColor : withAlpha(kInk, 0.8));
        cairo_set_line_width(cr, pass ? w : w + 1.6);
        cairo_stroke(cr);
      }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Color scale = luminance(d.inlayColor) > 0.4 ? tone(d.inlayColor, -0.45)
                                                : tone(d.woodColor, 0.5);
    for (size_t i = i0 + (i1 - i0) / 3; i + 2 < i1; i += 3) {  // scales along the thick part
      Pt p = lerp(b.spine[i], b.edge[i], body(i));
      cairo_arc(cr, p.x, p.y, 1.5, 0, M_PI);
      setColor(cr, scale);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
    Pt head = lerp(b.spine[i1], b.edge[i1], body(i1 - 1));
    cairo_move_to(cr, head.x - 3, head.y - 4);
    cairo_line_to(cr, head.x - 9, head.y - 8);  // horns
    cairo_move_to(cr, head.x + 1, head.y - 4);
    cairo_line_to(cr, head.x - 3, head.y - 9);
    setColor(cr, d.inlayColor);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    ellipse(cr, head.x + 1, head.y, 6, 4.2);
    setColor(cr, d.inlayColor);
    cairo_fill_preserve(cr);
    outline(cr, 1, withAlpha(kInk, 0.8));
    cairo_new_path(cr);
    circle(cr, head.x + 2.5, head.y - 1.2, 1);
    setColor(cr, scale);
    cairo_fill(cr);
  }
  // The finish over it all: a hard glossy streak on lacquer, a soft sheen on oiled wood.
  if (d.lacquer) {
    bandPath(
        cr, b, [](size_t) { return 0.12; }, [](size_t) { return 0.3; }, 2, count - 6);
    setColor(cr, withAlpha(rgb(0xffffff), 0.22));
    cairo_fill(cr);
    linePath(
        cr, b, [&](size_t) { return 0.18; }, 2, count - 6);
    setColor(cr, withAlpha(rgb(0xffffff), 0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  } else if (d.n >= 9) {
    linePath(
        cr, b, [&](size_t) { return 0.22; }, 2, count - 6);
    setColor(cr, withAlpha(rgb(0xffffff), 0.25 + d.n * 0.008));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

// ---------------------------------------------------------------- fittings
double tsubaRadius(int shape, double a) {
  switch (shape) {
    case 0: return 1;  // round
    case 1: {          // rounded square
      double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
      return 1 / std::pow(std::pow(c, 4) + std::pow(s, 4), 0.25) * 0.86;
    }
    case 2: return 0.84 + 0.16 * std::pow(std::fabs(std::cos(2 * a)), 0.6);  // four lobes
    case 3: return 0.8 + 0.2 * std::pow(std::fabs(std::cos(3 * a)), 0.7);    // six petals
    case 4: {                                                                // octagon
      double seg = M_PI / 4, t = std::fmod(a + 8 * M_PI + seg / 2, seg) - seg / 2;
      return std::cos(seg / 2) / std::cos(t);
    }
    case 5: return 0.78 + 0.22 * (1 - std::fabs(std::fmod(a * 8 / M_PI + 16, 2.0) - 1));  // star
    case 6:
      return 1 /
             std::sqrt(std::pow(std::cos(a) / 0.78, 2) + std::pow(std::sin(a), 2));  // tall oval
    case 7: return 0.72 + 0.28 * std::pow(std::fabs(std::sin(a)), 3);                // winged
    default: return 0.62 + 0.38 * std::pow(std::fabs(std::cos(2 * a)), 3);           // cross
  }
}

void tsubaPath(cairo_t* cr, const Design& d, double cx, double cy, double scale) {
  cairo_new_path(cr);
  const int steps = 120;
  for (int i = 0; i < steps; ++i) {
    double a = 2 * M_PI * i / steps;
    double r = d.tsubaR * scale * tsubaRadius(d.tsubaShape, a);
    cairo_line_to(cr, cx + std::cos(a) * r * 0.4, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

void drawTsuba(cairo_t* cr, const Design& d) {
  const double cx = kTsubaX, cy = centreY(d, kTsubaX);
  if (d.tsubaNone) return;
  // The guard's thickness: its back face, offset towards the handle.
  tsubaPath(cr, d, cx - 3.5, cy, 1);
  setColor(cr, tone(d.tsubaColor, -0.45));
  cairo_fill_preserve(cr);
  outline(cr, 2.2);
  cairo_new_path(cr);
  tsubaPath(cr, d, cx, cy, 1);
  fillWith(cr, linear(cx - 8, cy - d.tsubaR, cx + 8, cy + d.tsubaR,
                      {{0, tone(d.tsubaColor, 0.35)},
                       {0.5, d.tsubaColor},
                       {1, tone(d.tsubaColor, -0.35)}}));
  outline(cr, 2.2);
  cairo_new_path(cr);
  if (d.tsubaRim) {
    tsubaPath(cr, d, cx, cy, 0.82);
    setColor(cr, withAlpha(tone(d.fitting, 0.2), 0.9));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  if (d.tsubaHoles) {  // openwork windows above and below the blade
    for (int sgn : {-1, 1}) {
      ellipse(cr, cx + 0.5, cy + sgn * d.tsubaR * 0.55, 1.6, d.tsubaR * 0.17);
      setColor(cr, kInk);
      cairo_fill(cr);
    }
  }
  // A highlight along the lit rim.
  cairo_save(cr);
  tsubaPath(cr, d, cx, cy, 1);
  cairo_clip(cr);
  tsubaPath(cr, d, cx + 1.8, cy + 2.5, 1);
  setColor(cr, withAlpha(rgb(0xffffff), 0.0));
  cairo_new_path(cr);
  ellipse(cr, cx - 2, cy - d.tsubaR * 0.6, 2.2, d.tsubaR * 0.3);
  setColor(cr, withAlpha(rgb(0xffffff), 0.35));
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawHabaki(cairo_t* cr, const Design& d) {
  const double x0 = kTsubaX + 2.5, x1 = kBladeX0 + 3;
  const double cy = centreY(d, (x0 + x1) / 2);
  const double h = d.width * 0.62 + 2.5;
  // Collar washers either side of the guard.
  for (double x : {kTsubaX - 7.0, kTsubaX + 1.5}) {
    roundRect(cr, x, cy - h * 0.95, 3, h * 1.9, 1);
    setColor(cr, tone(d.fitting, 0.15));
    cairo_fill_preserve(cr);
    outline(cr, 1.4);
    cairo_new_path(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x0, cy - h);
  cairo_line_to(cr, x1, cy - h * 0.8);
  cairo_line_to(cr, x1, cy + h * 0.8);
  cairo_line_to(cr, x0, cy + h);
  cairo_close_path(cr);
  fillWith(cr, linear(0, cy - h, 0, cy + h,
                      {{0, tone(d.habaki, 0.45)}, {0.4, d.habaki}, {1, tone(d.habaki, -0.4)}}));
  outline(cr, 2);
  cairo_new_path(cr);
  // Diagonal file marks.
  cairo_save(cr);
  cairo_rectangle(cr, x0 + 1, cy - h, x1 - x0 - 2, 2 * h);
  cairo_clip(cr);
  setColor(cr, withAlpha(tone(d.habaki, -0.5), 0.5));
  cairo_set_line_width(cr, 0.8);
  for (double x = x0 - 20; x < x1 + 4; x += 3.2) {
    cairo_move_to(cr, x, cy + h);
    cairo_line_to(cr, x + h, cy - h);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Handle top and bottom at x.
void handleEdges(const Design& d, double x, double& top, double& bottom) {
  const double x1 = kTsubaX - 7;
  double t = (x - d.handleX0) / (x1 - d.handleX0);
  double half = d.handleH * (1 - 0.07 * std::sin(M_PI * t)) * (0.94 + 0.06 * t);
  double cy = centreY(d, x);
  top = cy - half;
  bottom = cy + half;
}

void handlePath(cairo_t* cr, const Design& d, double x0, double x1) {
  cairo_new_path(cr);
  const int steps = 60;
  for (int i = 0; i <= steps; ++i) {
    double x = x0 + (x1 - x0) * i / steps, t, b;
    handleEdges(d, x, t, b);
    cairo_line_to(cr, x, t);
  }
  for (int i = steps; i >= 0; --i) {
    double x = x0 + (x1 - x0) * i / steps, t, b;
    handleEdges(d, x, t, b);
    cairo_line_to(cr, x, b);
  }
  cairo_close_path(cr);
}

void drawTassel(cairo_t* cr, const Design& d) {
  double x = d.handleX0 + 2, t, b;
  handleEdges(d, x, t, b);
  const double cy = (t + b) / 2;
  const double kx = std::max(x - 10, 13.0), ky = kH - 36.0;  // the tuft kept inside the picture
  // A cord from the pommel down to a knot, then a tuft of strands.
  cairo_new_path(cr);
  cairo_move_to(cr, x, cy);
  cairo_curve_to(cr, x - 12, cy + 6, kx - 6, ky - 12, kx, ky);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, kInk);
  cairo_set_line_width(cr, 5.5);
  cairo_stroke_preserve(cr);
  setColor(cr, d.tasselColor);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, kx - 4, ky + 2);
  cairo_line_to(cr, kx + 4, ky + 2);
  cairo_curve_to(cr, kx + 7, ky + 14, kx + 9, ky + 24, kx + 8, ky + 32);
  cairo_line_to(cr, kx - 8, ky + 32);
  cairo_curve_to(cr, kx - 9, ky + 24, kx - 7, ky + 14, kx - 4, ky + 2);
  cairo_close_path(cr);
  fillWith(cr, linear(kx - 8, 0, kx + 8, 0,
                      {{0, tone(d.tasselColor, 0.3)},
                       {0.6, d.tasselColor},
                       {1, tone(d.tasselColor, -0.4)}}));
  outline(cr, 1.8);
  cairo_new_path(cr);
  setColor(cr, withAlpha(tone(d.tasselColor, -0.55), 0.8));
  cairo_set_line_width(cr, 0.9);
  for (int k = -2; k <= 2; ++k) {
    cairo_move_to(cr, kx + k * 1.4, ky + 8);
    cairo_line_to(cr, kx + k * 2.8, ky + 31);
  }
  cairo_stroke(cr);
  roundRect(cr, kx - 5.5, ky - 1, 11, 7, 3);
  fillWith(cr,
           linear(0, ky - 1, 0, ky + 6, {{0, tone(d.fitting, 0.5)}, {1, tone(d.fitting, -0.3)}}));
  outline(cr, 1.5);
  cairo_new_path(cr);
}

void drawHandle(cairo_t* cr, const Design& d) {
  const double x0 = d.handleX0 + 6, x1 = kTsubaX - 7;
  const double length = x1 - x0;
  handlePath(cr, d, x0, x1);
  const bool plainWood = d.wood && d.wrap == 3;
  // Leather bands and plain lacquered grips show the wrap colour; the crossed wraps show the skin.
  Color base = plainWood ? d.woodColor
                         : ((d.wrap == 2 || d.wrap == 3) ? tone(d.ito, 0.12) : d.same);
  double t0, b0;
  handleEdges(d, (x0 + x1) / 2, t0, b0);
  fillWith(cr, linear(0, t0, 0, b0, {{0, tone(base, 0.3)}, {0.45, base}, {1, tone(base, -0.35)}}));
  cairo_save(cr);
  cairo_clip(cr);
  const double mid = centreY(d, (x0 + x1) / 2);
  switch (d.wrap) {
    case 0:
    case 4: {  // crossing bands leaving diamond windows of the skin
      int crossings = 7 + (d.n % 3);
      double p = length / crossings;
      for (int k = 0; k < crossings; ++k) {
        double xa = x0 + k * p, xb = xa + p;
        double t, b;
        handleEdges(d, xa + p / 2, t, b);
        Color c = (d.wrap == 4 && k % 2) ? d.ito2 : d.ito;
        // Two bands crossing: the band from top-left to bottom-right over the other.
        for (int dir = 0; dir < 2; ++dir) {
          cairo_new_path(cr);
          double ya = dir ? b : t, yb = dir ? t : b;
          cairo_move_to(cr, xa - p * 0.08, ya);
          cairo_line_to(cr, xa + p * 0.3, ya);
          cairo_line_to(cr, xb + p * 0.08, yb);
          cairo_line_to(cr, xb - p * 0.3, yb);
          cairo_close_path(cr);
          fillWith(cr,
                   linear(0, t, 0, b,
                          {{0, tone(c, dir ? 0.15 : 0.35)}, {1, tone(c, dir ? -0.45 : -0.25)}}));
          outline(cr, 1, withAlpha(kInk, 0.8));
        }
        // Skin showing in the diamond windows above and below the crossing.
        cairo_new_path(cr);
        double cxk = xa + p / 2;
        cairo_move_to(cr, cxk, t + (b - t) * 0.08);
        cairo_line_to(cr, cxk + p * 0.18, t + (b - t) * 0.3);
        cairo_line_to(cr, cxk - p * 0.18, t + (b - t) * 0.3);
        cairo_close_path(cr);
        (void)mid;
      }
      break;
    }
    case 1: {  // a spiral band
      double p = length / 9;
      for (double x = x0 - 30; x < x1 + 10; x += p) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, mid + 16);
        cairo_line_to(cr, x + p * 0.55, mid + 16);
        cairo_line_to(cr, x + p * 0.55 + 18, mid - 16);
        cairo_line_to(cr, x + 18, mid - 16);
        cairo_close_path(cr);
        fillWith(cr, linear(0, mid - 12, 0, mid + 12,
                            {{0, tone(d.ito, 0.35)}, {1, tone(d.ito, -0.35)}}));
        outline(cr, 1, withAlpha(kInk, 0.8));
      }
      break;
    }
    case 2: {  // overlapping leather bands
      double p = length / 11;
      for (double x = x0; x < x1; x += p) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, mid - 16);
        cairo_line_to(cr, x + 3, mid + 16);
        setColor(cr, withAlpha(tone(d.ito, -0.55), 0.9));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 1.6, mid - 16);
        cairo_line_to(cr, x + 4.6, mid + 16);
        setColor(cr, withAlpha(tone(d.ito, 0.4), 0.6));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
      }
      break;
    }
    case 3: {  // plain grip with a few rings
      for (double at : {0.2, 0.8}) {
        double x = x0 + length * at;
        cairo_rectangle(cr, x, mid - 16, 3, 32);
        setColor(cr, d.wood ? tone(d.woodColor, -0.45) : d.fitting);
        cairo_fill(cr);
      }
      break;
    }
    default: {  // cord wrap: tight rows of twisted cord
      for (double x = x0; x < x1; x += 3.2) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, mid - 16);
        cairo_line_to(cr, x + 2.2, mid + 16);
        setColor(cr, tone(d.ito, (static_cast<int>(x) / 3) % 2 ? 0.2 : -0.2));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
      }
      break;
    }
  }
  // Rounded shading over the whole grip.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kW, kH);
  fillWith(cr, linear(0, t0, 0, b0,
                      {{0, withAlpha(rgb(0xffffff), 0.18)},
                       {0.35, withAlpha(rgb(0xffffff), 0)},
                       {0.7, withAlpha(kInk, 0)},
                       {1, withAlpha(kInk, 0.35)}}));
  cairo_restore(cr);
  handlePath(cr, d, x0, x1);
  outline(cr, 2.2);
  cairo_new_path(cr);

  // Ornament under the wrap, half-way along.
  if (d.menuki) {
    double x = x0 + length * 0.48, t, b;
    handleEdges(d, x, t, b);
    double cy = (t + b) / 2;
    ellipse(cr, x, cy, 7, 4);
    fillWith(cr, radial(x - 2, cy - 2, 8, {{0, tone(d.fitting, 0.5)}, {1, tone(d.fitting, -0.2)}}));
    outline(cr, 1.4);
    cairo_new_path(cr);
    for (int k = -1; k <= 1; ++k) {
      circle(cr, x + k * 3.5, cy, 1.1);
      setColor(cr, tone(d.fitting, -0.5));
      cairo_fill(cr);
    }
  }

  // Collar by the guard.
  {
    double t, b;
    handleEdges(d, x1, t, b);
    roundRect(cr, x1 - 7, t - 1, 8, b - t + 2, 1.5);
    fillWith(cr,
             linear(0, t, 0, b,
                    {{0, tone(d.fitting, 0.45)}, {0.45, d.fitting}, {1, tone(d.fitting, -0.4)}}));
    outline(cr, 1.8);
    cairo_new_path(cr);
  }
  // Pommel.
  {
    double t, b;
    handleEdges(d, x0, t, b);
    double cy = (t + b) / 2, h = (b - t) / 2 + 1;
    cairo_new_path(cr);
    switch (d.pommel) {
      case 1:  // pointed cap
        cairo_move_to(cr, x0 + 3, cy - h);
        cairo_line_to(cr, x0 - 7, cy - h * 0.6);
        cairo_line_to(cr, x0 - 14, cy);
        cairo_line_to(cr, x0 - 7, cy + h * 0.6);
        cairo_line_to(cr, x0 + 3, cy + h);
        cairo_close_path(cr);
        break;
      case 2:  // cap with a ring for a cord
        circle(cr, x0 - 10, cy, 5);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, x0 - 10, cy, 2.6, 0, -2 * M_PI);
        cairo_close_path(cr);
        roundRect(cr, x0 - 7, cy - h, 10, 2 * h, 4);
        break;
      default:  // rounded cap (also under a set stone)
        cairo_move_to(cr, x0 + 3, cy - h);
        cairo_curve_to(cr, x0 - 9, cy - h, x0 - 11, cy + h, x0 + 3, cy + h);
        cairo_close_path(cr);
        break;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWith(cr,
             linear(0, cy - h, 0, cy + h,
                    {{0, tone(d.fitting, 0.45)}, {0.45, d.fitting}, {1, tone(d.fitting, -0.4)}}));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    outline(cr, 2);
    cairo_new_path(cr);
    if (d.pommel == 3) {
      circle(cr, x0 - 3, cy, 3.6);
      fillWith(cr, radial(x0 - 4, cy - 1.5, 4,
                          {{0, tone(d.glowColor, 0.7)}, {1, tone(d.glowColor, -0.3)}}));
      outline(cr, 1.2);
      cairo_new_path(cr);
    }
  }
}

// ---------------------------------------------------------------- the whole design
void drawDesign(cairo_t* cr, const Design& d) {
  Blade blade = makeBlade(d);
  if (d.glow > 0) {  // drawn apart so it can fade out before the picture's edges
    cairo_surface_t* glowLayer = newSurface(kW, kH);
    cairo_t* gc = cairo_create(glowLayer);
    softLayer(gc, 14, std::min(1.0, d.glow), [&](cairo_t* lc) {
      bladePath(lc, blade);
      setColor(lc, d.glowColor);
      cairo_set_line_width(lc, 8);
      cairo_stroke_preserve(lc);
      cairo_fill(lc);
      ellipse(lc, kTsubaX, centreY(d, kTsubaX), 6, d.tsubaR);
      cairo_fill(lc);
    });
    cairo_destroy(gc);
    fadeEdges(glowLayer, 10);
    cairo_set_source_surface(cr, glowLayer, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(glowLayer);
  }
  // A faint drop shadow keeps the sword readable on light planks.
  softLayer(cr, 4, 0.35, [&](cairo_t* lc) {
    cairo_translate(lc, 1.5, 3);
    bladePath(lc, blade);
    handlePath(lc, d, d.handleX0 - 8, kTsubaX);
    setColor(lc, kInk);
    cairo_fill(lc);
  });
  if (d.tassel) drawTassel(cr, d);
  drawHandle(cr, d);

  cairo_save(cr);
  bladePath(cr, blade);
  cairo_clip(cr);
  // A solid ground first: the shading strips' antialiased seams must not let the shelf show through.
  setColor(cr, d.wood ? d.woodColor : d.steel);
  cairo_paint(cr);
  if (d.wood) drawWoodBlade(cr, d, blade);
  else drawMetalBlade(cr, d, blade);
  cairo_restore(cr);
  bladePath(cr, blade);
  outline(cr, 2.2);
  cairo_new_path(cr);

  drawTsuba(cr, d);
  drawHabaki(cr, d);

  for (int k = 0; k < d.sparkles; ++k) {
    double u = 0.15 + 0.8 * hash01(static_cast<uint32_t>(d.n), k, 1);
    size_t i = static_cast<size_t>((blade.spine.size() - 1) * u);
    Pt p = lerp(blade.spine[i], blade.edge[i],
                0.2 + 0.6 * hash01(static_cast<uint32_t>(d.n), k, 2));
    sparkle(cr, p.x, p.y, 5 + 4 * hash01(static_cast<uint32_t>(d.n), k, 3),
            withAlpha(tone(d.glowColor, 0.6), 0.95));
  }
}

void drawOne(AssetOut& out, bool wood, int n) {
  cairo_surface_t* s = newSurface(kW, kH);
  cairo_t* cr = cairo_create(s);
  drawDesign(cr, makeDesign(wood, n));
  cairo_destroy(cr);
  out.savePng(s,
              std::string("img/kata/") + (wood ? "wood/" : "normal/") + std::to_string(n) + ".png");
  cairo_surface_destroy(s);
}

}  // namespace

void drawKatanas(AssetOut& out) {
  for (int n = 1; n <= 28; ++n) drawOne(out, true, n);
  for (int n = 1; n <= 115; ++n) drawOne(out, false, n);
}

}  // namespace assetgen
