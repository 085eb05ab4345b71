// The rows of stars by their rules: 3 to 6 stars with probabilities 1/4, 3/8, 9/32 and 3/32,
// either direction equally often, every origin and slope in its range, the stars evenly spaced
// along the row, and the draws taken from the shared engine in their fixed order.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/random.h"
#include "modes/gem/gem_rules.h"
#include "modes/rules_io.h"

namespace {

constexpr float W = 480, H = 320;
constexpr int kDraws = 40000;

// A count within 4.5 standard deviations of its binomial expectation (a false alarm about once
// in 150000 runs of one check).
void expectNearShare(int count, int n, double p, const char* what) {
  const double mean = n * p, sd = std::sqrt(n * p * (1 - p));
  EXPECT_NEAR(count, mean, 4.5 * sd) << what;
}

TEST(StarRow, StarCountsFollowTheirProbabilities) {
  std::mt19937 engine(20260101);
  rules::EngineDice dice(engine);
  std::array<int, 7> counts{};
  int other = 0;
  for (int n = 0; n < kDraws; ++n) {
    const int c = gem::drawRow({W, H}, dice).count;
    if (c >= 3 && c <= 6) ++counts[c];
    else ++other;
  }
  EXPECT_EQ(other, 0);
  expectNearShare(counts[3], kDraws, 1.0 / 4, "3 stars");
  expectNearShare(counts[4], kDraws, 3.0 / 8, "4 stars");
  expectNearShare(counts[5], kDraws, 9.0 / 32, "5 stars");
  expectNearShare(counts[6], kDraws, 3.0 / 32, "6 stars");
}

TEST(StarRow, BothDirectionsComeEquallyOften) {
  std::mt19937 engine(7);
  rules::EngineDice dice(engine);
  int left = 0;
  for (int n = 0; n < kDraws; ++n)
    left += gem::drawRow({W, H}, dice).direction == gem::Direction::Left;
  expectNearShare(left, kDraws, 0.5, "leftward rows");
}

TEST(StarRow, OriginsSlopesAndStepsStayInTheirRanges) {
  std::mt19937 engine(99);
  rules::EngineDice dice(engine);
  float lowestDy = 1e9f, highestDy = -1e9f;
  for (int n = 0; n < kDraws; ++n) {
    const gem::Row row = gem::drawRow({W, H}, dice);
    SCOPED_TRACE(n);
    if (row.direction == gem::Direction::Left) {
      EXPECT_GE(row.origin.x, 0.5f * W);
      EXPECT_LE(row.origin.x, 0.7f * W);
      EXPECT_GE(row.origin.y, 0.35f * H);
      EXPECT_LE(row.origin.y, 0.58f * H);
    } else {
      EXPECT_GE(row.origin.x, 0.258f * W);
      EXPECT_LE(row.origin.x, 0.5f * W);
      EXPECT_GE(row.origin.y, 0.2f * H);
      EXPECT_LE(row.origin.y, 0.58f * H);
    }
    // The slope is a share of the width, not of the height.
    EXPECT_GE(row.dy, -0.035f * W);
    EXPECT_LE(row.dy, 0.025f * W);
    EXPECT_FLOAT_EQ(row.dx, 0.035f * W);
    lowestDy = std::min(lowestDy, row.dy);
    highestDy = std::max(highestDy, row.dy);
    const float step = row.direction == gem::Direction::Left ? -row.dx : row.dx;
    for (int i = 0; i < row.count; ++i) {
      EXPECT_NEAR(row.star(i).x, row.origin.x + static_cast<float>(i) * step, 1e-3f);
      EXPECT_NEAR(row.star(i).y, row.origin.y + static_cast<float>(i) * row.dy, 1e-3f);
    }
    if (::testing::Test::HasFailure()) break;
  }
  // The whole slope range is used, down to within a hair of its ends.
  EXPECT_LT(lowestDy, -0.034f * W);
  EXPECT_GT(highestDy, 0.024f * W);
}

// The draws are the direction, x, y, the slope, then a bound before every star; a seeded run
// replays them by hand to the same row.
TEST(StarRow, DrawsInTheirFixedOrder) {
  for (uint32_t seed : {1u, 2u, 3u, 40u, 500u}) {
    std::mt19937 engine(seed);
    rules::EngineDice dice(engine);
    const gem::Row row = gem::drawRow({W, H}, dice);
    // The replay draws from an engine of the same seed by the engine's rules.
    std::mt19937 replay(seed);
    auto integer = [&replay](int lo, int hi) { return eng::uniformInt(replay, lo, hi); };
    auto real = [&replay](double lo, double hi) { return eng::uniformReal(replay, lo, hi); };
    const int direction = integer(1, 2);
    const double x = direction == 2 ? real(0.5 * W, 0.7 * W) : real(0.258 * W, 0.5 * W);
    const double y = direction == 2 ? real(0.35 * H, 0.58 * H) : real(0.2 * H, 0.58 * H);
    const double dy = real(-0.035 * W, 0.025 * W);
    int count = 0;
    while (count < integer(3, 6)) ++count;
    SCOPED_TRACE(seed);
    EXPECT_EQ(static_cast<int>(row.direction), direction);
    EXPECT_FLOAT_EQ(row.origin.x, static_cast<float>(x));
    EXPECT_FLOAT_EQ(row.origin.y, static_cast<float>(y));
    EXPECT_FLOAT_EQ(row.dy, static_cast<float>(dy));
    EXPECT_EQ(row.count, count);
    // Nothing more was drawn: the next value matches the hand replay's next value.
    EXPECT_EQ(engine(), replay());
  }
}

}  // namespace
