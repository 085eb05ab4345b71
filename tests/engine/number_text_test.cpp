// Doubles as the shortest text that reads back, written without std::to_chars (which some
// standard libraries lack for double) and the same as it where it exists.
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

TEST(NumberText, KnownTexts) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.5, "0.5"},
      {0.1, "0.1"},  // not 0.10000000000000001
      {1.367, "1.367"},
      {20.0, "20"},
      {-2.5, "-2.5"},
      {1767225600.0, "1767225600"},  // a time: fixed, not 1.7672256e+09
      {2209032000.25, "2209032000.25"},
      {0.001, "0.001"},   // as long as 1e-03: fixed wins the tie
      {0.0001, "1e-04"},  // shorter than 0.0001
      {1e-5, "1e-05"},
      {123456.789, "123456.789"},
      {1e15, "1e+15"},
      {1e21, "1e+21"},
      {1e23, "1e+23"},
      {std::ldexp(1.0, 60), "1152921504606846976"},  // a whole number past 2^53: exact
      {9007199254740993.0, "9007199254740992"},
      {1.2345678901234568e+30, "1.2345678901234568e+30"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::ldexp(1.0, -1022) * 3, "6.675221575521604e-308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::shortestNumberText(c.v), c.text) << c.text;
}

TEST(NumberText, EveryTextReadsBackAsItsDouble) {
  std::mt19937_64 bits(11);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t b = bits();
    double v;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string text = eng::shortestNumberText(v);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

// Beside a power of two the gap below is half the gap above: the nearest decimal of the fewest
// digits may read back as the neighbour, and the one on the other side is the answer.
TEST(NumberText, PowersOfTwoAndTheirNeighboursMatchTheStandardLibrary) {
#if defined(__cpp_lib_to_chars) && defined(__GLIBCXX__)
  auto standard = [](double v) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
  };
  for (int k = -1074; k <= 1023; ++k) {
    const double p = std::ldexp(1.0, k);
    for (double v : {p, -p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)})
      ASSERT_EQ(eng::shortestNumberText(v), standard(v)) << "2^" << k;
  }
  std::mt19937_64 bits(5);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t b = bits();
    double v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isnan(v)) continue;
    ASSERT_EQ(eng::shortestNumberText(v), standard(v));
    const double whole = static_cast<double>(b >> (b % 64));
    ASSERT_EQ(eng::shortestNumberText(whole), standard(whole));
    const double millis = static_cast<double>(static_cast<int64_t>(b)) / 1000.0;
    ASSERT_EQ(eng::shortestNumberText(millis), standard(millis));
  }
#else
  GTEST_SKIP() << "no std::to_chars for double in this standard library to compare with";
#endif
}

}  // namespace
