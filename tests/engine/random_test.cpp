// The process-wide random engine and its rules: a seed gives the standard Mersenne Twister
// sequence, and integers, reals and shuffles are made from its outputs by our own rules, so the
// same seed draws the same numbers on every platform. The tables below were computed by the
// rules; each row is also checked against a second, plainer computation of the same rule over
// std::mt19937's raw outputs, so a change to either shows up.
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

namespace {

using namespace eng;

// --- the rules written out a second time, straight from their definitions ---

// Integer: of the 2^32 outputs, those whose scaled product has low bits below 2^32 mod n are
// thrown back; the value is the product's high bits. Counts the outputs used.
int plainInteger(std::mt19937& raw, int lo, int hi, int* outputs = nullptr) {
  const uint64_t n = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
  for (int used = 1;; ++used) {
    const uint64_t x = raw();
    if (n == (uint64_t{1} << 32)) {
      if (outputs) *outputs = used;
      return int32_t(uint32_t(int64_t(lo) + int64_t(x)));  // wraps into the int range
    }
    const unsigned __int128 product = (unsigned __int128)x * n;
    if (uint64_t(product % (uint64_t{1} << 32)) >= (uint64_t{1} << 32) % n) {
      if (outputs) *outputs = used;
      return int(int64_t(lo) + int64_t(product >> 32));
    }
  }
}

// Real: the 64-bit number second:first, rounded once to double, times 2^-64; then scaled.
double plainReal(std::mt19937& raw, double lo, double hi) {
  const uint64_t first = raw(), second = raw();
  double u = std::ldexp(static_cast<double>((second << 32) | first), -64);
  if (u == 1.0) u = 1.0 - 0x1p-53;
  double r = u * (hi - lo);
  r += lo;
  return r < hi ? r : std::nextafter(hi, lo);
}

TEST(Random, ASeedGivesTheStandardSequence) {
  seedRandom(5489);  // the default seed: its 10000th output is the published check value
  randomEngine().discard(9999);
  EXPECT_EQ(randomEngine()(), 4123659995u);
  seedRandom(7);
  std::mt19937 reference(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(randomEngine()(), reference());
}

TEST(Random, KnownIntegersForKnownSeeds) {
  const struct {
    uint32_t seed;
    int lo, hi;
    std::vector<int> draws;
  } cases[] = {
      // By hand: seed 5489's first output is 3499211612; 3499211612 * 10 = 8 * 2^32 + 632377752,
      // and 632377752 is not below 2^32 mod 10 = 6, so the first draw is 8.
      {5489, 0, 9, {8, 1, 9, 8, 1, 9, 9, 2}},
      {1, 1, 6, {3, 6, 5, 6, 1, 1, 2, 6}},
      {7, -30, 30, {-26, -17, 17, -11, -4, 29, 14, -3}},
      {42, 1, 5, {2, 4, 5, 1, 4, 4, 3, 3}},
      {20261223,
       0,
       INT_MAX,
       {648932, 751933800, 1107995275, 1266481332, 1953770240, 1120699695, 1039672639, 1304773856}},
      {3,
       INT_MIN,
       INT_MAX,
       {218175338, -1843722600, 893988089, 1460070019, -898057288, -1626381368, 46504192,
        297689877}},
  };
  for (const auto& c : cases) {
    RandomEngine ours(c.seed);
    std::mt19937 raw(c.seed);
    for (size_t i = 0; i < c.draws.size(); ++i) {
      SCOPED_TRACE(testing::Message()
                   << "seed " << c.seed << " [" << c.lo << ", " << c.hi << "] draw " << i);
      EXPECT_EQ(uniformInt(ours, c.lo, c.hi), c.draws[i]);
      EXPECT_EQ(plainInteger(raw, c.lo, c.hi), c.draws[i]);
    }
    EXPECT_EQ(ours, raw) << "as many outputs as the plain rule took";
  }
}

TEST(Random, KnownRealsForKnownSeeds) {
  const struct {
    uint32_t seed;
    double lo, hi;
    std::vector<double> draws;
  } cases[] = {
      {5489,
       0,
       1,
       {0.1354770042967805, 0.8350085899945795, 0.96886777112423139, 0.2210340429827049}},
      {7,
       0.1,
       2.1,
       {0.55467814992941367, 0.73794445562172628, 2.0564457924284083, 1.0111698156797631}},
      {11,
       -0.035 * 480,
       0.025 * 480,
       {-14.83276277138112, 2.3439451598936891, -11.20947009088921, 9.8769492525789175}},
      {2026,
       0,
       100,
       {76.660904433097357, 96.118853809614933, 96.286924508787592, 70.703473409845003}},
  };
  for (const auto& c : cases) {
    RandomEngine ours(c.seed);
    std::mt19937 raw(c.seed);
    for (size_t i = 0; i < c.draws.size(); ++i) {
      SCOPED_TRACE(testing::Message()
                   << "seed " << c.seed << " [" << c.lo << ", " << c.hi << ") draw " << i);
      EXPECT_EQ(uniformReal(ours, c.lo, c.hi), c.draws[i]);
      EXPECT_EQ(plainReal(raw, c.lo, c.hi), c.draws[i]);
    }
    EXPECT_EQ(ours, raw) << "two outputs a draw";
  }
}

TEST(Random, ManyDrawsAgreeWithThePlainRules) {
  // Ranges whose rejected share is large (n = 3 * 2^30 rejects a quarter of the outputs) as well
  // as the game's small ones.
  const int ranges[][2] = {{1, 5}, {0, 99}, {-30, 30}, {-1073741824, INT_MAX}, {0, 1}, {5, 5}};
  for (const auto& r : ranges) {
    RandomEngine ours(2024);
    std::mt19937 raw(2024);
    int rejections = 0;
    for (int i = 0; i < 20000; ++i) {
      int outputs = 0;
      const int want = plainInteger(raw, r[0], r[1], &outputs);
      rejections += outputs - 1;
      ASSERT_EQ(uniformInt(ours, r[0], r[1]), want)
          << "[" << r[0] << ", " << r[1] << "] draw " << i;
      ASSERT_EQ(ours, raw) << "[" << r[0] << ", " << r[1] << "] draw " << i
                           << " used another count of outputs";
    }
    if (r[0] == -1073741824) {
      EXPECT_NEAR(rejections, 20000 / 3, 400) << "a quarter of the outputs thrown back";
    }
  }
  for (uint32_t seed : {1u, 7u, 5489u, 20261223u, 4294967295u}) {
    RandomEngine ours(seed);
    std::mt19937 raw(seed);
    for (int i = 0; i < 5000; ++i)
      ASSERT_EQ(uniformReal(ours, 0.15 * 320, 0.85 * 320), plainReal(raw, 0.15 * 320, 0.85 * 320));
  }
}

TEST(Random, IntegersAreUnbiasedWhereModuloOrScalingAloneWouldNotBe) {
  // Over n = 3 * 2^30 values a plain x % n gives the lowest 2^30 values twice the share (1/2 in
  // place of 1/3), and a plain (x * n) >> 32 gives multiples of 3 half of all draws.
  RandomEngine e(77);
  int low = 0, multiplesOfThree = 0;
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    const int64_t v = int64_t(uniformInt(e, -1073741824, INT_MAX)) + 1073741824;
    low += v < (int64_t{1} << 30);
    multiplesOfThree += v % 3 == 0;
  }
  EXPECT_NEAR(double(low) / kDraws, 1.0 / 3, 0.02);
  EXPECT_NEAR(double(multiplesOfThree) / kDraws, 1.0 / 3, 0.02);
}

TEST(Random, EachDrawUsesAKnownNumberOfOutputs) {
  // The percentage rolls and gem draws depend on how many outputs each draw takes.
  const struct {
    const char* what;
    int outputs;
    void (*draw)();
  } cases[] = {
      {"real in [0, 1)", 2, [] { randomReal(0, 1); }},
      {"real in [5, 10)", 2, [] { randomReal(5, 10); }},
      {"integer in [1, 6]", 1, [] { randomInt(1, 6); }},
      {"integer in [0, 99]", 1, [] { randomInt(0, 99); }},
      {"integer in [4, 4]", 1, [] { randomInt(4, 4); }},
      {"the whole int range", 1, [] { randomInt(INT_MIN, INT_MAX); }},
      {"integer in [5, 1]", 0, [] { randomInt(5, 1); }},
      {"real in [2, 2)", 0, [] { randomReal(2, 2); }},
      {"float in [-1, 1)", 1, [] { uniformFloat(randomEngine(), -1, 1); }},
  };
  for (const auto& c : cases) {
    seedRandom(42);
    c.draw();
    std::mt19937 reference(42);
    reference.discard(static_cast<unsigned long long>(c.outputs));
    EXPECT_EQ(randomEngine(), reference) << c.what;
  }
}

TEST(Random, RangesHoldTheirEnds) {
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
    float f = uniformFloat(randomEngine(), -1, 1);
    ASSERT_GE(f, -1.0f);
    ASSERT_LT(f, 1.0f);
  }
  // Degenerate ranges give their low end.
  EXPECT_EQ(randomInt(4, 4), 4);
  EXPECT_EQ(randomInt(5, 1), 5);
  EXPECT_EQ(randomReal(2, 2), 2.0);
  EXPECT_EQ(randomReal(3, 1), 3.0);
}

TEST(Random, TheUnitAndTheScaledRealStayBelowTheirTops) {
  EXPECT_EQ(unitFromOutputs(0, 0), 0.0);
  EXPECT_EQ(unitFromOutputs(1, 0), 0x1p-64);
  EXPECT_EQ(unitFromOutputs(0, 0x80000000u), 0.5);
  const double top = unitFromOutputs(0xFFFFFFFFu, 0xFFFFFFFFu);  // 2^64 - 1 rounds to 2^64
  EXPECT_EQ(top, std::nextafter(1.0, 0.0));
  // u * 1 + 0.5 for the largest u is a tie that rounds to even, which is 1.5 itself: the top of
  // a half-open range, which the rule never gives.
  const double sum = top * 1.0 + 0.5;
  ASSERT_EQ(sum, 1.5) << "the case this guards against";
  EXPECT_EQ(realFromUnit(top, 0.5, 1.5), std::nextafter(1.5, 0.0));
  EXPECT_EQ(realFromUnit(0.0, 0.5, 1.5), 0.5);
  EXPECT_EQ(realFromUnit(0.5, -2, 2), 0.0);
}

TEST(Random, KnownFloatsForAKnownSeed) {
  // One output each, its top 24 bits: exact in single precision, so the same on every platform.
  RandomEngine ours(8);
  std::mt19937 raw(8);
  for (float want : {0.746858716f, -0.977771163f, 0.937081218f, -0.521120906f}) {
    EXPECT_EQ(uniformFloat(ours, -1, 1), want);
    EXPECT_EQ(float(raw() >> 8) / 16777216.0f * 2.0f - 1.0f, want);
  }
}

TEST(Random, ShuffleIsAPermutationThatReachesEveryPlace) {
  RandomEngine e(12);
  std::vector<int> v(8);
  std::iota(v.begin(), v.end(), 0);
  shuffle(e, v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int>{2, 6, 0, 7, 5, 4, 3, 1})) << "the order seed 12 gives";
  std::mt19937 raw(12);
  std::vector<int> plain(8);
  std::iota(plain.begin(), plain.end(), 0);
  for (int n = 8; n > 1; --n)
    std::swap(plain[size_t(plainInteger(raw, 0, n - 1))], plain[size_t(n - 1)]);
  EXPECT_EQ(plain, v);
  // Where the first item lands, over many shuffles: every place, about equally often.
  std::vector<int> landed(5, 0);
  for (int i = 0; i < 5000; ++i) {
    std::vector<int> w{0, 1, 2, 3, 4};
    shuffle(e, w.begin(), w.end());
    ++landed[size_t(std::find(w.begin(), w.end(), 0) - w.begin())];
  }
  for (int count : landed) EXPECT_NEAR(count, 1000, 100);
  std::vector<int> empty, one{9};
  shuffle(e, empty.begin(), empty.end());
  shuffle(e, one.begin(), one.end());
  EXPECT_EQ(one, std::vector<int>{9});
}

}  // namespace
