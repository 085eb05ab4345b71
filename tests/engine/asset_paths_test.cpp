// Where files are looked for and kept: asset paths stay inside the asset root, a missing asset is
// one log line naming it, and the data folder follows XDG_DATA_HOME, else HOME, made owner-only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {


TEST(AssetPaths, PathsNeverLeaveTheRoot) {
  testsupport::TempFolder rootFolder;
  fs::path root = rootFolder.path();
  setAssetRoot(root.string());
  // A path is judged by its components, not its characters: "..a" merely begins with dots and
  // passes, while "img/.." is refused although it would resolve to the root itself.
  const struct {
    const char* path;
    bool allowed;
  } cases[] = {
      {"img/load/bgB.png", true},
      {"fonts/jp.ttf", true},
      {"a/./b.png", true},
      {"..a/b.png", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"img/../../x", false},
      {"img/..", false},
  };
  for (const auto& c : cases) {
    std::string full = assetFullPath(c.path);
    // An allowed path comes back joined as written, since fs::path's / does not normalise:
    // "a/./b.png" keeps its dot. A refused path gives an empty string.
    if (c.allowed) EXPECT_EQ(full, (root / c.path).string()) << c.path;
    else EXPECT_EQ(full, "") << c.path;
  }
}

TEST(AssetPaths, ReadsWholeFilesAndLogsAMissingOneOnceByName) {
  testsupport::TempFolder rootFolder;
  fs::path root = rootFolder.path();
  fs::create_directories(root / "data");
  // The explicit length carries the string past the embedded zero. The characters come to 8 + 1 +
  // 8 + 1 + 17 = 35, and the 36th byte is the literal's own terminator, so the data also ends in a
  // zero.
  std::string bytes("line one\nline two\0after a zero byte", 36);
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the first read.
  std::ofstream(root / "data/x.bin", std::ios::binary) << bytes;
  setAssetRoot(root.string());
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });

  EXPECT_TRUE(assetExists("data/x.bin"));
  EXPECT_FALSE(assetExists("data"));  // a folder is not an asset
  auto read = readAsset("data/x.bin");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, bytes);
  EXPECT_TRUE(lines.empty());

  for (int i = 0; i < 3; ++i) EXPECT_FALSE(readAsset("data/missing.json").has_value());
  EXPECT_FALSE(readAsset("../outside.json").has_value());
  // Three tries at the missing file share one line, and the refused path adds the second. The
  // assertion also guards the indexing below.
  ASSERT_EQ(lines.size(), 2u) << "one line for each path, however often it is asked for";
  EXPECT_NE(lines[0].find("data/missing.json"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("../outside.json"), std::string::npos) << lines[1];
  setLogSink(nullptr);
}

// dataDir() settles once a process, so each case runs in a child of its own.
TEST(DataDir, FollowsXdgDataHomeThenHomeAndIsOwnerOnly) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  const struct {
    bool setXdg;
    std::string xdg, home;
    fs::path expected;
  } cases[] = {
      {true, (base / "xdg").string(), (base / "home1").string(), base / "xdg/tessavor"},
      {true, "", (base / "home2").string(), base / "home2/.local/share/tessavor"},  // empty
      {false, "", (base / "home3").string(), base / "home3/.local/share/tessavor"},
      // Relative values are ignored, as the XDG rules say.
      {true, "relative/xdg", (base / "home4").string(), base / "home4/.local/share/tessavor"},
      {true, "./xdg", (base / "home5").string(), base / "home5/.local/share/tessavor"},
      {true, "~/xdg", (base / "home6").string(), base / "home6/.local/share/tessavor"},
  };
  for (const auto& c : cases) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // These changes stay in the child, so the parent's environment and the next case are
      // unaffected.
      if (c.setXdg) setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
      else unsetenv("XDG_DATA_HOME");
      setenv("HOME", c.home.c_str(), 1);
      setLogQuiet(true);
      // _exit runs no destructors, so the child does not delete the temporary folder that the
      // parent still uses.
      if (dataDir() != c.expected.string()) _exit(1);
      struct stat st {};
      if (stat(c.expected.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) _exit(2);
      if ((st.st_mode & 0777) != 0700) _exit(3);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code to read, so this must hold before WEXITSTATUS
    // means anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << c.expected << " (1: another folder, 2: not made, 3: not owner-only)";
  }
}

}  // namespace
