// The SDL backend drawn for real into SDL's offscreen video driver (software renderer, so the
// pixels are the same on every machine) and read back; the null backend's sizes and counts.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/picture_file.h"
#include "engine/render/sdl_renderer.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

struct Rgb {
  int r, g, b;
};

// A picture of four flat quarters, n x n pixels.
Image quarters(Color4 tl, Color4 tr, Color4 bl, Color4 br, int n = 8) {
  Image img;
  img.width = img.height = n;
  img.rgba.resize(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      Color4 c = y < n / 2 ? (x < n / 2 ? tl : tr) : (x < n / 2 ? bl : br);
      uint8_t* p = &img.rgba[(y * n + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  return img;
}

Image solid(Color4 c) { return quarters(c, c, c, c); }

// Two triangles covering a rectangle; corners transformed by `m`, uv flipped when asked.
std::vector<Vertex> quad(Rect r, Color4 color = {}, Affine m = {}, bool flipX = false) {
  float u0 = flipX ? 1.f : 0.f, u1 = flipX ? 0.f : 1.f;
  Vertex bl{m.apply({r.minX(), r.minY()}), color, u0, 1};
  Vertex br{m.apply({r.maxX(), r.minY()}), color, u1, 1};
  Vertex tl{m.apply({r.minX(), r.maxY()}), color, u0, 0};
  Vertex tr{m.apply({r.maxX(), r.maxY()}), color, u1, 0};
  return {bl, br, tr, bl, tr, tl};
}

// Clockwise rotation by `degrees` about `c` in y-up design units.
Affine rotationAbout(Vec2 c, float degrees) {
  float t = degrees * float(M_PI) / 180.f;
  float cs = std::cos(t), sn = std::sin(t);
  Affine rot{cs, -sn, sn, cs, 0, 0};
  Affine to{1, 0, 0, 1, c.x, c.y}, back{1, 0, 0, 1, -c.x, -c.y};
  return to * rot * back;
}

Rgb pixel(const Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string str(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

class SdlRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  void SetUp() override {
    dir_ = tmp_.path();
    fs::create_directories(dir_);
    setAssetRoot(dir_.string());
  }
  void TearDown() override {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    setLogSink(nullptr);
  }

  SdlRenderer& open(int w, int h, bool software = true, bool background = false) {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    EXPECT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SdlRenderer::create(window_, {.software = software,
                                              .vsync = false,
                                              .decodeInBackground = background});
    EXPECT_NE(renderer_, nullptr);
    return *renderer_;
  }

  // Draws with `draw` between beginFrame and endFrame on black and returns the frame.
  template <class F>
  Image frame(F&& draw) {
    renderer_->captureNextFrame();
    renderer_->beginFrame(colors::black);
    draw(*renderer_);
    renderer_->endFrame();
    return renderer_->readPixels();
  }

  testsupport::TempFolder tmp_;
  fs::path dir_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

// The design area keeps its proportions on a window of any shape: drawn as large as fits,
// centred, with bars on the other sides. The bars stay the clear colour even when something is
// drawn beyond the design area (a scene sliding in); one scale for x and y, so a square is square.
TEST_F(SdlRenderTest, ProportionsAreKeptCentredWithBars) {
  struct Case {
    const char* name;
    int w, h;
    float scale;
    int x0, y0, x1, y1;  // the design area in window pixels (x1, y1 one past the end)
  };
  const Case cases[] = {
      {"3:2, no bars", 960, 640, 2, 0, 0, 960, 640},
      {"16:9, bars left and right", 1280, 720, 2.25f, 100, 0, 1180, 720},
      {"1:1, bars above and below", 640, 640, 4 / 3.f, 0, 106, 640, 533},
      {"2:1", 960, 480, 1.5f, 120, 0, 840, 480},
      {"tall", 480, 800, 1, 0, 240, 480, 560},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdlRenderer& r = open(c.w, c.h);
    EXPECT_FLOAT_EQ(r.pixelsPerUnitX(), c.scale);
    EXPECT_FLOAT_EQ(r.pixelsPerUnitY(), c.scale);
    Viewport v = r.viewport();
    EXPECT_FLOAT_EQ(v.x, float(c.x0));
    EXPECT_FLOAT_EQ(v.y, float(c.y0));
    Image img = frame([](Renderer& r) {
      auto wide = quad({{-300, -300}, {1080, 920}}, {255, 0, 255, 255});  // far past every edge
      r.drawTriangles(nullptr, wide.data(), int(wide.size()));
      auto q = quad({{0, 0}, {240, 160}}, {255, 0, 0, 255});
      r.drawTriangles(nullptr, q.data(), int(q.size()));
      auto g = quad({{240, 160}, {240, 160}}, {0, 255, 0, 255});
      r.drawTriangles(nullptr, g.data(), int(g.size()));
      auto sq = quad({{20, 200}, {100, 100}}, {0, 0, 255, 255});
      r.drawTriangles(nullptr, sq.data(), int(sq.size()));
    });
    ASSERT_EQ(img.width, c.w);
    ASSERT_EQ(img.height, c.h);
    // (A pixel in from the corner: an area of a fractional height ends inside a pixel row.)
    EXPECT_TRUE(near(pixel(img, c.x0 + 1, c.y1 - 2), kRed)) << "bottom-left corner of the area";
    EXPECT_TRUE(near(pixel(img, c.x1 - 2, c.y0 + 1), kGreen)) << "top-right corner of the area";
    int midX = (c.x0 + c.x1) / 2, midY = (c.y0 + c.y1) / 2;
    EXPECT_TRUE(near(pixel(img, midX - 2, midY + 2), kRed)) << "the red quarter ends at the middle";
    EXPECT_TRUE(near(pixel(img, midX + 2, midY - 2), kGreen));
    // Every pixel outside the area is a bar: clear, whatever was drawn there.
    int drawnInBars = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        if (!inside && !near(pixel(img, x, y), kBlack)) drawnInBars++;
      }
    EXPECT_EQ(drawnInBars, 0);
    // The blue square is as wide as it is tall.
    int sx0 = c.w, sx1 = -1, sy0 = c.h, sy1 = -1;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (near(pixel(img, x, y), kBlue))
          sx0 = std::min(sx0, x), sx1 = std::max(sx1, x), sy0 = std::min(sy0, y),
          sy1 = std::max(sy1, y);
    ASSERT_GE(sx1, 0);
    EXPECT_NEAR(sx1 - sx0, sy1 - sy0, 1) << "undistorted";
    EXPECT_NEAR(sx1 - sx0 + 1, 100 * c.scale, 1.5);
  }
}

// The fit itself, at the sizes it meets: nothing for an empty output or design.
TEST(ViewportTest, FitsTheLargestCentredRectangleOfTheDesignsShape) {
  struct Case {
    const char* name;
    float w, h;
    Viewport want;
  };
  const Case cases[] = {
      {"exact", 480, 320, {0, 0, 480, 320, 1}},
      {"full HD", 1920, 1080, {150, 0, 1620, 1080, 3.375f}},
      {"square", 1000, 1000, {0, 166, 1000, 1000 * 320 / 480.f, 1000 / 480.f}},
      {"odd bar splits down", 481, 320, {0, 0, 480, 320, 1}},
      {"no output", 0, 320, {}},
  };
  for (const Case& c : cases) {
    Viewport v = fitViewport(c.w, c.h, {480, 320});
    EXPECT_FLOAT_EQ(v.x, c.want.x) << c.name;
    EXPECT_FLOAT_EQ(v.y, c.want.y) << c.name;
    EXPECT_FLOAT_EQ(v.width, c.want.width) << c.name;
    EXPECT_FLOAT_EQ(v.height, c.want.height) << c.name;
    EXPECT_FLOAT_EQ(v.scale, c.want.scale) << c.name;
  }
  EXPECT_EQ(fitViewport(100, 100, {0, 320}).scale, 0);
}

// A picture loaded by asset path shows the right way up, rotated clockwise, mirrored, tinted.
TEST_F(SdlRenderTest, PictureIsDrawnUprightRotatedAndFlipped) {
  open(480, 320);
  ASSERT_TRUE(
      writePng(quarters({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}),
               (dir_ / "q.png").string()));
  TexturePtr tex = renderer_->texture("q.png");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->pixelWidth(), 8);
  EXPECT_EQ(tex->pixelHeight(), 8);
  EXPECT_EQ(renderer_->texture("q.png"), tex) << "second load comes from the cache";

  struct Case {
    const char* what;
    float degrees;
    bool flipX;
    Rgb tl, tr, bl, br;  // seen on screen
  };
  const Case cases[] = {
      {"upright", 0, false, kRed, kGreen, kBlue, kWhite},
      {"90 clockwise", 90, false, kBlue, kRed, kWhite, kGreen},
      {"180", 180, false, kWhite, kBlue, kGreen, kRed},
      {"270 clockwise", 270, false, kGreen, kWhite, kRed, kBlue},
      {"90 clockwise, mirrored", 90, true, kWhite, kGreen, kBlue, kRed},
      {"mirrored", 0, true, kGreen, kRed, kWhite, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image img = frame([&](Renderer& r) {
      auto q = quad({{140, 60}, {200, 200}}, {}, rotationAbout({240, 160}, c.degrees), c.flipX);
      r.drawTriangles(tex.get(), q.data(), int(q.size()));
    });
    // Quarter centres of the 200 x 200 square centred at (240, 160): window pixels, y down.
    EXPECT_TRUE(near(pixel(img, 190, 110), c.tl, 8)) << str(pixel(img, 190, 110));
    EXPECT_TRUE(near(pixel(img, 290, 110), c.tr, 8)) << str(pixel(img, 290, 110));
    EXPECT_TRUE(near(pixel(img, 190, 210), c.bl, 8)) << str(pixel(img, 190, 210));
    EXPECT_TRUE(near(pixel(img, 290, 210), c.br, 8)) << str(pixel(img, 290, 210));
    EXPECT_TRUE(near(pixel(img, 20, 20), kBlack));
  }
}

// A background drawn one to one over the whole window: every pixel is the picture's own, in
// place (the software renderer's own rectangle shortcut flipped and over-read this case).
TEST_F(SdlRenderTest, FullWindowPictureKeepsEveryPixel) {
  open(480, 320);
  Image pic;
  pic.width = 480;
  pic.height = 320;
  pic.rgba.resize(480 * 320 * 4);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 480; ++x) {
      uint8_t* p = &pic.rgba[(y * 480 + x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t((x / 7 + y / 5) * 13), p[3] = 255;
    }
  ASSERT_TRUE(writePng(pic, (dir_ / "bg.png").string()));
  TexturePtr tex = renderer_->texture("bg.png");
  ASSERT_NE(tex, nullptr);
  struct Case {
    const char* what;
    std::vector<int> order;  // corners 0 bl, 1 br, 2 tr, 3 tl
  };
  const Case cases[] = {{"from bottom-left", {0, 1, 2, 0, 2, 3}},
                        {"from top-left", {3, 2, 1, 3, 1, 0}},
                        {"from top-right", {2, 0, 1, 2, 3, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto q = quad({{0, 0}, {480, 320}});
    Vertex corners[4] = {q[0], q[1], q[2], q[5]};
    std::vector<Vertex> v;
    for (int k : c.order) v.push_back(corners[k]);
    Image img = frame([&](Renderer& r) { r.drawTriangles(tex.get(), v.data(), 6); });
    ASSERT_EQ(img.rgba.size(), pic.rgba.size());
    int wrong = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
      wrong += img.rgba[i] != pic.rgba[i] || img.rgba[i + 1] != pic.rgba[i + 1] ||
               img.rgba[i + 2] != pic.rgba[i + 2];
    EXPECT_EQ(wrong, 0);
  }
}

// The window's renderer is SDL's opengl one: it must draw what the software one draws.
TEST_F(SdlRenderTest, OpenGlRendererDrawsLikeTheSoftwareOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the GL driver's own allocations read as leaks under the sanitizer";
#endif
  auto draw = [&](Renderer& r, const TexturePtr& tex) {
    auto q = quad({{140, 60}, {200, 200}}, {255, 255, 255, 230}, rotationAbout({240, 160}, 30));
    r.drawTriangles(tex.get(), q.data(), 6);
    r.pushClip({{0, 0}, {240, 320}});
    auto flat = quad({{200, 250}, {100, 40}}, {0, 200, 50, 255});
    r.drawTriangles(nullptr, flat.data(), 6);
    r.popClip();
  };
  // Large enough that the opengl renderer's smoothing between texels stays a thin seam.
  Image pic = quarters({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255},
                       128);
  open(480, 320, true);
  TexturePtr tex = renderer_->createTexture(pic);
  Image soft = frame([&](Renderer& r) { draw(r, tex); });
  tex.reset();
  open(480, 320, false);
  if (renderer_->isSoftware()) GTEST_SKIP() << "no opengl renderer in this video driver";
  tex = renderer_->createTexture(pic);
  Image gl = frame([&](Renderer& r) { draw(r, tex); });
  ASSERT_EQ(gl.rgba.size(), soft.rgba.size());
  // Edges may differ by a pixel between rasterisers; the inside must agree.
  int differ = 0;
  for (size_t i = 0; i < gl.rgba.size(); i += 4) {
    bool same = true;
    for (int k = 0; k < 3; ++k) same = same && std::abs(gl.rgba[i + k] - soft.rgba[i + k]) <= 24;
    differ += !same;
  }
  EXPECT_LT(differ, 480 * 320 / 100) << "more than 1% of the pixels differ";
  EXPECT_TRUE(near(pixel(gl, 220, 50), {0, 200, 50}, 4)) << "clipped flat quad, left part";
  EXPECT_TRUE(near(pixel(gl, 260, 50), kBlack, 4)) << "clipped flat quad, right part cut";
}

TEST_F(SdlRenderTest, VertexColourTintsAndFades) {
  open(480, 320);
  TexturePtr white = renderer_->createTexture(solid({255, 255, 255, 255}));
  ASSERT_NE(white, nullptr);
  Image img = frame([&](Renderer& r) {
    auto tinted = quad({{0, 0}, {240, 320}}, {255, 128, 0, 255});
    r.drawTriangles(white.get(), tinted.data(), int(tinted.size()));
    auto faded = quad({{240, 0}, {240, 320}}, {0, 0, 255, 128});
    r.drawTriangles(white.get(), faded.data(), int(faded.size()));
  });
  EXPECT_TRUE(near(pixel(img, 100, 160), {255, 128, 0}, 3)) << str(pixel(img, 100, 160));
  EXPECT_TRUE(near(pixel(img, 380, 160), {0, 0, 128}, 3)) << str(pixel(img, 380, 160));
}

TEST_F(SdlRenderTest, SameTextureRunsShareOneBatch) {
  open(480, 320);
  TexturePtr a = renderer_->createTexture(solid({255, 0, 0, 255}));
  TexturePtr b = renderer_->createTexture(solid({0, 255, 0, 255}));
  struct Draw {
    Texture* tex;
    BlendMode blend;
  };
  struct Case {
    const char* what;
    std::vector<Draw> draws;
    int batches;
  };
  const Case cases[] = {
      {"one texture", std::vector<Draw>(10, {a.get(), BlendMode::Alpha}), 1},
      {"two runs",
       {{a.get(), BlendMode::Alpha},
        {a.get(), BlendMode::Alpha},
        {b.get(), BlendMode::Alpha},
        {b.get(), BlendMode::Alpha}},
       2},
      {"alternating",
       {{a.get(), BlendMode::Alpha}, {b.get(), BlendMode::Alpha}, {a.get(), BlendMode::Alpha}},
       3},
      {"blend change splits",
       {{a.get(), BlendMode::Alpha}, {a.get(), BlendMode::Additive}, {a.get(), BlendMode::Alpha}},
       3},
      {"flat colour runs", {{nullptr, BlendMode::Alpha}, {nullptr, BlendMode::Alpha}}, 1},
  };
  auto q = quad({{10, 10}, {20, 20}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer_->beginFrame(colors::black);
    for (const Draw& d : c.draws) renderer_->drawTriangles(d.tex, q.data(), 6, d.blend);
    renderer_->endFrame();
    EXPECT_EQ(renderer_->frameStats().drawCalls, int(c.draws.size()));
    EXPECT_EQ(renderer_->frameStats().batches, c.batches);
    EXPECT_EQ(renderer_->frameStats().triangles, 2 * int(c.draws.size()));
  }
}

// A draw joins the batch of its texture drawn before others it does not overlap (a button's
// picture and its caption, the next button's picture...), and stays after one it overlaps; the
// pixels are those of the draws in their order.
TEST_F(SdlRenderTest, DrawsApartJoinTheBatchOfTheirTexture) {
  open(480, 320);
  TexturePtr a = renderer_->createTexture(solid({255, 0, 0, 200}));
  TexturePtr b = renderer_->createTexture(solid({0, 255, 0, 200}));
  struct Draw {
    Texture* tex;
    Rect at;
  };
  struct Case {
    const char* what;
    std::vector<Draw> draws;
    int batches;
  };
  const Case cases[] = {
      {"a b a b, each apart",
       {{a.get(), {{0, 0}, {20, 20}}},
        {b.get(), {{30, 0}, {20, 20}}},
        {a.get(), {{60, 0}, {20, 20}}},
        {b.get(), {{90, 0}, {20, 20}}}},
       2},
      {"a b a, the second a over b",
       {{a.get(), {{0, 0}, {20, 20}}},
        {b.get(), {{30, 0}, {20, 20}}},
        {a.get(), {{40, 5}, {20, 20}}}},
       3},
      {"a b a b, the last b over the first a",
       {{a.get(), {{0, 0}, {20, 20}}},
        {b.get(), {{100, 100}, {20, 20}}},
        {a.get(), {{200, 0}, {20, 20}}},
        {b.get(), {{5, 5}, {20, 20}}}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image merged = frame([&](Renderer& r) {
      for (const Draw& d : c.draws) {
        auto q = quad(d.at);
        r.drawTriangles(d.tex, q.data(), 6);
      }
    });
    EXPECT_EQ(renderer_->frameStats().batches, c.batches);
    // The same draws kept in their order by a clear veil over everything after each (it overlaps
    // all, so nothing moves past it, and it changes no pixel): the same pixels.
    Image inOrder = frame([&](Renderer& r) {
      for (const Draw& d : c.draws) {
        auto q = quad(d.at);
        r.drawTriangles(d.tex, q.data(), 6);
        auto veil = quad({{0, 0}, {480, 320}}, {0, 0, 0, 0});
        r.drawTriangles(nullptr, veil.data(), 6);
      }
    });
    EXPECT_EQ(renderer_->frameStats().batches, 2 * int(c.draws.size()));
    EXPECT_EQ(merged.rgba, inOrder.rgba);
  }
}

// A batch still waiting for its texture must be drawn before the texture goes (a label
// re-rendered in the middle of a frame frees its old texture).
TEST_F(SdlRenderTest, TextureReleasedMidFrameIsStillDrawn) {
  open(480, 320);
  Image img = frame([&](Renderer& r) {
    TexturePtr red = r.createTexture(solid({255, 0, 0, 255}));
    auto q = quad({{0, 0}, {480, 320}});
    r.drawTriangles(red.get(), q.data(), 6);
  });
  EXPECT_TRUE(near(pixel(img, 240, 160), kRed)) << str(pixel(img, 240, 160));
  EXPECT_EQ(renderer_->frameStats().batches, 1);
}

TEST_F(SdlRenderTest, NestedClipsIntersect) {
  SdlRenderer& r = open(960, 640);
  Image img = frame([](Renderer& r) {
    r.pushClip({{0, 0}, {240, 320}});
    r.pushClip({{120, 80}, {240, 320}});
    auto red = quad({{0, 0}, {480, 320}}, {255, 0, 0, 255});
    r.drawTriangles(nullptr, red.data(), 6);
    r.popClip();
    r.popClip();
    auto green = quad({{400, 0}, {80, 40}}, {0, 255, 0, 255});  // unclipped again
    r.drawTriangles(nullptr, green.data(), 6);
  });
  // Red only in x 120..240, y 80..320 design units = pixels x 240..480, y 0..480 (y down).
  EXPECT_TRUE(near(pixel(img, 360, 240), kRed));
  EXPECT_TRUE(near(pixel(img, 241, 1), kRed));
  EXPECT_TRUE(near(pixel(img, 478, 478), kRed));
  EXPECT_TRUE(near(pixel(img, 200, 240), kBlack)) << "left of the inner clip";
  EXPECT_TRUE(near(pixel(img, 520, 240), kBlack)) << "right of the outer clip";
  EXPECT_TRUE(near(pixel(img, 360, 500), kBlack)) << "below the inner clip";
  EXPECT_TRUE(near(pixel(img, 900, 620), kGreen)) << "after the pops nothing is clipped";

  r.beginFrame(colors::black);
  r.pushClip({{0, 0}, {100, 100}});
  r.pushClip({{200, 200}, {50, 50}});
  int x, y, w, h;
  ASSERT_TRUE(r.clipPixels(x, y, w, h));
  EXPECT_TRUE(w == 0 || h == 0) << "disjoint clips leave nothing";
  r.popClip();
  ASSERT_TRUE(r.clipPixels(x, y, w, h));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 440);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 200);
  r.popClip();
  EXPECT_FALSE(r.clipPixels(x, y, w, h));
  r.endFrame();

  // On a 16:9 window a clip lands where its rectangle is drawn, inside the design area.
  SdlRenderer& wide = open(1280, 720);
  wide.beginFrame(colors::black);
  wide.pushClip({{0, 0}, {100, 100}});
  ASSERT_TRUE(wide.clipPixels(x, y, w, h));
  EXPECT_EQ(x, 100) << "the left bar is 100 pixels";
  EXPECT_EQ(y, 720 - 225);
  EXPECT_EQ(w, 225);
  EXPECT_EQ(h, 225);
  wide.popClip();
  wide.pushClip({{-50, 0}, {100, 400}});
  ASSERT_TRUE(wide.clipPixels(x, y, w, h));
  EXPECT_EQ(x, 100) << "never into a bar";
  EXPECT_EQ(y, 0);
  EXPECT_EQ(h, 720);
  wide.popClip();
  wide.endFrame();
}

TEST_F(SdlRenderTest, DrawingUnderAnEmptyClipLeavesNothing) {
  open(480, 320);
  Image img = frame([](Renderer& r) {
    r.pushClip({{0, 0}, {100, 100}});
    r.pushClip({{200, 200}, {50, 50}});
    auto red = quad({{0, 0}, {480, 320}}, {255, 0, 0, 255});
    r.drawTriangles(nullptr, red.data(), 6);
    r.popClip();
    r.popClip();
  });
  for (auto [x, y] : {std::pair{50, 270}, {225, 95}, {240, 160}})
    EXPECT_TRUE(near(pixel(img, x, y), kBlack)) << x << "," << y;
}

TEST_F(SdlRenderTest, MissingPictureLogsOnceAndGivesNull) {
  open(480, 320);
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
  setLogQuiet(true);
  EXPECT_EQ(renderer_->texture("img/nowhere/render_missing.png"), nullptr);
  EXPECT_EQ(renderer_->texture("img/nowhere/render_missing.png"), nullptr);
  EXPECT_EQ(renderer_->texture("../outside.png"), nullptr);
  setLogQuiet(false);
  int naming = 0;
  for (const auto& l : lines)
    naming += l.find("img/nowhere/render_missing.png") != std::string::npos;
  EXPECT_EQ(naming, 1);
  // Drawing a null texture is a flat quad and does not crash.
  Image img = frame([](Renderer& r) {
    auto q = quad({{0, 0}, {10, 10}}, {0, 0, 255, 255});
    r.drawTriangles(nullptr, q.data(), 6);
  });
  EXPECT_TRUE(near(pixel(img, 5, 315), kBlue));
}

TEST_F(SdlRenderTest, FramesAreReadBackOnlyWhenAskedFor) {
  open(480, 320);
  renderer_->beginFrame(colors::red);
  renderer_->endFrame();
  EXPECT_TRUE(renderer_->readPixels().rgba.empty());
  Image img = frame([](Renderer&) {});
  ASSERT_EQ(img.width, 480);
  EXPECT_TRUE(near(pixel(img, 10, 10), kBlack));
  // The captured frame stays until the next capture.
  renderer_->beginFrame(colors::red);
  renderer_->endFrame();
  EXPECT_TRUE(near(pixel(renderer_->readPixels(), 10, 10), kBlack));
}

// One pixel read in the middle of a frame sees what was drawn so far, on both renderers.
TEST_F(SdlRenderTest, OnePixelReadInAFrameSeesWhatWasDrawnSoFar) {
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver's own allocations read as leaks under the sanitizer: software only.
  const bool kinds[] = {true};
#else
  const bool kinds[] = {true, false};
#endif
  for (bool software : kinds) {
    SCOPED_TRACE(software ? "software" : "opengl");
    SdlRenderer& r = open(480, 320, software);
    if (r.isSoftware() != software) GTEST_SKIP() << "no offscreen opengl renderer here";
    r.beginFrame(colors::black);
    auto q = quad({{0, 0}, {100, 50}}, {255, 0, 0, 255});  // the bottom-left corner
    r.drawTriangles(nullptr, q.data(), 6);
    Color4 inside = r.readPixel(10, 310), outside = r.readPixel(200, 100);
    EXPECT_TRUE(near({inside.r, inside.g, inside.b}, kRed)) << "batched, not yet flushed";
    EXPECT_TRUE(near({outside.r, outside.g, outside.b}, kBlack));
    r.endFrame();
    Color4 between = r.readPixel(10, 310);
    EXPECT_TRUE(near({between.r, between.g, between.b}, kBlack)) << "no frame, no pixel";
  }
}

// Decoded in the background: the texture has its size at once and its pixels a little later; one
// drawn before they arrive waits for them, so it is never drawn blank.
TEST_F(SdlRenderTest, PicturesDecodedInTheBackgroundKeepTheirSizeAndPixels) {
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(
        writePng(solid({255, 0, 0, 255}), (dir_ / ("red" + std::to_string(i) + ".png")).string()));
  ASSERT_TRUE(
      writePng(quarters({0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, 16),
               (dir_ / "green.png").string()));
  SdlRenderer& r = open(480, 320, true, true);

  // Drawn at once: the frame waits for this one picture.
  TexturePtr green = r.texture("green.png");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->pixelWidth(), 16);
  EXPECT_EQ(green->pixelHeight(), 16);
  EXPECT_EQ(r.texture("green.png"), green) << "one texture per path, pending or not";
  Image img = frame([&](Renderer& rr) {
    auto q = quad({{0, 0}, {100, 100}});
    rr.drawTriangles(green.get(), q.data(), 6);
  });
  EXPECT_TRUE(near(pixel(img, 10, 310), kGreen)) << str(pixel(img, 10, 310));

  // Left alone, the others arrive through finishTextures.
  std::vector<TexturePtr> reds;
  for (int i = 0; i < 6; ++i) reds.push_back(r.texture("red" + std::to_string(i) + ".png"));
  EXPECT_GT(r.pendingTextures(), 0);
  for (int tries = 0; r.pendingTextures() > 0 && tries < 2000; ++tries) {
    r.finishTextures(0.01);
    SDL_Delay(1);
  }
  EXPECT_EQ(r.pendingTextures(), 0);
  for (auto& red : reds) {
    ASSERT_NE(SdlRenderer::sdlTextureOf(red.get()), nullptr);
    EXPECT_EQ(red->pixelWidth(), 8);
  }
  img = frame([&](Renderer& rr) {
    auto q = quad({{0, 0}, {100, 100}});
    rr.drawTriangles(reds[5].get(), q.data(), 6);
  });
  EXPECT_TRUE(near(pixel(img, 10, 310), kRed)) << str(pixel(img, 10, 310));
}

TEST_F(SdlRenderTest, ABrokenPictureDecodedInTheBackgroundDrawsNothingAndSaysSo) {
  // A PNG header that promises a picture, then nothing a decoder can read.
  ASSERT_TRUE(writePng(solid({255, 0, 0, 255}), (dir_ / "whole.png").string()));
  std::string bytes;
  {
    std::ifstream in(dir_ / "whole.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(dir_ / "broken.png", std::ios::binary)
      << bytes.substr(0, 40) << std::string(64, 'x');
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
  SdlRenderer& r = open(480, 320, true, true);
  EXPECT_EQ(r.texture("missing.png"), nullptr) << "no header: refused at once, as without workers";
  TexturePtr broken = r.texture("broken.png");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->pixelWidth(), 8) << "the size its header gives";
  Image img = frame([&](Renderer& rr) {
    auto q = quad({{0, 0}, {100, 100}});
    rr.drawTriangles(broken.get(), q.data(), 6);
  });
  EXPECT_TRUE(near(pixel(img, 10, 310), kBlack));
  EXPECT_EQ(r.pendingTextures(), 0);
  int naming = 0;
  for (const auto& l : lines) naming += l.find("broken.png") != std::string::npos;
  EXPECT_EQ(naming, 1);
}

TEST_F(SdlRenderTest, PngRoundTrip) {
  Image img = quarters({255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {1, 2, 3, 0});
  std::string path = (dir_ / "round.png").string();
  ASSERT_TRUE(writePng(img, path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(rgba->w, 8);
  ASSERT_EQ(rgba->h, 8);
  std::vector<uint8_t> back;
  for (int y = 0; y < 8; ++y) {
    auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
    back.insert(back.end(), row, row + 32);
  }
  SDL_FreeSurface(rgba);
  EXPECT_EQ(back, img.rgba);

  setLogQuiet(true);
  EXPECT_FALSE(writePng({}, (dir_ / "empty.png").string()));
  EXPECT_FALSE(writePng(img, (dir_ / "no/such/folder/x.png").string()));
  setLogQuiet(false);
}

// Nodes may keep a texture after the renderer is gone (a scene released at exit).
TEST_F(SdlRenderTest, TextureOutlivingItsRendererIsSafe) {
  open(480, 320);
  TexturePtr kept = renderer_->createTexture(solid({1, 2, 3, 255}));
  renderer_.reset();
  EXPECT_EQ(kept->pixelWidth(), 8);
  kept.reset();
}

// A picture whose header claims a huge size is refused before it is decoded, by both backends,
// with one line naming it; a picture of a size the game uses loads.
TEST(PictureLimitTest, HugeHeaderIsRefusedBeforeDecoding) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  fs::create_directories(dir / "img");
  Image ok;
  ok.width = 2048;
  ok.height = 1536;
  ok.rgba.assign(size_t(ok.width) * ok.height * 4, 90);
  ASSERT_TRUE(writePng(ok, (dir / "img/large.png").string()));
  // A real PNG with its header's size rewritten (the CRC no longer matches: never decoded).
  auto claim = [&](const std::string& name, uint32_t w, uint32_t h) {
    Image small;
    small.width = small.height = 4;
    small.rgba.assign(64, 10);
    std::string path = (dir / "img" / name).string();
    ASSERT_TRUE(writePng(small, path));
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char be[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                           uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
    f.seekp(16);
    f.write(reinterpret_cast<char*>(be), 8);
  };
  claim("wide.png", 100000, 100000);
  claim("tall.png", 1, 20000);
  claim("many.png", 6000, 6000);
  // A JPEG header claiming 65535 x 65535 (a start-of-frame segment and nothing after it).
  {
    std::ofstream j(dir / "img/huge.jpg", std::ios::binary);
    const unsigned char bytes[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    j.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  int64_t w = 0, h = 0;
  ASSERT_TRUE(pictureHeaderSize((dir / "img/huge.jpg").string(), &w, &h));
  EXPECT_EQ(w, 65535);
  EXPECT_EQ(h, 65535);
  setAssetRoot(dir.string());
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
  setLogQuiet(true);
  NullRenderer r(960, 640);
  for (const char* name : {"img/wide.png", "img/tall.png", "img/many.png", "img/huge.jpg"}) {
    EXPECT_EQ(r.texture(name), nullptr) << name;
    int naming = 0;
    for (const auto& l : lines) naming += l.find(name) != std::string::npos;
    EXPECT_EQ(naming, 1) << name;
  }
  EXPECT_NE(lines.front().find("100000 x 100000"), std::string::npos) << lines.front();
  TexturePtr large = r.texture("img/large.png");
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->pixelWidth(), 2048);
  setLogSink(nullptr);
  setLogQuiet(false);
}

TEST(NullRenderTest, DecodesSizesAndCountsLikeTheSdlBackend) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  fs::create_directories(dir / "img");
  Image img;
  img.width = 12;
  img.height = 5;
  img.rgba.assign(12 * 5 * 4, 200);
  ASSERT_TRUE(writePng(img, (dir / "img/a.png").string()));
  setAssetRoot(dir.string());

  NullRenderer r(1280, 720);
  EXPECT_FLOAT_EQ(r.pixelsPerUnitX(), 2.25f) << "the 16:9 output fits the design by its height";
  EXPECT_FLOAT_EQ(r.pixelsPerUnitY(), 2.25f);
  TexturePtr t = r.texture("img/a.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->pixelWidth(), 12);
  EXPECT_EQ(t->pixelHeight(), 5);
  setLogQuiet(true);
  EXPECT_EQ(r.texture("img/null_missing.png"), nullptr);
  setLogQuiet(false);

  auto q = quad({{0, 0}, {1, 1}});
  TexturePtr other = r.createTexture(img);
  r.beginFrame(colors::black);
  r.drawTriangles(t.get(), q.data(), 6);
  r.drawTriangles(t.get(), q.data(), 6);
  r.drawTriangles(other.get(), q.data(), 6);
  r.pushClip({{0, 0}, {1, 1}});
  r.drawTriangles(other.get(), q.data(), 6);
  r.popClip();
  r.endFrame();
  EXPECT_EQ(r.frameStats().drawCalls, 4);
  EXPECT_EQ(r.frameStats().batches, 3);
  EXPECT_TRUE(r.readPixels().rgba.empty());
}

}  // namespace
