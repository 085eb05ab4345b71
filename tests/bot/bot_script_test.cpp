// The bot's rounds as scenarios: templates filled, every row a round records known by its
// activity, and the real scene templates composing into scripts the game's parser takes.
#include <gtest/gtest.h>

#include "engine/scenario.h"
#include "planner.h"
#include "round_script.h"
#include "upgrades.h"

namespace {

TEST(RecordedRows, CountsRecordsTimesTheRepeatsAroundThem) {
  std::string error;
  EXPECT_EQ(
      bot::recordedRows(
          "record kcoin\nrepeat 3\n  repeat 2\n    record kcoin\n  end\n  record kcash\nend\n",
          error),
      10);
  EXPECT_EQ(error, "");
  EXPECT_EQ(bot::recordedRows("repeat 0\n  record kcoin\nend\n", error), 0);
  // A guard around taps is fine; a record inside one would make the count unknown.
  EXPECT_EQ(bot::recordedRows("repeat 1 until scene MainMenu\n  wait 1\nend\nrecord k\n", error),
            1);
  EXPECT_EQ(bot::recordedRows("wait 1\nrepeat 5 until scene MainMenu\n  record k\nend\n", error),
            -1);
  EXPECT_EQ(error, "line 2: a record inside repeat N until");
  error.clear();
  EXPECT_EQ(bot::recordedRows("fly away\n", error), -1);
  EXPECT_EQ(error, "line 1: unknown command \"fly\"");
}

TEST(SceneBook, FillsHolesAndIndentsValuesOfSeveralLines) {
  bot::SceneBook book;
  book.add("t", "tap name {{KATANA}}\nrepeat 2\n  {{LINES}}\nend\n");
  std::string error;
  EXPECT_EQ(book.render("t", {{"KATANA", "Kt7"}, {"LINES", "wait 1\ntap tag 3\n"}}, error),
            "tap name Kt7\nrepeat 2\n  wait 1\n  tap tag 3\nend\n");
  EXPECT_EQ(error, "");
  EXPECT_EQ(book.render("t", {{"KATANA", "Kt7"}}, error), "");
  EXPECT_EQ(error, "t: no value for {{LINES}}");
  error.clear();
  EXPECT_EQ(book.render("nope", {}, error), "");
  EXPECT_EQ(error, "no scene template \"nope\"");
  book.add("open", "tap name {{KATANA\n");
  error.clear();
  EXPECT_EQ(book.render("open", {{"KATANA", "x"}}, error), "");
  EXPECT_EQ(error, "open: an unclosed {{");
}

// A round with everything in it, from the real templates of tools/bot/scenes/.
class ComposeRound : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(book.load(TESSAVOR_BOT_SCENES, error)) << error;
    plan.sales = {"Kt2", "Kt4"};
    plan.sockets = {{"Kt3", "Gem5"}};
    plan.upgradeTags = {2, 8, 0, 7};
    plan.gemRuns = 2;
    plan.gemVisits = 1;
    plan.gemSlips = {std::vector<bool>(24, false), std::vector<bool>(24, true)};
    plan.battleKatana = "Kt3";
    plan.battleBlocks = 20;
    plan.ground = bot::Ground::Mine;
    plan.gatherBlocks = 6;
    plan.forges = {std::vector<bot::Strike>(60, bot::Strike::Good),
                   {bot::Strike::Miss, bot::Strike::Perfect}};
    plan.katanaColumns = {"Kt3", "Kt5", "Kt6"};
  }
  size_t count(const std::vector<std::string>& labels, const std::string& label) {
    return static_cast<size_t>(std::count(labels.begin(), labels.end(), label));
  }
  bot::SceneBook book;
  bot::RoundPlan plan;
};

TEST_F(ComposeRound, EveryRowIsKnownByItsActivityAndTheScriptParses) {
  bot::RoundScript r = bot::composeRound(plan, book, 2);
  ASSERT_EQ(r.error, "");
  eng::ScenarioScript parsed = eng::parseScenario(r.text);
  EXPECT_EQ(parsed.error, "");
  std::string why;
  EXPECT_EQ(bot::recordedRows(r.text, why), static_cast<int>(r.rowLabels.size()));
  // The start, the quests and the end; one row a sale, one for the upgrades, one after gem
  // mining; 20 blocks and the settlement a battle; 6 blocks of gathering; one a forge.
  EXPECT_EQ(count(r.rowLabels, "hub"), 2u);
  EXPECT_EQ(count(r.rowLabels, "quests"), 1u);
  EXPECT_EQ(count(r.rowLabels, "sale"), 2u);
  EXPECT_EQ(count(r.rowLabels, "upgrades"), 1u);
  EXPECT_EQ(count(r.rowLabels, "gem mining"), 1u);
  EXPECT_EQ(count(r.rowLabels, "gate"), 21u);
  EXPECT_EQ(count(r.rowLabels, "tower"), 21u);
  EXPECT_EQ(count(r.rowLabels, "mine"), 6u);
  EXPECT_EQ(count(r.rowLabels, "forge"), 2u);
  EXPECT_EQ(r.rowLabels.front(), "hub");
  EXPECT_EQ(r.rowLabels.back(), "hub");
  // The round's choices are in it.
  for (const char* line :
       {"tap name Kt2\n", "tap name Kt4\n", "tap? name Gem5\n", "tap? name Kt3\n", "tap tag 8\n",
        "tap tag 2\n", "repeat 2\n", "dump store\n", "print live\n"})
    EXPECT_NE(r.text.find(line), std::string::npos) << line;
  EXPECT_NE(r.text.find(" Kt5 Kt6\n"), std::string::npos) << "the record names the katanas";
}

TEST_F(ComposeRound, TheAdvertsTheRoundTakesAreInItsScenes) {
  plan.sellDouble = true;
  plan.gemRuns = 1;
  plan.gemVisits = 2;
  plan.gemRefill = true;
  plan.gemSlips = {std::vector<bool>(24, false), std::vector<bool>(24, true),
                   std::vector<bool>(24, false)};
  plan.continues = 2;
  plan.freeReturn = plan.doubleSpeed = plan.gatherBonus = true;
  plan.combines = {
      {"Gem1|lbimg/gem/red/r1.png", "Gem1|lbimg/gem/red/r1.png", "Gem4|lbimg/gem/blue/b1.png"}};
  bot::RoundScript r = bot::composeRound(plan, book, 2);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(eng::parseScenario(r.text).error, "");
  std::string why;
  EXPECT_EQ(bot::recordedRows(r.text, why), static_cast<int>(r.rowLabels.size()));
  auto times = [&](const std::string& line) {
    size_t n = 0;
    for (size_t at = r.text.find(line); at != std::string::npos; at = r.text.find(line, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(times("tap tag 13\n"), 2u) << "both sales for double";
  EXPECT_EQ(times("tap tag 12\n"), 0u);
  // The combination: a press per gem, the picture's button twice, then combine.
  EXPECT_EQ(times("tap? name Gem1|lbimg/gem/red/r1.png\n"), 2u);
  EXPECT_EQ(times("tap? name Gem4|lbimg/gem/blue/b1.png\n"), 1u);
  EXPECT_EQ(count(r.rowLabels, "combine"), 1u);
  // Two visits to gem mining: the first runs on its energy, then each takes the energy advert
  // before its last run.
  const size_t refill = r.text.find("tap? name rf\n"),
               firstRun = r.text.find("tap name btStartt\n");
  ASSERT_NE(refill, std::string::npos);
  EXPECT_LT(firstRun, refill);
  EXPECT_EQ(times("tap? name rf\n"), 2u);
  EXPECT_EQ(times("tap name btStartt\n"), 3u);
  EXPECT_EQ(count(r.rowLabels, "gem mining"), 2u);
  // Three stretches of a third of the blocks each, a continue after each, in both battles; the
  // tower at double speed; home after an advert; the bonus tapped while gathering.
  EXPECT_EQ(count(r.rowLabels, "gate"), 3u * (20 / 3) + 1);
  EXPECT_EQ(times("tap? name btEndRight\n"), 2u);
  EXPECT_EQ(times("tap? name btSellx\n"), 1u);
  EXPECT_EQ(times("tap? name ad\n"), 2u);
  EXPECT_EQ(times("tap? name btBonus\n"), 1u);
}

TEST_F(ComposeRound, AForgeTapsTheUnitsChosenAndSweepsForTheOnesNotYetInStock) {
  plan.forgeMaterials = {{14, 14, 13}, {14, 14}};
  bot::RoundScript r = bot::composeRound(plan, book, 3);
  ASSERT_EQ(r.error, "");
  const std::string open = "tap tag 8\nwait 0.4\n";  // the forge's, not the coin-drop upgrade's
  const size_t first = r.text.find(open), second = r.text.find(open, first + 1);
  ASSERT_NE(second, std::string::npos);
  const std::string one = r.text.substr(first, second - first), two = r.text.substr(second);
  EXPECT_NE(one.find("tap? name 14\ntap? name 14\ntap? name 13\ntap tag 4\n"), std::string::npos)
      << one;
  EXPECT_EQ(one.find("repeat 1\n  tap? name"), std::string::npos) << "three units chosen: no sweep";
  // One unit short: every kind once more, the strongest first.
  EXPECT_NE(
      two.find(
          "tap? name 14\ntap? name 14\nrepeat 1\n  tap? name 14\nend\nrepeat 1\n  tap? name 13\nend\n"),
      std::string::npos)
      << two;
}

TEST_F(ComposeRound, UpperUpgradeRowsComeAfterTheListIsDraggedDown) {
  bot::RoundScript r = bot::composeRound(plan, book, 1);
  ASSERT_EQ(r.error, "");
  size_t drag = r.text.find("drag 0.3 0.62 0.3 0.08 0.4");
  ASSERT_NE(drag, std::string::npos);
  // Coin drops (row 8) and gathering speed (row 7) before the drag; the material slot and
  // damage (rows 0 and 2) after it.
  EXPECT_LT(r.text.find("tap tag 8\nwait 0.3\n"), drag);
  EXPECT_LT(r.text.find("tap tag 7\nwait 0.3\n"), drag);
  EXPECT_GT(r.text.find("tap tag 2\nwait 0.3\n", drag), drag);
  EXPECT_GT(r.text.find("tap tag 0\nwait 0.3\n", drag), drag);
}

TEST_F(ComposeRound, ARoundWithoutGatheringHasNoGround) {
  plan.gatherBlocks = 0;
  bot::RoundScript r = bot::composeRound(plan, book, 2);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(count(r.rowLabels, "mine"), 0u);
  EXPECT_EQ(r.text.find("wait until scene PlayCollect within 3\nwait 1.1\ntap? tag 3\nrepeat"),
            std::string::npos);
}

TEST_F(ComposeRound, AQuietRoundIsTheHubTheForestAndAForge) {
  bot::RoundPlan quiet;
  quiet.ground = bot::Ground::Forest;
  quiet.gatherBlocks = 6;
  quiet.forges = {{bot::Strike::Good}};
  bot::RoundScript r = bot::composeRound(quiet, book, 1);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.rowLabels, (std::vector<std::string>{"hub", "quests", "forest", "forest", "forest",
                                                   "forest", "forest", "forest", "forge", "hub"}));
  EXPECT_EQ(r.text.find("btPLay"), std::string::npos) << "no battle without a katana";
  EXPECT_EQ(r.text.find("btStartt"), std::string::npos);
}

TEST_F(ComposeRound, AMissingTemplateIsSaid) {
  bot::SceneBook partial;
  partial.add("start", "{{RECORD}}\n");
  bot::RoundScript r = bot::composeRound(plan, partial, 1);
  EXPECT_EQ(r.error, "no scene template \"quests\"");
}

}  // namespace
