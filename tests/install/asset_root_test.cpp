// Where the game finds its asset tree: the folder the player names, else the tree beside the
// executable (a build), else ../share/tessavor from the executable's folder (an installed game).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "in_child.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {


struct CandidateCase {
  const char* name;
  std::string chosen, exeDir;
  std::vector<std::string> expected;
};
void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }

class Candidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(Candidates, InOrder) {
  const CandidateCase& c = GetParam();
  EXPECT_EQ(assetRootCandidates(c.chosen, c.exeDir, "tessavor"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    AssetRoot, Candidates,
    ::testing::Values(
        CandidateCase{"installed", "", "/usr/bin", {"/usr/bin/assets", "/usr/share/tessavor"}},
        CandidateCase{"local_prefix",
                      "",
                      "/home/p/.local/bin",
                      {"/home/p/.local/bin/assets", "/home/p/.local/share/tessavor"}},
        CandidateCase{"build_tree",
                      "",
                      "/src/build/debug",
                      {"/src/build/debug/assets", "/src/build/share/tessavor"}},
        CandidateCase{"chosen_alone", "my/assets", "/usr/bin", {"my/assets"}},
        CandidateCase{"chosen_without_exe", "/data", "", {"/data"}},
        CandidateCase{"nothing_known", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first folder wins; a file of that name is not a folder; nothing found leaves the root
// alone and says where it looked.
TEST(AssetRoot, FirstFolderWinsAndAMissOneNamesEveryPlace) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  fs::create_directories(base / "second");
  fs::create_directories(base / "third");
  std::ofstream(base / "first") << "a file, not a tree";
  std::vector<std::string> lines;
  setLogSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });

  setAssetRoot("/before");
  auto picked = useFirstAssetRoot(
      {(base / "first").string(), (base / "second").string(), (base / "third").string()});
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(*picked, (base / "second").string());
  EXPECT_EQ(assetRoot(), (base / "second").string());
  EXPECT_TRUE(lines.empty());

  setAssetRoot("/before");
  EXPECT_FALSE(useFirstAssetRoot({(base / "first").string(), (base / "gone").string()}));
  EXPECT_EQ(assetRoot(), "/before") << "a miss changes nothing";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find((base / "first").string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find((base / "gone").string()), std::string::npos) << lines[0];

  EXPECT_FALSE(useFirstAssetRoot({}));
  setLogSink(nullptr);
}

// This test program lives in the build folder: its folder is the executable's, and until anyone
// sets a root the assets are looked for beside it (a fresh process, so nothing set it before).
TEST(AssetRoot, DefaultIsTheTreeBesideTheExecutable) {
  EXPECT_TRUE(fs::equivalent(executableDir(), TESSAVOR_TEST_BINARY_DIR)) << executableDir();
  int status = installtest::exitStatusInChild(
      [] { return assetRoot() == executableDir() + "/assets" ? 0 : 1; });
  EXPECT_EQ(status, 0) << "the default root is not beside the executable";
}

// Links are followed: a program started through a symbolic link in another folder still finds
// the tree beside the real file (as /usr/games/tessavor -> ../bin/tessavor would).
TEST(AssetRoot, ThroughALinkTheRealFilesFolderCounts) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  fs::create_symlink(fs::read_symlink("/proc/self/exe"), base / "through-link");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Run this very program through the link, asking it for the one test below.
    execl((base / "through-link").c_str(), "through-link",
          "--gtest_filter=AssetRoot.ReportsItsFolder", nullptr);
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(AssetRoot, ReportsItsFolder) {
  EXPECT_TRUE(fs::equivalent(executableDir(), TESSAVOR_TEST_BINARY_DIR)) << executableDir();
}

}  // namespace
