// A picked material's "+1" rises from the material, but never into the top row (the back button,
// the level label, the forest's help button): one picked high on the screen stops just under
// them, one picked low rises its whole way.
#include <gtest/gtest.h>

#include "gathering_fixture.h"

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

}  // namespace
