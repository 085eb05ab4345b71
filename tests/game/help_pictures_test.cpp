// The help pictures leave a calm, dark place for every text the game lays on them, in every
// language: the settings' caption at the bottom of all five pages, the first-run text on page 1,
// and the play modes' own help text on the pages they show (gathering on 2, the forge on 3, gem
// mining on 5; gate defence, page 4, has none). Each text's box is measured in its language's
// font as the screen fits it, and the picture under it must be dark and even.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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
     {kSettingsCaption,
      {"gathering help",
       {"collect1h", "collect2h"},
       35,
       {0.5f, 0.5f},
       {0.5f * W, 0.65f * H},
       0.85f * W}}},
    {"img/help/h3.jpg",
     {kSettingsCaption,
      {"forge help", {"tapSHow"}, 35, {0, 0.5f}, {0.05f * W, 0.65f * H}, 0.55f * W}}},
    {"img/help/h4.jpg", {kSettingsCaption}},
    {"img/help/h5.jpg",
     {kSettingsCaption,
      {"gem mining help", {"gem1h"}, 35, {0.5f, 0.5f}, {0.5f * W, 0.15f * H}, 0.85f * W}}},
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

INSTANTIATE_TEST_SUITE_P(Languages, HelpPicturesTest, ::testing::ValuesIn(LanguageManager::languages()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
