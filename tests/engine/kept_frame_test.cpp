// A window that keeps its last frame draws again only what changed, and nothing for a frame like
// the last; what it shows must be, pixel for pixel, the frame drawn whole. Two windows side by side
// in SDL's offscreen driver, one keeping its frames and one drawing every frame whole, are given
// the same frames; each frame is read back from both and compared exactly. Pictures come from
// files (a background scaled to the window, a sheet drawn in parts), from a shared text page and
// from atlas pages as the asset generator writes them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/sdl_renderer.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

Image gradient(int w, int h, int seed) {
  Image img;
  img.width = w, img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      p[0] = uint8_t((x * 255 / std::max(1, w - 1) + seed * 40) & 255);
      p[1] = uint8_t(y * 255 / std::max(1, h - 1));
      p[2] = uint8_t((x * y + seed * 17) & 255);
      // A soft edge of alpha, so filtering and blending at the borders show.
      int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      p[3] = uint8_t(std::min(255, 60 + edge * 50));
    }
  return img;
}

std::vector<Vertex> quad(Rect r, Color4 c = {}, float degrees = 0, float u0 = 0, float v0 = 0,
                         float u1 = 1, float v1 = 1) {
  const float t = degrees * float(M_PI) / 180.f, cs = std::cos(t), sn = std::sin(t);
  const Vec2 mid{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
  auto at = [&](float x, float y) {
    float dx = x - mid.x, dy = y - mid.y;
    return Vec2{mid.x + dx * cs + dy * sn, mid.y - dx * sn + dy * cs};
  };
  Vertex bl{at(r.minX(), r.minY()), c, u0, v1}, br{at(r.maxX(), r.minY()), c, u1, v1};
  Vertex tl{at(r.minX(), r.maxY()), c, u0, v0}, tr{at(r.maxX(), r.maxY()), c, u1, v0};
  return {bl, br, tr, bl, tr, tl};
}

// What a frame shows: a few things that the steps below change one by one.
struct Scene {
  Vec2 hero{100, 100};
  Color4 tint{255, 255, 255, 255};
  float turn = 0;
  bool extra = false;
  int text = 0;
  float clipWidth = 200;
  float shift = 0;  // everything, as a slide would
  uint8_t partTint = 255;
};

class KeptFrameTest : public ::testing::Test {
 protected:
  struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    TexturePtr background, sheet, atlasPart, atlasOther;
    std::vector<TexturePtr> texts;
  };

  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    dir_ = fs::temp_directory_path() / ("kept_frame_test_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "atlas");
    setAssetRoot(dir_.string());
    // The background as large as the window, as the game's are (SDL's software renderer copies
    // a scaled picture cut by a clip with other pixels, so a changed box grows over such a copy).
    ASSERT_TRUE(writePng(gradient(480, 320, 1), (dir_ / "bg.png").string()));
    ASSERT_TRUE(writePng(gradient(64, 64, 2), (dir_ / "sheet.png").string()));
    // An atlas page of two pictures, each with its edge repeated around it, as the generator
    // packs them.
    Image page = gradient(64, 32, 3);
    ASSERT_TRUE(writePng(page, (dir_ / "atlas/page0.png").string()));
    std::ofstream(dir_ / "atlas/index.txt") << "page atlas/page0.png\n"
                                               "part.png\t2\t2\t28\t28\n"
                                               "other.png\t34\t2\t28\t28\n";
  }
  // Both windows closed, their pictures first (a test opens them again with other settings).
  void closeWindows() {
    for (Window* w : {&kept_, &whole_}) {
      w->texts.clear();
      w->background = w->sheet = w->atlasPart = w->atlasOther = nullptr;
      w->renderer.reset();
      if (w->window) SDL_DestroyWindow(w->window);
      w->window = nullptr;
    }
  }

  void TearDown() override {
    closeWindows();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fs::remove_all(dir_);
  }

  bool open(Window& w, bool software, bool keep, bool intoOutput = true) {
    w.window = SDL_CreateWindow("kept", 0, 0, 480, 320, SDL_WINDOW_HIDDEN);
    if (!w.window) return false;
    w.renderer = SdlRenderer::create(w.window, {.software = software,
                                                .vsync = false,
                                                .keepFrames = keep,
                                                .drawChangesIntoOutput = intoOutput});
    if (!w.renderer || w.renderer->isSoftware() != software) return false;
    w.background = w.renderer->texture("bg.png");
    w.sheet = w.renderer->texture("sheet.png");
    w.atlasPart = w.renderer->texture("part.png");
    w.atlasOther = w.renderer->texture("other.png");
    for (int i = 0; i < 4; ++i)
      w.texts.push_back(w.renderer->createPackedTexture(gradient(30 + i * 7, 12, 4 + i)));
    return w.background && w.sheet && w.atlasPart && w.atlasOther;
  }

  static void draw(Window& w, const Scene& s) {
    Renderer& r = *w.renderer;
    const float dx = s.shift;
    auto bg = quad({{dx, 0}, {480, 320}});
    r.drawTriangles(w.background.get(), bg.data(), 6);
    // A row of sheet parts, scaled, some tinted: one batch.
    for (int i = 0; i < 6; ++i) {
      auto q = quad({{dx + 20 + i * 70.f, 250}, {50, 40}},
                    {i == 2 ? s.partTint : uint8_t(255), uint8_t(200 + i * 10), 255, 255}, 0,
                    0.25f * (i % 4), 0, 0.25f * (i % 4) + 0.25f, 0.5f);
      r.drawTriangles(w.sheet.get(), q.data(), 6);
    }
    auto hero = quad({{dx + s.hero.x, s.hero.y}, {37, 29}}, s.tint, s.turn);
    r.drawTriangles(w.atlasPart.get(), hero.data(), 6);
    auto other = quad({{dx + 300, 60}, {56, 56}}, {}, 15);
    r.drawTriangles(w.atlasOther.get(), other.data(), 6);
    if (s.extra) {
      auto q = quad({{dx + 250, 150}, {30, 30}}, {0, 255, 0, 160});
      r.drawTriangles(nullptr, q.data(), 6, BlendMode::Additive);
    }
    // A clipped strip of texts, as a scroll view draws its rows.
    r.pushClip({{dx + 20, 20}, {s.clipWidth, 60}});
    for (int i = 0; i < 4; ++i) {
      const TexturePtr& t = w.texts[size_t((i + s.text) % 4)];
      auto q = quad({{dx + 30 + i * 40.f, 30 + i * 9.f}, {t->pixelWidth() / 1.5f, 12 / 1.5f}});
      r.drawTriangles(t.get(), q.data(), 6);
    }
    r.popClip();
  }

  static FrameOutcome drawn(Window& w, const Scene& s) {
    w.renderer->beginFrame({20, 30, 40});
    draw(w, s);
    w.renderer->endFrame();
    return w.renderer->lastOutcome();
  }

  static Image shown(Window& w, const Scene& s) {
    w.renderer->captureNextFrame();
    w.renderer->beginFrame({20, 30, 40});
    draw(w, s);
    w.renderer->endFrame();
    return w.renderer->readPixels();
  }

  fs::path dir_;
  Window kept_, whole_;
};

TEST_F(KeptFrameTest, EveryFrameShownIsTheFrameDrawnWhole) {
#if defined(__SANITIZE_ADDRESS__)
  const bool kinds[] = {true};  // the GL driver's own allocations read as leaks under ASan
#else
  const bool kinds[] = {true, false};
#endif
  // Changes drawn into the window itself (where it keeps its pixels, as both of these do), and
  // the kept picture copied over it each time.
  for (bool software : kinds)
    for (bool intoOutput : {true, false}) {
      SCOPED_TRACE(software ? "software" : "opengl");
      SCOPED_TRACE(intoOutput ? "changes drawn into the window" : "the kept picture copied");
      kept_ = {}, whole_ = {};
      int drewIntoOutput = 0;
      if (!open(kept_, software, true, intoOutput) || !open(whole_, software, false)) {
        if (!software) GTEST_SKIP() << "no offscreen opengl renderer here";
        FAIL() << "no software renderer";
      }
      // `read`: the frame is read back and compared (a frame not read is only drawn, as most are).
      // `little`: it draws less than half the pixels (the kept picture already holds the rest).
      struct Step {
        const char* what;
        std::function<void(Scene&)> change;
        FrameOutcome outcome;
        bool read = true, little = true;
      };
      const Step steps[] = {
          {"the first frame", [](Scene&) {}, FrameOutcome::Whole, true, false},
          {"nothing moves", [](Scene&) {}, FrameOutcome::Unchanged, false},
          {"a sprite moves", [](Scene& s) { s.hero.x += 7.5f; }, FrameOutcome::Partial, true,
           false},
          {"it turns", [](Scene& s) { s.turn = 33; }, FrameOutcome::Partial},
          {"it fades",
           [](Scene& s) {
             s.tint = {255, 128, 64, 120};
           },
           FrameOutcome::Partial},
          {"one comes", [](Scene& s) { s.extra = true; }, FrameOutcome::Partial},
          {"the texts change", [](Scene& s) { s.text = 1; }, FrameOutcome::Partial},
          {"the clip narrows", [](Scene& s) { s.clipWidth = 90; }, FrameOutcome::Partial},
          {"a scaled part is tinted", [](Scene& s) { s.partTint = 90; }, FrameOutcome::Partial},
          {"one goes", [](Scene& s) { s.extra = false; }, FrameOutcome::Partial},
          {"still again", [](Scene&) {}, FrameOutcome::Unchanged},
          {"everything slides", [](Scene& s) { s.shift = 13; }, FrameOutcome::Whole, true, false},
          {"still, read back", [](Scene&) {}, FrameOutcome::Whole, true, false},
          {"a sprite moves after", [](Scene& s) { s.hero.y += 20; }, FrameOutcome::Partial, true,
           false},
          {"it moves on", [](Scene& s) { s.hero.y += 3.25f; }, FrameOutcome::Partial},
      };
      Scene scene;
      int n = 0;
      for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(scene);
        if (!step.read) {
          EXPECT_EQ(drawn(kept_, scene), step.outcome);
          EXPECT_EQ(kept_.renderer->lastDrawnPixels(), 0);
          continue;
        }
        Image a = shown(kept_, scene), b = shown(whole_, scene);
        EXPECT_EQ(kept_.renderer->lastOutcome(), step.outcome);
        EXPECT_EQ(whole_.renderer->lastOutcome(), FrameOutcome::Whole);
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        size_t differ = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4)
          differ += (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
                     a.rgba[i + 2] != b.rgba[i + 2]);
        EXPECT_EQ(differ, 0u) << "pixels unlike the frame drawn whole";
        if (differ && std::getenv("KEPT_FRAME_DUMP")) {
          writePng(a, "/tmp/kept-" + std::to_string(n) + "-a.png");
          writePng(b, "/tmp/kept-" + std::to_string(n) + "-b.png");
        }
        ++n;
        drewIntoOutput += kept_.renderer->lastDrewIntoOutput();
        if (step.little) {
          EXPECT_LT(kept_.renderer->lastDrawnPixels(), 480 * 320 / 2)
              << "drew more than what changed";
        }
        if (step.outcome == FrameOutcome::Unchanged) {
          EXPECT_EQ(kept_.renderer->lastDrawnPixels(), 0);
        }
      }
      if (intoOutput) {
        EXPECT_GT(drewIntoOutput, 0)
            << "the offscreen window keeps its pixels: changes go straight in";
      } else {
        EXPECT_EQ(drewIntoOutput, 0);
      }
      closeWindows();
    }
}

// An uncovered window (or one whose contents were lost) is drawn whole on the next frame, even
// when nothing moved.
TEST_F(KeptFrameTest, AnInvalidatedFrameIsDrawnWhole) {
  ASSERT_TRUE(open(kept_, true, true));
  Scene s;
  EXPECT_EQ(drawn(kept_, s), FrameOutcome::Whole);
  EXPECT_EQ(drawn(kept_, s), FrameOutcome::Unchanged);
  kept_.renderer->invalidateFrame();
  EXPECT_EQ(drawn(kept_, s), FrameOutcome::Whole);
  EXPECT_EQ(drawn(kept_, s), FrameOutcome::Unchanged);
}

// A window that does not keep its pixels from one present to the next (as a swapped or cleared
// buffer does) is found out before anything is drawn into it: the kept picture is copied over it
// from then on, and what it shows is still the frame drawn whole.
TEST_F(KeptFrameTest, AWindowThatLosesItsPixelsGetsTheKeptPictureCopied) {
  ASSERT_TRUE(open(kept_, true, true));
  ASSERT_TRUE(open(whole_, true, false));
  Scene s;
  drawn(kept_, s);
  s.hero.x += 5;
  drawn(kept_, s);  // the kept picture fills; the next frames may draw into the window
  s.hero.x += 5;
  drawn(kept_, s);
  ASSERT_TRUE(kept_.renderer->lastDrewIntoOutput());
  // The window's pixels are lost behind the renderer's back.
  SDL_Renderer* sdl = kept_.renderer->sdl();
  SDL_SetRenderDrawColor(sdl, 255, 0, 255, 255);
  SDL_RenderClear(sdl);
  for (int i = 0; i < 3; ++i) {
    s.hero.x += 5;
    Image a = shown(kept_, s), b = shown(whole_, s);
    EXPECT_EQ(kept_.renderer->lastOutcome(), FrameOutcome::Partial);
    EXPECT_FALSE(kept_.renderer->lastDrewIntoOutput());
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    size_t differ = 0;
    for (size_t k = 0; k < a.rgba.size(); k += 4)
      differ += a.rgba[k] != b.rgba[k] || a.rgba[k + 1] != b.rgba[k + 1] ||
                a.rgba[k + 2] != b.rgba[k + 2];
    EXPECT_EQ(differ, 0u);
  }
}

namespace {
size_t colourDifferences(const Image& a, const Image& b) {
  if (a.rgba.size() != b.rgba.size()) return a.rgba.size() + b.rgba.size();
  size_t differ = 0;
  for (size_t k = 0; k < a.rgba.size(); k += 4)
    differ += a.rgba[k] != b.rgba[k] || a.rgba[k + 1] != b.rgba[k + 1] ||
              a.rgba[k + 2] != b.rgba[k + 2];
  return differ;
}
}  // namespace

// Once a window is trusted to keep its pixels only it is drawn into, and the kept picture is
// drawn again before each check: over several rounds of checks every frame shown is still the
// frame drawn whole, and a window that then loses its pixels is found out at the next check.
TEST_F(KeptFrameTest, ATrustedWindowIsDrawnAloneAndStillChecked) {
#if defined(__SANITIZE_ADDRESS__)
  const bool kinds[] = {true};
#else
  const bool kinds[] = {true, false};
#endif
  for (bool software : kinds) {
    SCOPED_TRACE(software ? "software" : "opengl");
    kept_ = {}, whole_ = {};
    if (!open(kept_, software, true) || !open(whole_, software, false)) {
      if (!software) GTEST_SKIP() << "no offscreen opengl renderer here";
      FAIL() << "no software renderer";
    }
    Scene s;
    // Trust takes 30 checks; three rounds of 60 frames follow, every frame moving the hero.
    for (int f = 0; f < 220; ++f) {
      s.hero.x = 100 + float(f % 40) * 3.5f;
      s.turn = float(f % 7) * 5;
      if (f % 9 == 0 || (f > 30 && f % 60 >= 57) || (f > 30 && f % 60 <= 2)) {
        Image a = shown(kept_, s), b = shown(whole_, s);
        ASSERT_EQ(colourDifferences(a, b), 0u) << "frame " << f;
      } else {
        drawn(kept_, s);
      }
      if (f > 2) {
        EXPECT_EQ(kept_.renderer->lastOutcome(), FrameOutcome::Partial) << "frame " << f;
        EXPECT_TRUE(kept_.renderer->lastDrewIntoOutput()) << "frame " << f;
      }
    }
    // The window's pixels are lost behind the renderer's back: within a round of checks it
    // copies the kept picture over the window again, and shows the frame drawn whole.
    SDL_SetRenderDrawColor(kept_.renderer->sdl(), 255, 0, 255, 255);
    SDL_RenderClear(kept_.renderer->sdl());
    bool foundOut = false;
    for (int f = 0; f < 62 && !foundOut; ++f) {
      s.hero = {float(10 + (f * 41) % 420),
                float(140 + (f * 23) % 150)};  // to places not drawn since
      drawn(kept_, s);
      foundOut = !kept_.renderer->lastDrewIntoOutput();
    }
    ASSERT_TRUE(foundOut);
    s.hero.x += 7;
    Image a = shown(kept_, s), b = shown(whole_, s);
    EXPECT_EQ(colourDifferences(a, b), 0u);
    closeWindows();
  }
}

// A picture drawn on whole pixels lands where the software renderer puts it: on the software
// renderer it draws exactly as drawn plainly; elsewhere a drift of less than a pixel changes
// nothing, so a frame like the last is drawn not at all, and a whole pixel moves it by one.
TEST_F(KeptFrameTest, APictureOnWholePixelsMovesByWholePixels) {
  auto frameAt = [](Window& w, float x, bool onPixels) {
    w.renderer->captureNextFrame();
    w.renderer->beginFrame({20, 30, 40});
    auto q = quad({{x, 40}, {200, 150}});
    if (onPixels) w.renderer->drawTrianglesOnPixels(w.sheet.get(), q.data(), 6);
    else w.renderer->drawTriangles(w.sheet.get(), q.data(), 6);
    w.renderer->endFrame();
    return w.renderer->readPixels();
  };
  ASSERT_TRUE(open(whole_, true, false));
  for (float x : {10.f, 10.3f, 10.7f, 11.5f}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(colourDifferences(frameAt(whole_, x, true), frameAt(whole_, x, false)), 0u);
  }
#if !defined(__SANITIZE_ADDRESS__)
  if (!open(kept_, false, true)) GTEST_SKIP() << "no offscreen opengl renderer here";
  const Image at10 = frameAt(kept_, 10, true);
  EXPECT_EQ(colourDifferences(frameAt(kept_, 10.4f, true), at10), 0u);
  kept_.renderer->beginFrame({20, 30, 40});
  auto q = quad({{10.8f, 40}, {200, 150}});
  kept_.renderer->drawTrianglesOnPixels(kept_.sheet.get(), q.data(), 6);
  kept_.renderer->endFrame();
  EXPECT_EQ(kept_.renderer->lastOutcome(), FrameOutcome::Unchanged);
  // A whole pixel on: the picture drawn plainly one pixel on, pixel for pixel.
  const Image at11 = frameAt(kept_, 11.2f, true);
  EXPECT_NE(kept_.renderer->lastOutcome(), FrameOutcome::Unchanged);
  EXPECT_EQ(colourDifferences(at11, frameAt(kept_, 11, false)), 0u);
  EXPECT_NE(colourDifferences(at11, at10), 0u);
#endif
}

// A picture in an atlas keeps its own size and draws exactly as the same picture from its own
// file would, edges included (the page repeats each picture's edge around it).
TEST_F(KeptFrameTest, AnAtlasPictureDrawsAsItsOwnFile) {
  ASSERT_TRUE(open(kept_, true, false));
  // The same pixels as the region "part.png" of the page, alone in a file.
  Image page = gradient(64, 32, 3), alone;
  alone.width = alone.height = 28;
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 28; ++x)
      for (int k = 0; k < 4; ++k)
        alone.rgba.push_back(page.rgba[(size_t(y + 2) * 64 + x + 2) * 4 + k]);
  ASSERT_TRUE(writePng(alone, (dir_ / "alone.png").string()));
  TexturePtr own = kept_.renderer->texture("alone.png");
  ASSERT_EQ(kept_.atlasPart->pixelWidth(), 28);
  ASSERT_EQ(kept_.atlasPart->pixelHeight(), 28);
  auto drawWith = [&](const TexturePtr& t) {
    kept_.renderer->captureNextFrame();
    kept_.renderer->beginFrame({0, 0, 0});
    for (int i = 0; i < 5; ++i) {
      auto q = quad({{10 + i * 90.f, 40}, {28 + i * 13.f, 28 + i * 9.5f}}, {}, i == 4 ? 20.f : 0.f);
      kept_.renderer->drawTriangles(t.get(), q.data(), 6);
    }
    kept_.renderer->endFrame();
    return kept_.renderer->readPixels();
  };
  Image a = drawWith(kept_.atlasPart), b = drawWith(own);
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  size_t differ = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
  EXPECT_EQ(differ, 0u);
  // Once nobody holds its pictures, trimming the cache lets the page go too.
  std::weak_ptr<Texture> pageTexture = kept_.renderer->texture("atlas/page0.png");
  kept_.atlasPart = kept_.atlasOther = nullptr;
  kept_.renderer->trimCache();
  EXPECT_TRUE(pageTexture.expired());
}

}  // namespace
