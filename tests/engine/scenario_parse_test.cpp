// The scenario parser: every form it takes, every refusal with its line, the limits a script is
// held to, and the loading of script files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>

#include "engine/scenario.h"
#include "engine/scenario_condition.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Comment and blank lines yield no command but still count as lines, so six lines of script give
// four commands. A # outside quotes ends its line, while one inside quotes is ordinary text.
TEST(ScenarioParse, CommandsWordsAndQuotedStrings) {
  auto s = eng::parseScenario(
      "# a comment\n"
      "wait 2.5\n"
      "\n"
      "tap name btPLay   # trailing comment\n"
      "type \"Blade of \\\"dawn\\\" # not a comment\"\n"
      "expect text lbCoin \"500\"\n");
  // The assertions here are fatal because the checks below index into commands. A failed parse
  // would otherwise read past the end of an empty vector.
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.commands.size(), 4u);
  // Lines are numbered from 1 over the raw text: the comment is 1, wait is 2, the blank line is 3
  // and tap is 4.
  EXPECT_EQ(s.commands[0].line, 2);
  EXPECT_EQ(s.commands[0].words, (std::vector<std::string>{"wait", "2.5"}));
  EXPECT_EQ(s.commands[1].line, 4);
  EXPECT_EQ(s.commands[1].words, (std::vector<std::string>{"tap", "name", "btPLay"}));
  // A quoted string becomes a single word, spaces included. The outer quotes are dropped and each
  // \" inside turns into a plain quote.
  EXPECT_EQ(s.commands[2].words[1], "Blade of \"dawn\" # not a comment");
  // The word for "500" is the same as an unquoted 500 would give, so the word list does not show
  // whether a value was quoted.
  EXPECT_EQ(s.commands[3].words, (std::vector<std::string>{"expect", "text", "lbCoin", "500"}));
}

// Two layers of escaping meet here. The C++ literal is undone by the compiler first, so the script
// itself reads a\nb\tc\\d on its first line and Level: \d+\.\s* on its second.
TEST(ScenarioParse, EscapesInStringsAndBackslashesLeftForPatterns) {
  auto s = eng::parseScenario(
      "type \"a\\nb\\tc\\\\d\"\n"
      "expect text lbLevel ~ \"Level: \\d+\\.\\s*\"\n");
  ASSERT_EQ(s.error, "");
  // The parser turns \n and \t into a newline and a tab, and a doubled backslash into one. The d
  // after it is then an ordinary letter.
  EXPECT_EQ(s.commands[0].words[1], "a\nb\tc\\d");
  // A backslash before a character the string syntax has no escape for, here d, a full stop and s,
  // stays in the word. Without that, patterns would need every backslash doubled. Index 4 is the
  // pattern, after expect, text, lbLevel and ~.
  EXPECT_EQ(s.commands[1].words[4], "Level: \\d+\\.\\s*");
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
  // The outer repeat and the final dump are the two top-level commands. Whatever stands between
  // repeat and its end goes into body, and end itself leaves no command behind.
  ASSERT_EQ(s.commands.size(), 2u);
  const auto& outer = s.commands[0];
  EXPECT_EQ(outer.count, 3);
  // The outer body holds the wait and the inner repeat, so a block is stored as one entry of its
  // parent, not flattened.
  ASSERT_EQ(outer.body.size(), 2u);
  EXPECT_EQ(outer.body[1].count, 2);
  ASSERT_EQ(outer.body[1].body.size(), 1u);
  EXPECT_EQ(outer.body[1].body[0].words[0], "tap?");
  // Lines inside a block are counted from the start of the script, not from the start of the
  // block: tap? is on the fourth line overall.
  EXPECT_EQ(outer.body[1].body[0].line, 4);
}

// The first lines choose the run's clock, seed and language; later ones are plain commands, and
// a language chosen after the game has started is refused.
TEST(ScenarioParse, FirstLinesChooseTheRunsStart) {
  auto s = eng::parseScenario(
      "# a scenario\n"
      "clock set 1767225600\n"
      "\n"
      "seed 7\n"
      "lang ja\n"
      "wait 1\n"
      "seed 9\n"
      "clock set 5\n");
  ASSERT_EQ(s.error, "");
  EXPECT_TRUE(s.start.hasClock);
  EXPECT_EQ(s.start.clock, 1767225600);
  EXPECT_TRUE(s.start.hasSeed);
  EXPECT_EQ(s.start.seed, 7u);
  EXPECT_EQ(s.start.lang, "ja");
  EXPECT_EQ(s.start.langLine, 5);
  EXPECT_EQ(s.commands.size(), 6u);  // every line runs where it stands too

  auto none = eng::parseScenario("wait 0\nclock set 5\nseed 3\n");
  ASSERT_EQ(none.error, "");
  EXPECT_FALSE(none.start.hasClock);
  EXPECT_FALSE(none.start.hasSeed);
  EXPECT_EQ(none.start.lang, "");

  auto advanced = eng::parseScenario("clock advance 5\nseed 3\n");
  EXPECT_FALSE(advanced.start.hasSeed) << "clock advance is no start line";
}

// --- every form the language takes ---

struct GoodCase {
  // Used as the test name suffix, so it must be unique in the table and made of letters, digits
  // and underscores, as GoogleTest requires.
  const char* name;
  const char* line;
};
// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it, the struct would be shown as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name << ": " << c.line; }

class ScenarioParseGood : public ::testing::TestWithParam<GoodCase> {};

// Each row is parsed as a whole script with no newline at its end, so this also covers a last line
// that is not terminated.
TEST_P(ScenarioParseGood, ParsesToOneCommand) {
  auto s = eng::parseScenario(GetParam().line);
  EXPECT_EQ(s.error, "");
  // Fatal, because the lines below read commands[0]. The error check above does not stop the test,
  // so a refusal's text is still reported first.
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].line, 1);
  // A condition is expected for expect and for anything whose second word is until, which covers
  // wait and wait?. The size check comes first because one-word commands such as release have no
  // second word to read.
  bool conditional = s.commands[0].words[0] == "expect" ||
                     (s.commands[0].words.size() > 1 && s.commands[0].words[1] == "until");
  // Checks both directions: a conditional form must carry a condition, and a plain one such as
  // "wait 2.5" must leave the pointer null.
  EXPECT_EQ(s.commands[0].condition != nullptr, conditional);
}

const GoodCase kGood[] = {
    {"WaitZero", "wait 0"},
    {"WaitFraction", "wait 2.5"},
    {"WaitLongest", "wait 1000000"},
    {"TapTag", "tap tag 8"},
    {"TapName", "tap name btPLay"},
    {"TapAt", "tap at 0.5 0.25"},
    {"TapOptionalTag", "tap? tag -1"},
    {"TapOptionalName", "tap? name pine"},
    {"TapNamePattern", "tap name ~ \"pine|oak\""},
    {"TapOptionalNamePattern", "tap? name ~ \"[0-9]+\\|.*\""},
    {"TapNamePatternCounted", "tap name ~ \"(a)\\1{2,3}[0-9]{12}\""},
    {"ExpectStoreMatchesLongDigits", "expect store t ~ \"17672256001767225600\\{12345678901\""},
    {"TapNearestToName", "tap nearest name ~ \"[0-9]+\\|.*\" to name btMainKata"},
    {"TapOptionalNearestToTag", "tap? nearest name ~ \"cr.*\" to tag 55"},
    {"PressAt", "press at 0.5 0.25"},
    {"Release", "release"},
    {"DragPoints", "drag 0.2 0.5 0.8 0.5 0.4"},
    {"DragNames", "drag name 0 name 2 0.4"},
    {"DragTags", "drag tag 3 tag 4 0.25"},
    {"DragOptional", "drag? name a name b 0"},
    {"KeyBack", "key back"},
    {"KeyArrow", "key left"},
    {"KeyBackTab", "key backtab"},
    {"KeySpace", "key space"},
    {"PadA", "pad a"},
    {"PadStart", "pad start"},
    {"PadDpad", "pad down"},
    {"PadStick", "pad stick -1 0.5 0.75"},
    {"ExpectFocusName", "expect focus btPLay"},
    {"ExpectFocusTag", "expect focus tag -3"},
    {"WaitUntilFocus", "wait until focus tag 30 within 2"},
    {"Type", "type \"x\""},
    {"StoreSetInt", "store set kcoin int 500"},
    {"StoreSetIntMax", "store set kcoin int 2147483647"},
    {"StoreSetIntMin", "store set kcoin int -2147483648"},
    {"StoreSetBool", "store set a bool true"},
    {"StoreSetDouble", "store set t double 1.5e3"},
    {"StoreSetString", "store set s string \"a|b\""},
    {"PrintStore", "print store kcoin"},
    {"PrintLive", "print live"},
    {"DumpStore", "dump store"},
    {"ExpectStorePlain", "expect store kcoin 500"},
    {"ExpectStoreAbsent", "expect store oak absent"},
    {"ExpectStoreEqual", "expect store kcoin = 500"},
    {"ExpectStoreNotEqual", "expect store kcoin != 500"},
    {"ExpectStoreLess", "expect store kcoin < 500"},
    {"ExpectStoreLessEqual", "expect store kcoin <= 500"},
    {"ExpectStoreGreater", "expect store kcoin > 500"},
    {"ExpectStoreGreaterEqual", "expect store kcoin >= 500"},
    {"ExpectStoreMatches", "expect store kListID ~ \"[0-9|]*\""},
    {"ExpectScene", "expect scene MainMenu"},
    {"ExpectNodeVisible", "expect node laDetail visible"},
    {"ExpectNodeHidden", "expect node x hidden"},
    {"ExpectNodeExists", "expect node x exists"},
    {"ExpectNodeAbsent", "expect node x absent"},
    {"ExpectNodeEnabled", "expect node x enabled"},
    {"ExpectNodeDisabled", "expect node x disabled"},
    {"ExpectTextPlain", "expect text lbCoin \"500\""},
    {"ExpectTextCompared", "expect text lbCoin >= \"500\""},
    {"ExpectTextMatches", "expect text lbLevel ~ \"Level: 2 .*\""},
    {"ExpectCountName", "expect count slime > 3"},
    {"ExpectCountTag", "expect count tag 0 = 0"},
    {"ExpectCountTagNamedTag", "expect count tag != 1"},
    {"WaitUntilNode", "wait until node pine exists"},
    {"WaitUntilNodeWithin", "wait until node pine exists within 20"},
    {"WaitUntilStore", "wait until store kcoin >= 500 within 0.5"},
    {"WaitUntilStoreAbsent", "wait until store oak absent"},
    {"WaitUntilText", "wait until text lbLevel ~ \"Level: [0-9]+\""},
    {"WaitUntilScene", "wait until scene PlayCollect within 3"},
    {"WaitUntilCount", "wait until count tag 5 >= 2"},
    {"WaitUntilAligned", "wait until aligned spPointer spMark 0.1"},
    {"WaitUntilAlignedWithin", "wait until aligned spPointer spMark 0 within 0"},
    {"WaitOptionalUntilAligned", "wait? until aligned spPointer spMark 0.1 within 3"},
    {"WaitOptionalUntilStore", "wait? until store kcoin >= 5"},
    {"ClockSet", "clock set 1767225600"},
    {"ClockAdvance", "clock advance 90000"},
    {"NetworkOff", "network off"},
    {"NetworkOn", "network on"},
    {"PointerTouch", "pointer touch"},
    {"PointerMouse", "pointer mouse"},
    {"Seed", "seed 7"},
    {"Lang", "lang de"},
    {"SeedLargest", "seed 4294967295"},
    {"Screenshot", "screenshot out.png"},
    {"KeyPause", "key pause"},
    {"KeyPress", "key press enter"},
    {"KeyRelease", "key release left"},
    {"KeyHold", "key hold up 0.5"},
    {"PadPress", "pad press a"},
    {"PadHold", "pad hold down 0.7"},
    {"ExpectQuit", "expect quit"},
    {"ExpectFullscreen", "expect window fullscreen"},
    {"WaitUntilOver", "wait until over spSwipeCursor 0 within 2"},
};

// Names each test after its row instead of its index, giving
// Forms/ScenarioParseGood.ParsesToOneCommand/WaitZero, which can be picked out with a test filter.
std::string goodName(const ::testing::TestParamInfo<GoodCase>& info) { return info.param.name; }

// A TEST_P body runs only through an instantiation. This one makes a test per row of kGood, so
// adding a form means adding a row.
INSTANTIATE_TEST_SUITE_P(Forms, ScenarioParseGood, ::testing::ValuesIn(kGood), goodName);

// Every form cut short, word by word down to its bare command, is refused with a usage line
// (or, for a form whose shorter prefix is a form of its own, taken): never read past its words.
TEST_P(ScenarioParseGood, EveryShorterFormIsRefusedOrTaken) {
  const std::string line = GetParam().line;
  for (size_t cut = line.find(' '); cut != std::string::npos; cut = line.find(' ', cut + 1)) {
    const std::string shorter = line.substr(0, cut);
    auto s = eng::parseScenario(shorter + "\n");
    if (s.error.empty()) {
      EXPECT_EQ(s.commands.size(), 1u) << shorter;
      continue;
    }
    EXPECT_TRUE(s.error.starts_with("line 1: ")) << shorter << " -> " << s.error;
    EXPECT_TRUE(s.commands.empty()) << shorter;
  }
}

TEST(ScenarioParse, RepeatUntilKeepsItsCountConditionAndBlock) {
  auto s = eng::parseScenario(
      "repeat 1200 until node laEnd visible\n"
      "  tap? nearest name ~ \"[0-9]+\\|.*\" to name btMainKata\n"
      "  wait 0.5\n"
      "end\n"
      "repeat 3\n"
      "end\n");
  ASSERT_EQ(s.error, "");
  // The second repeat has nothing between it and its end, and is still accepted as a command with
  // an empty body.
  ASSERT_EQ(s.commands.size(), 2u);
  const auto& loop = s.commands[0];
  EXPECT_EQ(loop.count, 1200);
  // Fatal, since the next two lines dereference the pointer.
  ASSERT_NE(loop.condition, nullptr);
  EXPECT_EQ(loop.condition->kind, eng::ScenarioCondition::Kind::Node);
  EXPECT_EQ(loop.condition->name, "laEnd");
  ASSERT_EQ(loop.body.size(), 2u);
  // The compiled expression of a tap is held by the command itself, not by a condition, and is
  // ready to match without another parse.
  ASSERT_NE(loop.body[0].pattern, nullptr);
  // The script's pattern is [0-9]+\|.* with an escaped bar. The digits take the 3, \| takes the
  // first bar and .* takes the rest, 6|27|27.
  EXPECT_TRUE(std::regex_match("3|6|27|27", *loop.body[0].pattern));
  // This guards the backslash. If the string reader dropped it, the bar would mean "or", the .*
  // branch would match anything, and "dead" would be accepted.
  EXPECT_FALSE(std::regex_match("dead", *loop.body[0].pattern));
  EXPECT_EQ(s.commands[1].condition, nullptr) << "a plain repeat has no condition";
}

// --- what a condition reads into ---

TEST(ScenarioParse, ConditionsKeepWhatTheyCompare) {
  using Kind = eng::ScenarioCondition::Kind;
  using Op = eng::CompareOp;
  struct Case {
    const char* line;
    Kind kind;
    Op op;
    const char* name;
    const char* value;
    // Seconds allowed by the command. An expect has 0, a wait until has 30 when the script names
    // no time, and otherwise the number after within is used.
    double within;
  };
  // The word absent has its special meaning only directly after the key: "store oak absent" gives
  // StoreAbsent, while "store oak = absent" compares with the text absent. Plain marks a line with
  // no operator, which is kept apart from Equal. For a count by tag, name holds the tag as
  // written, "7". For aligned, name holds the first node and the second is checked after the loop.
  const Case cases[] = {
      {"expect store kcoin 500", Kind::Store, Op::Plain, "kcoin", "500", 0},
      {"expect store kcoin >= 500", Kind::Store, Op::GreaterEqual, "kcoin", "500", 0},
      {"expect store oak absent", Kind::StoreAbsent, Op::Plain, "oak", "", 0},
      {"expect store oak = absent", Kind::Store, Op::Equal, "oak", "absent", 0},
      {"expect text lb \"a b\"", Kind::Text, Op::Plain, "lb", "a b", 0},
      {"expect text lb != \"a b\"", Kind::Text, Op::NotEqual, "lb", "a b", 0},
      {"expect count tag 7 < 3", Kind::Count, Op::Less, "7", "3", 0},
      {"expect count slime <= 3", Kind::Count, Op::LessEqual, "slime", "3", 0},
      {"wait until store k > 1", Kind::Store, Op::Greater, "k", "1", 30},
      {"wait until scene PlayGem within 2.5", Kind::Scene, Op::Plain, "PlayGem", "", 2.5},
      {"wait until aligned a b 0.25 within 4", Kind::Aligned, Op::Plain, "a", "", 4},
  };
  for (const Case& c : cases) {
    auto s = eng::parseScenario(c.line);
    // A fatal failure leaves the whole test, so the rows after the first refused one are not
    // tried. The line is added to the message because the row has no name.
    ASSERT_EQ(s.error, "") << c.line;
    const auto& cmd = s.commands.at(0);
    ASSERT_TRUE(cmd.condition) << c.line;
    EXPECT_EQ(cmd.condition->kind, c.kind) << c.line;
    EXPECT_EQ(cmd.condition->op, c.op) << c.line;
    EXPECT_EQ(cmd.condition->name, c.name) << c.line;
    EXPECT_EQ(cmd.condition->value, c.value) << c.line;
    // Exact comparison of doubles is sound here because 0, 2.5, 4 and 30 all have exact binary
    // forms.
    EXPECT_EQ(cmd.within, c.within) << c.line;
  }
  // The fields that only some kinds use are checked apart from the table. Here at(0) throws if the
  // parse failed, which GoogleTest reports as a failure instead of reading a missing element.
  auto aligned = eng::parseScenario("wait until aligned spPointer spMark 0.1");
  EXPECT_EQ(aligned.commands.at(0).condition->other, "spMark");
  // 0.1 has no exact binary form, so this comparison allows a few units in the last place.
  EXPECT_DOUBLE_EQ(aligned.commands.at(0).condition->factor, 0.1);
  auto tag = eng::parseScenario("expect count tag -3 = 1");
  // byTag tells a count by tag from a count by name, and tag holds the parsed number. Negative
  // tags are valid, so a value such as -3 cannot serve as a "no tag" mark.
  EXPECT_TRUE(tag.commands.at(0).condition->byTag);
  EXPECT_EQ(tag.commands.at(0).condition->tag, -3);
}

// --- every refusal, with its line ---

struct BadCase {
  const char* name;
  const char* text;
  const char* error;
};
// Prints the name alone, since the text of some rows holds raw control bytes and broken UTF-8.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ScenarioParseBad : public ::testing::TestWithParam<BadCase> {};

// An error ending in ": " is a prefix: the regular expression library words its own reason.
TEST_P(ScenarioParseBad, IsRefusedWithItsLine) {
  auto s = eng::parseScenario(GetParam().text);
  std::string want = GetParam().error;
  // The expected text itself chooses the kind of check. For the pattern "(" it ends after the
  // quoted pattern and a colon, and what follows depends on the standard library in use.
  if (want.ends_with(": ")) {
    EXPECT_EQ(s.error.substr(0, want.size()), want);
    // Strictly greater, so an error that stops at the colon with no reason after it fails.
    EXPECT_GT(s.error.size(), want.size()) << "the reason is missing";
  } else {
    EXPECT_EQ(s.error, want);
  }
  // One bad line discards the whole script. In WaitNegative the first line is valid, yet no
  // command from it may remain.
  EXPECT_TRUE(s.commands.empty());
}

const BadCase kBad[] = {
    {"WaitAlone", "wait\n", "line 1: usage: wait SECONDS | wait until CONDITION [within SECONDS]"},
    {"WaitNegative", "wait 1\nwait -1\n",
     "line 2: wait takes a number of seconds from 0 to 1000000"},
    {"WaitNan", "wait nan\n", "line 1: wait takes a number of seconds from 0 to 1000000"},
    {"WaitInf", "wait inf\n", "line 1: wait takes a number of seconds from 0 to 1000000"},
    {"WaitHex", "wait 0x10\n", "line 1: wait takes a number of seconds from 0 to 1000000"},
    {"WaitTooLong", "wait 1000000.5\n", "line 1: wait takes a number of seconds from 0 to 1000000"},
    {"WaitHugeExponent", "wait 1e400\n",
     "line 1: wait takes a number of seconds from 0 to 1000000"},
    {"UnknownCommand", "wait 1\nfly away\n", "line 2: unknown command \"fly\""},
    {"TapTagWord", "tap tag eight\n", "line 1: tap tag needs a whole number"},
    {"TapTagTooBig", "tap tag 2147483648\n", "line 1: tap tag needs a whole number"},
    {"TapBadForm", "tap? at 1\n", "line 1: usage: tap? tag N | tap? name NAME | tap? at FX FY"},
    {"TapAtNan", "tap at nan 0.5\n", "line 1: usage: tap at FX FY"},
    {"TapBare", "tap\n", "line 1: usage: tap tag N | tap name NAME | tap at FX FY"},
    {"TapOptionalBare", "tap?\n", "line 1: usage: tap? tag N | tap? name NAME | tap? at FX FY"},
    {"PressBare", "press\n", "line 1: usage: press at FX FY"},
    {"DragBare", "drag\n", "line 1: usage: drag X1 Y1 X2 Y2 SECONDS | drag name A name B SECONDS"},
    {"DragOptionalBare", "drag?\n", "line 1: usage: drag? name A name B SECONDS"},
    {"KeyBare", "key\n",
     "line 1: usage: key up|down|left|right|tab|backtab|enter|space|back|pause | key press|release NAME | key hold NAME SECONDS"},
    {"PadBare", "pad\n",
     "line 1: usage: pad a|b|x|y|start|back|lb|rb|up|down|left|right | pad press|release BUTTON | pad hold BUTTON SECONDS | pad stick X Y SECONDS"},
    {"TypeBare", "type\n", "line 1: usage: type \"TEXT\""},
    {"StoreBare", "store\n", "line 1: usage: store set KEY KIND VALUE"},
    {"DumpBare", "dump\n", "line 1: usage: dump store"},
    {"ExpectBare", "expect\n",
     "line 1: usage: expect store|text|node|scene|count|focus|quit|window|over ..."},
    {"WaitUntilBare", "wait until\n",
     "line 1: usage: wait until store|text|node|scene|count|focus|quit|window|over|aligned ... [within SECONDS]"},
    {"WaitOptionalBare", "wait?\n", "line 1: usage: wait? until CONDITION [within SECONDS]"},
    {"ClockBare", "clock\n", "line 1: usage: clock set EPOCH | clock advance SECONDS"},
    {"NetworkBare", "network\n", "line 1: usage: network on|off"},
    {"SeedBare", "seed\n", "line 1: usage: seed N (0 to 4294967295)"},
    {"ScreenshotBare", "screenshot\n", "line 1: usage: screenshot FILE"},
    {"RecordBare", "record\n", "line 1: usage: record KEY..."},
    {"LangBare", "lang\n", "line 1: usage: lang CODE"},
    // Numbers past what the regular expression library counts in are refused before it reads
    // them (it would overflow on a back-reference or a repeat count of 19 digits).
    {"PatternHugeBackReference", "expect store a ~ \"(a)\\9223372036854775808\"\n",
     "line 1: bad regular expression \"(a)\\9223372036854775808\": a number in it has more than 9 digits"},
    {"PatternHugeRepeatCount", "tap name ~ \"a{1,12345678901}\"\n",
     "line 1: bad regular expression \"a{1,12345678901}\": a number in it has more than 9 digits"},
    {"LangLongName", "lang english\n", "line 1: usage: lang CODE"},
    {"LangAfterAWait", "seed 1\nwait 0\nlang en\n",
     "line 3: lang goes before every command but clock set and seed: it chooses the run's language as the game starts"},
    {"LangInARepeat", "repeat 1\nlang en\nend\n",
     "line 2: lang goes before every command but clock set and seed: it chooses the run's language as the game starts"},
    {"RepeatBare", "repeat\nend\n", "line 1: usage: repeat N"},
    {"Unterminated", "type \"open\n", "line 1: unterminated string"},
    {"RepeatWithoutEnd", "repeat 2\nwait 1\n", "line 1: repeat without end"},
    {"EndWithoutRepeat", "end\n", "line 1: end without repeat"},
    {"RepeatNegative", "repeat -1\nend\n", "line 1: usage: repeat N"},
    {"RepeatTooMany", "repeat 1000001\nend\n", "line 1: repeat takes at most 1000000"},
    {"RepeatBeyondInt64", "repeat 99999999999999999999\nend\n", "line 1: usage: repeat N"},
    {"WaitOptionalSeconds", "wait? 2\n", "line 1: usage: wait? until CONDITION [within SECONDS]"},
    {"WaitOptionalBadWithin", "wait? until scene MainMenu within -1\n",
     "line 1: within takes a number of seconds from 0 to 1000000"},
    {"PrintLiveOfWhat", "print live nodes\n", "line 1: usage: print store KEY | print live"},
    {"PrintNothing", "print\n", "line 1: usage: print store KEY | print live"},
    {"RepeatUntilNothing", "repeat 5 until\nend\n", "line 1: usage: repeat N until CONDITION"},
    {"RepeatWhile", "repeat 5 while scene MainMenu\nend\n",
     "line 1: usage: repeat N until CONDITION"},
    {"RepeatUntilBadCondition", "repeat 5 until node x shiny\nend\n",
     "line 1: usage: repeat N until node NAME visible|hidden|exists|absent|enabled|disabled"},
    {"RepeatUntilAligned", "repeat 5 until aligned a b 0.1\nend\n",
     "line 1: usage: repeat N until store|text|node|scene|count|focus|quit|window|over ..."},
    {"RepeatUntilBadPattern", "repeat 5 until text lb ~ \"(\"\nend\n",
     "line 1: bad regular expression \"(\": "},
    {"RepeatUntilTooMany", "repeat 1000001 until scene MainMenu\nend\n",
     "line 1: repeat takes at most 1000000"},
    {"TapPatternBad", "tap name ~ \"[0-9\"\n", "line 1: bad regular expression \"[0-9\": "},
    {"TapNearestBadPattern", "tap? nearest name ~ \"(\" to name k\n",
     "line 1: bad regular expression \"(\": "},
    {"TapNearestNoReference", "tap nearest name ~ \"s.*\"\n",
     "line 1: usage: tap nearest name ~ \"RE\" to name REF | to tag N"},
    {"TapNearestWithoutPattern", "tap? nearest name slime to name k\n",
     "line 1: usage: tap? nearest name ~ \"RE\" to name REF | to tag N"},
    {"TapNearestToAPoint", "tap nearest name ~ \"s.*\" to at 0.5\n",
     "line 1: usage: tap nearest name ~ \"RE\" to name REF | to tag N"},
    {"TapNearestTagWord", "tap nearest name ~ \"s.*\" to tag two\n",
     "line 1: tap nearest ... to tag needs a whole number"},
    {"StoreKind", "store set kcoin long 5\n",
     "line 1: store set: kind must be int, bool, double or string"},
    {"StoreIntFraction", "store set kcoin int 5.5\n", "line 1: store set: not a whole number: 5.5"},
    {"StoreIntAbove", "store set kcoin int 9223372036854775808\n",
     "line 1: store set: 9223372036854775808 is outside the int range (-9223372036854775808 to "
     "9223372036854775807)"},
    {"StoreIntBelow", "store set kcoin int -9223372036854775809\n",
     "line 1: store set: -9223372036854775809 is outside the int range (-9223372036854775808 to "
     "9223372036854775807)"},
    {"StoreIntFarBeyond", "store set kcoin int 99999999999999999999\n",
     "line 1: store set: 99999999999999999999 is outside the int range (-9223372036854775808 to "
     "9223372036854775807)"},
    {"StoreDoubleNan", "store set t double nan\n", "line 1: store set: not a number: nan"},
    {"StoreDoubleInf", "store set t double -inf\n", "line 1: store set: not a number: -inf"},
    {"NodeState", "expect node x shiny\n",
     "line 1: usage: expect node NAME visible|hidden|exists|absent|enabled|disabled"},
    {"ExpectNothing", "expect\n",
     "line 1: usage: expect store|text|node|scene|count|focus|quit|window|over ..."},
    {"ExpectUnknown", "expect weather sunny\n",
     "line 1: usage: expect store|text|node|scene|count|focus|quit|window|over ..."},
    {"ExpectAligned", "expect aligned a b 0.1\n",
     "line 1: usage: expect store|text|node|scene|count|focus|quit|window|over ..."},
    {"ExpectStoreOperator", "expect store kcoin => 5\n",
     "line 1: unknown operator \"=>\" (one of = != < <= > >= ~)"},
    {"ExpectStoreTooLong", "expect store kcoin = 5 6\n",
     "line 1: usage: expect store KEY [OP] VALUE | store KEY absent"},
    {"ExpectStoreShort", "expect store kcoin\n",
     "line 1: usage: expect store KEY [OP] VALUE | store KEY absent"},
    {"ExpectTextOperator", "expect text lb <> \"a\"\n",
     "line 1: unknown operator \"<>\" (one of = != < <= > >= ~)"},
    {"ExpectTextShort", "expect text lb\n", "line 1: usage: expect text NAME [OP] \"TEXT\""},
    {"BadPattern", "expect text lb ~ \"Level (2\"\n",
     "line 1: bad regular expression \"Level (2\": "},
    {"BadPatternInStore", "expect store k ~ \"[a-\"\n", "line 1: bad regular expression \"[a-\": "},
    {"CountNotANumber", "expect count slime > many\n",
     "line 1: count compares with a whole number, not many"},
    {"CountFraction", "expect count slime > 1.5\n",
     "line 1: count compares with a whole number, not 1.5"},
    {"CountPattern", "expect count slime ~ 3\n",
     "line 1: count compares with = != < <= > >=, not ~"},
    {"CountOperator", "expect count tag 3 >> 1\n",
     "line 1: unknown operator \">>\" (one of = != < <= > >= ~)"},
    {"CountTagWord", "expect count tag x = 1\n", "line 1: count tag needs a whole number"},
    {"CountShape", "expect count slime 3\n",
     "line 1: usage: expect count NAME OP N | count tag N OP M"},
    {"WaitUntilNothing", "wait until\n",
     "line 1: usage: wait until store|text|node|scene|count|focus|quit|window|over|aligned ... [within SECONDS]"},
    {"WaitUntilUnknown", "wait until dawn\n",
     "line 1: usage: wait until store|text|node|scene|count|focus|quit|window|over|aligned ... [within SECONDS]"},
    {"WaitUntilBadNode", "wait until node pine grown within 3\n",
     "line 1: usage: wait until node NAME visible|hidden|exists|absent|enabled|disabled"},
    {"WaitUntilBadOperator", "wait until store kcoin =< 5\n",
     "line 1: unknown operator \"=<\" (one of = != < <= > >= ~)"},
    {"WaitUntilBadPattern", "wait until text lb ~ \"*x\" within 2\n",
     "line 1: bad regular expression \"*x\": "},
    {"WithinWord", "wait until scene MainMenu within soon\n",
     "line 1: within takes a number of seconds from 0 to 1000000"},
    {"WithinNegative", "wait until scene MainMenu within -1\n",
     "line 1: within takes a number of seconds from 0 to 1000000"},
    {"WithinNan", "wait until scene MainMenu within nan\n",
     "line 1: within takes a number of seconds from 0 to 1000000"},
    {"WithinInf", "wait until scene MainMenu within inf\n",
     "line 1: within takes a number of seconds from 0 to 1000000"},
    {"AlignedShort", "wait until aligned a b\n",
     "line 1: usage: wait until aligned NAME1 NAME2 F (F a number from 0)"},
    {"AlignedNegative", "wait until aligned a b -0.1\n",
     "line 1: usage: wait until aligned NAME1 NAME2 F (F a number from 0)"},
    {"DragShort", "drag name a name b\n",
     "line 1: usage: drag X1 Y1 X2 Y2 SECONDS | drag name A name B SECONDS"},
    {"DragMixed", "drag name a 0.5 0.5 1\n",
     "line 1: usage: drag X1 Y1 X2 Y2 SECONDS | drag name A name B SECONDS"},
    {"DragSecondsNan", "drag name a name b nan\n",
     "line 1: drag takes a number of seconds from 0 to 1000000"},
    {"DragPointsInf", "drag 0 0 1 1 inf\n",
     "line 1: drag takes a number of seconds from 0 to 1000000"},
    {"DragOptionalPoints", "drag? 0.1 0.5 0.9 0.5 1\n",
     "line 1: usage: drag? name A name B SECONDS"},
    {"NetworkMaybe", "network maybe\n", "line 1: usage: network on|off"},
    {"PointerPen", "pointer pen\n", "line 1: usage: pointer touch|mouse"},
    {"PointerBare", "pointer\n", "line 1: usage: pointer touch|mouse"},
    {"KeyEscape", "key escape\n",
     "line 1: usage: key up|down|left|right|tab|backtab|enter|space|back|pause | key press|release NAME | key hold NAME SECONDS"},
    {"KeyTwo", "key up down\n",
     "line 1: usage: key up|down|left|right|tab|backtab|enter|space|back|pause | key press|release NAME | key hold NAME SECONDS"},
    {"PadUnknown", "pad z\n",
     "line 1: usage: pad a|b|x|y|start|back|lb|rb|up|down|left|right | pad press|release BUTTON | pad hold BUTTON SECONDS | pad stick X Y SECONDS"},
    {"KeyHoldBack", "key hold back 1\n",
     "line 1: usage: key up|down|left|right|tab|backtab|enter|space|back|pause | key press|release NAME | key hold NAME SECONDS"},
    {"KeyHoldForever", "key hold up -1\n",
     "line 1: key hold takes a number of seconds from 0 to 1000000"},
    {"PadPressNothing", "pad press\n",
     "line 1: usage: pad a|b|x|y|start|back|lb|rb|up|down|left|right | pad press|release BUTTON | pad hold BUTTON SECONDS | pad stick X Y SECONDS"},
    {"WindowMaximised", "expect window maximised\n",
     "line 1: usage: expect window fullscreen|windowed"},
    {"OverShort", "wait until over a\n", "line 1: usage: wait until over NAME1 NAME2"},
    {"PadStickBeyond", "pad stick 1.5 0 1\n", "line 1: pad stick takes X and Y from -1 to 1"},
    {"PadStickWord", "pad stick left 0 1\n", "line 1: pad stick takes X and Y from -1 to 1"},
    {"PadStickShort", "pad stick 0 1\n",
     "line 1: usage: pad a|b|x|y|start|back|lb|rb|up|down|left|right | pad press|release BUTTON | pad hold BUTTON SECONDS | pad stick X Y SECONDS"},
    {"PadStickForever", "pad stick 0 1 -2\n",
     "line 1: pad stick takes a number of seconds from 0 to 1000000"},
    {"FocusShort", "expect focus\n", "line 1: usage: expect focus NAME | focus tag N"},
    {"FocusTagWord", "expect focus tag x\n", "line 1: focus tag needs a whole number"},
    {"SeedNegative", "seed -1\n", "line 1: usage: seed N (0 to 4294967295)"},
    {"SeedTooBig", "seed 4294967296\n", "line 1: usage: seed N (0 to 4294967295)"},
    {"ClockBeyondInt64", "clock set 9223372036854775808\n",
     "line 1: usage: clock set EPOCH | clock advance SECONDS"},
    {"ControlBytesEscaped", "wait 1\n\x1b[2Jfly\x07 away\n",
     "line 2: unknown command \"\\x1b[2Jfly\\x07\""},
    {"C1AndBrokenUtf8Escaped", "\xc2\x9b\xff\xc3\xa9t\xc3\n",
     "line 1: unknown command \"\\xc2\\x9b\\xff\xc3\xa9t\\xc3\""},
};

std::string badName(const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; }

// Makes one test per row of kBad, under the prefix Refusals.
INSTANTIATE_TEST_SUITE_P(Refusals, ScenarioParseBad, ::testing::ValuesIn(kBad), badName);

// --- limits ---

std::string nestedRepeats(int depth) {
  // Writes depth openings, one wait, then depth endings. The opening at level n is therefore on
  // line n, which is how the tests below know the line of the refusal.
  std::string text;
  for (int i = 0; i < depth; ++i) text += "repeat 1\n";
  text += "wait 0\n";
  for (int i = 0; i < depth; ++i) text += "end\n";
  return text;
}

TEST(ScenarioParse, RepeatNestingIsLimitedWithoutExhaustingTheStack) {
  // Exactly the permitted depth must parse. It yields a single top-level command, since every
  // other repeat lies inside the first.
  auto deepest = eng::parseScenario(nestedRepeats(eng::kScenarioMaxNesting));
  EXPECT_EQ(deepest.error, "");
  ASSERT_EQ(deepest.commands.size(), 1u);

  auto deeper = eng::parseScenario(nestedRepeats(eng::kScenarioMaxNesting + 1));
  EXPECT_EQ(deeper.error, "line 65: repeat blocks nest at most 64 deep");
  EXPECT_TRUE(deeper.commands.empty());

  // A hundred thousand levels: refused at the same line, never a crash.
  auto hostile = eng::parseScenario(nestedRepeats(100000));
  EXPECT_EQ(hostile.error, "line 65: repeat blocks nest at most 64 deep");
}

TEST(ScenarioParse, PrintableTextEscapesWhatWouldDriveATerminal) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "Blade of dawn", "Blade of dawn"},
      {"newline and tab", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"escape sequence", "\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"delete", "a\x7f", "a\\x7f"},
      {"nul", std::string("a\0b", 3), "a\\x00b"},
      {"accents and kana", "\xc3\xa9\xe3\x81\x82\xf0\x9f\x97\xa1",
       "\xc3\xa9\xe3\x81\x82\xf0\x9f\x97\xa1"},
      {"C1 control",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      {"lone continuation", "\x80", "\\x80"},
      {"overlong", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"truncated", "\xe3\x81", "\\xe3\\x81"},
      {"beyond unicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::printableText(c.in), c.out) << c.name;
}

// --- script files ---

class ScenarioFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = tmp_.path(); }
  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  testsupport::TempFolder tmp_;
  fs::path dir;
};

TEST_F(ScenarioFileTest, AGoodFileParses) {
  auto s = eng::loadScenarioFile(write("good.scn", "wait 1\nexpect scene LoadLa\n"));
  EXPECT_EQ(s.error, "");
  EXPECT_EQ(s.commands.size(), 2u);
}

TEST_F(ScenarioFileTest, WhatIsNotAScriptIsRefusedWithItsReason) {
  std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string large = (dir / "large.scn").string();
  std::ofstream(large).close();
  fs::resize_file(large, eng::kScenarioMaxFileBytes + 1);  // sparse: costs no disk
  std::string bad = write("bad.scn", "wait 1\njump\n");
  struct Case {
    const char* name;
    std::string path, error;
  };
  const Case cases[] = {
      {"missing", (dir / "none.scn").string(),
       "cannot read the script " + (dir / "none.scn").string() + ": No such file or directory"},
      {"folder", dir.string(), "cannot read the script " + dir.string() + ": it is a folder"},
      {"device", "/dev/zero", "cannot read the script /dev/zero: it is not a regular file"},
      {"pipe with no writer", fifo,
       "cannot read the script " + fifo + ": it is not a regular file"},
      {"too large", large, "cannot read the script " + large + ": it is larger than 4 MiB"},
      {"overlong path", std::string(5000, 'a'),
       "cannot read the script: its path is longer than 4095 bytes"},
      {"long name", (dir / std::string(300, 'b')).string(),
       "cannot read the script " + (dir / std::string(300, 'b')).string() + ": File name too long"},
      {"bad line", bad, bad + ": line 2: unknown command \"jump\""},
      {"control bytes in the path", (dir / "\x1b[31m").string(),
       "cannot read the script " + dir.string() + "/\\x1b[31m: No such file or directory"},
  };
  for (const Case& c : cases) {
    auto s = eng::loadScenarioFile(c.path);
    EXPECT_EQ(s.error, c.error) << c.name;
    EXPECT_TRUE(s.commands.empty()) << c.name;
  }
}

}  // namespace
