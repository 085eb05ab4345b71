// The web app manifest's icons: the sizes it names, the desktop icon's transparent corners for
// "any", and a maskable icon that fills its square to every edge with the emblem inside the safe
// zone (the centred circle of 80% of the side), which every platform's mask keeps.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "assetgen.h"

namespace {
namespace fs = std::filesystem;

// The stride is in bytes, so the row offset is added before the cast to 32-bit pixels. Alpha is
// the top byte of the word on either byte order. x and y must lie inside the surface.
int alphaAt(cairo_surface_t* s, int x, int y) {
  const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      y * cairo_image_surface_get_stride(s));
  return static_cast<int>(row[x] >> 24);
}

class WebIcons : public ::testing::Test {
 protected:
  // The icons are drawn once and only read by the tests; the process id in the folder name keeps
  // concurrent runs apart.
  static void SetUpTestSuite() {
    dir_ = (fs::temp_directory_path() / ("web_icons_" + std::to_string(getpid()))).string();
    ASSERT_TRUE(assetgen::drawWebIcons(dir_));
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  // The caller destroys the surface. After a failed read cairo returns an error surface, not null,
  // and its width of 0 stops the test at its size assertion before a pixel is read.
  static cairo_surface_t* load(const std::string& name) {
    cairo_surface_t* s = cairo_image_surface_create_from_png((dir_ + "/" + name).c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << name;
    return s;
  }
  static std::string dir_;
};
std::string WebIcons::dir_;

TEST_F(WebIcons, AnyPurposeIconsAreTheDesktopIconInTheirSizes) {
  for (int size : assetgen::kWebIconSizes) {
    SCOPED_TRACE(size);
    cairo_surface_t* s = load("icon-" + std::to_string(size) + ".png");
    ASSERT_EQ(cairo_image_surface_get_width(s), size);
    ASSERT_EQ(cairo_image_surface_get_height(s), size);
    EXPECT_EQ(alphaAt(s, 0, 0), 0) << "rounded: the corners are see-through";
    EXPECT_EQ(alphaAt(s, size - 1, size - 1), 0);
    EXPECT_EQ(alphaAt(s, size / 2, size / 2), 255);
    cairo_surface_destroy(s);
  }
}

TEST_F(WebIcons, TheMaskableIconFillsItsSquare) {
  cairo_surface_t* s = load("icon-maskable-512.png");
  ASSERT_EQ(cairo_image_surface_get_width(s), 512);
  ASSERT_EQ(cairo_image_surface_get_height(s), 512);
  // Counted first and checked once, so a bad icon gives one failure, not up to 262144.
  int seeThrough = 0;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) seeThrough += alphaAt(s, x, y) != 255;
  EXPECT_EQ(seeThrough, 0) << "a mask may keep any part of the square";
  cairo_surface_destroy(s);
}

// The emblem is painted alone on a transparent surface, because in the finished icon the opaque
// sky would hide where it ends.
TEST_F(WebIcons, TheEmblemLiesInTheSafeZoneAndFillsIt) {
  constexpr int kSide = 512;
  cairo_surface_t* s = assetgen::newSurface(kSide, kSide);
  cairo_t* cr = cairo_create(s);
  assetgen::paintMaskableEmblem(cr, kSide);
  cairo_destroy(cr);
  // Pending drawing must reach the pixel memory before alphaAt reads it directly.
  cairo_surface_flush(s);
  // The radius of the safe circle: half of 80% of the side, 204.8 px here.
  const double safe = 0.4 * kSide;
  double reach = 0;
  int outside = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      if (alphaAt(s, x, y) == 0) continue;
      // Measured from pixel centres, so columns 0 and 511 are both 255.5 px from the middle.
      const double r = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0);
      reach = std::max(reach, r);
      outside += r > safe;
    }
  EXPECT_EQ(outside, 0) << "the emblem reaches " << reach << " px from the centre, past " << safe;
  // The lower bound, 174.08 px, also fails an emblem that painted nothing, whose reach stays 0.
  EXPECT_GT(reach, 0.85 * safe) << "the emblem fills the safe zone";
  cairo_surface_destroy(s);
}

}  // namespace
