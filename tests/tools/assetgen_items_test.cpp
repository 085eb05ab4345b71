// The item art the generator draws: the properties the game's screens rely on when they place,
// scale and tint these pictures (where a gem's aura sits on a katana, a face on a body, a body
// between wings), and that neighbouring katana designs look different.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assetgen.h"
#include "temp_folder.h"

namespace {
namespace fs = std::filesystem;

// One decoded picture, unpremultiplied 8-bit channels.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // cairo ARGB32 words, premultiplied
  bool ok = false;
  int alphaAt(int x, int y) const {
    return static_cast<int>(px[static_cast<size_t>(y) * w + x] >> 24);
  }
  // Channel c (0 blue, 1 green, 2 red) of the colour under premultiplication, 0..255.
  double channel(int x, int y, int c) const {
    uint32_t v = px[static_cast<size_t>(y) * w + x];
    int a = static_cast<int>(v >> 24);
    return a == 0 ? 0 : ((v >> (8 * c)) & 0xff) * 255.0 / a;
  }
  double luminance(int x, int y) const {
    return (0.2126 * channel(x, y, 2) + 0.7152 * channel(x, y, 1) + 0.0722 * channel(x, y, 0)) /
           255;
  }
  // The bounding box of pixels with alpha above the threshold: x0, y0, x1, y1 (x1 < 0 when none).
  std::vector<int> box(int threshold = 16) const {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (alphaAt(x, y) > threshold) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    return {x0, y0, x1, y1};
  }
};

Picture load(const fs::path& file) {
  Picture p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    p.w = cairo_image_surface_get_width(s);
    p.h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s) / 4;
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    for (int y = 0; y < p.h; ++y)
      p.px.insert(p.px.end(), data + y * stride, data + y * stride + p.w);
    p.ok = true;
  }
  cairo_surface_destroy(s);
  return p;
}

// Draws, on first use in a test run, the family a picture belongs to into a scratch folder.
class ItemArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<testsupport::TempFolder>();
    root_ = folder_->path();
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static Picture picture(const std::string& rel) {
    struct Drawer {
      const char* prefix;
      void (*fn)(assetgen::AssetOut&);
    };
    static const Drawer drawers[] = {{"img/kata/", assetgen::drawKatanas},
                                     {"img/gem/", assetgen::drawGems},
                                     {"img/mate/", assetgen::drawMaterials},
                                     {"img/mons/", assetgen::drawMonsters}};
    for (const Drawer& d : drawers) {
      if (rel.rfind(d.prefix, 0) != 0 || fs::exists(root_ / d.prefix)) continue;
      assetgen::AssetOut out(root_.string());
      d.fn(out);
      EXPECT_EQ(out.failures(), 0) << d.prefix;
    }
    return load(root_ / rel);
  }
  static std::unique_ptr<testsupport::TempFolder> folder_;
  static fs::path root_;
};
std::unique_ptr<testsupport::TempFolder> ItemArt::folder_;
fs::path ItemArt::root_;

struct Family {
  std::string pattern;  // "%d" is the number
  int first, last, w, h;
};

std::string fill(const std::string& pattern, int n) {
  std::string s = pattern;
  return s.replace(s.find("%d"), 2, std::to_string(n));
}

const std::vector<Family> kNumbered = {
    {"img/kata/wood/%d.png", 1, 28, 640, 120},  {"img/kata/normal/%d.png", 1, 115, 640, 120},
    {"img/gem/red/r%d.png", 1, 10, 128, 128},   {"img/gem/orange/or%d.png", 1, 10, 128, 128},
    {"img/gem/blue/b%d.png", 1, 8, 128, 128},   {"img/gem/diamond/d%d.png", 1, 8, 128, 128},
    {"img/gem/pp/pp%d.png", 1, 8, 128, 128},    {"img/mons/slime/s%d.png", 1, 17, 192, 192},
    {"img/mons/face/f%d.png", 1, 24, 128, 128}, {"img/mons/wing/w%d.png", 1, 5, 320, 192},
};

// The store keys double as file names, so these spellings (and capitals) are what the game asks for.
const char* const kMaterials[] = {"pine",    "oak",     "mapple",   "wallnut", "redwood",
                                  "copper",  "iron",    "sliver",   "gold",    "Titanium",
                                  "diamond", "mithirl", "Azurnium", "Lithium", "Plutonium"};

TEST_F(ItemArt, EveryPictureIsWrittenAtItsFamilysSize) {
  for (const Family& f : kNumbered)
    for (int n = f.first; n <= f.last; ++n) {
      Picture p = picture(fill(f.pattern, n));
      ASSERT_TRUE(p.ok) << fill(f.pattern, n);
      EXPECT_EQ(p.w, f.w) << fill(f.pattern, n);
      EXPECT_EQ(p.h, f.h) << fill(f.pattern, n);
    }
  for (const char* name : kMaterials) {
    Picture p = picture(std::string("img/mate/") + name + ".png");
    ASSERT_TRUE(p.ok) << name;
    EXPECT_EQ(p.w, 128) << name;
    EXPECT_EQ(p.h, 128) << name;
  }
}

// Shelf, collection and details show a katana scaled to a width, point right, and set the
// socketed gem's aura at 0.285 of the width, half the height: that spot must be on the sword.
TEST_F(ItemArt, KatanasAreLongHorizontalSwordsWithTheAuraSpotOnTheBlade) {
  for (const char* family : {"img/kata/wood/%d.png", "img/kata/normal/%d.png"}) {
    int last = std::string(family).find("wood") != std::string::npos ? 28 : 115;
    for (int n = 1; n <= last; ++n) {
      std::string rel = fill(family, n);
      Picture p = picture(rel);
      ASSERT_TRUE(p.ok) << rel;
      EXPECT_GT(p.alphaAt(static_cast<int>(0.285 * p.w), p.h / 2), 200) << rel;
      std::vector<int> b = p.box();
      EXPECT_LT(b[0], p.w * 0.1) << rel << ": the handle should start near the left edge";
      EXPECT_GT(b[2], p.w * 0.9) << rel << ": the point should reach near the right edge";
      for (auto [x, y] : {std::pair{0, 0}, {p.w - 1, 0}, {p.w - 1, p.h - 1}})
        EXPECT_EQ(p.alphaAt(x, y), 0) << rel << ": corners are transparent ground";
      // The point is the thin end: the blade near the tip is narrower than at the guard's side.
      auto thickness = [&](int x) {
        int count = 0;
        for (int y = 0; y < p.h; ++y) count += p.alphaAt(x, y) > 128;
        return count;
      };
      EXPECT_LT(thickness(b[2] - 6), thickness(static_cast<int>(0.4 * p.w))) << rel;
    }
  }
}

// The height of the blade's middle in column x: the centre of its solid run (the longest run of
// nearly opaque pixels, so faint glows around it do not count), refined by the edge pixels' alpha.
double bladeMiddle(const Picture& p, int x) {
  int bestStart = -1, bestLength = 0;
  for (int y = 0; y < p.h;) {
    if (p.alphaAt(x, y) < 250) {
      ++y;
      continue;
    }
    int start = y;
    while (y < p.h && p.alphaAt(x, y) >= 250) ++y;
    if (y - start > bestLength) bestStart = start, bestLength = y - start;
  }
  if (bestStart < 0) return -1;
  double weight = bestLength, sum = bestLength * (bestStart + (bestLength - 1) / 2.0);
  for (int y : {bestStart - 1, bestStart + bestLength})
    if (y >= 0 && y < p.h) {
      weight += p.alphaAt(x, y) / 255.0;
      sum += y * p.alphaAt(x, y) / 255.0;
    }
  return sum / weight;
}

// A katana's blade is curved: it rises towards the point along a bow (not a straight, tilted
// line), and the whole sword, curve and glow included, stays clear of the picture's border.
TEST_F(ItemArt, KatanaBladesCurveUpTowardsThePointInsideThePicture) {
  for (const char* family : {"img/kata/wood/%d.png", "img/kata/normal/%d.png"}) {
    int last = std::string(family).find("wood") != std::string::npos ? 28 : 115;
    for (int n = 1; n <= last; ++n) {
      std::string rel = fill(family, n);
      Picture p = picture(rel);
      ASSERT_TRUE(p.ok) << rel;
      double near = bladeMiddle(p, static_cast<int>(0.4 * p.w));
      double mid = bladeMiddle(p, static_cast<int>(0.625 * p.w));
      double far = bladeMiddle(p, static_cast<int>(0.85 * p.w));
      ASSERT_GE(std::min({near, mid, far}), 0)
          << rel << ": no blade at 0.4, 0.625 or 0.85 of the width";
      EXPECT_GT(near - far, 8) << rel << ": the blade should rise towards the point";
      EXPECT_GT(mid - (near + far) / 2, 1) << rel << ": the blade should bow, not run straight";
      std::vector<int> b = p.box(0);
      EXPECT_GT(b[0], 0) << rel;
      EXPECT_GT(b[1], 0) << rel << ": the sword touches the top edge";
      EXPECT_LT(b[2], p.w - 1) << rel;
      EXPECT_LT(b[3], p.h - 1) << rel << ": the sword touches the bottom edge";
    }
  }
}

// Share of the opaque area where two pictures differ clearly in colour or coverage.
double difference(const Picture& a, const Picture& b) {
  int differing = 0, covered = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      int aa = a.alphaAt(x, y), ab = b.alphaAt(x, y);
      if (aa < 64 && ab < 64) continue;
      ++covered;
      bool differs = std::abs(aa - ab) > 96;
      for (int c = 0; c < 3 && !differs; ++c)
        differs = std::fabs(a.channel(x, y, c) - b.channel(x, y, c)) > 40;
      differing += differs;
    }
  return covered ? static_cast<double>(differing) / covered : 0;
}

TEST_F(ItemArt, NeighbouringKatanaDesignsLookDifferent) {
  struct Range {
    const char* family;
    int last;
  };
  for (Range r : {Range{"img/kata/wood/%d.png", 28}, Range{"img/kata/normal/%d.png", 115}}) {
    Picture previous = picture(fill(r.family, 1));
    for (int n = 2; n <= r.last; ++n) {
      Picture current = picture(fill(r.family, n));
      EXPECT_GT(difference(previous, current), 0.2)
          << fill(r.family, n) << " looks like design " << n - 1;
      previous = std::move(current);
    }
  }
}

// Higher levels are bigger stones in the same picture (the halo and glints are fainter or
// smaller than the stone, so the solid area measures the stone).
TEST_F(ItemArt, GemsGrowWithTheirLevel) {
  for (const Family& f : kNumbered) {
    if (f.pattern.rfind("img/gem/", 0) != 0) continue;
    int previousArea = 0;
    for (int n = f.first; n <= f.last; ++n) {
      Picture p = picture(fill(f.pattern, n));
      int area = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) area += p.alphaAt(x, y) > 230;
      EXPECT_GT(area, previousArea) << fill(f.pattern, n);
      previousArea = area;
    }
  }
}

// At tray size a mineral is told apart by its outline as much as its colour: no two of the ten
// may share one silhouette (the same ingot in another tint, say). Faint glows do not count.
TEST_F(ItemArt, EveryMineralHasItsOwnSilhouette) {
  std::vector<std::pair<std::string, std::vector<bool>>> shapes;
  for (int k = 5; k < 15; ++k) {
    Picture p = picture(std::string("img/mate/") + kMaterials[k] + ".png");
    ASSERT_TRUE(p.ok) << kMaterials[k];
    std::vector<bool> solid;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) solid.push_back(p.alphaAt(x, y) > 128);
    shapes.emplace_back(kMaterials[k], std::move(solid));
  }
  for (size_t a = 0; a < shapes.size(); ++a)
    for (size_t b = a + 1; b < shapes.size(); ++b) {
      int both = 0, either = 0;
      for (size_t i = 0; i < shapes[a].second.size(); ++i) {
        both += shapes[a].second[i] && shapes[b].second[i];
        either += shapes[a].second[i] || shapes[b].second[i];
      }
      EXPECT_LT(static_cast<double>(both) / either, 0.85)
          << shapes[a].first << " and " << shapes[b].first << " share a shape";
    }
}

// The game multiplies a body by a strong tint: a dark body would turn muddy. Its middle, where
// the face sits, must be light too.
TEST_F(ItemArt, SlimeBodiesAreLightEnoughToTint) {
  for (int n = 1; n <= 17; ++n) {
    std::string rel = "img/mons/slime/s" + std::to_string(n) + ".png";
    Picture p = picture(rel);
    ASSERT_TRUE(p.ok) << rel;
    int opaque = 0, light = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (p.alphaAt(x, y) > 200) {
          ++opaque;
          light += p.luminance(x, y) > 0.65;
        }
    ASSERT_GT(opaque, p.w * p.h / 4) << rel;
    EXPECT_GT(static_cast<double>(light) / opaque, 0.75) << rel;
    EXPECT_GT(p.luminance(p.w / 2, p.h / 2), 0.8) << rel;
    EXPECT_GT(p.alphaAt(p.w / 2, p.h / 2), 250) << rel;
  }
}

// A face is scaled to 0.65 of the body's width and centred on it: its features fill most of the
// picture, on transparent ground.
TEST_F(ItemArt, FacesSpanTheirPictureOnTransparentGround) {
  for (int n = 1; n <= 24; ++n) {
    std::string rel = "img/mons/face/f" + std::to_string(n) + ".png";
    Picture p = picture(rel);
    ASSERT_TRUE(p.ok) << rel;
    std::vector<int> b = p.box();
    EXPECT_GT(b[2] - b[0], p.w * 0.4) << rel;
    EXPECT_GT(b[3] - b[1], p.h * 0.4) << rel;
    int covered = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) covered += p.alphaAt(x, y) > 0;
    EXPECT_LT(covered, p.w * p.h / 2) << rel << ": a face is features, not a filled disc";
    EXPECT_EQ(p.alphaAt(0, p.h - 1), 0) << rel;
  }
}

// The body sits over the middle of its wings (0.58 of its size in the wing picture's space), so
// the middle stays empty and the pair is mirrored.
TEST_F(ItemArt, WingsLeaveTheMiddleEmptyAndMirrorEachOther) {
  for (int n = 1; n <= 5; ++n) {
    std::string rel = "img/mons/wing/w" + std::to_string(n) + ".png";
    Picture p = picture(rel);
    ASSERT_TRUE(p.ok) << rel;
    for (int y = p.h / 2 - 24; y <= p.h / 2 + 24; ++y)
      for (int x = p.w / 2 - 16; x <= p.w / 2 + 16; ++x)
        ASSERT_EQ(p.alphaAt(x, y), 0) << rel << " at " << x << "," << y;
    int mismatched = 0, covered = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w / 2; ++x) {
        int a = p.alphaAt(x, y), b = p.alphaAt(p.w - 1 - x, y);
        covered += a > 0 || b > 0;
        mismatched += std::abs(a - b) > 64;
      }
    EXPECT_GT(covered, p.w * p.h / 8) << rel;
    EXPECT_LT(mismatched, covered / 50) << rel;
  }
}

}  // namespace
