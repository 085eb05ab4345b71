// Calendar dates in 64 bits: known dates either side of 1970 and 2038, leap days, the far ends of
// the range, carrying over out-of-range fields, formatting, and agreement with the C library's
// own UTC conversion wherever this machine's 64-bit time_t holds the moment.
#include "engine/calendar.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace {

using eng::CivilTime;

struct Known {
  int64_t epoch;
  const char* text;  // %Y-%m-%d %H:%M:%S
};

TEST(Calendar, KnownMoments) {
  const Known cases[] = {
      {0, "1970-01-01 00:00:00"},
      {-1, "1969-12-31 23:59:59"},
      {-86400, "1969-12-31 00:00:00"},
      {-86401, "1969-12-30 23:59:59"},
      {951782400, "2000-02-29 00:00:00"},  // a leap day of a year divisible by 400
      {951868800, "2000-03-01 00:00:00"},
      {1767225600, "2026-01-01 00:00:00"},
      {2147483647, "2038-01-19 03:14:07"},  // the last second of a signed 32-bit time
      {2147483648, "2038-01-19 03:14:08"},
      {2208988800, "2040-01-01 00:00:00"},
      {2214172800, "2040-03-01 00:00:00"},  // after 2040's leap day
      {4107542400, "2100-03-01 00:00:00"},  // 2100 has no 29 February
      {4107456000, "2100-02-28 00:00:00"},
      {253402300799, "9999-12-31 23:59:59"},
      {-62135596800, "0001-01-01 00:00:00"},
  };
  for (const Known& k : cases) {
    EXPECT_EQ(eng::formatUtc(k.epoch, "%Y-%m-%d %H:%M:%S"), k.text) << k.epoch;
    EXPECT_EQ(eng::epochFromCivil(eng::civilFromEpoch(k.epoch)), k.epoch) << k.text;
  }
}

TEST(Calendar, DaysRoundDown) {
  const struct {
    int64_t epoch, day;
  } cases[] = {
      {0, 0},       {86399, 0},          {86400, 1},          {-1, -1},           {-86400, -1},
      {-86401, -2}, {2208988800, 25567}, {2209075199, 25567}, {2209075200, 25568}};
  for (const auto& c : cases) EXPECT_EQ(eng::dayNumber(c.epoch), c.day) << c.epoch;
}

TEST(Calendar, FieldsOutOfRangeCarryOver) {
  const struct {
    CivilTime in;
    const char* text;
  } cases[] = {
      {{.year = 2039, .month = 13, .day = 1}, "2040-01-01 00:00:00"},
      {{.year = 2040, .month = 0, .day = 15}, "2039-12-15 00:00:00"},
      {{.year = 2040, .month = 3, .day = 0}, "2040-02-29 00:00:00"},
      {{.year = 2040, .month = 2, .day = 30}, "2040-03-01 00:00:00"},
      {{.year = 2040, .month = 1, .day = 1, .hour = 24}, "2040-01-02 00:00:00"},
      {{.year = 2040, .month = 1, .day = 1, .second = -1}, "2039-12-31 23:59:59"},
      {{.year = 2040, .month = 25, .day = 1}, "2042-01-01 00:00:00"},
      {{.year = 2040, .month = -11, .day = 1}, "2039-01-01 00:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eng::formatUtc(eng::epochFromCivil(c.in), "%Y-%m-%d %H:%M:%S"), c.text) << c.text;
}

TEST(Calendar, AgreesWithTheLibraryWhereItsTimeHolds) {
  if (sizeof(std::time_t) < 8) GTEST_SKIP() << "a 32-bit time_t stops in 2038";
  // Every 997 hours and 13 seconds from 1900 to 2200, both ways.
  for (int64_t t = -2208988800; t < 7258118400; t += 997 * 3600 + 13) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    ASSERT_NE(gmtime_r(&tt, &tm), nullptr);
    const CivilTime c = eng::civilFromEpoch(t);
    ASSERT_EQ(c.year, tm.tm_year + 1900) << t;
    ASSERT_EQ(c.month, tm.tm_mon + 1) << t;
    ASSERT_EQ(c.day, tm.tm_mday) << t;
    ASSERT_EQ(c.hour, tm.tm_hour) << t;
    ASSERT_EQ(c.minute, tm.tm_min) << t;
    ASSERT_EQ(c.second, tm.tm_sec) << t;
    ASSERT_EQ(eng::epochFromCivil(c), static_cast<int64_t>(timegm(&tm))) << t;
  }
}

TEST(Calendar, TheEndsOfTheRangeConvertWithoutOverflow) {
  // Run under the sanitizers, an overflow here fails the build's second pass.
  for (int64_t t : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
    const CivilTime c = eng::civilFromEpoch(t);
    EXPECT_GE(c.month, 1);
    EXPECT_LE(c.month, 12);
    EXPECT_GE(c.day, 1);
    EXPECT_LE(c.day, 31);
    EXPECT_EQ(eng::epochFromCivil(c), t);
  }
  EXPECT_EQ(eng::formatUtc(std::numeric_limits<int64_t>::max(), "%Y-%m-%d %H:%M:%S"),
            "292277026596-12-04 15:30:07");
  // Dates past either end give that end.
  EXPECT_EQ(eng::epochFromCivil({.year = 292277026597}), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(eng::epochFromCivil({.year = -292277026597}), std::numeric_limits<int64_t>::min());
}

TEST(Calendar, FormatPatterns) {
  const int64_t t = 2209032000 + 7 * 60 + 9;  // 2040-01-01 12:07:09
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {{"%Y%m%d-%H%M%S", "20400101-120709"},
               {"%Y-%m-%d %H:%M UTC", "2040-01-01 12:07 UTC"},
               {"100%% at %H", "100% at 12"},
               {"%q and a %", "%q and a %"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(eng::formatUtc(t, c.pattern), c.text) << c.pattern;
  EXPECT_EQ(eng::formatUtc(-62135596800 - 86400 * 366, "%Y"), "0000");
}

TEST(Calendar, LocalOffsetFollowsTheZone) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(eng::localOffsetSeconds(2208988800), 0);
  setenv("TZ", "JST-9", 1);  // nine hours ahead all year
  tzset();
  EXPECT_EQ(eng::localOffsetSeconds(2208988800), 9 * 3600);
  EXPECT_EQ(eng::formatLocal(2209032000, "%Y-%m-%d %H:%M:%S %z"), "2040-01-01 21:00:00 +0900");
  setenv("TZ", "NST+3:30", 1);  // three and a half hours behind
  tzset();
  EXPECT_EQ(eng::formatLocal(2209032000, "%Y%m%d-%H%M%S %z"), "20400101-083000 -0330");
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
