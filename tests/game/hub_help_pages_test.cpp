// The help pages of the settings in every language: the pictures of the forest and the forge
// have a dark box for their mode's words, and those words stand in it (every pixel of the
// picture under their ink is the box's), the page's last line stays below it; the other pages
// carry no box and no words of their own.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;
constexpr float W = 480, H = 320;

// The picture's pixels, read as the page shows it stretched over the screen.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    SDL_Surface* raw = IMG_Load(eng::assetFullPath(path).c_str());
    if (!raw) return;
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  bool loaded() const { return surface_ != nullptr; }
  // The brightest pixel (0 to 255, the mean of its channels) in a screen rectangle.
  int brightestIn(const eng::Rect& r) const {
    int best = 0;
    const float sx = surface_->w / W, sy = surface_->h / H;
    for (int y = static_cast<int>((H - r.maxY()) * sy); y < static_cast<int>((H - r.minY()) * sy);
         ++y)
      for (int x = static_cast<int>(r.minX() * sx); x < static_cast<int>(r.maxX() * sx); ++x) {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 255;
        const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch +
                           x * 4;
        best = std::max(best, (p[0] + p[1] + p[2]) / 3);
      }
    return best;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

class HubHelpPagesTest : public HubTest, public ::testing::WithParamInterface<int> {};

TEST_P(HubHelpPagesTest, TheWordsOfEachPageStandInItsBox) {
  setLanguage(GetParam());
  buildHub();
  tapTag(hub::kTagSettings);
  seconds(0.5f);
  tapTag(hub::kTagHowToPlay);
  eng::NodePtr layer = hub->getChildByName("laHelp");
  ASSERT_TRUE(layer);
  auto page = std::dynamic_pointer_cast<eng::Button>(find(*layer, "btHelpPage"));
  ASSERT_TRUE(page);
  const bool boxed[] = {false, true, true, false, false};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    auto note = label(*layer, "lbHelpNote");
    ASSERT_EQ(note != nullptr, boxed[n - 1]);
    if (note) {
      Picture picture(page->getNormalPath());
      ASSERT_TRUE(picture.loaded());
      const eng::Rect ink = note->inkBounds();
      const eng::Rect onScreen = eng::transformedBounds(note->nodeToWorldTransform(), ink);
      EXPECT_LT(picture.brightestIn(onScreen), 60)
          << "\"" << note->getString() << "\" leaves the dark box";
      const eng::Rect last = eng::transformedBounds(label(*layer, "lbHelp")->nodeToWorldTransform(),
                                                    label(*layer, "lbHelp")->getContentSize());
      EXPECT_GT(onScreen.minY(), last.maxY());
    }
    tap(*page);
  }
  EXPECT_FALSE(hub->getChildByName("laHelp"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HubHelpPagesTest, ::testing::Values(0, 2, 4, 5, 7, 9, 20, 21));

}  // namespace
