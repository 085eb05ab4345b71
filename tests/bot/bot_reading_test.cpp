// The bot's reading of the save: a `dump store` listing into values, and those into the player
// the planner decides for (katanas, gems, stock, levels, energy).
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.h"
#include "player.h"
#include "store_dump.h"

namespace {

// Eleven lines go in and five come out as values: kcoin, isupdate, LastLogin, kListID and note.
// Log lines, node counts and malformed entries are passed over without ending the parse.
TEST(StoreDump, ReadsEveryKindAndIgnoresWhatIsNotAValue) {
  auto d = bot::StoreDump::parse(
      "[store] info: backup taken: /tmp/x\n"
      "live nodes 61 bodies 0\n"
      "kcoin = int 500\n"
      "isupdate = bool true\n"
      "LastLogin = double 1767225600.5\n"
      "kListID = string \"Kt1|Kt2\"\n"
      "note = string \"two\\nlines, a \\x1b and a \\\\\"\n"
      "kcash = int\n"         // no value: not a line of the dump
      "broken = blob 7\n"     // not a kind
      "spaced key = int 3\n"  // a key never has a space
      "kcoin2 = string \"unterminated\n");
  // The count is the only check on the spaced key and the unterminated string; has() is asked just
  // for kcash and broken.
  EXPECT_EQ(d.size(), 5u);
  EXPECT_EQ(d.getInt("kcoin", 0), 500);
  EXPECT_EQ(d.getInt("isupdate", 0), 1);
  EXPECT_EQ(d.getInt("LastLogin", 0), 1767225600) << "a double truncates, as the store reads it";
  EXPECT_DOUBLE_EQ(d.getDouble("LastLogin", 0), 1767225600.5);
  EXPECT_EQ(d.getString("kListID"), "Kt1|Kt2");
  EXPECT_EQ(d.getString("note"), "two\nlines, a \x1b and a \\\\");
  EXPECT_EQ(d.getInt("kListID", -7), -7) << "text that is no number reads as the default";
  EXPECT_FALSE(d.has("kcash"));
  EXPECT_FALSE(d.has("broken"));
  EXPECT_EQ(d.getInt("never", 42), 42);
}

// Converting a double outside int's range is undefined in C++, so the value has to be clamped
// before the cast: 1e12 gives the largest int, -1e12 the smallest.
TEST(StoreDump, NumbersBeyondTheIntRangeSaturate) {
  auto d = bot::StoreDump::parse("a = double 1e12\nb = double -1e12\n");
  EXPECT_EQ(d.getInt("a", 0), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  EXPECT_EQ(d.getInt("b", 0), -2147483647 - 1);
}

TEST(Player, ANewPlayerHasTheDefaultsOfTheHubsScreens) {
  bot::Player p = bot::readPlayer(bot::StoreDump::parse(""));
  EXPECT_EQ(p.coins, 0);
  EXPECT_EQ(p.woodLevel, 1);
  EXPECT_EQ(p.mineLevel, 1);
  EXPECT_EQ(p.gateLevel, 1);
  EXPECT_EQ(p.towerFloor, 1);
  EXPECT_EQ(p.maxMaterials, 1);
  EXPECT_EQ(p.energy, 3);
  EXPECT_TRUE(p.katanas.empty());
  EXPECT_EQ(p.stockTotal(), 0);
}

TEST(Player, ReadsTheShelfTheGemsAndTheStock) {
  bot::Player p = bot::readPlayer(bot::StoreDump::parse(
      "kListID = string \"Kt3|Kt1|Kt9\"\n"
      "Kt1 = string \"1|Katana 1|img/kata/wood/2.png|35|100|185|0|0\"\n"
      "Kt3 = string \"3|Blade, of dawn|img/kata/normal/5.png|70|370|370|Gem2|img/effect/fireS.plist\"\n"
      "Kt9 = string \"9|Katana 9|img/kata/normal/7.png|70|370|400\"\n"
      "kListGemID = string \"Gem1|Gem2|Gem3|Gem4\"\n"
      "klAddedGem = string \"Gem2\"\n"
      "Gem1 = string \"Gem1|img/gem/red/r1.png|1|10|0|0\"\n"
      "Gem2 = string \"Gem2|img/gem/red/r2.png|2|20|0|0\"\n"
      "Gem3 = string \"Gem3|img/gem/blue/b3.png|3|30|0|1\"\n"
      "Gem4 = string \"Gem4|short\"\n"
      "pine = int 12\nPlutonium = int 2\nredwood = int -1\n"));
  ASSERT_EQ(p.katanas.size(), 3u);
  // The shelf keeps the order of kListID, so Kt3 comes before Kt1. Fields split on the bar alone,
  // so the comma in Kt3's name does not shift its damage, the fourth field.
  EXPECT_EQ(p.katanas[0].key, "Kt3");
  EXPECT_EQ(p.katanas[0].damage, 70);
  EXPECT_TRUE(p.katanas[0].hasGem);
  EXPECT_EQ(p.katanas[1].hp, 100);
  EXPECT_EQ(p.katanas[1].maxHp, 185);
  EXPECT_FALSE(p.katanas[2].hasGem) << "a six-field record has no gem";
  // Equal damage: the larger full HP is the stronger; then the newer.
  auto ranked = p.byStrength();
  // Kt9 and Kt3 both have damage 70, and full HP 400 beats 370; Kt1 comes last with damage 35.
  EXPECT_EQ(ranked[0].key, "Kt9");
  EXPECT_EQ(ranked[1].key, "Kt3");
  EXPECT_EQ(ranked[2].key, "Kt1");
  ASSERT_EQ(p.gems.size(), 3u) << "a record too short to show is left out";
  EXPECT_FALSE(p.gems[0].socketed);
  EXPECT_TRUE(p.gems[1].socketed);
  EXPECT_EQ(p.gems[2].level, 3);
  EXPECT_EQ(p.gems[2].kind, 1);
  EXPECT_EQ(p.stock[0], 12);
  EXPECT_EQ(p.stock[14], 2);
  // 12 + 2 = 14; adding redwood's -1 would give 13.
  EXPECT_EQ(p.stockTotal(), 14) << "a negative stock counts as none";
}

struct EnergyCase {
  const char* name;
  int stored;
  double dueIn;  // seconds from now until the stored countdown ends (negative: it ended)
  int shown;
};
// gtest finds this through the namespace of its argument, so it must stay beside EnergyCase;
// without it a failing case prints as raw bytes.
void PrintTo(const EnergyCase& c, std::ostream* os) { *os << c.name; }

class EnergyAt : public ::testing::TestWithParam<EnergyCase> {};

// One point is back when the countdown ends and a further one 18000 s later, up to 3. With 0
// stored and 21600 s past, that is 1 + 1 = 2; with 2 stored and 43200 s past it would be 5 and is
// cut to 3.
TEST_P(EnergyAt, CountsThePointsBackSinceTheStoredMoment) {
  const EnergyCase& c = GetParam();
  const int64_t now = 1767225600;
  bot::Player p;
  p.energy = c.stored;
  p.energyDue = static_cast<double>(now) + c.dueIn;
  EXPECT_EQ(bot::energyAt(p, now), c.shown);
}

const EnergyCase kEnergy[] = {
    {"FullStaysFull", 3, -99999, 3},
    {"CountdownRunning", 1, 600, 1},
    {"CountdownJustEnded", 1, 0, 2},
    {"AnHourPastTheDueMoment", 0, -3600, 1},
    {"FiveHoursAndAnHourPast", 0, -(18000 + 3600), 2},
    {"TwelveHoursAwayIsCapped", 2, -43200, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, EnergyAt, ::testing::ValuesIn(kEnergy),
                         testcases::caseName<EnergyCase>);

}  // namespace
