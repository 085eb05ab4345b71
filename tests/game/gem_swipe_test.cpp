// A swipe touches what its path crosses: the rule on its own (a star's circle against the
// straight move between two touch points), then on the real scene, by finger and by the keys'
// cursor, with moves far longer than a star is wide.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/director.h"
#include "engine/focus.h"
#include "engine/held_keys.h"
#include "engine/input.h"
#include "gem_scene_fixture.h"
#include "modes/gem/gem_rules.h"
#include "modes/gem/swipe_cursor.h"

namespace {

using gemtest::MineTest;

struct PathCase {
  const char* name;
  eng::Vec2 from, to;
  bool touches;
  float at;  // where along the move, when it touches
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
class SwipePath : public ::testing::TestWithParam<PathCase> {};

// A star of reach 15 at the origin.
TEST_P(SwipePath, TouchesExactlyWhenThePathComesWithinReach) {
  const PathCase& c = GetParam();
  const auto t = gem::firstTouchAlong(c.from, c.to, {0, 0}, 15);
  ASSERT_EQ(t.has_value(), c.touches);
  if (c.touches) {
    EXPECT_NEAR(*t, c.at, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipePath, ::testing::Values(
    // Two touch points 60 apart on both sides, neither within reach: the path crosses it.
    PathCase{"straight_through", {-30, 0}, {30, 0}, true, 0.25f},
    PathCase{"straight_through_backwards", {30, 0}, {-30, 0}, true, 0.25f},
    PathCase{"slanting_through", {-30, -30}, {30, 30}, true, (30 * std::sqrt(2.0f) - 15) / 84.852814f},
    // Along the edge: touching counts, as it does for two bodies.
    PathCase{"tangent", {-30, 15}, {30, 15}, true, 0.5f},
    PathCase{"miss_by_a_hair", {-30, 15.01f}, {30, 15.01f}, false, 0},
    // The move ends short of the star, or starts past it.
    PathCase{"short_of_it", {-60, 0}, {-16, 0}, false, 0},
    PathCase{"ends_on_the_edge", {-60, 0}, {-15, 0}, true, 1},
    PathCase{"moving_away", {20, 0}, {60, 0}, false, 0},
    // A move that starts within reach touches at once.
    PathCase{"starts_inside", {5, 5}, {60, 60}, true, 0},
    // No move at all: the point alone.
    PathCase{"zero_length_inside", {3, -4}, {3, -4}, true, 0},
    PathCase{"zero_length_on_the_edge", {9, 12}, {9, 12}, true, 0},
    PathCase{"zero_length_outside", {9, 12.1f}, {9, 12.1f}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class MineSwipeTest : public MineTest {
 protected:
  void SetUp() override {
    MineTest::SetUp();
    ASSERT_TRUE(openMine());
    startAndWaitForRow();
    seconds(1.5f);  // every star grown
  }
  void TearDown() override {
    eng::heldKeys().reset();
    MineTest::TearDown();
  }
  // A point `off` units from star i across the row (perpendicular to it).
  eng::Vec2 beside(int i, float off) {
    const auto at = starCentres();
    const eng::Vec2 a = at.begin()->second, b = at.rbegin()->second;
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    const eng::Vec2 n{-(b.y - a.y) / len, (b.x - a.x) / len};
    const eng::Vec2 c = at.at(i);
    return {c.x + off * n.x, c.y + off * n.y};
  }
  // The reach of a touch on a star: the star's circle and the touch point's.
  float reach() {
    const auto star = row().front();
    const float w = star->getContentSize().width;
    return 0.85f * w * (star->getScaleX() + 0.01f);
  }
};

// One move across the row at star 0, its two points far on either side: the star is hit.
TEST_F(MineSwipeTest, AMoveAcrossAStarTouchesItThoughNeitherPointDoes) {
  const float r = reach();
  const eng::Vec2 from = beside(0, -3 * r), to = beside(0, 3 * r);
  eng::input().touchBegan(from);
  frames(1);
  EXPECT_EQ(comboShown(), -1) << "no star under the finger yet";
  eng::input().touchMoved(to);
  frames(2);
  EXPECT_EQ(comboShown(), 1);
  eng::input().touchEnded(to);
  frames(3);
}

// A move along the row a hair beyond the reach of its stars' centres: nothing.
TEST_F(MineSwipeTest, AMovePassingBesideTheStarsLeavesThem) {
  const float r = reach();
  const auto at = starCentres();
  const eng::Vec2 from = beside(at.begin()->first, 1.02f * r),
                  to = beside(at.rbegin()->first, 1.02f * r);
  eng::input().touchBegan(from);
  frames(1);
  eng::input().touchMoved(to);
  frames(2);
  EXPECT_EQ(comboShown(), -1) << "no star swiped";
  EXPECT_EQ(row().size(), at.size());
  eng::input().touchEnded(to);
  frames(3);
}

// The keys' cursor drawing a swipe: one long frame (a hitch) carries it from below star 0 to
// above it; the path between its two points touches the star.
TEST_F(MineSwipeTest, TheKeysCursorTouchesWhatItPassesInOneFrame) {
  const float r = reach();
  const eng::Vec2 c = starCentres().begin()->second;
  auto cursor = mine->getChildByName(SwipeCursor::kName);
  ASSERT_TRUE(cursor);
  eng::focus().noteInput(eng::InputKind::Keyboard);
  cursor->setPosition(c.x, c.y - 3 * r);
  eng::heldKeys().changed(eng::HeldKey::Enter, true);
  frames(1);  // the swipe starts below the star
  EXPECT_EQ(comboShown(), -1) << "no star swiped";
  eng::heldKeys().changed(eng::HeldKey::Up, true);
  eng::director().stepFrame(6 * r / SwipeCursor::kSpeed);
  EXPECT_GT(cursor->getPositionY(), c.y + 2 * r);
  frames(2);
  EXPECT_EQ(comboShown(), 1);
}

// The finger lifted beyond a star after a last move short of it: the stretch to the lift
// counts too.
TEST_F(MineSwipeTest, TheLastStretchBeforeTheLiftCounts) {
  const float r = reach();
  const eng::Vec2 from = beside(0, -3 * r), to = beside(0, 3 * r);
  eng::input().touchBegan(from);
  frames(1);
  eng::input().touchEnded(to);
  frames(3);
  EXPECT_EQ(comboShown(), 1);
}

// One long move along the whole row, from before its first star to past its last: every star,
// in order, as a combo.
TEST_F(MineSwipeTest, OneLongMoveAlongTheRowTakesEveryStarInOrder) {
  const auto at = starCentres();
  const int n = static_cast<int>(at.size());
  const eng::Vec2 a = at.begin()->second, b = at.rbegin()->second;
  eng::input().touchBegan({a.x - 2 * (b.x - a.x), a.y - 2 * (b.y - a.y)});
  frames(1);
  eng::input().touchMoved({b.x + 2 * (b.x - a.x), b.y + 2 * (b.y - a.y)});
  frames(2);
  EXPECT_EQ(comboShown(), n);
  eng::input().touchEnded({b.x + 2 * (b.x - a.x), b.y + 2 * (b.y - a.y)});
  frames(3);
}

}  // namespace
