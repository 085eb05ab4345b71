// The settings folder: XDG_CONFIG_HOME, else ~/.config, owner-only; and the one-time move of the
// settings files from the data folder where earlier versions kept them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"
#include "in_child.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {


std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// configDir() settles once a process, so each case runs in a child of its own.
TEST(ConfigDir, FollowsXdgConfigHomeThenHomeAndIsOwnerOnly) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  const struct {
    bool setXdg;
    std::string xdg, home;
    fs::path expected;
  } cases[] = {
      {true, (base / "xdg").string(), (base / "home1").string(), base / "xdg/tessavor"},
      {true, "", (base / "home2").string(), base / "home2/.config/tessavor"},  // empty
      {false, "", (base / "home3").string(), base / "home3/.config/tessavor"},
      // Relative values are ignored, as the XDG rules say.
      {true, "relative/xdg", (base / "home4").string(), base / "home4/.config/tessavor"},
      {true, "./xdg", (base / "home5").string(), base / "home5/.config/tessavor"},
      {true, "~/xdg", (base / "home6").string(), base / "home6/.config/tessavor"},
  };
  for (const auto& c : cases) {
    int status = installtest::exitStatusInChild([&] {
      if (c.setXdg) setenv("XDG_CONFIG_HOME", c.xdg.c_str(), 1);
      else unsetenv("XDG_CONFIG_HOME");
      setenv("HOME", c.home.c_str(), 1);
      setLogQuiet(true);
      if (configDir() != c.expected.string()) return 1;
      struct stat st {};
      if (stat(c.expected.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 2;
      return (st.st_mode & 0777) != 0700 ? 3 : 0;
    });
    EXPECT_EQ(status, 0) << c.expected << " (1: another folder, 2: not made, 3: not owner-only)";
  }
}

TEST(ConfigDir, DefaultDataDirIsComputedNotMade) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  int status = installtest::exitStatusInChild([&] {
    setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);
    if (defaultDataDir() != (base / "share/tessavor").string()) return 1;
    return fs::exists(base / "share") ? 2 : 0;
  });
  EXPECT_EQ(status, 0) << "1: another folder, 2: made";
}

// What each case lays out in the old (data) folder and the new (settings) folder, and what must
// be where afterwards.
struct MoveCase {
  const char* name;
  bool oldFile, newFile, oldIsFolder, newFolderExists;
  bool moved;            // the file went across
  std::string newText;   // what the settings folder's file holds afterwards ("" = none)
  bool oldKept;          // the old one is still there
  const char* logWords;  // in the one log line ("" = no line)
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveOldFiles : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveOldFiles, OnceAndNeverOverANewerOne) {
  const MoveCase& c = GetParam();
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  fs::path from = base / "data", to = base / "config/tessavor";
  fs::create_directories(from);
  if (c.newFolderExists) fs::create_directories(to);
  if (c.oldFile) std::ofstream(from / "settings.ini") << "storeHost = old.example.com\n";
  if (c.oldIsFolder) fs::create_directories(from / "settings.ini");
  if (c.newFile) std::ofstream(to / "settings.ini") << "storeHost = new.example.com\n";
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });

  auto moved = moveOldFiles({"settings.ini"}, from.string(), to.string());
  setLogSink(nullptr);

  EXPECT_EQ(moved, c.moved ? std::vector<std::string>{"settings.ini"} : std::vector<std::string>{});
  if (c.newText.empty()) EXPECT_FALSE(fs::exists(to / "settings.ini"));
  else EXPECT_EQ(readFile(to / "settings.ini"), c.newText);
  EXPECT_EQ(fs::exists(from / "settings.ini"), c.oldKept);
  if (*c.logWords) {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.logWords), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find((from / "settings.ini").string()), std::string::npos) << lines[0];
  } else {
    EXPECT_TRUE(lines.empty()) << lines.front();
  }
  if (c.moved) {
    struct stat st {};
    ASSERT_EQ(stat(to.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the settings folder is owner-only";
    // A second start finds nothing left to move, and says nothing.
    lines.clear();
    setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    EXPECT_TRUE(moveOldFiles({"settings.ini"}, from.string(), to.string()).empty());
    setLogSink(nullptr);
    EXPECT_TRUE(lines.empty());
  }
}

const std::string kOld = "storeHost = old.example.com\n", kNew = "storeHost = new.example.com\n";
INSTANTIATE_TEST_SUITE_P(
    ConfigDir, MoveOldFiles,
    ::testing::Values(
        MoveCase{"only_old", true, false, false, true, true, kOld, false, "moved"},
        MoveCase{"settings_folder_not_made_yet", true, false, false, false, true, kOld, false,
                 "moved"},
        MoveCase{"both_new_wins", true, true, false, true, false, kNew, true, "in use"},
        MoveCase{"only_new", false, true, false, true, false, kNew, false, ""},
        MoveCase{"neither", false, false, false, true, false, "", false, ""},
        MoveCase{"old_is_a_folder", false, false, true, true, false, "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A settings folder on another file system (a tmpfs home, a separate /home) cannot take a
// rename: the file is copied across, then the old one removed. A link moves as the link.
TEST(ConfigDir, AcrossFileSystemsAndAsALink) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  fs::path other = fs::path("/dev/shm") / ("config_dir_test_across" + std::to_string(getpid()));
  struct stat a {
  }, b{};
  if (stat("/dev/shm", &b) != 0 || stat(base.c_str(), &a) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm here";
  fs::remove_all(other);
  fs::create_directories(other);
  std::ofstream(other / "window.ini") << "width=800\nheight=600\n";
  std::ofstream(base / "real-settings.ini") << "storeHost = example.org\n";
  fs::create_directories(base / "data");
  fs::create_symlink(base / "real-settings.ini", base / "data/settings.ini");
  setLogQuiet(true);
  EXPECT_EQ(moveOldFiles({"window.ini"}, other.string(), (base / "config").string()),
            std::vector<std::string>{"window.ini"});
  EXPECT_EQ(readFile(base / "config/window.ini"), "width=800\nheight=600\n");
  EXPECT_FALSE(fs::exists(other / "window.ini")) << "the old one is removed after the copy";
  EXPECT_EQ(moveOldFiles({"settings.ini"}, (base / "data").string(), (base / "config").string()),
            std::vector<std::string>{"settings.ini"});
  EXPECT_TRUE(fs::is_symlink(base / "config/settings.ini")) << "the link itself moved";
  EXPECT_EQ(readFile(base / "config/settings.ini"), "storeHost = example.org\n");
  setLogQuiet(false);
  fs::remove_all(other);
}

// Every name is handled on its own, and the same folder as old and new moves nothing.
TEST(ConfigDir, EachNameOnItsOwnAndNoMoveOntoItself) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  fs::path from = base / "data", to = base / "config";
  fs::create_directories(from);
  fs::create_directories(to);
  std::ofstream(from / "settings.ini") << "a";
  std::ofstream(from / "window.ini") << "width=800\nheight=600\n";
  std::ofstream(to / "window.ini") << "width=1024\nheight=768\n";
  setLogQuiet(true);
  EXPECT_EQ(moveOldFiles({"settings.ini", "window.ini", "absent.ini"}, from.string(), to.string()),
            std::vector<std::string>{"settings.ini"});
  EXPECT_EQ(readFile(to / "window.ini"), "width=1024\nheight=768\n");
  std::ofstream(to / "other.ini") << "b";
  EXPECT_TRUE(moveOldFiles({"other.ini"}, to.string(), (base / "./config").string()).empty());
  EXPECT_TRUE(fs::exists(to / "other.ini"));
  setLogQuiet(false);
}

}  // namespace
