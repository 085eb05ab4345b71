// A picked material's "+1" rises from the material, but never into the top row (the back button,
// the level label, the forest's help button): one picked high on the screen stops just under
// them, one picked low rises its whole way. In the forest and the mine, in every language, the
// ink of a "+1" picked anywhere along the top never meets the level label's ink as it rises.
#include <gtest/gtest.h>

#include <tuple>

#include "gathering_fixture.h"
#include "screen_box.h"

namespace {

using gathering::Ground;
using gathertest::GatheringTest;

struct Spot {
  const char* name;
  float x, y;      // the material's top-left corner, as a share of the screen
  bool wholeRise;  // far enough down to rise its 100 units
};
void PrintTo(const Spot& s, std::ostream* os) { *os << s.name; }

class GatheringRiseTest : public GatheringTest, public ::testing::WithParamInterface<Spot> {};

bool meet(const eng::Rect& a, const eng::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

TEST_P(GatheringRiseTest, ThePickLabelStaysUnderTheTopRow) {
  const Spot& s = GetParam();
  openGround(Ground::Forest);
  auto mate = grownMate();
  ASSERT_TRUE(mate);
  mate->stopAllActions();  // it stays while we look
  mate->setPosition(s.x * W, s.y * H);
  const float startY = s.y * H + 10;
  tapAt(mate->getWorldCenter());
  auto plus = label(PlayCollect::kPickLabel);
  ASSERT_TRUE(plus);
  const std::vector<eng::NodePtr> top = {find(PlayCollect::kBackButton),
                                         find(PlayCollect::kLevelLabel),
                                         find(PlayCollect::kHelpButton)};
  float highest = plus->getPositionY();
  for (int i = 0; i < 85; ++i) {  // to just before it goes at 1.5 s
    for (const auto& n : top) {
      ASSERT_TRUE(n);
      EXPECT_FALSE(meet(plus->getBoundingBox(), n->getBoundingBox()))
          << "frame " << i << ": \"" << plus->getString() << "\" runs into " << n->getName();
    }
    highest = std::max(highest, plus->getPositionY());
    frames(1);
  }
  if (s.wholeRise) EXPECT_GT(highest, startY + 90) << "a low pick rises its whole way";
  else EXPECT_LT(highest, startY + 90);
}

INSTANTIATE_TEST_SUITE_P(Spots, GatheringRiseTest,
                         ::testing::Values(Spot{"HighInTheMiddle", 0.45f, 0.84f, false},
                                           Spot{"HighOnTheLeft", 0.02f, 0.84f, false},
                                           Spot{"HighOnTheRight", 0.86f, 0.84f, false},
                                           Spot{"LowInTheMiddle", 0.45f, 0.3f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class GatheringRiseInkTest : public GatheringTest,
                             public ::testing::WithParamInterface<std::tuple<Ground, int>> {};

TEST_P(GatheringRiseInkTest, NoPickLabelCrossesTheLevelLabel) {
  setLanguage(std::get<1>(GetParam()));
  openGround(std::get<0>(GetParam()));
  auto level = label(PlayCollect::kLevelLabel);
  ASSERT_TRUE(level);
  int risen = 0;
  for (float y : {0.72f, 0.84f})
    for (float x = 0.02f; x < 0.9f; x += 0.06f) {
      auto mate = grownMate();
      ASSERT_TRUE(mate);
      mate->stopAllActions();
      mate->setPosition(x * W, y * H);
      tapAt(mate->getWorldCenter());
      auto plus = label(PlayCollect::kPickLabel);
      if (!plus) {  // the tap met a top button over the material (the forest's help)
        mate->removeFromParent();
        scene().removeChildByName(PlayCollect::kHelpPanel);
        continue;
      }
      ++risen;
      // The words stay as they are while the label rises: their ink is measured once.
      const eng::Rect plusInk = plus->inkBounds(), levelInk = level->inkBounds();
      for (int i = 0; i < 90 && plus->getParent(); ++i) {
        const eng::Rect a = eng::transformedBounds(plus->nodeToWorldTransform(), plusInk);
        const eng::Rect b = eng::transformedBounds(level->nodeToWorldTransform(), levelInk);
        ASSERT_FALSE(screenbox::overlap(a, b))
            << "picked at " << x << ", " << y << ", frame " << i << ": \"" << plus->getString()
            << "\" " << screenbox::describe(a) << " over \"" << level->getString() << "\" "
            << screenbox::describe(b);
        frames(1);
      }
      plus->removeFromParent();  // the next pick's label is the one found by name
      mate->removeFromParent();
    }
  EXPECT_GT(risen, 20) << "most spots along the top are picked";
}

INSTANTIATE_TEST_SUITE_P(GroundsAndLanguages, GatheringRiseInkTest,
                         ::testing::Combine(::testing::Values(Ground::Forest, Ground::Mine),
                                            ::testing::Values(0, 2, 4, 5, 7, 9, 20, 21)),
                         [](const auto& info) {
                           return std::string(gathertest::groundName(std::get<0>(info.param))) +
                                  "_" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
