// The '|' codec, field reading, name cleaning, saturating sums and the percentage roll.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>

#include "common/codec.h"
#include "common/compact_number.h"
#include "common/numbers.h"
#include "common/percent_roll.h"
#include "engine/random.h"

namespace {

using Items = std::vector<std::string>;
// The ends at which the 32-bit readers and sums must stop.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A text and the items expected from splitting it at '|'.
struct SplitCase {
  const char* text;
  Items items;
};
// Quotes the text so that empty input and outer spaces can be seen in a failure.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << "text '" << c.text << "'"; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsAsTheListRulesSay) {
  EXPECT_EQ(codec::splitString(GetParam().text, '|'), GetParam().items) << GetParam().text;
}

// Each separator closes an item, even an empty one, and what follows the last separator counts
// only if it is not empty. So "a|||" closes "a", "" and "" and adds nothing more.
INSTANTIATE_TEST_SUITE_P(Cases, SplitTest, ::testing::Values(
    SplitCase{"", {}},
    SplitCase{"Kt1", {"Kt1"}},
    SplitCase{"Kt1|Kt2|Kt3", {"Kt1", "Kt2", "Kt3"}},
    SplitCase{"Kt1|Kt2|", {"Kt1", "Kt2"}},       // trailing separator: no empty last item
    SplitCase{"|Kt1|Kt2", {"", "Kt1", "Kt2"}},   // leading separator: empty first item
    SplitCase{"a||b", {"a", "", "b"}},           // doubled: empty item between
    SplitCase{"|", {""}},                        // one separator: one empty item
    SplitCase{"||", {"", ""}},
    SplitCase{"a|||", {"a", "", ""}},
    SplitCase{" a | b ", {" a ", " b "}}));  // spaces are part of items

// The reverse direction: items and the text they must join into.
struct JoinCase {
  Items items;
  const char* text;
};
void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.items.size() << " items to '" << c.text << "'";
}

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, JoinsWithOneSeparatorBetweenItems) {
  // Separators go between items only, so n items give n - 1 of them. Two empty items become "|",
  // which splitString reads back as one empty item, so the two functions are not exact inverses.
  EXPECT_EQ(codec::dataToString(GetParam().items), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinTest, ::testing::Values(
    JoinCase{{}, ""},
    JoinCase{{"Kt1"}, "Kt1"},
    JoinCase{{"a", "", "b"}, "a||b"},
    JoinCase{{"", "a"}, "|a"},
    JoinCase{{"a", ""}, "a|"},
    JoinCase{{"", ""}, "|"},
    JoinCase{{"1", "Katana 1", "img/kata/normal/3.png", "35", "185", "185", "0", "0"},
             "1|Katana 1|img/kata/normal/3.png|35|185|185|0|0"}));

// For example, "|a" splits into "" and "a" and joins back to "|a". A text such as "a|" is absent
// because it splits into "a" alone and the final separator is lost.
TEST(Codec, JoinUndoesSplitForListsWithoutATrailingSeparator) {
  for (const char* text : {"", "a", "a|b", "|a", "a||b", "Gem1|Gem2|Gem3"})
    EXPECT_EQ(codec::dataToString(codec::splitString(text, '|')), text) << text;
}

// A field's text and the int32 that must be read from it.
struct FieldCase {
  const char* field;
  int32_t value;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << "field '" << c.field << "'"; }

class FieldToIntTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldToIntTest, ReadsSignAndDigitsAndIgnoresTheRest) {
  // Leading spaces are skipped, one sign is accepted, and digits are read up to the first other
  // character. Without digits at that point the result is 0, so "x12" gives 0 while "12abc" gives
  // 12.
  EXPECT_EQ(codec::fieldToInt(GetParam().field), GetParam().value) << GetParam().field;
}

// The two int32 ends must be read exactly, and 2147483648, one past the upper end, must stay at
// the maximum.
INSTANTIATE_TEST_SUITE_P(Cases, FieldToIntTest, ::testing::Values(
    FieldCase{"", 0}, FieldCase{"abc", 0}, FieldCase{"0", 0}, FieldCase{"185", 185},
    FieldCase{"-7", -7}, FieldCase{"+5", 5}, FieldCase{"  42x", 42}, FieldCase{"3.9", 3},
    FieldCase{"12abc", 12}, FieldCase{"-", 0}, FieldCase{"x12", 0},
    FieldCase{"2147483647", kMax}, FieldCase{"-2147483648", kMin},
    // Beyond the int32 range the value saturates instead of wrapping.
    FieldCase{"2147483648", kMax}, FieldCase{"99999999999999999999", kMax},
    FieldCase{"-99999999999", kMin}));

// The same shape as FieldCase with a 64-bit expectation.
struct Field64Case {
  const char* field;
  int64_t value;
};
void PrintTo(const Field64Case& c, std::ostream* os) { *os << "field '" << c.field << "'"; }

class FieldToInt64Test : public ::testing::TestWithParam<Field64Case> {};

// Damage and HP past 32 bits read back exactly; what the 32-bit reader reads 0 reads 0 here too.
TEST_P(FieldToInt64Test, ReadsEveryDigitUpToTheInt64Ends) {
  EXPECT_EQ(codec::fieldToInt64(GetParam().field), GetParam().value) << GetParam().field;
}

// The ends for the 64-bit readers and sums below.
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so a reader going through floating
// point would fail here. 9223372036854775808 is one past the maximum and must saturate.
INSTANTIATE_TEST_SUITE_P(Cases, FieldToInt64Test, ::testing::Values(
    Field64Case{"", 0}, Field64Case{"abc", 0}, Field64Case{"-", 0}, Field64Case{"185", 185},
    Field64Case{"-7", -7}, Field64Case{"  42x", 42}, Field64Case{"3.9", 3},
    Field64Case{"2147483648", 2147483648}, Field64Case{"1000000000000", 1000000000000},
    Field64Case{"9007199254740993", 9007199254740993},
    Field64Case{"9223372036854775807", kMax64}, Field64Case{"-9223372036854775808", kMin64},
    Field64Case{"9223372036854775808", kMax64}, Field64Case{"99999999999999999999999", kMax64},
    Field64Case{"-9223372036854775809", kMin64}, Field64Case{"-99999999999999999999999", kMin64}));

TEST(Codec, SixtyFourBitFieldsWriteAndReadBackExactly) {
  // Covers a value just past int32, one past the exact range of a double, and both int64 ends. The
  // minimum matters because its magnitude has no positive int64 counterpart.
  for (int64_t v : {int64_t{0}, int64_t{2147483648}, int64_t{9007199254740993}, kMax64, kMin64})
    EXPECT_EQ(codec::fieldToInt64(codec::formatInt(v)), v) << v;
}

// A separator left in a name would shift the later fields of a '|' record, so the character is
// removed, not escaped. A name made only of separators becomes empty.
TEST(Codec, CleanFieldRemovesEverySeparator) {
  EXPECT_EQ(codec::cleanField("Blade|of|dawn|"), "Bladeofdawn");
  EXPECT_EQ(codec::cleanField("|"), "");
  EXPECT_EQ(codec::cleanField("plain"), "plain");
}

// The limit counts code points, while the size of text counts bytes.
struct ClampCase {
  std::string text;
  size_t max;
  std::string expected;
};
// Prints sizes rather than the text, which is long and partly not ASCII.
void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << c.text.size() << " bytes to " << c.max << " code points";
}

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTest, KeepsWholeCodePointsOnly) {
  // A cut by bytes would split a multi-byte character. With a limit of 3, "ab" and a three-byte
  // character stay whole, five bytes in total.
  EXPECT_EQ(codec::clampCodePoints(GetParam().text, GetParam().max), GetParam().expected);
}

// Repeats s n times; zero or a negative n gives an empty string.
std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The literals are broken before "cd" because a hex escape takes in as many hex digits as follow,
// and c and d are hex digits.
INSTANTIATE_TEST_SUITE_P(Cases, ClampTest, ::testing::Values(
    ClampCase{times("a", 30), 24, times("a", 24)},
    ClampCase{times("a", 24), 24, times("a", 24)},
    ClampCase{"", 24, ""},
    ClampCase{times("\xC3\xA9", 30), 24, times("\xC3\xA9", 24)},              // é: 2 bytes
    ClampCase{times("\xE5\x88\x80", 25), 24, times("\xE5\x88\x80", 24)},      // 刀: 3 bytes
    ClampCase{times("\xF0\x9F\x97\xA1", 26), 24, times("\xF0\x9F\x97\xA1", 24)},  // 4 bytes
    ClampCase{"ab\xE5\x88\x80" "cd", 3, "ab\xE5\x88\x80"},
    ClampCase{"ab\xE5\x88\x80" "cd", 2, "ab"}));

TEST(Codec, RecordsFormatRoundedNumbersWithoutDecimals) {
  // Rounding goes to the nearest whole number, also below zero: -3.7 gives -4, not -3. The 3.7e12
  // case requires plain digits past the int32 range, with no exponent.
  EXPECT_EQ(codec::formatRounded(35.0), "35");
  EXPECT_EQ(codec::formatRounded(12.95), "13");
  EXPECT_EQ(codec::formatRounded(2.45), "2");
  EXPECT_EQ(codec::formatRounded(-3.7), "-4");
  EXPECT_EQ(codec::formatRounded(3.7e12), "3700000000000");
  EXPECT_EQ(codec::formatInt(-12), "-12");
}

// --- saturating numbers ---

struct AddCase {
  int32_t a;
  // The addend is 64-bit, so it can lie far outside int32 while the sum must still stop at the
  // int32 ends.
  int64_t b;
  int32_t sum;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.a << " plus " << c.b; }

class SaturatingAddTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(SaturatingAddTest, StopsAtTheInt32Ends) {
  EXPECT_EQ(saturatingAdd(GetParam().a, GetParam().b), GetParam().sum);
}

// kMax - 5 plus 5 lands exactly on the end, while plus 212 would pass it by 207 and is held there.
// Opposite ends do not saturate: kMax plus kMin is -1.
INSTANTIATE_TEST_SUITE_P(Cases, SaturatingAddTest, ::testing::Values(
    AddCase{0, 212, 212}, AddCase{100, -30, 70}, AddCase{kMax - 5, 5, kMax},
    AddCase{kMax - 5, 212, kMax}, AddCase{kMax, 1, kMax}, AddCase{kMin, -1, kMin},
    AddCase{kMin + 3, -10, kMin}, AddCase{kMax, kMin, -1},
    AddCase{5, std::numeric_limits<int64_t>::max(), kMax},
    AddCase{-5, std::numeric_limits<int64_t>::min(), kMin}));

// One pair of operands serves both functions, so each case lists its sum and its product.
struct Add64Case {
  int64_t a, b, sum, product;
};
void PrintTo(const Add64Case& c, std::ostream* os) { *os << c.a << " and " << c.b; }

class Saturating64Test : public ::testing::TestWithParam<Add64Case> {};

TEST_P(Saturating64Test, StopsAtTheInt64Ends) {
  EXPECT_EQ(saturatingAdd64(GetParam().a, GetParam().b), GetParam().sum);
  EXPECT_EQ(saturatingMul64(GetParam().a, GetParam().b), GetParam().product);
}

// 3037000500 is the smallest whole number whose square passes the int64 maximum, so its product
// saturates while its sum is exact. The minimum times -1 is one more than the maximum and also
// saturates; operands of opposite sign saturate at the minimum.
INSTANTIATE_TEST_SUITE_P(Cases, Saturating64Test, ::testing::Values(
    Add64Case{2000000000, 241967458, 2241967458, 483934916000000000},
    Add64Case{kMax64 - 5, 5, kMax64, kMax64}, Add64Case{kMax64, 1, kMax64, kMax64},
    Add64Case{kMin64, -1, kMin64, kMax64}, Add64Case{kMin64 + 3, -10, kMin64, kMax64},
    Add64Case{kMax64, kMin64, -1, kMin64}, Add64Case{-3, 4, 1, -12},
    Add64Case{3037000500, 3037000500, 6074001000, kMax64},
    Add64Case{-3037000500, 3037000500, 0, kMin64}));

// The fraction is dropped, so -212.75 gives -212 and not -213. NaN has no nearest end and must
// give 0.
TEST(Numbers, DoublesConvertTowardZeroAndSaturate) {
  EXPECT_EQ(saturateToInt32(212.75), 212);
  EXPECT_EQ(saturateToInt32(-212.75), -212);
  EXPECT_EQ(saturateToInt32(3e9), kMax);
  EXPECT_EQ(saturateToInt32(-3e9), kMin);
  EXPECT_EQ(saturateToInt32(std::numeric_limits<double>::infinity()), kMax);
  EXPECT_EQ(saturateToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

// 2147483648 is the first second an int32 cannot hold. Fractions are dropped, and values beyond
// int64 stop at its ends.
TEST(Numbers, TimesKeepSixtyFourBitsPast2038) {
  EXPECT_EQ(timeFromDouble(2147483648.0), int64_t{2147483648});  // 2038-01-19 03:14:08
  EXPECT_EQ(timeFromDouble(4102444800.5), int64_t{4102444800});  // 2100
  EXPECT_EQ(timeFromDouble(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(timeFromDouble(-1e300), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(timeFromDouble(std::numeric_limits<double>::quiet_NaN()), 0);
}

// --- the percentage roll ---

TEST(PercentRoll, KnownRollsForAKnownSeed) {
  // Seed 5489's first two outputs make u = 0.1354770042967805 (the engine's real rule), so
  // r = 0.001 + u * 99.99900000001 = 13.548565 in single precision.
  const struct {
    float percent;
    bool success;
  } cases[] = {{13.549f, true}, {13.548f, false}, {100.0f, true}, {0.001f, false}};
  // The seed is set again for each case, so the four percentages are all compared with the same
  // draw of about 13.5486.
  for (const auto& c : cases) {
    eng::seedRandom(5489);
    EXPECT_EQ(percentRoll(c.percent), c.success) << c.percent;
  }
}

// A second generator with the same seed runs in step with the engine's, two outputs per roll. An
// extra or missing draw in percentRoll would put the two out of step for the rolls that follow.
TEST(PercentRoll, EachRollUsesTheEngineUnitOfItsTwoOutputs) {
  for (uint32_t seed : {1u, 7u, 20261223u}) {
    eng::seedRandom(seed);
    std::mt19937 raw(seed);
    for (int i = 0; i < 500; ++i) {
      const uint64_t first = raw(), second = raw();
      // The second output supplies the high 32 bits and the first the low ones; the 64-bit number
      // is then scaled by 2^-64. Swapping them would give a different unit for the same seed.
      const double u = std::ldexp(static_cast<double>((second << 32) | first), -64);
      // Percentages run through 0 to 100 and start again, so the rolls meet low, middle and high
      // chances.
      const float percent = static_cast<float>(i % 101);
      ASSERT_EQ(percentRoll(percent), percentRollWith(u, percent))
          << "seed " << seed << " roll " << i;
    }
  }
}

TEST(PercentRoll, DrawTakesTwoEngineOutputs) {
  eng::seedRandom(99);
  // The state is copied by value before the roll, so the copy does not move with the engine.
  std::mt19937 copy = eng::randomEngine();
  percentRoll(50);
  // Comparing the whole generator state shows that exactly two outputs were used, whatever the
  // roll returned.
  copy.discard(2);
  EXPECT_EQ(eng::randomEngine(), copy);
}

// A fixed unit instead of a seed, so that a draw can be placed exactly at a bound.
struct RollCase {
  double u;
  float percent;
  bool success;
};
void PrintTo(const RollCase& c, std::ostream* os) {
  *os << "u " << std::setprecision(12) << c.u << " percent " << c.percent;
}

class RollBoundsTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollBoundsTest, SucceedsWhenTheSinglePrecisionDrawIsBelowThePercent) {
  // The comparison is strict. A unit of 0.5 draws 0.001 + 0.5 x 99.999 = 50.0005, which fails
  // against 50 and succeeds against 50.001.
  EXPECT_EQ(percentRollWith(GetParam().u, GetParam().percent), GetParam().success)
      << "u " << GetParam().u << " percent " << GetParam().percent;
}

// The unit made from the highest value of both 32-bit outputs, the top of the range.
const double kLastU = eng::unitFromOutputs(0xFFFFFFFFu, 0xFFFFFFFFu);

// A chance of 100 fails on the very last unit because the draw is then equal to it, not below it.
INSTANTIATE_TEST_SUITE_P(Cases, RollBoundsTest, ::testing::Values(
    RollCase{0.0, 0.0f, false},        // the smallest draw is 0.001
    RollCase{0.0, 0.001f, false},
    RollCase{0.0, 0.0011f, true},
    RollCase{0.5, 50.0f, false},       // r = 50.0005
    RollCase{0.5, 50.001f, true},
    RollCase{kLastU, 100.0f, false},   // the largest draw rounds to 100 in single precision
    RollCase{kLastU, 100.01f, true},
    RollCase{kLastU, 1e9f, true}));

TEST(PercentRoll, BoundsHoldOverManyDraws) {
  eng::seedRandom(3);
  // Each roll returns a bool, which adds 0 or 1 to its counter.
  int never = 0, always = 0, half = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    never += percentRoll(0.001f);
    always += percentRoll(100.5f);
    half += percentRoll(50.0f);
  }
  // The smallest draw equals 0.001 and so is not below it, and the largest is 100, below 100.5.
  // These two counts are therefore exact for whatever seed is used.
  EXPECT_EQ(never, 0);
  EXPECT_EQ(always, kDraws);
  // About (50 - 0.001) / 99.999 of the draws; 4000 draws keep well inside +-5 points.
  EXPECT_GT(half, kDraws * 45 / 100);
  // With 4000 draws the half count must lie strictly between 1800 and 2200; the fixed seed makes
  // the result repeatable.
  EXPECT_LT(half, kDraws * 55 / 100);
}

}  // namespace

// --- compact numbers ---

struct CompactCase {
  // Used in failure messages only; the formatting depends on units and decimal.
  const char* language;
  // Entries of the form power:suffix, separated by '|', where the power is the exponent of ten the
  // suffix stands for.
  const char* units;
  const char* decimal;
  int64_t value;
  const char* shown;
};
void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.language << " " << c.value; }

class CompactTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactTest, SevenDigitsPlainThenThreeSignificantDigitsCut) {
  const CompactCase& c = GetParam();
  // 12345678 in English is divided by 10^6 and cut to three digits, giving 12.3 and then M.
  EXPECT_EQ(compact::format(c.value, compact::parseUnits(c.units, c.decimal)), c.shown);
}

constexpr const char* kEn = "6:M|9:B|12:T|15:Qa|18:Qi";
// The space after each colon belongs to the suffix and is what separates number and unit in "12,3
// Mio.".
constexpr const char* kDe = "6: Mio.|9: Mrd.|12: Bio.|15: Brd.|18: Trill.";
// Units four powers apart, so up to four whole digits can stand before one.
constexpr const char* kJa = "4:万|8:億|12:兆|16:京";
// The powers are unevenly spaced, so the unit has to be picked from the list rather than worked
// out from a fixed step.
constexpr const char* kHi = "7: करोड़|9: अरब|11: खरब|13: नील|15: पद्म|17: शंख";

// Whole digits are never cut: 12340000 over 10^4 shows all four of 1234. Zeros at the end of the
// fraction are dropped, so 10^12 gives 1T, but inner ones stay in 1.05T. INT64_MIN is included
// because negating it overflows int64.
INSTANTIATE_TEST_SUITE_P(Cases, CompactTest, ::testing::Values(
    CompactCase{"en", kEn, ".", 0, "0"},
    CompactCase{"en", kEn, ".", 9999999, "9999999"},             // seven digits: as they are
    CompactCase{"en", kEn, ".", 10000000, "10M"},
    CompactCase{"en", kEn, ".", 12345678, "12.3M"},
    CompactCase{"en", kEn, ".", 19999999, "19.9M"},              // cut, never rounded up
    CompactCase{"en", kEn, ".", 123456789, "123M"},
    CompactCase{"en", kEn, ".", 2147483647, "2.14B"},
    CompactCase{"en", kEn, ".", 1000000000000, "1T"},
    CompactCase{"en", kEn, ".", 1050000000000, "1.05T"},
    CompactCase{"en", kEn, ".", 9200000000000000000, "9.2Qi"},
    CompactCase{"en", kEn, ".", INT64_MAX, "9.22Qi"},
    CompactCase{"en", kEn, ".", -12345678, "-12.3M"},
    CompactCase{"en", kEn, ".", INT64_MIN, "-9.22Qi"},
    CompactCase{"de", kDe, ",", 12345678, "12,3 Mio."},
    CompactCase{"de", kDe, ",", 1000000000000, "1 Bio."},
    CompactCase{"ja", kJa, ".", 12340000, "1234万"},
    CompactCase{"ja", kJa, ".", 1000000000000, "1兆"},
    CompactCase{"ja", kJa, ".", 9200000000000000000, "920京"},
    CompactCase{"hi", kHi, ".", 12345678, "1.23 करोड़"},
    CompactCase{"hi", kHi, ".", 1000000000000, "10 खरब"},
    CompactCase{"hi", kHi, ".", 9200000000000000000, "92 शंख"},
    // No units (a language file without them): plain digits at any size.
    CompactCase{"none", "", ".", 9200000000000000000, "9200000000000000000"}));

TEST(Compact, MalformedUnitsAreLeftOut) {
  // Left out besides the two out of order: x:Z and :Q have no numeric power, 9 has no suffix part,
  // and 40 is beyond the powers of ten an int64 can reach. The empty decimal mark falls back to a
  // point.
  const compact::Units u = compact::parseUnits("6:M|x:Z|:Q|9|40:W|3:k|12:T|9:B", "");
  ASSERT_EQ(u.units.size(), 2u);  // 3:k comes after 6 and would go backwards; 9:B after 12
  EXPECT_EQ(u.units[0], (std::pair<int, std::string>{6, "M"}));
  EXPECT_EQ(u.units[1], (std::pair<int, std::string>{12, "T"}));
  EXPECT_EQ(u.decimal, ".");
}

struct ExactCase {
  const char* language;
  // The text put between groups. It may be longer than one byte, as the no-break space is in
  // UTF-8.
  const char* mark;
  // Group sizes from the right, separated by '|'; the last one repeats for the remaining digits.
  const char* sizes;
  int64_t value;
  const char* exact;
};
void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.language << " " << c.value; }

class ExactTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactTest, EveryDigitInTheLanguagesGroups) {
  const ExactCase& c = GetParam();
  // The compact units are passed too, but the expected texts show that exact writes the full
  // digits without a suffix.
  EXPECT_EQ(compact::exact(c.value, compact::parseUnits(kEn, ".", c.mark, c.sizes)), c.exact);
}

// With sizes 3|2, 1234567890123 gives up 123 first, then 90, 78, 56, 34 and 12. A mark appears
// only when digits remain to its left, so 99999 has one and 999 has none, and the minus sign is
// not counted as a digit.
INSTANTIATE_TEST_SUITE_P(Cases, ExactTest, ::testing::Values(
    ExactCase{"en", ",", "3", 0, "0"},
    ExactCase{"en", ",", "3", 999, "999"},
    ExactCase{"en", ",", "3", 1000, "1,000"},
    ExactCase{"en", ",", "3", 1234567890123, "1,234,567,890,123"},
    ExactCase{"en", ",", "3", INT64_MAX, "9,223,372,036,854,775,807"},
    ExactCase{"en", ",", "3", -12345678, "-12,345,678"},
    ExactCase{"en", ",", "3", INT64_MIN, "-9,223,372,036,854,775,808"},
    ExactCase{"de", ".", "3", 1234567890, "1.234.567.890"},
    ExactCase{"fr", "\u00a0", "3", 1234567890, "1\u00a0234\u00a0567\u00a0890"},
    // Indian grouping: three digits on the right, then twos.
    ExactCase{"hi", ",", "3|2", 1234567890123, "12,34,56,78,90,123"},
    ExactCase{"hi", ",", "3|2", 100000, "1,00,000"},
    ExactCase{"hi", ",", "3|2", 99999, "99,999"},
    // No mark: the plain digits; sizes that are no digit from 1 to 9 mean threes.
    ExactCase{"none", "", "3", 1234567890, "1234567890"},
    ExactCase{"bad sizes", ",", "0|x|12", 1234567, "1,234,567"}));
