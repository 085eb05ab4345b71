// On the desktop the mouse is the finger: a drag with the left button held, fed to the real
// window's event handling, swipes through the mine's stars; motion without the button does not.
#include <SDL.h>

#include "engine/platform.h"
#include "gem_scene_fixture.h"

namespace {

class MineMouseTest : public gemtest::MineTest {
 protected:
  void SetUp() override {
    MineTest::SetUp();
    ASSERT_TRUE(platform_.init(
        {.headless = true, .windowWidth = 960, .windowHeight = 640, .rememberWindow = false}));
    ASSERT_TRUE(openMine());
  }
  void TearDown() override {
    platform_.shutdown();
    MineTest::TearDown();
  }
  // A mouse event at a design point of the 960 x 640 window.
  void mouse(Uint32 type, eng::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(std::lround(at.x * 2)),
              y = static_cast<int>(std::lround((H - at.y) * 2));
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    platform_.handleEvent(e);
  }

  eng::Platform platform_;
};

TEST_F(MineMouseTest, ADragWithTheButtonHeldIsASwipe) {
  startAndWaitForRow();
  const auto at = starCentres();
  const int n = static_cast<int>(at.size());
  mouse(SDL_MOUSEBUTTONDOWN, at.at(0));
  for (int i = 1; i < n; ++i) {
    frames(1);
    mouse(SDL_MOUSEMOTION, at.at(i));
  }
  mouse(SDL_MOUSEBUTTONUP, at.at(n - 1));
  frames(3);
  EXPECT_EQ(comboShown(), n);
}

TEST_F(MineMouseTest, MotionWithoutTheButtonTouchesNothing) {
  startAndWaitForRow();
  const size_t whole = row().size();
  for (const auto& [index, centre] : starCentres()) {
    mouse(SDL_MOUSEMOTION, centre);
    frames(1);
  }
  frames(2);
  EXPECT_EQ(comboShown(), -1) << "no star was swiped";
  EXPECT_EQ(row().size(), whole) << "every star still to be swiped";
  EXPECT_TRUE(withTag(minebody::kTouchTag).empty());
}

}  // namespace
