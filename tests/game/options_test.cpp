#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace {

ParsedOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tessavor");
  return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, EveryOptionIsRead) {
  auto p = parse({"--headless", "--script", "a.scn", "--store", "/tmp/s.sqlite", "--assets", "/a",
                  "--seed", "7", "--lang", "JA", "--clock", "1767225600", "--window", "1280x720",
                  "--fullscreen"});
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

  auto shot = parse({"--screenshot", "x.png", "--after", "1.5"});
  ASSERT_EQ(shot.error, "");
  EXPECT_EQ(shot.options.screenshot, "x.png");
  EXPECT_DOUBLE_EQ(shot.options.after, 1.5);
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_TRUE(parse({"--version"}).options.version);
  EXPECT_EQ(parse({"--headless", "--help"}).error, "") << "help is shown whatever else is asked";
  EXPECT_EQ(parse({"--headless", "--screenshot", "x.png"}).error, "");
}

TEST(Options, BadCommandLinesSayWhy) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--script"}, "--script needs a value"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--seed", "12x"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--lang", "english"}, "--lang takes a two-letter language code, e.g. en"},
      {{"--clock", "soon"}, "--clock takes seconds since 1970"},
      {{"--window", "960"}, "--window takes WxH, e.g. 960x640"},
      {{"--window", "10x10"}, "--window takes WxH, e.g. 960x640"},
      {{"--after", "1"}, "--after goes with --screenshot"},
      {{"--screenshot", "a.png", "--after", "-2"}, "--after takes seconds, e.g. 1.0"},
      {{"--script", "a.scn", "--screenshot", "b.png"}, "--script and --screenshot do not go together"},
      {{"--headless"}, "--headless needs --script or --screenshot"},
      {{"--headless", "--seed", "3"}, "--headless needs --script or --screenshot"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).error, c.error) << c.args.front();
}

}  // namespace

namespace {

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
  const std::string help = usageText();
  EXPECT_NE(help.find("--export FILE"), std::string::npos);
  EXPECT_NE(help.find("--import FILE"), std::string::npos);
}

}  // namespace
