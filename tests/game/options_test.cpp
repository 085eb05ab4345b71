/*
 * Command lines and option paths are checked in two stages, and both are compared with exact
 * messages, so rewording an error breaks these tests. The first stage turns words into options
 * through parse, where an empty error means success and the options are then looked at. The second
 * hands hand-filled options to checkOptionPaths, which judges the named paths against real files
 * and folders made in a temporary folder. Most tests walk a table of cases and name the failing
 * row in the failure message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "temp_folder.h"

namespace {

// The words are given without the program's name. The vector is taken by value, so the name can be
// put in front of this copy, where argv[0] stands for a real program.
ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tessavor");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, EveryOptionIsRead) {
  // One line carries every option that may stand beside --script here. The language is given as
  // "JA" and expected back as "ja", so case is folded, and "1280x720" is split into two numbers.
  auto p = parse({"--headless", "--script", "a.scn", "--store", "/tmp/s.sqlite", "--assets", "/a",
                  "--seed", "7", "--lang", "JA", "--clock", "1767225600", "--window", "1280x720",
                  "--fullscreen"});
  // An assertion and not an expectation: it ends the test at once, since the fields below tell
  // nothing about a line that was refused.
  ASSERT_EQ(p.error, "");
  const Options& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "a.scn");
  EXPECT_EQ(o.storePath, "/tmp/s.sqlite");
  EXPECT_EQ(o.assetDir, "/a");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.lang, "ja");
  EXPECT_EQ(o.clock, 1767225600);
  EXPECT_EQ(o.windowWidth, 1280);
  EXPECT_EQ(o.windowHeight, 720);
  EXPECT_TRUE(o.fullscreen);

  // The screenshot options need a line of their own, because --script and --screenshot are refused
  // together and --after is accepted only with --screenshot.
  auto shot = parse({"--screenshot", "x.png", "--after", "1.5"});
  ASSERT_EQ(shot.error, "");
  EXPECT_EQ(shot.options.screenshot, "x.png");
  EXPECT_DOUBLE_EQ(shot.options.after, 1.5);
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"--version"}).options.version);
  EXPECT_EQ(parse({"--headless", "--help"}).error, "") << "help is shown whatever else is asked";
  // A screenshot satisfies --headless as well as a script does; alone it is an error.
  EXPECT_EQ(parse({"--headless", "--screenshot", "x.png"}).error, "");
  auto record = parse({"--script", "bot.scn", "--record", "economy.csv"});
  ASSERT_EQ(record.error, "");
  EXPECT_EQ(record.options.recordPath, "economy.csv");
}

// The whole message is compared, not just the fact of a refusal, so each row also fixes which rule
// answers when a line could break several.
TEST(Options, BadCommandLinesSayWhy) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // The edges of the window range are accepted.
  for (const char* size : {"100x100", "16384x16384"})
    EXPECT_EQ(parse({"--window", size}).error, "") << size;
  // The sizes sit right outside the accepted edges: 99 is one below 100 and 16385 one above 16384,
  // each tried on a different side. "inf" and "nan" are refused although C's number readers take
  // them as numbers. In the last row the escape byte must come back as the four visible characters
  // \x1b, so an unknown option cannot send control codes to the terminal through its own error
  // message.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--script"}, "--script needs a value"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--seed", "12x"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--lang", "english"}, "--lang takes one of en, fr, de, es, ru, ja, vi, hi"},
      {{"--lang", "it"}, "--lang takes one of en, fr, de, es, ru, ja, vi, hi"},
      {{"--lang", "jp"}, "--lang takes one of en, fr, de, es, ru, ja, vi, hi"},  // a file's name
      {{"--clock", "soon"}, "--clock takes seconds since 1970"},
      {{"--window", "960"}, "--window takes WxH, each side from 100 to 16384 pixels, e.g. 960x640"},
      {{"--window", "10x10"},
       "--window takes WxH, each side from 100 to 16384 pixels, e.g. 960x640"},
      {{"--window", "99x640"},
       "--window takes WxH, each side from 100 to 16384 pixels, e.g. 960x640"},
      {{"--window", "960x16385"},
       "--window takes WxH, each side from 100 to 16384 pixels, e.g. 960x640"},
      {{"--after", "1"}, "--after goes with --screenshot"},
      {{"--screenshot", "a.png", "--after", "-2"}, "--after takes seconds, e.g. 1.0"},
      {{"--script", "a.scn", "--screenshot", "b.png"},
       "--script and --screenshot do not go together"},
      {{"--headless"}, "--headless needs --script or --screenshot"},
      {{"--headless", "--seed", "3"}, "--headless needs --script or --screenshot"},
      {{"--screenshot", "a.png", "--after", "inf"}, "--after takes seconds, e.g. 1.0"},
      {{"--screenshot", "a.png", "--after", "nan"}, "--after takes seconds, e.g. 1.0"},
      {{"--record", "a.csv"}, "--record goes with --script"},
      {{"--script", ""}, "--script needs a value"},
      {{"--store", ""}, "--store needs a value"},
      {{"--\x1b[2J"}, "unknown option --\\x1b[2J"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).error, c.error) << c.args.front();
}

// "--name=value" is "--name value"; a value may itself hold '=' or start with "--".
TEST(Options, ValueInTheSameWordOrTheNext) {
  // A row expects either success, with "" as error and a check of the options in holds, or a
  // refusal, with its message and a null holds.
  struct Case {
    std::vector<const char*> args;
    const char* error;
    std::function<bool(const Options&)> holds;
  };
  // Only the first '=' parts name from value: "--store=/tmp/a=b.sqlite" gives --store and
  // "/tmp/a=b.sqlite". A word after an option that needs a value is that value even when it begins
  // with dashes, as "--odd.scn" does. An empty value after '=' is an error and not a default. An
  // unknown "--bogus=1" is reported by its name alone, while "-x=1", with a single dash, is
  // reported whole.
  const Case cases[] = {
      {{"--store=/tmp/a=b.sqlite"},
       "",
       [](const Options& o) { return o.storePath == "/tmp/a=b.sqlite"; }},
      {{"--store", "/tmp/a=b.sqlite"},
       "",
       [](const Options& o) { return o.storePath == "/tmp/a=b.sqlite"; }},
      {{"--seed=42"}, "", [](const Options& o) { return o.seed == 42u; }},
      {{"--window=1280x720"},
       "",
       [](const Options& o) { return o.windowWidth == 1280 && o.windowHeight == 720; }},
      {{"--lang=HI"}, "", [](const Options& o) { return o.lang == "hi"; }},
      {{"--lang", "vi"}, "", [](const Options& o) { return o.lang == "vi"; }},
      {{"--screenshot=x.png", "--after=2.5"},
       "",
       [](const Options& o) { return o.screenshot == "x.png" && o.after == 2.5; }},
      {{"--script=a.scn", "--record=--odd.csv"},
       "",
       [](const Options& o) { return o.recordPath == "--odd.csv"; }},
      {{"--script", "--odd.scn"}, "", [](const Options& o) { return o.script == "--odd.scn"; }},
      {{"--export=/tmp/copy.sqlite"},
       "",
       [](const Options& o) { return o.exportPath == "/tmp/copy.sqlite"; }},
      {{"--clock=1767225600", "--fullscreen"},
       "",
       [](const Options& o) { return o.clock == 1767225600 && o.fullscreen; }},
      {{"--store="}, "--store needs a value", nullptr},
      {{"--seed="}, "--seed takes a whole number from 0 to 4294967295", nullptr},
      {{"--after=", "--screenshot=x.png"}, "--after takes seconds, e.g. 1.0", nullptr},
      {{"--import="}, "--import needs a file", nullptr},
      {{"--fullscreen=yes"}, "--fullscreen takes no value", nullptr},
      {{"--help=1"}, "--help takes no value", nullptr},
      {{"--bogus=1"}, "unknown option --bogus", nullptr},
      {{"-x=1"}, "unknown option -x=1", nullptr},
  };
  for (const Case& c : cases) {
    ParsedOptions p = parse(c.args);
    EXPECT_EQ(p.error, c.error) << c.args.front();
    // Calling an empty std::function throws, so holds is tested first. The options are looked at
    // only after a parse without error, which keeps one wrong row from being reported twice.
    if (c.holds && p.error.empty()) {
      EXPECT_TRUE(c.holds(p.options)) << c.args.front();
    }
  }
}

// Lengths are counted in bytes, with one limit for the whole path and another for each name
// between slashes, and parse itself refuses them before any file is touched.
TEST(Options, PathsTheSystemCannotTakeAreRefused) {
  // 5 bytes of "/tmp/" and 5000 of 'a' make 5005, over both limits, and the message about the
  // whole path is the one expected.
  const std::string longPath = "/tmp/" + std::string(5000, 'a');
  // The long name is a folder in the middle, so the last name alone is not enough to check. The
  // whole path has 5 + 256 + 13 = 274 bytes, far below 4095, which leaves the name's length as the
  // sole reason to refuse it.
  const std::string longName = "/tmp/" + std::string(256, 'b') + "/store.sqlite";
  const std::string longestName = "/tmp/" + std::string(255, 'c');
  for (const char* option : {"--script", "--store", "--assets", "--screenshot", "--record"}) {
    std::string o = option;
    // The leading --script gives --record the partner it needs. For --screenshot the pair is
    // itself forbidden, yet the path's message is expected, so the length is judged before the
    // options are compared with each other. For --script the option comes twice, and the long
    // second value must still be caught.
    auto tooLong = parse({"--script", "a.scn", option, longPath.c_str()});
    EXPECT_EQ(tooLong.error, o + ": the path is longer than 4095 bytes") << o;
    auto nameTooLong = parse({"--script", "a.scn", option, longName.c_str()});
    EXPECT_EQ(nameTooLong.error, o + ": a name in the path is longer than 255 bytes") << o;
    // A name of exactly 255 bytes is allowed (--screenshot and --script do not go together).
    if (o != "--screenshot") {
      EXPECT_EQ(parse({"--script", "a.scn", option, longestName.c_str()}).error, "") << o;
    }
  }
}

// These checks need the file system, so they go through checkOptionPaths on options filled by
// hand; the rules of parse, such as --record needing --script, play no part here.
TEST(Options, StoreAndRecordMustBeFilesTheGameCanWrite) {
  namespace fs = std::filesystem;
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  fs::create_directories(dir / "folder");
  // The unnamed stream creates the file and closes it at the end of the statement, so it is on
  // disk before the cases run. An empty store file is accepted.
  std::ofstream(dir / "store.sqlite") << "";
  std::ofstream(dir / "old.csv") << "time,kcoin\n";
  struct Case {
    const char* name;
    std::string store, record, error;
  };
  const std::string d = dir.string();
  // An empty path means the option was not given and passes. A bare "economy.csv" has no folder
  // part and must not be mistaken for a file in a missing folder. The devices exist and are
  // neither folders nor regular files, so testing for existence or for a folder would let them
  // through.
  const Case cases[] = {
      {"nothing named", "", "", ""},
      {"a new store and a new record", d + "/new.sqlite", d + "/new.csv", ""},
      {"existing files", d + "/store.sqlite", d + "/old.csv", ""},
      {"a record in the working folder", "", "economy.csv", ""},
      {"store is a folder", d + "/folder", "",
       "--store " + d + "/folder is a folder, not a store file"},
      {"store is a device", "/dev/null", "",
       "--store /dev/null is not a regular file, not a store file"},
      {"record is a folder", "", d + "/folder", "--record " + d + "/folder is a folder"},
      {"record is a device", "", "/dev/zero", "--record /dev/zero is not a regular file"},
      {"record in a missing folder", "", d + "/none/x.csv",
       "--record " + d + "/none/x.csv: its folder does not exist"},
  };
  // Each row starts from fresh options, so a path from one row cannot cause the error of the next.
  for (const Case& c : cases) {
    Options o;
    o.storePath = c.store;
    o.recordPath = c.record;
    EXPECT_EQ(checkOptionPaths(o), c.error) << c.name;
  }
}

// An asset folder that is not the game's is refused before the window opens; the reason names
// the first missing landmark.
TEST(Options, AssetsMustBeTheGamesAssetFolder) {
  namespace fs = std::filesystem;
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  // "pictures" gets all three landmarks, "nolang" only the two pictures, and "empty" none, which
  // makes its error name the first one looked for.
  for (const char* sub : {"empty", "pictures/img/bg", "pictures/img/icon", "pictures/language",
                          "nolang/img/bg", "nolang/img/icon"})
    fs::create_directories(dir / sub);
  // The folders have to exist by now, since opening a stream does not create them. The files hold
  // a single "x" and are no real pictures, yet "pictures" passes: the landmarks are judged by
  // being there, not by their content.
  for (const char* file :
       {"pictures/img/bg/bg1.png", "pictures/img/icon/btBack.png", "pictures/language/en.json",
        "nolang/img/bg/bg1.png", "nolang/img/icon/btBack.png", "a-file"})
    std::ofstream(dir / file) << "x";
  const std::string d = dir.string();
  struct Case {
    const char* name;
    std::string assets, error;
  };
  // A plain file and a path with nothing there get the same message, "is not a folder", and no
  // landmark is named for them.
  const Case cases[] = {
      {"the game's folder", d + "/pictures", ""},
      {"an empty folder", d + "/empty",
       "--assets " + d + "/empty is not the game's asset folder: it has no img/bg/bg1.png"},
      {"pictures but no languages", d + "/nolang",
       "--assets " + d + "/nolang is not the game's asset folder: it has no language/en.json"},
      {"a file", d + "/a-file", "--assets " + d + "/a-file is not a folder"},
      {"nothing there", d + "/none", "--assets " + d + "/none is not a folder"},
  };
  for (const Case& c : cases) {
    Options o;
    o.assetDir = c.assets;
    EXPECT_EQ(checkOptionPaths(o), c.error) << c.name;
  }
}

}  // namespace

namespace {

// Export and import may be joined by --store, which says whose data is meant, but not by each
// other or by the options that run a script or take a screenshot.
TEST(Options, ExportAndImportTakeAFileAndRunAlone) {
  auto ex = parse({"--store", "/tmp/s.sqlite", "--export", "/tmp/copy.sqlite"});
  ASSERT_EQ(ex.error, "");
  EXPECT_EQ(ex.options.exportPath, "/tmp/copy.sqlite");
  EXPECT_EQ(ex.options.storePath, "/tmp/s.sqlite");
  auto im = parse({"--import", "/tmp/copy.sqlite"});
  ASSERT_EQ(im.error, "");
  EXPECT_EQ(im.options.importPath, "/tmp/copy.sqlite");

  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // A missing value and an empty one give the same message, here "needs a file" where other
  // options say "needs a value".
  const Case cases[] = {
      {{"--export"}, "--export needs a file"},
      {{"--import", ""}, "--import needs a file"},
      {{"--export", "a", "--import", "b"}, "--export and --import do not go together"},
      {{"--export", "a", "--script", "s.scn"},
       "--export and --import run alone (with --store), not with --script or --screenshot"},
      {{"--import", "a", "--screenshot", "x.png"},
       "--export and --import run alone (with --store), not with --script or --screenshot"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).error, c.error) << c.args[0];
  // The help text must name both options together with their FILE argument; the rest of its
  // wording is free.
  const std::string help = usageText();
  EXPECT_NE(help.find("--export FILE"), std::string::npos);
  EXPECT_NE(help.find("--import FILE"), std::string::npos);
}

}  // namespace
