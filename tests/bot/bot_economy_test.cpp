// The economy the bot reports: record files read back, rows put on one clock, the curves the
// plot draws, the summary's milestones, and the soak's hub-to-hub comparison.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "economy.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

class RecordFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = tmp_.path(); }
  // A second call in the same test overwrites the file, since the name is fixed and the stream
  // truncates.
  std::string write(const std::string& text) {
    std::string path = (dir / "round.csv").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the reader.
    std::ofstream(path) << text;
    return path;
  }
  testsupport::TempFolder tmp_;
  fs::path dir;
};

TEST_F(RecordFiles, HeadersQuotedFieldsAndLineBreaksInsideThem) {
  std::vector<bot::RecordTable> t;
  std::string error;
  // A second line starting with "time" opens a new table within the same file. The first table has
  // an empty kcoin field, a comma inside quotes and doubled quotes that stand for one; the second
  // has a line break inside a quoted field.
  ASSERT_TRUE(bot::readRecordFile(write("time,kcoin,kName\n3.500,,\"Blade, \"\"dawn\"\"\"\n"
                                        "time,kcash\n9.000,7\n10.000,\"two\nlines\"\n"),
                                  t, error))
      << error;
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].header, (std::vector<std::string>{"time", "kcoin", "kName"}));
  EXPECT_EQ(t[0].rows[0], (std::vector<std::string>{"3.500", "", "Blade, \"dawn\""}));
  ASSERT_EQ(t[1].rows.size(), 2u);
  EXPECT_EQ(t[1].rows[1][1], "two\nlines");
}

TEST_F(RecordFiles, ARowThatDoesNotFitItsHeaderIsRefused) {
  std::vector<bot::RecordTable> t;
  std::string error;
  EXPECT_FALSE(bot::readRecordFile(write("time,kcoin\n1.000,2,3\n"), t, error));
  // The 2 is the row's line in the file, counted from 1 with the header: three fields under two
  // columns.
  EXPECT_NE(error.find(":2: a row that does not fit its header"), std::string::npos) << error;
  t.clear();
  EXPECT_FALSE(bot::readRecordFile(write("1.000,2\n"), t, error)) << "a row before any header";
  // A file that cannot be found is reported through the return value, like a malformed one.
  EXPECT_FALSE(bot::readRecordFile((dir / "none.csv").string(), t, error));
}

// Builds a record with a fixed header of 15 columns, so each row given must have 15 fields in this
// order. The last two are named after the katana ids that kListID holds.
bot::RecordTable table(const std::vector<std::vector<std::string>>& rows) {
  return {{"time", "kcoin", "kcash", "kTotalKata", "kListID", "kListGemID", "klAddedGem", "lvWood",
           "qTotalCoin", "pine", "copper", "TotalKill", "TotalCash", "Kt1", "Kt2"},
          rows};
}

TEST(EconomyRows, OneClockTheBestKatanaOwnedAndTheStock) {
  auto t = table({
      {"3.000", "", "6", "", "", "", "", "", "", "", "", "", "", "", ""},
      {"60.000", "100", "6", "2", "Kt1|Kt2", "Gem1|Gem2", "Gem2", "8", "250", "5", "3", "2", "1",
       "1|K|p|35|185|185|0|0", "2|K|p|90|400|400|Gem2|fx"},
      // Kt2 sold: only what is owned counts.
      {"75.000", "400", "9", "2", "Kt1", "Gem1|Gem2", "Gem2", "8", "550", "5", "3", "2", "1",
       "1|K|p|35|185|185|0|0", ""},
  });
  std::vector<bot::EconomyRow> rows;
  std::string error;
  // The record starts 600 s into the run, on day 2 in round 4, and the activities match the rows
  // one to one.
  ASSERT_TRUE(bot::economyRows({t}, 600, 2, 4, {"hub", "forge", "sale"}, rows, error)) << error;
  ASSERT_EQ(rows.size(), 3u);
  // 600 s + 3 s = 603 s, which is 10.05 minutes.
  EXPECT_DOUBLE_EQ(rows[0].minute, 10.05);
  EXPECT_DOUBLE_EQ(rows[1].minute, 11);
  EXPECT_EQ(rows[1].day, 2);
  EXPECT_EQ(rows[1].round, 4);
  EXPECT_EQ(rows[1].activity, "forge");
  EXPECT_EQ(rows[0].coins, 0) << "never written: none";
  EXPECT_EQ(rows[0].woodLevel, 1) << "never written: the first level";
  // The damage is the fourth field of a katana's record: 90 for Kt2 against 35 for Kt1.
  EXPECT_EQ(rows[1].bestDamage, 90);
  EXPECT_EQ(rows[1].katanas, 2);
  EXPECT_EQ(rows[1].gemmedKatanas, 1);
  EXPECT_EQ(rows[1].gems, 1) << "the socketed gem is not free";
  // 5 pine and 3 copper.
  EXPECT_EQ(rows[1].stock, 8);
  // 2 from TotalKill and 1 from TotalCash.
  EXPECT_EQ(rows[1].questClaims, 3);
  // Kt2 has left kListID, so the best falls back to Kt1's 35.
  EXPECT_EQ(rows[2].bestDamage, 35);
  EXPECT_EQ(rows[2].katanas, 1);
  // Taken from qTotalCoin, not from the balance of 400 in kcoin.
  EXPECT_EQ(rows[2].coinsEarned, 550);
}

TEST(EconomyRows, ABattleEndedEarlyLeavesOneRowForItsRemainingBlocks) {
  std::vector<std::vector<std::string>> r;
  for (const char* time : {"10.000", "40.000", "52.000", "52.000", "52.000", "55.000"})
    r.push_back({time, "1", "", "", "", "", "", "", "", "", "", "", "", "", ""});
  std::vector<bot::EconomyRow> rows;
  std::string error;
  ASSERT_TRUE(bot::economyRows({table(r)}, 0, 1, 1,
                               {"gate", "gate", "gate", "gate", "gate", "gate"}, rows, error));
  // The three rows at 52 s become one, leaving 10, 40, 52 and 55.
  EXPECT_EQ(rows.size(), 4u);
}

TEST(EconomyRows, ATableWithoutTheMoneyIsRefused) {
  std::vector<bot::EconomyRow> rows;
  std::string error;
  EXPECT_FALSE(
      bot::economyRows({{{"time", "kcash"}, {{"1.000", "2"}}}}, 0, 1, 1, {"hub"}, rows, error));
  EXPECT_EQ(error, "the record has no column kcoin");
}

TEST(Summary, MilestonesAreTheFirstRowsThatReachThem) {
  std::vector<bot::EconomyRow> rows(4);
  // The rows stand at minutes 0, 10, 20 and 30.
  for (int i = 0; i < 4; ++i) rows[static_cast<size_t>(i)].minute = 10.0 * i;
  rows[2].woodLevel = 8;
  rows[3].woodLevel = 9;
  rows[3].gateLevel = 2;
  rows[3].coins = INT64_MAX;  // saturated
  // Row 3 with level 9 would do as well, but row 2 reaches 8 first, at minute 20.
  EXPECT_DOUBLE_EQ(bot::firstMinute(rows, &bot::EconomyRow::woodLevel, 8), 20);
  EXPECT_DOUBLE_EQ(bot::firstMinute(rows, &bot::EconomyRow::gateLevel, 2), 30);
  // No row has mine level 8, and -1 stands for that; the summary below words it as "not reached".
  EXPECT_DOUBLE_EQ(bot::firstMinute(rows, &bot::EconomyRow::mineLevel, 8), -1);
  bot::RunFacts facts;
  facts.failures = {"round 3: line 9: expected scene PlayOut within 3 s, got MainMenu after 3 s"};
  std::string text = bot::summaryText(rows, facts, {});
  EXPECT_NE(text.find("the mine opens (forest level 8):      20.0 min"), std::string::npos) << text;
  EXPECT_NE(text.find("gem mining opens (mine level 8):      not reached"), std::string::npos);
  EXPECT_NE(text.find("coins reach the 64-bit ceiling:       30.0 min"), std::string::npos);
  EXPECT_NE(text.find("coins earned (the coin quest's count) reach it: not reached"),
            std::string::npos);
  // The line break right after "coins" makes sure that no other figure is listed as being at its
  // ceiling.
  EXPECT_NE(text.find("at a ceiling: coins\n"), std::string::npos) << text;
  EXPECT_NE(text.find("round 3: line 9"), std::string::npos);
}

// Rows of a run of `days` sessions, one row a minute, each day's minutes shared by the activities
// in turn, coins earned only in the tower and by sales, cash only in gate defence.
std::vector<bot::EconomyRow> playedDays(int days) {
  std::vector<bot::EconomyRow> rows;
  const char* turn[] = {"gate", "tower", "forge", "sale", "quests"};
  long coins = 0, cash = 0;
  for (int d = 1; d <= days; ++d)
    for (int m = 0; m < 30; ++m) {
      bot::EconomyRow e;
      // Days follow each other without a gap: minute 4 of day 3 is minute 64 of the run.
      e.minute = (d - 1) * 30 + m;
      e.day = d;
      // Five activities in 30 minutes give each one 6 minutes a day.
      e.activity = turn[m % 5];
      if (e.activity == "tower") coins += 100;
      if (e.activity == "sale") coins += 1000;  // a minute of selling pays 1000: the forge's
      if (e.activity == "gate") cash += 7;
      if (e.activity == "quests") cash += 50;  // claims of what the others did
      // Both are running totals that never restart with a day; a day adds 6600 coins and 342 cash.
      e.coinsEarned = coins;
      e.cashEarned = cash;
      e.gateLevel = d;
      e.towerFloor = 2 * d;
      e.bestDamage = 10 * d;
      rows.push_back(e);
    }
  return rows;
}

TEST(Summary, WeekByWeekTheActivityThatPaysBestAndTheLastWeek) {
  bot::RunFacts facts;
  facts.days = 10;
  // 5 hours over 10 sessions make the 30.0 minutes a session expected below.
  facts.hours = 5;
  const std::string text = bot::summaryText(playedDays(10), facts, {});
  EXPECT_NE(text.find("10 daily sessions of 0 minutes (5.00 hours of play, 30.0 minutes a session"),
            std::string::npos)
      << text;
  // Forging (with its sales) pays 1000 a minute of its 12 of 30 minutes a day, the tower 100.
  EXPECT_NE(text.find("days 1-7: coins best from forge"), std::string::npos) << text;
  EXPECT_NE(text.find("cash from gate (7.0 a minute)"), std::string::npos) << "not the quests";
  EXPECT_NE(text.find("days 8-10:"), std::string::npos);
  // The last seven days are measured from day 3 to day 10, so the floor goes from 2 x 3 to 2 x 10
  // and the damage from 10 x 3 to 10 x 10.
  EXPECT_NE(text.find("gate level 3 -> 10, tower floor 6 -> 20, best damage 30 -> 100"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("none stops at a ceiling"), std::string::npos);
}

TEST(Summary, IncomeOfTheLastHourOfPlay) {
  auto rows = playedDays(4);  // 120 minutes
  const bot::Income income = bot::recentIncome(rows, 60);
  // From minute 59 to 119: days 3 and 4, at 6 x 100 + 6 x 1000 coins and 6 x 7 + 6 x 50 cash.
  EXPECT_DOUBLE_EQ(income.coins, 2 * 6600 / 60.0);
  EXPECT_DOUBLE_EQ(income.cash, 2 * 342 / 60.0);
  // These four rows already hold 1100 coins, from a tower minute and a sale, yet the income must
  // read 0 because they cover only minutes 0 to 3.
  EXPECT_EQ(
      bot::recentIncome(std::vector<bot::EconomyRow>(rows.begin(), rows.begin() + 4), 60).coins, 0)
      << "a few minutes tell nothing yet";
}

TEST(Summary, ForgesSinceTheBestKatanaLastGrew) {
  std::vector<bot::EconomyRow> rows;
  auto add = [&](const char* activity, long best) {
    bot::EconomyRow e;
    e.activity = activity;
    e.bestDamage = best;
    rows.push_back(e);
  };
  add("forge", 10);
  add("forge", 10);
  add("hub", 15);  // a gem socketed
  add("forge", 15);
  add("sale", 12);  // the best sold: no record
  add("forge", 14);
  // The record is the 15 of the hub row, and the two forges after it do not beat it. Measured
  // against the row before instead, 14 after the sale's 12 would pass for a new best and the count
  // would be 1.
  EXPECT_EQ(bot::forgesSinceRecord(rows), 2);
  add("forge", 16);
  EXPECT_EQ(bot::forgesSinceRecord(rows), 1) << "the forge that made the record counts from it";
}

TEST(Soak, TheHubsOwnNodesLeaveOutItsShelf) {
  bot::EconomyRow first, last;
  first.katanas = 1;
  last.katanas = 4;
  last.gemmedKatanas = 1;
  bot::SoakFigures soak;
  // Three more katanas on the shelf, one with a gem's glow: seven more nodes, no leak.
  bot::addRoundToSoak(soak, 1, {62, 0}, first, {69, 0}, last);
  // A katana on the shelf accounts for two nodes and a gem's glow for one. The shelf grows from 2
  // to 9, and 62 - 2 and 69 - 9 both leave 60.
  EXPECT_EQ(soak.worstNodeGrowth, 0);
  // A round that leaves two nodes and a body behind is the worst.
  bot::addRoundToSoak(soak, 2, {62, 0}, first, {71, 1}, last);
  bot::addRoundToSoak(soak, 3, {62, 0}, first, {69, 0}, last);
  // Round 2 ends with 71 - 9 = 62 nodes of its own against 60 at its start. The clean round 3
  // after it must not lower the worst figures.
  EXPECT_EQ(soak.worstNodeGrowth, 2);
  EXPECT_EQ(soak.worstBodyGrowth, 1);
  EXPECT_EQ(soak.worstRound, 2);
  EXPECT_EQ(soak.roundsMeasured, 3);
  EXPECT_EQ(soak.nodesFirst, 62);
  // Four katanas at two nodes each and one glow.
  EXPECT_EQ(soak.shelfLast, 9);
}

}  // namespace
