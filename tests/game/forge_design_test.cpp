// The design draw by its rules, over many draws of the seeded engine: each family's numbers
// follow the chances the forge gives them (within five binomial deviations), and the collection
// keeps every design once in byte order.
#include "modes/forge/forge_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "case_name.h"
#include "data/store_keys.h"
#include "engine/random.h"
#include "engine/store.h"
#include "rules_fixture.h"

namespace {

using namespace forge;

// The chance that the percentage roll passes: r is spread evenly over [0.001, 100).
double rollPasses(double percent) { return std::clamp((percent - 0.001) / 99.999, 0.0, 1.0); }

// Each number's count against its expected share of n draws.
void expectCountsFollow(const std::map<int, int>& counts, const std::map<int, double>& expected,
                        int n) {
  for (const auto& [number, p] : expected) {
    const double mean = n * p, sigma = std::sqrt(n * p * (1 - p));
    const auto it = counts.find(number);
    const int got = it == counts.end() ? 0 : it->second;
    EXPECT_NEAR(got, mean, 5 * sigma + 3) << "design " << number << " (share " << p << ")";
  }
  for (const auto& [number, got] : counts)
    EXPECT_TRUE(expected.count(number)) << "design " << number << " drawn " << got << " times";
}

class DrawTest : public rulestest::RulesTest {};

using testcases::caseName;

// --- wood: from 27 down, design n with 100 P / (3 n 1.3^n) percent, the first success wins ---

struct WoodCase {
  const char* name;
  float power;
  int low, high;  // the most frequent designs lie here
};

class WoodDrawTest : public rulestest::RulesTest, public ::testing::WithParamInterface<WoodCase> {};

TEST_P(WoodDrawTest, TheHighestPassingTestWins) {
  const WoodCase& c = GetParam();
  std::map<int, double> expected;
  double noneHigher = 1;
  for (int d = kWoodDesigns; d >= 2; --d) {
    const double pass = rollPasses(100.0 * c.power / (3.0 * d * std::pow(1.3, d)));
    if (noneHigher * pass > 0) expected[d] = noneHigher * pass;
    noneHigher *= 1 - pass;
  }
  if (noneHigher > 0) expected[1] = noneHigher;

  constexpr int kDraws = 60000;
  std::map<int, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[drawWoodNumber(c.power, dice)];
  expectCountsFollow(counts, expected, kDraws);

  std::vector<std::pair<int, int>> byCount(counts.begin(), counts.end());
  std::sort(byCount.begin(), byCount.end(), [](auto a, auto b) { return a.second > b.second; });
  for (size_t i = 0; i < 4 && i < byCount.size(); ++i) {
    EXPECT_GE(byCount[i].first, c.low) << "rank " << i;
    EXPECT_LE(byCount[i].first, c.high) << "rank " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Powers, WoodDrawTest, ::testing::Values(
    WoodCase{"Ten", 10, 2, 5},
    WoodCase{"Thousand", 1000, 14, 18},
    WoodCase{"TenThousand", 10000, 22, 27}),
    caseName<WoodCase>);

TEST(WoodChance, SingleTestsAtPowerTen) {
  EXPECT_NEAR(woodChance(10, 4), 29.2, 0.1);
  EXPECT_NEAR(woodChance(10, 3), 50.6, 0.1);
  EXPECT_NEAR(woodChance(10, 2), 98.6, 0.1);
  EXPECT_GE(woodChance(10, 1), 100);
  // Design 27 at power 1000: about 1%.
  EXPECT_NEAR(woodChance(1000, 27), 1.03, 0.01);
}

TEST_F(DrawTest, WoodWithoutPowerIsAlwaysTheFirstDesign) {
  for (float power : {0.0f, -0.5f, -4333329.0f})
    for (int i = 0; i < 200; ++i) ASSERT_EQ(drawWoodNumber(power, dice), 1) << power;
  // A strong enough forge passes the very first test: design 27 always.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(drawWoodNumber(1e7f, dice), 27);
}

// --- metal: the rarest range first, each with (rarity + its chance) percent ---

struct MetalCase {
  const char* name;
  float rarity;
};

class MetalDrawTest : public rulestest::RulesTest,
                      public ::testing::WithParamInterface<MetalCase> {};

TEST_P(MetalDrawTest, RangesByRarityNumbersEvenWithinThem) {
  struct Range {
    double chance;
    int low, high;
  };
  const Range ranges[] = {
      {0.05, 100, 115}, {2.5, 85, 100}, {15.5, 70, 85}, {25, 50, 70}, {38.5, 30, 50}};
  const float r = GetParam().rarity;
  std::map<int, double> expected;
  double noneBefore = 1;
  auto spread = [&](double p, int low, int high) {
    for (int x = low; x <= high; ++x) expected[x] += p / (high - low + 1);
  };
  for (const Range& range : ranges) {
    const double pass = rollPasses(static_cast<float>(r + static_cast<float>(range.chance)));
    spread(noneBefore * pass, range.low, range.high);
    noneBefore *= 1 - pass;
  }
  spread(noneBefore, 1, 30);
  for (auto it = expected.begin(); it != expected.end();)
    it = it->second > 0 ? std::next(it) : expected.erase(it);

  constexpr int kDraws = 120000;
  std::map<int, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[drawMetalNumber(r, dice)];
  expectCountsFollow(counts, expected, kDraws);
}

INSTANTIATE_TEST_SUITE_P(Rarities, MetalDrawTest, ::testing::Values(
    MetalCase{"OneCopper", 200 / 123456.0f},
    MetalCase{"OnePlutonium", 333333 / 123456.0f},
    MetalCase{"FourPlutonium", 4 * 333333 / 123456.0f},
    // The top range's chance reaches 100%: always 100 to 115.
    MetalCase{"Certain", 100}),
    caseName<MetalCase>);

TEST_F(DrawTest, OnePlutoniumReachesTheTopRangeAboutOneTimeInThirtySix) {
  constexpr int kDraws = 40000;
  int top = 0;
  for (int i = 0; i < kDraws; ++i)
    if (drawMetalNumber(333333 / 123456.0f, dice) > 100) ++top;
  // 2.75% of draws come from 100 to 115; 15 of its 16 numbers lie above 100.
  const double p = 0.0275 * 15 / 16;
  EXPECT_NEAR(top, kDraws * p, 5 * std::sqrt(kDraws * p * (1 - p)));
}

TEST(DesignPaths, FamiliesAndNumbers) {
  EXPECT_EQ(woodDesign(27), "img/kata/wood/27.png");
  EXPECT_EQ(metalDesign(9), "img/kata/normal/9.png");
}

// --- the collection ---

struct CollectCase {
  const char* name;
  const char* before;  // nullptr: never written
  const char* design;
  const char* after;
  bool isNew;
};

class CollectionTest : public rulestest::RulesTest,
                       public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CollectionTest, EveryDesignOnceInByteOrder) {
  eng::Store& st = eng::store();
  const CollectCase& c = GetParam();
  if (c.before) st.setString(keys::kListUnlock, c.before);
  st.setInt(keys::qTotalKatanaUnlocked, 4);
  EXPECT_EQ(recordDesign(c.design, values), c.isNew);
  EXPECT_EQ(st.getString(keys::kListUnlock, "(unset)"), c.after);
  EXPECT_EQ(st.getInt(keys::qTotalKatanaUnlocked, 0), c.isNew ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectionTest, ::testing::Values(
    CollectCase{"First", nullptr, "img/kata/wood/3.png", "img/kata/wood/3.png", true},
    CollectCase{"FirstAfterEmpty", "", "img/kata/normal/1.png", "img/kata/normal/1.png", true},
    CollectCase{"AlreadyThere", "img/kata/normal/9.png|img/kata/wood/3.png", "img/kata/wood/3.png",
                "img/kata/normal/9.png|img/kata/wood/3.png", false},
    // Plain string order: metal 10 before metal 9, every metal before every wood.
    CollectCase{"TenBeforeNine", "img/kata/normal/9.png|img/kata/wood/3.png", "img/kata/normal/10.png",
                "img/kata/normal/10.png|img/kata/normal/9.png|img/kata/wood/3.png", true},
    CollectCase{"WoodAfterMetal", "img/kata/normal/115.png", "img/kata/wood/1.png",
                "img/kata/normal/115.png|img/kata/wood/1.png", true},
    CollectCase{"WoodTwentyBeforeThree", "img/kata/wood/3.png", "img/kata/wood/20.png",
                "img/kata/wood/20.png|img/kata/wood/3.png", true}),
    caseName<CollectCase>);

}  // namespace
