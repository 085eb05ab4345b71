#include <gtest/gtest.h>

#include "engine/scenario.h"

namespace {

TEST(ScenarioParse, CommandsWordsAndQuotedStrings) {
  auto s = eng::parseScenario(
      "# a comment\n"
      "wait 2.5\n"
      "\n"
      "tap name btPLay   # trailing comment\n"
      "type \"Blade of \\\"dawn\\\" # not a comment\"\n"
      "expect text lbCoin \"500\"\n");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.commands.size(), 4u);
  EXPECT_EQ(s.commands[0].line, 2);
  EXPECT_EQ(s.commands[0].words, (std::vector<std::string>{"wait", "2.5"}));
  EXPECT_EQ(s.commands[1].line, 4);
  EXPECT_EQ(s.commands[1].words, (std::vector<std::string>{"tap", "name", "btPLay"}));
  EXPECT_EQ(s.commands[2].words[1], "Blade of \"dawn\" # not a comment");
  EXPECT_EQ(s.commands[3].words, (std::vector<std::string>{"expect", "text", "lbCoin", "500"}));
}

TEST(ScenarioParse, NestedRepeatBlocks) {
  auto s = eng::parseScenario(
      "repeat 3\n"
      "  wait 0.25\n"
      "  repeat 2\n"
      "    tap? name pine\n"
      "  end\n"
      "end\n"
      "dump store\n");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.commands.size(), 2u);
  const auto& outer = s.commands[0];
  EXPECT_EQ(outer.count, 3);
  ASSERT_EQ(outer.body.size(), 2u);
  EXPECT_EQ(outer.body[1].count, 2);
  ASSERT_EQ(outer.body[1].body.size(), 1u);
  EXPECT_EQ(outer.body[1].body[0].words[0], "tap?");
  EXPECT_EQ(outer.body[1].body[0].line, 4);
}

TEST(ScenarioParse, EveryDocumentedCommandParses) {
  const char* good[] = {
      "wait 0",          "tap tag 8",          "tap name btPLay",       "tap at 0.5 0.25",
      "tap? tag -1",     "press at 0.5 0.25",  "release",               "drag 0.2 0.5 0.8 0.5 0.4",
      "key back",        "type \"x\"",         "store set kcoin int 500", "store set a bool true",
      "store set t double 1.5", "store set s string \"a|b\"", "expect store kcoin 500",
      "print store kcoin", "dump store",      "expect scene MainMenu", "expect node laDetail visible",
      "expect node x hidden", "expect node x exists", "expect node x absent",
      "expect node x enabled", "expect node x disabled", "expect text lbCoin \"500\"",
      "clock set 1767225600", "clock advance 90000", "network off", "network on", "seed 7",
      "screenshot out.png",
  };
  for (const char* line : good) {
    auto s = eng::parseScenario(line);
    EXPECT_EQ(s.error, "") << line;
    EXPECT_EQ(s.commands.size(), 1u) << line;
  }
}

TEST(ScenarioParse, BadLinesNameTheirLine) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {"wait\n", "line 1: usage: wait SECONDS"},
      {"wait 1\nwait -1\n", "line 2: usage: wait SECONDS"},
      {"wait 1\nfly away\n", "line 2: unknown command \"fly\""},
      {"tap tag eight\n", "line 1: tap tag needs a whole number"},
      {"type \"open\n", "line 1: unterminated string"},
      {"repeat 2\nwait 1\n", "line 1: repeat without end"},
      {"end\n", "line 1: end without repeat"},
      {"store set kcoin long 5\n", "line 1: store set: kind must be int, bool, double or string"},
      {"store set kcoin int 5.5\n", "line 1: store set: not a whole number: 5.5"},
      {"expect node x shiny\n", "line 1: usage: expect node NAME visible|hidden|exists|absent|enabled|disabled"},
      {"network maybe\n", "line 1: usage: network on|off"},
      {"key enter\n", "line 1: usage: key back"},
  };
  for (const auto& c : cases) {
    auto s = eng::parseScenario(c.text);
    EXPECT_EQ(s.error, c.error) << c.text;
    EXPECT_TRUE(s.commands.empty()) << c.text;
  }
}

}  // namespace
