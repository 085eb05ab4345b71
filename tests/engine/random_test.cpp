// The process-wide random engine: a seed gives the standard Mersenne Twister sequence, integers
// cover their closed range, reals their half-open one, and one real takes exactly two 32-bit
// outputs (the game's percentage rolls and gem draws depend on how many outputs each draw uses).
#include "engine/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace eng;

TEST(Random, ASeedGivesTheStandardSequence) {
  seedRandom(5489);  // the default seed: its 10000th output is the published check value
  randomEngine().discard(9999);
  EXPECT_EQ(randomEngine()(), 4123659995u);
  seedRandom(7);
  std::mt19937 reference(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(randomEngine()(), reference());
}

TEST(Random, EachDrawUsesAsManyOutputsAsTheStandardDistributions) {
  const struct {
    const char* what;
    int outputs;  // 32-bit outputs one draw takes
    void (*draw)();
  } cases[] = {
      {"real in [0, 1)", 2, [] { randomReal(0, 1); }},
      {"real in [5, 10)", 2, [] { randomReal(5, 10); }},
      {"integer in [1, 6]", 1, [] { randomInt(1, 6); }},
      {"integer in [0, 99]", 1, [] { randomInt(0, 99); }},
  };
  for (const auto& c : cases) {
    seedRandom(42);
    c.draw();
    std::mt19937 reference(42);
    reference.discard(static_cast<unsigned long long>(c.outputs));
    EXPECT_EQ(randomEngine()(), reference()) << c.what;
  }
}

TEST(Random, IntegersCoverTheClosedRangeAndRealsStayBelowTheTop) {
  seedRandom(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = randomInt(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2})) << "both ends are reachable";
  for (int i = 0; i < 2000; ++i) {
    double r = randomReal(1, 1.5);
    ASSERT_GE(r, 1.0);
    ASSERT_LT(r, 1.5);
  }
  // Degenerate ranges give their low end and touch nothing.
  seedRandom(9);
  EXPECT_EQ(randomInt(4, 4), 4);
  EXPECT_EQ(randomInt(5, 1), 5);
  EXPECT_EQ(randomReal(2, 2), 2.0);
  std::mt19937 reference(9);
  reference.discard(1);  // randomInt(4, 4) still draws once, as the standard distribution does
  EXPECT_EQ(randomEngine()(), reference());
}

}  // namespace
