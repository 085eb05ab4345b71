// The run's log file: rotated at each start with the newest five kept, the start's early lines
// in it, one folder logged by one program at a time, and a cap on what one run writes.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/run_log.h"
#include "file_bytes.h"
#include "in_child.h"

namespace fs = std::filesystem;

namespace {

class RunLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::setLogQuiet(true);
    dir_ = fs::path(::testing::TempDir()) /
           ("runlog-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override {
    eng::closeRunLog();
    eng::setLogQuiet(false);
    fs::remove_all(dir_);
  }
  std::string file(int n) const { return eng::runLogFile(dir_.string(), "game", n); }

  fs::path dir_;
};

TEST_F(RunLogTest, EachStartMovesTheOlderRunsUpAndKeepsFive) {
  for (int run = 1; run <= 7; ++run) {
    ASSERT_TRUE(eng::openRunLog({.dir = dir_.string(), .base = "game", .keep = 5}));
    EXPECT_EQ(eng::runLogPath(), file(0));
    eng::logInfo("test", "run " + std::to_string(run));
    eng::closeRunLog();
  }
  for (int n = 0; n < 5; ++n) {
    std::string text = filetest::readFile(file(n));
    EXPECT_NE(text.find("[test] info: run " + std::to_string(7 - n) + "\n"), std::string::npos)
        << file(n) << ":\n"
        << text;
    EXPECT_EQ(text.find("run " + std::to_string(6 - n) + "\n"), std::string::npos)
        << "one run a file";
  }
  EXPECT_FALSE(fs::exists(file(5)));
  // Each line carries the time it was written: "YYYY-MM-DD HH:MM:SS.mmm [module] ...".
  std::string first = filetest::readFile(file(0));
  EXPECT_TRUE(
      std::regex_search(first, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[log\] )")))
      << first;
}

TEST_F(RunLogTest, LinesFromBeforeTheFileOpenedAreInIt) {
  // What the process logged before it knew its data folder (a fresh process: the early lines
  // are kept only until the first file opens).
  int status = installtest::exitStatusInChild([&] {
    eng::logWarn("start", "an early line");
    if (!eng::openRunLog({.dir = dir_.string(), .base = "game"})) return 2;
    eng::logInfo("start", "a later line");
    eng::closeRunLog();
    std::string text = filetest::readFile(file(0));
    size_t early = text.find("[start] warning: an early line\n");
    size_t later = text.find("[start] info: a later line\n");
    return early != std::string::npos && later != std::string::npos && early < later ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(RunLogTest, AFolderAnotherProgramLogsInIsLeftAlone) {
  ASSERT_TRUE(eng::openRunLog({.dir = dir_.string(), .base = "game"}));
  eng::logInfo("test", "the first copy's line");
  // A second copy: its own open file description, as another process has.
  int status = installtest::exitStatusInChild([&] {
    int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    eng::closeRunLog();  // the child's copy of the parent's state lets go of nothing of its own
    return busy ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "the folder is held while the log is open";

  eng::closeRunLog();
  int held = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(eng::openRunLog({.dir = dir_.string(), .base = "game"}));
  EXPECT_EQ(eng::runLogPath(), "");
  EXPECT_FALSE(fs::exists(file(1))) << "nothing rotated";
  EXPECT_NE(filetest::readFile(file(0)).find("the first copy's line"), std::string::npos);
  ::close(held);
}

TEST_F(RunLogTest, ARunWritesNoMoreThanItsShare) {
  ASSERT_TRUE(eng::openRunLog({.dir = dir_.string(), .base = "game", .maxBytes = 2000}));
  for (int i = 0; i < 200; ++i) eng::logInfo("test", "a line that repeats " + std::to_string(i));
  eng::closeRunLog();
  std::string text = filetest::readFile(file(0));
  EXPECT_LE(text.size(), 2100u);
  EXPECT_TRUE(
      text.ends_with("[log] warning: the log file is full; later lines go to stderr only\n"))
      << text.substr(text.size() > 200 ? text.size() - 200 : 0);
}

TEST_F(RunLogTest, AFolderThatCannotBeMadeLogsToStderrOnly) {
  fs::create_directories(dir_);
  filetest::writeFile((dir_ / "file").string(), "x");
  EXPECT_FALSE(eng::openRunLog({.dir = (dir_ / "file" / "logs").string(), .base = "game"}));
  EXPECT_FALSE(eng::logFileOpen());
}

}  // namespace
