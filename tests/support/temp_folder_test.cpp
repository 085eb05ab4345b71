// The tests' temporary folders: where they are made, that they never collide, that they go after
// a test that passed (even one that took its rights away) and stay after one that failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace fs = std::filesystem;
using testsupport::TempFolder;

namespace {

// The path of this test program, for running one of its tests in a child.
std::string self() { return fs::read_symlink("/proc/self/exe").string(); }

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    hadTmpdir_ = old != nullptr;
    if (old) oldTmpdir_ = old;
  }
  void TearDown() override {
    if (hadTmpdir_) setenv("TMPDIR", oldTmpdir_.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  bool hadTmpdir_ = false;
  std::string oldTmpdir_;
};

TEST_F(TempFolderTest, MadeUnderTmpdirNamedForTheTestAndNeverShared) {
  TempFolder outer;
  setenv("TMPDIR", outer.str().c_str(), 1);
  TempFolder a, b;
  EXPECT_EQ(a.path().parent_path(), outer.path());
  EXPECT_NE(a.path(), b.path());
  EXPECT_TRUE(fs::is_directory(a.path()));
  EXPECT_EQ(a.path().filename().string().rfind(
                "tessavor-TempFolderTest.MadeUnderTmpdirNamedForTheTestAndNeverShared-", 0),
            0u)
      << a.str();
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(testsupport::tempRoot(), fs::path("/tmp")) << "an empty TMPDIR counts as unset";
}

TEST_F(TempFolderTest, GoesWithEverythingInItEvenWithoutRights) {
  fs::path kept;
  {
    TempFolder folder("rights");
    kept = folder.path();
    fs::create_directories(folder / "a/b");
    std::ofstream(folder / "a/b/file") << "x";
    ASSERT_EQ(::chmod((folder / "a/b").c_str(), 0), 0);
    ASSERT_EQ(::chmod((folder / "a").c_str(), 0500), 0);
  }
  EXPECT_FALSE(fs::exists(kept));
}

// Run by the next test in a child program: it fails on purpose.
TEST(TempFolderFailing, DISABLED_FailsWithAFolder) {
  TempFolder folder;
  std::ofstream(folder / "evidence") << "look here";
  ADD_FAILURE() << "on purpose";
}

TEST_F(TempFolderTest, StaysForALookAfterAFailedTest) {
  TempFolder root;
  const std::string command = "TMPDIR='" + root.str() + "' '" + self() +
                              "' --gtest_also_run_disabled_tests"
                              " --gtest_filter=TempFolderFailing.DISABLED_FailsWithAFolder"
                              " > /dev/null 2>&1";
  ASSERT_NE(std::system(command.c_str()), 0) << "the child test fails";
  int folders = 0;
  for (const auto& entry : fs::directory_iterator(root.path())) {
    ++folders;
    EXPECT_TRUE(fs::exists(entry.path() / "evidence")) << entry.path();
  }
  EXPECT_EQ(folders, 1);
}

}  // namespace
