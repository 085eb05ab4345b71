// A short run of the bot through the real game: six simulated minutes of a new player (two
// rounds: the forest and three forges, then both battles, the forest again and more forges),
// played by the ctest fixture bot_run.
// The curves it records must move as the game's rules say: stock rises while gathering, every
// forge adds a katana, a battle that slays slimes banks coins; and the hub holds no more nodes
// of its own at the end of a round than at its start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>


namespace fs = std::filesystem;

namespace {

struct Csv {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::map<std::string, size_t> col;
  double number(size_t row, const std::string& name) const {
    return std::stod(rows[row][col.at(name)]);
  }
  const std::string& text(size_t row, const std::string& name) const {
    return rows[row][col.at(name)];
  }
};

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) f.push_back(field);
  return f;
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class BotRun : public ::testing::Test {
 protected:
  // The run itself is the ctest fixture bot_run (cmake/tests/bot.cmake), played once before
  // these tests read what it wrote.
  static void SetUpTestSuite() {
    out = fs::path(TESSAVOR_BOT_WORK);
    std::stringstream lines(readAll(out / "economy.csv"));
    std::string line;
    std::getline(lines, line);
    csv.header = split(line);
    for (size_t i = 0; i < csv.header.size(); ++i) csv.col[csv.header[i]] = i;
    while (std::getline(lines, line)) csv.rows.push_back(split(line));
  }

  // The rows of each visit of an activity: runs of consecutive rows that carry its label.
  static std::vector<std::pair<size_t, size_t>> visits(const std::vector<std::string>& labels) {
    std::vector<std::pair<size_t, size_t>> v;
    for (size_t i = 0; i < csv.rows.size(); ++i) {
      bool in = std::find(labels.begin(), labels.end(), csv.text(i, "activity")) != labels.end();
      bool startsHere = in && (i == 0 || csv.text(i - 1, "activity") != csv.text(i, "activity"));
      if (startsHere) v.push_back({i, i});
      else if (in) v.back().second = i;
    }
    return v;
  }

  static fs::path out;
  static Csv csv;
};

fs::path BotRun::out;
Csv BotRun::csv;

TEST_F(BotRun, PlaysEveryRoundToItsEndAndWritesItsReport) {
  ASSERT_GE(csv.rows.size(), 20u);
  for (const char* column :
       {"minute", "activity", "coins", "cash", "best_damage", "gate_level", "tower_floor",
        "wood_level", "mine_level", "quest_claims", "stock", "katanas_forged"})
    EXPECT_TRUE(csv.col.count(column)) << column;
  for (size_t i = 1; i < csv.rows.size(); ++i)
    EXPECT_GE(csv.number(i, "minute"), csv.number(i - 1, "minute"))
        << "row " << i << ": time went back";
  EXPECT_GE(csv.number(csv.rows.size() - 1, "minute"), 6);
  std::string summary = readAll(out / "summary.txt");
  EXPECT_NE(summary.find("Milestones"), std::string::npos);
  EXPECT_NE(summary.find("peak memory of a game process"), std::string::npos);
  EXPECT_EQ(summary.find("did not end well"), std::string::npos) << summary;
}

TEST_F(BotRun, StockRisesWhileGathering) {
  auto gathering = visits({"forest", "mine"});
  ASSERT_FALSE(gathering.empty());
  for (auto [first, last] : gathering) {
    ASSERT_GT(first, 0u);
    for (size_t i = first; i <= last; ++i)
      EXPECT_GE(csv.number(i, "stock"), csv.number(i - 1, "stock")) << "row " << i;
    EXPECT_GT(csv.number(last, "stock"), csv.number(first - 1, "stock"))
        << "the visit from row " << first;
    EXPECT_GT(csv.number(last, "materials_gathered"), csv.number(first - 1, "materials_gathered"));
  }
}

TEST_F(BotRun, EveryForgeAddsAKatana) {
  auto forges = visits({"forge"});
  ASSERT_FALSE(forges.empty());
  size_t count = 0;
  for (auto [first, last] : forges)
    for (size_t i = first; i <= last; ++i, ++count) {
      EXPECT_EQ(csv.number(i, "katanas_forged"), csv.number(i - 1, "katanas_forged") + 1)
          << "row " << i;
      EXPECT_LE(csv.number(i, "stock"), csv.number(i - 1, "stock") - 1)
          << "row " << i << ": units went in";
    }
  EXPECT_GE(count, 2u);
}

TEST_F(BotRun, ABattleThatSlaysSlimesBanksCoins) {
  size_t fought = 0;
  for (auto [first, last] : visits({"gate", "tower"})) {
    double kills = csv.number(last, "kills") - csv.number(first - 1, "kills");
    if (kills <= 0) continue;  // no katana left to fight with
    ++fought;
    EXPECT_GT(csv.number(last, "coins_earned"), csv.number(first - 1, "coins_earned"))
        << "the battle from row " << first << " slew " << kills << " slimes";
  }
  EXPECT_GE(fought, 1u);
}

TEST_F(BotRun, TheHubHoldsNoMoreNodesOfItsOwnAtTheEndOfARound) {
  std::string summary = readAll(out / "summary.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(summary, m,
                                std::regex(R"(at most\s+([+-]\d+) nodes and ([+-]\d+) bodies)")))
      << summary;
  EXPECT_LE(std::stol(m[1]), 0) << summary;
  EXPECT_LE(std::stol(m[2]), 0) << summary;
}

}  // namespace
