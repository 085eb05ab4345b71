// The help pictures in every language. Pages 2 to 5 are also the play modes' own help, shown
// there with no caption under them: their scenes run down to the frame, with no empty band at the
// foot. Every page keeps its drawings clear of the frame above the ground. The texts laid on the
// pictures fall on calm, dark places: the first-run text and the settings' caption on page 1, and
// the modes' own words on their plaques (gathering on 2, the forge on 3, gate defence on 4); the
// settings' caption on the other pages and gem mining's words on page 5 bring a plate of their
// own (the hub's and the modes' help tests check it). Each text's box is measured in its
// language's font as the screen fits it, and the picture under it must be dark and even.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/panel_kit.h"
#include "engine/assets.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game_fixture.h"
#include "i18n/language_manager.h"

// A failing case names its language file.
inline void PrintTo(const LanguageManager::Language& l, std::ostream* os) { *os << l.file; }

namespace {

constexpr float W = 480, H = 320;

// A text as a screen lays it on a help picture.
struct Place {
  const char* what;
  std::vector<const char*> keys;  // joined by "\n"
  float size;
  eng::Vec2 anchor, at;  // anchor point and position (design units)
  float fit;             // the widest it is shown (the screen shrinks it to that); < 0: as it is
  float fitTall = -1;    // the tallest it is shown, the same way
};

const Place kSettingsCaption{"settings caption", {"HTP", "TTN"},        35,
                             {0.5f, 0},          {0.5f * W, 0.05f * H}, 0.95f * W};

struct Page {
  const char* picture;
  std::vector<Place> texts;
};

const Page kPages[] = {
    {"img/help/h1.jpg",
     {kSettingsCaption,
      {"first-run text", {"1h", "2h", "3h"}, 55, {0, 0}, {0.1f * W, 0.1f * H}, 0.58f * W}}},
    {"img/help/h2.jpg",
     {{"gathering help",
       {"collect1h", "collect2h"},
       35,
       {0.5f, 0.5f},
       {0.5f * W, 0.65f * H},
       0.85f * W}}},
    {"img/help/h3.jpg",
     {{"forge help", {"tapSHow"}, 35, {0, 0.5f}, {0.05f * W, 0.65f * H}, 0.55f * W}}},
    {"img/help/h4.jpg",
     {{"gate help",
       {"3h"},
       35,
       {0.5f, 0.5f},
       {0.5625f * W, 0.853f * H},
       0.75f * W,
       kit::kGatePlaqueWordsHeight* H}}},
};

// Luma of an RGB picture, row-major.
struct Luma {
  int w = 0, h = 0;
  std::vector<float> y;
};

Luma load(const std::string& asset) {
  Luma l;
  SDL_Surface* raw = IMG_Load(eng::assetFullPath(asset).c_str());
  if (!raw) return l;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return l;
  l.w = s->w, l.h = s->h;
  l.y.resize(size_t(l.w) * l.h);
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      l.y[size_t(y) * l.w + x] = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
  SDL_FreeSurface(s);
  return l;
}

// What lies under a box of the screen (the picture is stretched over it).
struct Under {
  float mean = 0, spread = 0, bright = 0;  // mean luma, its standard deviation, 98th percentile
};

Under under(const Luma& l, eng::Rect box) {
  int x0 = std::max(0, int(box.minX() / W * l.w)),
      x1 = std::min(l.w, int(std::ceil(box.maxX() / W * l.w)));
  int y0 = std::max(0, int((1 - box.maxY() / H) * l.h)),
      y1 = std::min(l.h, int(std::ceil((1 - box.minY() / H) * l.h)));
  std::vector<float> v;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) v.push_back(l.y[size_t(y) * l.w + x]);
  Under u;
  if (v.empty()) return u;
  double sum = 0, sq = 0;
  for (float f : v) sum += f, sq += double(f) * f;
  u.mean = float(sum / v.size());
  u.spread = float(std::sqrt(std::max(0.0, sq / v.size() - u.mean * u.mean)));
  std::nth_element(v.begin(), v.begin() + v.size() * 98 / 100, v.end());
  u.bright = v[v.size() * 98 / 100];
  return u;
}

class HelpPicturesTest : public ::testing::TestWithParam<LanguageManager::Language> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
    IMG_Init(IMG_INIT_JPG);
    eng::store().openInMemory();
    eng::setAssetRoot(TESSAVOR_BUILD_ASSETS);
    LanguageManager::getInstance()->setLanguage(GetParam().number);
  }
};

// Dark enough for yellow and red text, and even: no drawing under the words.
constexpr float kDarkest = 62, kEven = 14, kBrightest = 90;

TEST_P(HelpPicturesTest, EveryTextFallsOnACalmDarkArea) {
  LanguageManager* lang = LanguageManager::getInstance();
  for (const Page& page : kPages) {
    Luma picture = load(page.picture);
    ASSERT_GT(picture.w, 0) << page.picture;
    for (const Place& place : page.texts) {
      std::string text;
      for (const char* key : place.keys)
        text += (text.empty() ? "" : "\n") + lang->getStringForKey(key);
      eng::Size size = eng::Label::measureText(text, lang->getFontPath(), place.size);
      ASSERT_GT(size.width, 0) << place.what;
      float scale = place.fit > 0 ? std::min(1.0f, place.fit / size.width) : 1;
      if (place.fitTall > 0) scale = std::min(scale, place.fitTall / size.height);
      eng::Size shown{size.width * scale, size.height * scale};
      eng::Rect box{{place.at.x - place.anchor.x * shown.width,
                     place.at.y - place.anchor.y * shown.height},
                    shown};
      Under u = under(picture, box);
      std::printf("%s %s %s: box x %.0f..%.0f y %.0f..%.0f mean %.1f spread %.1f bright %.1f\n",
                  GetParam().file, page.picture, place.what, box.minX(), box.maxX(), box.minY(),
                  box.maxY(), u.mean, u.spread, u.bright);
      EXPECT_LE(u.mean, kDarkest) << page.picture << ", " << place.what;
      EXPECT_LE(u.spread, kEven) << page.picture << ", " << place.what;
      EXPECT_LE(u.bright, kBrightest) << page.picture << ", " << place.what;
    }
  }
}

// The pictures' own layout, in their pixels (960 x 640): the frame's line ends 14 pixels in.
constexpr int kFrameIn = 14;

struct Scenery {
  const char* picture;
  bool shownAlone;  // a mode's help: nothing is laid on its foot
  int groundTop;    // the row where the ground (or the dark floor) begins
  bool leftClear;   // false where a drawing stands on the ground against the frame (the gate)
};
void PrintTo(const Scenery& s, std::ostream* os) { *os << s.picture; }

const Scenery kScenery[] = {
    {"img/help/h1.jpg", false, 348, true}, {"img/help/h2.jpg", true, 318, true},
    {"img/help/h3.jpg", true, 470, true},  {"img/help/h4.jpg", true, 300, false},
    {"img/help/h5.jpg", true, 380, true},
};

class HelpSceneryTest : public ::testing::TestWithParam<Scenery> {
 protected:
  void SetUp() override {
    IMG_Init(IMG_INIT_JPG);
    eng::setAssetRoot(TESSAVOR_BUILD_ASSETS);
    picture = load(GetParam().picture);
    ASSERT_EQ(picture.w, 960);
    ASSERT_EQ(picture.h, 640);
  }
  float at(int x, int y) const { return picture.y[size_t(y) * picture.w + x]; }
  Luma picture;
};

// An empty band is even and dark; a drawn one has shapes in it or is lit.
// The pages a mode shows alone (the hub lays its texts on page 1's floor).
class ModePageTest : public HelpSceneryTest {};
std::vector<Scenery> modePages() {
  std::vector<Scenery> out;
  for (const Scenery& s : kScenery)
    if (s.shownAlone) out.push_back(s);
  return out;
}

TEST_P(ModePageTest, AModesPageIsDrawnDownToItsFrame) {
  // The foot of the page, under the lowest text the hub lays higher up, in six cells across.
  const int top = 420, bottom = picture.h - kFrameIn, cells = 6;
  const int x0 = kFrameIn, cell = (picture.w - 2 * kFrameIn) / cells;
  for (int c = 0; c < cells; ++c) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = x0 + c * cell; x < x0 + (c + 1) * cell; ++x, ++n) {
        sum += at(x, y);
        sq += double(at(x, y)) * at(x, y);
      }
    const double mean = sum / n, spread = std::sqrt(std::max(0.0, sq / n - mean * mean));
    std::printf("%s cell %d: mean %.1f spread %.1f\n", GetParam().picture, c, mean, spread);
    EXPECT_TRUE(mean > 30 || spread > 10)
        << "cell " << c << " of the foot is an empty dark band (mean " << mean << ", spread "
        << spread << ")";
  }
}

// Along a line of pixels next to the frame the page's light changes smoothly; a drawing there
// shows as a step (its outline).
TEST_P(HelpSceneryTest, NothingCrowdsTheFrameAboveTheGround) {
  constexpr int kMargin = 20;  // pixels inside the frame's line that stay clear
  const Scenery& s = GetParam();
  float worst = 0;
  std::string where;
  auto step = [&](int xa, int ya, int xb, int yb) {
    const float d = std::abs(at(xa, ya) - at(xb, yb));
    if (d > worst) worst = d, where = std::to_string(xb) + ", " + std::to_string(yb);
  };
  constexpr int kCorner = 32;  // the frame's rounded corners come in further: not counted
  for (int y = kFrameIn; y < kFrameIn + kMargin; ++y)  // the top
    for (int x = kCorner + 1; x < picture.w - kCorner; ++x) step(x - 1, y, x, y);
  for (int d = 0; d < kMargin; ++d)                        // the sides, down to the ground
    for (int y = kCorner + 1; y < s.groundTop - 4; ++y) {  // the picture blurs the ground's edge
      if (s.leftClear) step(kFrameIn + d, y - 1, kFrameIn + d, y);
      step(picture.w - 1 - kFrameIn - d, y - 1, picture.w - 1 - kFrameIn - d, y);
    }
  std::printf("%s: the largest step by the frame is %.1f at %s\n", s.picture, worst, where.c_str());
  EXPECT_LT(worst, 12) << "a drawing at " << where << " touches the frame";
}

std::string pageName(const ::testing::TestParamInfo<Scenery>& info) {
  const std::string name = info.param.picture;
  return name.substr(name.rfind('/') + 1, 2);
}
INSTANTIATE_TEST_SUITE_P(Pages, HelpSceneryTest, ::testing::ValuesIn(kScenery), pageName);
INSTANTIATE_TEST_SUITE_P(Pages, ModePageTest, ::testing::ValuesIn(modePages()), pageName);

INSTANTIATE_TEST_SUITE_P(Languages, HelpPicturesTest, ::testing::ValuesIn(LanguageManager::languages()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
