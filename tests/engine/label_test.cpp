// Labels with real fonts from the Debian font packages: measuring line by line, shaping of
// Devanagari and combining marks, re-rendering at the renderer's pixel scale, a missing font,
// the text drawn for real in the offscreen renderer where its box is, its outline, and where its
// ink falls.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kDeva = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    fs::create_directories(dir_ / "fonts");
    fs::copy_file(kLatin, dir_ / "fonts/latin.ttf", fs::copy_options::overwrite_existing);
    fs::copy_file(kDeva, dir_ / "fonts/deva.ttf", fs::copy_options::overwrite_existing);
    setAssetRoot(dir_.string());
  }
  void TearDown() override {
    Label::closeFonts();
    setLogSink(nullptr);
  }
  testsupport::TempFolder tmp_;
  fs::path dir_;
};

float width(const std::string& text, const char* font = "fonts/latin.ttf", float size = 20) {
  return Label::create(text, font, size)->getContentSize().width;
}

TEST_F(LabelTest, MultiLineTextMeasuresWidestLineAndOneStepPerLine) {
  LabelPtr one = Label::create("wwwwww", "fonts/latin.ttf", 20);
  LabelPtr two = Label::create("ab\nwwwwww", "fonts/latin.ttf", 20);
  LabelPtr three = Label::create("ab\nwwwwww\nc", "fonts/latin.ttf", 20);
  float w = one->getContentSize().width;
  float h1 = one->getContentSize().height, h2 = two->getContentSize().height,
        h3 = three->getContentSize().height;
  ASSERT_GT(w, 0);
  ASSERT_GT(h1, 0);
  EXPECT_EQ(two->getContentSize().width, w);
  EXPECT_EQ(three->getContentSize().width, w) << "the widest line, not the whole string";
  EXPECT_GT(h2 - h1, 0.8f * h1);
  EXPECT_FLOAT_EQ(h3 - h2, h2 - h1) << "every line adds the same step";
  EXPECT_EQ(three->lineCount(), 3);
  EXPECT_LT(width("ab"), w);
  // A size in design units: doubling it roughly doubles the box.
  LabelPtr big = Label::create("wwwwww", "fonts/latin.ttf", 40);
  EXPECT_NEAR(big->getContentSize().width / w, 2.0f, 0.1f);
  EXPECT_NEAR(big->getContentSize().height / h1, 2.0f, 0.1f);
}

TEST_F(LabelTest, DefaultsAndChangesRemeasureAtOnce) {
  LabelPtr l = Label::create("Hi", "fonts/latin.ttf", 20, colors::yellow);
  EXPECT_EQ(l->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(l->getColor(), colors::yellow);
  Size before = l->getContentSize();
  l->setString("Hi there");
  EXPECT_GT(l->getContentSize().width, before.width);
  EXPECT_EQ(l->getString(), "Hi there");
  l->setFontSize(40);
  EXPECT_GT(l->getContentSize().height, 1.8f * before.height);
  l->setFontPath("fonts/deva.ttf");
  EXPECT_EQ(l->getFontPath(), "fonts/deva.ttf");
  EXPECT_GT(l->getContentSize().width, 0);
  l->setString("");
  EXPECT_EQ(l->getContentSize(), (Size{0, 0}));
}

// A conjunct shapes into one narrower glyph only when the shaper knows the script.
TEST_F(LabelTest, DevanagariConjunctIsShaped) {
  const std::string ka = "\xE0\xA4\x95", ssa = "\xE0\xA4\xB7", virama = "\xE0\xA5\x8D";
  float conjunct = width(ka + virama + ssa, "fonts/deva.ttf", 30);
  float parts = width(ka, "fonts/deva.ttf", 30) + width(ssa, "fonts/deva.ttf", 30);
  EXPECT_GT(conjunct, 0);
  EXPECT_LT(conjunct, 0.75f * parts);

  // The same text through SDL_ttf without a script: what an unshaped label would measure.
  ASSERT_TRUE(TTF_WasInit());
  TTF_Font* plain = TTF_OpenFont((dir_ / "fonts/deva.ttf").c_str(), 30);
  ASSERT_NE(plain, nullptr);
  int w = 0, h = 0;
  TTF_SizeUTF8(plain, (ka + virama + ssa).c_str(), &w, &h);
  TTF_CloseFont(plain);
  EXPECT_NE(float(w), conjunct);
  EXPECT_TRUE(hasDevanagari("abc " + ka));
  EXPECT_FALSE(hasDevanagari("Vi\xE1\xBB\x87t \xD0\x9F"));
}

// Vietnamese written with combining marks takes the width of the precomposed letters.
TEST_F(LabelTest, CombiningMarksDoNotAdvance) {
  float precomposed = width("Vi\xE1\xBB\x87t");
  float combining = width("Vie\xCC\xA3\xCC\x82t");
  EXPECT_GT(precomposed, 0);
  EXPECT_FLOAT_EQ(combining, precomposed);
  EXPECT_GT(width("\xD0\x9F\xD1\x80\xD0\xB8"), 0) << "Cyrillic";
}

// The box is the same at every window size; the texture follows the pixel scale.
TEST_F(LabelTest, RendersAtThePixelScaleAndOnlyWhenSomethingChanged) {
  LabelPtr l = Label::create("Scale", "fonts/latin.ttf", 20);
  Size box = l->getContentSize();
  NullRenderer small(960, 640), large(1920, 1280);

  auto drawOn = [&](Renderer& r) {
    r.beginFrame(colors::black);
    l->draw(r, Affine{}, Color4{});
    r.endFrame();
  };
  drawOn(small);
  EXPECT_EQ(l->renderCount(), 1);
  EXPECT_NEAR(l->renderedPixelHeight(), 2 * box.height, 3);
  drawOn(small);
  EXPECT_EQ(l->renderCount(), 1) << "nothing changed, no new texture";
  drawOn(large);
  EXPECT_EQ(l->renderCount(), 2);
  EXPECT_NEAR(l->renderedPixelHeight(), 4 * box.height, 5);
  EXPECT_EQ(l->getContentSize(), box) << "layout size does not follow the window";
  // A 2:1 window shows the design area at 1.5 pixels a unit both ways (bars beside it): the
  // glyphs keep their shape.
  NullRenderer wide(960, 480);
  drawOn(wide);
  EXPECT_EQ(l->renderCount(), 3);
  EXPECT_NEAR(l->renderedPixelWidth(), 1.5 * box.width, 0.05 * box.width);
  EXPECT_NEAR(l->renderedPixelHeight(), 1.5 * box.height, 3);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  std::vector<Change> changes = {
      {"text", [&] { l->setString("Scaled"); }},
      {"font", [&] { l->setFontPath("fonts/deva.ttf"); }},
      {"size", [&] { l->setFontSize(25); }},
  };
  for (auto& c : changes) {
    SCOPED_TRACE(c.what);
    int before = l->renderCount();
    c.apply();
    drawOn(large);
    EXPECT_EQ(l->renderCount(), before + 1);
  }
  int before = l->renderCount();
  l->setString(l->getString());
  drawOn(large);
  EXPECT_EQ(l->renderCount(), before) << "the same text again is no change";
}

TEST_F(LabelTest, MissingFontLogsOnceAndDrawsNothing) {
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
  setLogQuiet(true);
  LabelPtr a = Label::create("Hello", "fonts/label_missing.ttf", 20);
  LabelPtr b = Label::create("Hello\nagain", "fonts/label_missing.ttf", 20);
  NullRenderer r;
  r.beginFrame(colors::black);
  a->draw(r, Affine{}, Color4{});
  b->draw(r, Affine{}, Color4{});
  r.endFrame();
  setLogQuiet(false);
  EXPECT_EQ(a->getContentSize(), (Size{0, 0}));
  EXPECT_EQ(r.frameStats().drawCalls, 0);
  int naming = 0;
  for (const auto& m : lines) naming += m.find("fonts/label_missing.ttf") != std::string::npos;
  EXPECT_EQ(naming, 1);
  // The label still works once it gets a font.
  a->setFontPath("fonts/latin.ttf");
  EXPECT_GT(a->getContentSize().width, 0);
}

class LabelDrawTest : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("t", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr);
    renderer_ = SdlRenderer::create(window_, {.software = true, .vsync = false});
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    LabelTest::TearDown();
  }

  // Lit pixels' bounding box (x0, y0, x1, y1), window pixels, rows [rowFrom, rowTo).
  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  };
  static Box lit(const Image& img, int rowFrom = 0, int rowTo = 1 << 30) {
    Box b;
    for (int y = std::max(0, rowFrom); y < std::min(img.height, rowTo); ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        if (p[0] > 128)
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y),
          b.y1 = std::max(b.y1, y);
      }
    return b;
  }

  Image drawLabel(const LabelPtr& l) {
    renderer_->captureNextFrame();
    renderer_->beginFrame(colors::black);
    // The label's own transform (its anchor at its position), as the scene walk gives it.
    l->draw(*renderer_, l->nodeToParentTransform(),
            Color4{l->getColor().r, l->getColor().g, l->getColor().b, 255});
    renderer_->endFrame();
    return renderer_->readPixels();
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(LabelDrawTest, TextIsDrawnInsideItsBoxUprightAndCentredPerLine) {
  LabelPtr l = Label::create("i\nWWWWWW", "fonts/latin.ttf", 30, colors::red);
  l->setPosition(200, 100);
  Image img = drawLabel(l);
  Size s = l->getContentSize();
  // The box in window pixels (2 px per unit, y down).
  int left = int((200 - s.width / 2) * 2), right = int((200 + s.width / 2) * 2);
  int top = int((320 - (100 + s.height / 2)) * 2), bottom = int((320 - (100 - s.height / 2)) * 2);
  Box all = lit(img);
  ASSERT_GE(all.x1, 0) << "something was drawn";
  EXPECT_GE(all.x0, left - 1);
  EXPECT_LE(all.x1, right + 1);
  EXPECT_GE(all.y0, top - 1);
  EXPECT_LE(all.y1, bottom + 1);
  EXPECT_GT(all.x1 - all.x0, 0.8 * (right - left)) << "the long line fills the width";
  // Upright: the short "i" line is on top, centred over the label's centre.
  int middle = (top + bottom) / 2;
  Box upper = lit(img, top, middle);
  Box lower = lit(img, middle, bottom + 2);
  ASSERT_GE(upper.x1, 0);
  EXPECT_LT(upper.x1 - upper.x0, (lower.x1 - lower.x0) / 4) << "the narrow line is the top one";
  EXPECT_NEAR((upper.x0 + upper.x1) / 2.0, 400, 3) << "lines are centred";
  // Drawn in the label's colour: every lit pixel is red.
  int litPixels = 0, offColour = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    if (img.rgba[i] <= 128) continue;
    litPixels++;
    offColour += img.rgba[i + 1] > 64 || img.rgba[i + 2] > 64;
  }
  EXPECT_GT(litPixels, 200);
  EXPECT_EQ(offColour, 0);
}

// White text on a white picture cannot be read; with a dark outline it can. The rim is drawn
// around the glyphs (not inside them, not far away) and the layout box does not change.
TEST_F(LabelDrawTest, OutlineRimsTheGlyphsInItsColourWithoutMovingTheBox) {
  auto drawOnWhite = [&](const LabelPtr& l) {
    renderer_->captureNextFrame();
    renderer_->beginFrame(colors::black);
    Vertex bg[6] = {{{0, 0}, {255, 255, 255, 255}},     {{480, 0}, {255, 255, 255, 255}},
                    {{480, 320}, {255, 255, 255, 255}}, {{0, 0}, {255, 255, 255, 255}},
                    {{480, 320}, {255, 255, 255, 255}}, {{0, 320}, {255, 255, 255, 255}}};
    renderer_->drawTriangles(nullptr, bg, 6);
    l->draw(*renderer_, l->nodeToParentTransform(), Color4{255, 255, 255, 255});
    renderer_->endFrame();
    return renderer_->readPixels();
  };
  auto dark = [](const Image& img, size_t i) {
    return img.rgba[i * 4] < 60 && img.rgba[i * 4 + 1] < 60;
  };

  LabelPtr plain = Label::create("Hello", "fonts/latin.ttf", 40);
  plain->setPosition(240, 160);
  Image without = drawOnWhite(plain);
  size_t darkWithout = 0;
  for (size_t i = 0; i < size_t(without.width) * without.height; ++i)
    darkWithout += dark(without, i);
  EXPECT_EQ(darkWithout, 0u) << "white on white shows nothing";

  LabelPtr rimmed = Label::create("Hello", "fonts/latin.ttf", 40);
  rimmed->setPosition(240, 160);
  rimmed->setOutline(colors::black, 2);
  EXPECT_EQ(rimmed->getContentSize(), plain->getContentSize()) << "the box is the text's own";
  EXPECT_EQ(rimmed->getOutlineWidth(), 2);
  Image with = drawOnWhite(rimmed);
  // The glyphs themselves stay white: where the plain text has ink (read from its coverage drawn
  // black on white), the outlined text is white in the middle of each stroke.
  Rect ink = plain->inkBounds(2);
  Size s = plain->getContentSize();
  // Box and ink in window pixels (2 px per unit, y down).
  float left = (240 - s.width / 2) * 2, bottom = (320 - (160 - s.height / 2)) * 2;
  int inkX0 = int(left + ink.minX() * 2), inkX1 = int(left + ink.maxX() * 2);
  int inkY0 = int(bottom - ink.maxY() * 2), inkY1 = int(bottom - ink.minY() * 2);
  size_t darkInside = 0, darkFar = 0, darkNear = 0;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      if (!dark(with, size_t(y) * with.width + x)) continue;
      bool nearInk = x >= inkX0 - 6 && x <= inkX1 + 6 && y >= inkY0 - 6 && y <= inkY1 + 6;
      (nearInk ? darkNear : darkFar)++;
      darkInside += x > inkX0 + 2 && x < inkX1 - 2 && y > inkY0 + 2 && y < inkY1 - 2;
    }
  EXPECT_GT(darkNear, 300u) << "a rim is drawn";
  EXPECT_EQ(darkFar, 0u) << "the rim hugs the glyphs: 2 units is 4 pixels here";
  EXPECT_LT(darkInside, darkNear) << "the rim is around the glyphs, not all over the box";
  // White strokes remain: the letters' middles are not painted over.
  size_t whiteInInk = 0;
  for (int y = inkY0; y <= inkY1; ++y)
    for (int x = inkX0; x <= inkX1; ++x) {
      const uint8_t* p = &with.rgba[(size_t(y) * with.width + x) * 4];
      whiteInInk += p[0] > 240 && p[1] > 240 && p[2] > 240;
    }
  EXPECT_GT(whiteInInk, 100u);

  // Taking the outline off draws the plain text again.
  rimmed->setOutline(colors::black, 0);
  EXPECT_EQ(drawOnWhite(rimmed).rgba, without.rgba);
}

// The ink box: inside the layout box, above the room left for descenders when there are none,
// lower when there are, and narrower than the box for a thin letter.
TEST_F(LabelTest, InkBoundsAreWhereTheGlyphsAre) {
  LabelPtr a = Label::create("ama", "fonts/latin.ttf", 40);
  LabelPtr g = Label::create("gpg", "fonts/latin.ttf", 40);
  LabelPtr i = Label::create("i", "fonts/latin.ttf", 40);
  for (const LabelPtr& l : {a, g, i}) {
    SCOPED_TRACE(l->getString());
    Rect ink = l->inkBounds();
    Size box = l->getContentSize();
    ASSERT_GT(ink.size.width, 0);
    EXPECT_GE(ink.minX(), -0.5f);
    EXPECT_LE(ink.maxX(), box.width + 0.5f);
    EXPECT_GE(ink.minY(), -0.5f);
    EXPECT_LE(ink.maxY(), box.height + 0.5f);
  }
  EXPECT_GT(a->inkBounds().minY(), 5) << "a font leaves room below the baseline";
  EXPECT_LT(g->inkBounds().minY(), a->inkBounds().minY() - 5) << "descenders reach into it";
  EXPECT_LT(i->inkBounds().size.width, 0.6f * i->getContentSize().width);
  EXPECT_EQ(Label::create("", "fonts/latin.ttf", 40)->inkBounds().size, (Size{0, 0}));
}

}  // namespace

// A font matched to a reference by its ink draws digits and capitals as tall as the reference at
// the same size, whatever the size; a font never matched keeps its size to the pixel.
TEST_F(LabelTest, FontsMatchedByInkDrawDigitsAsTallAsTheirReference) {
  const char* kJapanese = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  fs::copy_file(kJapanese, dir_ / "fonts/jp.ttf", fs::copy_options::overwrite_existing);
  auto inkHeight = [](const char* font, float size) {
    return Label::create("0123456789 HELD", font, size)->inkBounds(4).size.height;
  };
  const float before = inkHeight("fonts/deva.ttf", 20);
  const Size boxBefore = Label::create("H0", "fonts/latin.ttf", 20)->getContentSize();
  for (const char* font : {"fonts/deva.ttf", "fonts/jp.ttf"})
    Label::matchInkHeight(font, "fonts/latin.ttf");
  EXPECT_EQ(Label::inkScale("fonts/latin.ttf"), 1) << "the reference itself is unchanged";
  EXPECT_EQ(Label::create("H0", "fonts/latin.ttf", 20)->getContentSize(), boxBefore);
  EXPECT_NE(inkHeight("fonts/deva.ttf", 20), before) << "this Devanagari font inks apart";
  for (const char* font : {"fonts/deva.ttf", "fonts/jp.ttf"}) {
    SCOPED_TRACE(font);
    for (float size : {15.0f, 23.0f, 40.0f}) {
      SCOPED_TRACE(size);
      const float reference = inkHeight("fonts/latin.ttf", size);
      ASSERT_GT(reference, 0);
      // Point sizes are whole: within half a point's worth, and a few percent.
      EXPECT_NEAR(inkHeight(font, size) / reference, 1, 0.04);
    }
  }
  // A font that cannot be read matches nothing: its labels are unchanged (empty).
  Label::matchInkHeight("fonts/none.ttf", "fonts/latin.ttf");
  EXPECT_EQ(Label::inkScale("fonts/none.ttf"), 1);
}
