// The gate's HP ("10/10") stands where it reads, in every language: clear of the gate's iron
// bands (found in the gate's own picture), on a dark plate that covers its words.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "battle_fixture.h"
#include "engine/assets.h"
#include "engine/sprite.h"
#include "screen_box.h"

namespace {

using battletest::BattleTest;
using screenbox::describe;
using screenbox::overlap;

// The rows (top, bottom; from the picture's top, in pixels) where the gate's picture shows iron:
// grey-blue across its planks, which are brown.
struct Rows {
  int top, bottom;
};
std::vector<Rows> ironRows(const std::string& path, int& height) {
  std::vector<Rows> out;
  SDL_Surface* raw = IMG_Load(eng::assetFullPath(path).c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return out;
  height = s->h;
  const int x = s->w / 4;  // on the first plank, beside its knots
  bool in = false;
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    const bool iron = p[3] > 128 && p[2] > p[0] + 4;
    if (iron && !in) out.push_back({y, y});
    if (iron) out.back().bottom = y;
    in = iron;
  }
  SDL_FreeSurface(s);
  return out;
}

class GateCounterTest : public BattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(GateCounterTest, TheCountStandsOnItsPlateClearOfTheIron) {
  setLanguage(GetParam());
  own("Kt1", "1|Katana 1|img/kata/normal/5.png|35|185|185|0|0");
  open<PlayOut>();
  go();
  auto gate = button(PlayOut::kGateName);
  ASSERT_TRUE(gate);
  int pictureHeight = 0;
  const std::vector<Rows> rows = ironRows(gate->getNormalPath(), pictureHeight);
  ASSERT_GE(rows.size(), 3u) << "the gate's picture shows its iron bands";
  const eng::Size cs = gate->getContentSize();
  std::vector<eng::Rect> bands;
  for (const Rows& r : rows) {
    // The band with its dark outline, a few pixels round it.
    const float top = cs.height * (1 - (r.top - 4.0f) / pictureHeight),
                bottom = cs.height * (1 - (r.bottom + 4.0f) / pictureHeight);
    bands.push_back(eng::transformedBounds(gate->nodeToWorldTransform(),
                                           eng::Rect{{0, bottom}, {cs.width, top - bottom}}));
  }

  auto counter = label(PlayOut::kGateLabel);
  ASSERT_TRUE(counter);
  ASSERT_EQ(counter->getString(), "10/10");
  EXPECT_TRUE(counter->isVisible());
  auto plate = std::dynamic_pointer_cast<eng::Sprite>(counter->getChildByName(PlayOut::kGatePlate));
  ASSERT_TRUE(plate) << "the count has no plate";
  EXPECT_LT(plate->getLocalZOrder(), 0) << "drawn under the words";
  EXPECT_GT(plate->getDisplayedOpacity(), 200);
  const eng::Rect ink = eng::transformedBounds(counter->nodeToWorldTransform(),
                                               counter->inkBounds());
  const eng::Rect under = eng::transformedBounds(plate->nodeToWorldTransform(),
                                                 plate->getContentSize());
  EXPECT_TRUE(under.minX() <= ink.minX() && under.maxX() >= ink.maxX() &&
              under.minY() <= ink.minY() && under.maxY() >= ink.maxY())
      << "the plate " << describe(under) << " leaves the words " << describe(ink);
  for (const eng::Rect& band : bands) {
    EXPECT_FALSE(overlap(ink, band))
        << "the words " << describe(ink) << " lie on the iron " << describe(band);
    EXPECT_FALSE(overlap(under, band))
        << "the plate " << describe(under) << " covers the iron " << describe(band);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, GateCounterTest, ::testing::Values(0, 2, 4, 5, 7, 9, 20, 21));

}  // namespace
