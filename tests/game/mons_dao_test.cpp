// Slime pictures by level, drawn on the null renderer from small pictures of known sizes in a
// scratch asset folder. Draws are checked against their ranges, never one seed's values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>

#include "data/mons_dao.h"
#include "engine/director.h"
#include "engine/physics.h"
#include "engine/render/null_renderer.h"
#include "game_fixture.h"

namespace {

using gametest::StoreTest;

// Body n is (60 + 2n) x 50 pixels, every face 40 x 30, every wing 150 x 90.
eng::Size bodySize(int n) { return {float(60 + 2 * n), 50}; }

// Sprites are built from real picture files of known size, so the layout figures can be worked out
// by hand. The asset root and the current renderer are global settings, which is why TearDown
// resets both.
class MonsDAOTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // ASSERT_TRUE returns from the function it stands in, here the lambda. A failed write is
    // reported, but SetUp goes on with the next picture.
    auto png = [&](const std::string& rel, int w, int h) {
      eng::Image img{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)};
      auto path = scratch() / rel;
      std::filesystem::create_directories(path.parent_path());
      ASSERT_TRUE(eng::writePng(img, path.string()));
    };
    // The widths differ from picture to picture, 62 for s1 up to 94 for s17, so a scale worked out
    // from the wrong body would show.
    for (int n = 1; n <= 17; ++n)
      png("img/mons/slime/s" + std::to_string(n) + ".png", int(bodySize(n).width), 50);
    for (int n = 1; n <= 24; ++n) png("img/mons/face/f" + std::to_string(n) + ".png", 40, 30);
    for (int n = 1; n <= 5; ++n) png("img/mons/wing/w" + std::to_string(n) + ".png", 150, 90);
    eng::setAssetRoot(scratch().string());
    eng::setCurrentRenderer(&renderer_);
    // With a factor of 1 the pixel sizes above are also the content sizes that the cases compare
    // with.
    eng::Director::get().setContentScaleFactor(1);
  }
  void TearDown() override {
    // renderer_ is a member of the fixture and is destroyed with it, so the global pointer has to
    // be cleared first or it would dangle.
    eng::setCurrentRenderer(nullptr);
    eng::setAssetRoot(gametest::sourceAssets());
    StoreTest::TearDown();
  }
  // The number in a picture path such as "img/mons/slime/s12.png".
  static int pictureNumber(const std::string& path, const char* pattern) {
    // The -1 stays when the path does not match the pattern, and it then fails the lower bound of
    // the range checks.
    int n = -1;
    std::sscanf(path.c_str(), pattern, &n);
    return n;
  }
  // Finds a colour's place in the tint table, or -1 when it is not there, which lies below every
  // expected range.
  static int tintIndex(eng::Color3 c) {
    for (size_t i = 0; i < MonsDAO::kTints.size(); ++i)
      if (MonsDAO::kTints[i] == c) return int(i);
    return -1;
  }

  MonsDAO& dao = *MonsDAO::getInstance();
  eng::NullRenderer renderer_;
};

// A level with the body numbers and tint indexes it may draw, both ends included. Level 62, for
// example, draws bodies 2 to 6 and tints 1 to 3.
struct RangeCase {
  int level;
  int bodyLo, bodyHi;
  int tintLo, tintHi;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << "level " << c.level; }

class SlimeRangeTest : public MonsDAOTest, public ::testing::WithParamInterface<RangeCase> {};

// Compares the declared ranges first, then draws slimes and reads the body number from the texture
// path and the tint from the colour. If the draws are even, one given value out of 17 is missed in
// 400 draws with a chance of (16/17)^400, about 3 in 100 billion, so a failure here points to the
// code and not to bad luck.
TEST_P(SlimeRangeTest, BodiesAndTintsComeFromTheLevelsRanges) {
  const auto& c = GetParam();
  EXPECT_EQ(MonsDAO::bodyRange(c.level), std::make_pair(c.bodyLo, c.bodyHi));
  EXPECT_EQ(MonsDAO::tintRange(c.level), std::make_pair(c.tintLo, c.tintHi));
  std::set<int> bodies, tints;
  for (int i = 0; i < 400; ++i) {
    auto slime = dao.getRdSlime(c.level);
    int s = pictureNumber(slime->getTexturePath(), "img/mons/slime/s%d.png");
    int t = tintIndex(slime->getColor());
    // These are ASSERTs so that a wrong range stops at the first bad draw and does not report up
    // to 400 of them.
    ASSERT_GE(s, c.bodyLo);
    ASSERT_LE(s, c.bodyHi);
    ASSERT_GE(t, c.tintLo);
    ASSERT_LE(t, c.tintHi);
    bodies.insert(s);
    tints.insert(t);
  }
  // Both ends of each range are drawn (400 draws over at most 17 values).
  EXPECT_TRUE(bodies.count(c.bodyLo) && bodies.count(c.bodyHi));
  EXPECT_TRUE(tints.count(c.tintLo) && tints.count(c.tintHi));
}

// The levels stand on both sides of the steps: 19 and 20 go from bodies 1-2 to 1-3, 59 and 60 from
// 1-5 to 2-6, 299 and 300 from 13-17 to 1-17. The tints follow the remainder by five: 19 leaves 4
// and gives 3-5, 20 leaves 0 and gives 0-1, 1003 leaves 3 and gives 2-4.
INSTANTIATE_TEST_SUITE_P(Cases, SlimeRangeTest, ::testing::Values(
    RangeCase{0, 1, 2, 0, 1}, RangeCase{1, 1, 2, 0, 2}, RangeCase{19, 1, 2, 3, 5},
    RangeCase{20, 1, 3, 0, 1}, RangeCase{39, 1, 3, 3, 5}, RangeCase{40, 1, 5, 0, 1},
    RangeCase{59, 1, 5, 3, 5}, RangeCase{60, 2, 6, 0, 1}, RangeCase{62, 2, 6, 1, 3},
    RangeCase{280, 13, 17, 0, 1}, RangeCase{299, 13, 17, 3, 5}, RangeCase{300, 1, 17, 0, 1},
    RangeCase{1003, 1, 17, 2, 4},
    // A negative level draws as level 0 (its tint index would fall below the table).
    RangeCase{-1, 1, 2, 0, 1}, RangeCase{-37, 1, 2, 0, 1}));

TEST_F(MonsDAOTest, OrangeOnlyAtLevelsOneBelowAMultipleOfFive) {
  for (int level = 0; level < 60; ++level) {
    auto [lo, hi] = MonsDAO::tintRange(level);
    // Both sides are truth values, so this demands index 5 at levels 4, 9, 14 and so on, and
    // forbids it at the levels between.
    EXPECT_EQ(hi >= 5, level % 5 == 4) << level;
    if (level % 5 == 0) {
      EXPECT_LE(hi, 1) << level;
    }
  }
}

TEST_F(MonsDAOTest, SlimeSitsAtTheDefaultPlaceWithItsFaceOnTop) {
  for (int level : {0, 45, 300}) {
    auto slime = dao.getRdSlime(level);
    EXPECT_EQ(slime->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    // The place is a fraction of a 480 x 320 area, which comes to x 400.8 and y 256.
    EXPECT_FLOAT_EQ(slime->getPositionX(), 0.835f * 480);
    EXPECT_FLOAT_EQ(slime->getPositionY(), 0.8f * 320);
    EXPECT_EQ(slime->getScale(), 1.0f);
    // The slime comes back unattached and without physics, so the caller has to add it to a scene.
    // In the winged form it is the wing that carries the physics body.
    EXPECT_EQ(slime->getParent(), nullptr);
    EXPECT_EQ(slime->getPhysicsBody(), nullptr);

    ASSERT_EQ(slime->getChildrenCount(), 1u);
    auto face = std::dynamic_pointer_cast<eng::Sprite>(slime->getChildren()[0]);
    ASSERT_TRUE(face);
    int f = pictureNumber(face->getTexturePath(), "img/mons/face/f%d.png");
    EXPECT_GE(f, 1);
    EXPECT_LE(f, 24);
    EXPECT_EQ(face->getLocalZOrder(), 1);
    EXPECT_EQ(face->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    // With body s1, 62 x 50, the face belongs at (31, 25) and must appear 0.65 * 62 = 40.3 wide,
    // so its 40 pixel picture gets a scale of 1.0075.
    const eng::Size body = slime->getContentSize();
    EXPECT_FLOAT_EQ(face->getPositionX(), body.width / 2);
    EXPECT_FLOAT_EQ(face->getPositionY(), body.height / 2);
    // 0.65 of the body's width, whatever the two pictures' sizes.
    EXPECT_NEAR(face->getContentSize().width * face->getScale(), 0.65f * body.width, 1e-3);
    EXPECT_EQ(face->getColor(), eng::colors::white);  // the tint is the body's alone
  }
}

// The wing is the parent and the slime its child, so moving or scaling the wing takes the slime
// along. Several rounds are needed because both pictures are drawn at random.
TEST_F(MonsDAOTest, WingedSlimeIsAWingHoldingTheBody) {
  for (int i = 0; i < 20; ++i) {
    auto wing = dao.getRdESlime(65);
    int w = pictureNumber(wing->getTexturePath(), "img/mons/wing/w%d.png");
    EXPECT_GE(w, 1);
    EXPECT_LE(w, 5);
    ASSERT_EQ(wing->getChildrenCount(), 1u);
    auto slime = std::dynamic_pointer_cast<eng::Sprite>(wing->getChildren()[0]);
    ASSERT_TRUE(slime);
    int s = pictureNumber(slime->getTexturePath(), "img/mons/slime/s%d.png");
    // This has to hold before going on, because s is used below to work out the width the wings
    // must span.
    ASSERT_GE(s, 2);
    ASSERT_LE(s, 6);
    EXPECT_EQ(slime->getLocalZOrder(), 1);
    // This scale is relative to the wing, whose own scale depends on the body drawn. For s5 the
    // body is 70 wide, the wings span 1.35 * 70 = 94.5, and the wing's scale is 94.5 / 150 = 0.63.
    EXPECT_FLOAT_EQ(slime->getScale(), 0.58f);
    // The position is in the wing's own unscaled coordinates, so the centre is (75, 45) whatever
    // the wing's scale.
    EXPECT_FLOAT_EQ(slime->getPositionX(), 150.0f / 2);
    EXPECT_FLOAT_EQ(slime->getPositionY(), 90.0f / 2);
    // The wings span 1.35 of the slime's width at scale 1.
    EXPECT_NEAR(wing->getScale() * 150.0f, 1.35f * bodySize(s).width, 1e-3);
    EXPECT_EQ(wing->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));

    auto body = wing->getPhysicsBody();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->shape(), eng::PhysicsBody::Shape::Circle);
    EXPECT_FLOAT_EQ(body->radius(), 0.45f * 150.0f);  // the wing picture's width, unscaled
    EXPECT_EQ(body->getContactTestBitmask(), 1u);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_FLOAT_EQ(body->material().density, 0.1f);
    EXPECT_FLOAT_EQ(body->material().restitution, 0.5f);
    EXPECT_FLOAT_EQ(body->material().friction, 0.5f);
  }
}

TEST_F(MonsDAOTest, MissingPicturesLeaveAValidSlime) {
  // This folder is not created, so no picture can be loaded. The wing must still come with its
  // slime and its physics body, since code that uses them would otherwise meet a null or an empty
  // child list.
  eng::setAssetRoot((scratch() / "nothing").string());
  auto wing = dao.getRdESlime(5);
  ASSERT_TRUE(wing);
  EXPECT_EQ(wing->getChildrenCount(), 1u);
  EXPECT_TRUE(wing->getPhysicsBody());
}

// The two ends of the roll do not depend on chance: 0 must never succeed and a figure above 100
// must always succeed. The loop is there because a single lucky draw would prove little.
TEST_F(MonsDAOTest, RollFollowsTheSharedRule) {
  for (int i = 0; i < 500; ++i) {
    EXPECT_FALSE(dao.getranDomPer(0.0f));
    EXPECT_TRUE(dao.getranDomPer(100.5f));
  }
}

}  // namespace
