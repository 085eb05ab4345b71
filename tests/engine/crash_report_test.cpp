// Crash reports: a child process armed as the game arms itself dies of each kind of crash, and
// the report it leaves, once collected, names the cause and the crashing function with its
// file and line; collecting makes it readable, adds the end of the run's log and keeps the
// newest reports.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/crash_report.h"
#include "engine/log.h"
#include "file_bytes.h"

namespace fs = std::filesystem;

namespace {

class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = c == '/' ? '_' : c;
    dir_ = fs::path(::testing::TempDir()) / ("crash-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Forks a child that arms the reports in dir_ and crashes as `kind` says; the signal it died
  // of (0 when it did not die of one).
  int crashInChild(const std::string& kind) {
    pid_t pid = ::fork();
    if (pid == 0) {
      eng::setLogQuiet(true);
      if (!eng::armCrashReports({.dir = dir_.string(),
                                 .program = "Game",
                                 .version = "1.2.3",
                                 .logPath = (dir_ / "game.log").string()}))
        ::_exit(90);
      // Outside the test framework's own catching of exceptions, as in the game.
      [&]() noexcept { eng::crashOnPurpose(kind); }();
      ::_exit(91);  // still alive: the crash did not happen
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  std::string pending() const { return (dir_ / "crash-report.tmp").string(); }

  fs::path dir_;
};

struct CrashCase {
  const char* kind;
  int signal;
  std::vector<const char*> texts;  // what the report's head says about the cause
};

class CrashKinds : public CrashReportTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashKinds, ReportNamesTheCauseAndTheCrashingFunction) {
  const CrashCase& c = GetParam();
  ASSERT_EQ(crashInChild(c.kind), c.signal) << "the child dies of the signal, as without a handler";
  ASSERT_TRUE(fs::exists(pending()));
  filetest::writeFile((dir_ / "game.log.1").string(), "line one\nthe last line before it\n");

  std::string report = eng::collectCrashReport(dir_.string(), (dir_ / "game.log.1").string());
  ASSERT_FALSE(report.empty());
  EXPECT_FALSE(fs::exists(pending())) << "collected once";
  EXPECT_EQ(fs::path(report).parent_path(), dir_);
  EXPECT_TRUE(fs::path(report).filename().string().starts_with("crash-"));
  std::string text = filetest::readFile(report);
  EXPECT_TRUE(text.starts_with("Game 1.2.3 crashed\n")) << text.substr(0, 200);
  for (const char* want : c.texts)
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text.substr(0, 600);
  // The backtrace, demangled, with the function that crashed and its source line.
  size_t backtrace = text.find("\nbacktrace:\n");
  ASSERT_NE(backtrace, std::string::npos) << text.substr(0, 600);
  size_t crashing = text.find(" in eng::crashOnPurpose(", backtrace);
  ASSERT_NE(crashing, std::string::npos) << text.substr(0, 2000);
  std::string frame = text.substr(crashing, text.find('\n', crashing) - crashing);
  EXPECT_NE(frame.find("crash_report.cpp:"), std::string::npos) << frame;
  // Then the end of the run's log, the raw frames and the memory map.
  EXPECT_NE(text.find("the end of that run's log:\nline one\nthe last line before it\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nframes:\n"), std::string::npos);
  EXPECT_NE(text.find("\nmemory map:\n"), std::string::npos);
  EXPECT_EQ(text.find("_ZN3eng"), std::string::npos) << "every name demangled";

  EXPECT_EQ(eng::collectCrashReport(dir_.string(), ""), "") << "nothing more to collect";
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, CrashKinds,
    ::testing::Values(
        CrashCase{"segv", SIGSEGV, {"cause: signal 11 (SIGSEGV", "no access there, at 0x"}},
        CrashCase{"abort", SIGABRT, {"cause: signal 6 (SIGABRT"}},
        CrashCase{"fpe", SIGFPE, {"cause: signal 8 (SIGFPE"}},
        CrashCase{"ill", SIGILL, {"cause: signal 4 (SIGILL"}},
        CrashCase{"bus", SIGBUS, {"cause: signal 7 (SIGBUS"}},
        CrashCase{"throw", SIGABRT,
                  {"cause: an exception nobody caught\nexception type: std::runtime_error\n"
                   "what: a crash on purpose\ncause: signal 6 (SIGABRT"}}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.kind); });

TEST_F(CrashReportTest, CleanEndLeavesNoFile) {
  ASSERT_TRUE(eng::armCrashReports({.dir = dir_.string()}));
  EXPECT_TRUE(fs::exists(pending())) << "opened beforehand";
  eng::disarmCrashReports();
  EXPECT_FALSE(fs::exists(pending()));
  EXPECT_EQ(eng::collectCrashReport(dir_.string(), ""), "");
}

TEST_F(CrashReportTest, EmptyPendingFileOfAKilledRunIsNoCrash) {
  filetest::writeFile(pending(), "");
  EXPECT_EQ(eng::collectCrashReport(dir_.string(), ""), "");
  EXPECT_FALSE(fs::exists(pending()));
}

TEST_F(CrashReportTest, ReportCutShortKeepsThePlainFrames) {
  // The handler died while reading the debug info: the plain frames are what there is.
  filetest::writeFile(pending(),
                      "Game 1 crashed\nlog: old.log\ntime: 1767225600\ncause: signal 11 (SIGSEGV)\n"
                      "frames:\n./game(_ZN3eng4Node5visitEv+0x12)[0x55d0]\nbacktrace:\n"
                      "#0 0x55d0 in _ZN3eng4Node5visitEv at node.cpp:7\n");
  std::string report = eng::collectCrashReport(dir_.string(), (dir_ / "none.log").string());
  std::string text = filetest::readFile(report);
  EXPECT_NE(text.find("backtrace (cut short):\n#0 0x55d0 in eng::Node::visit() at node.cpp:7\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("frames:\n./game(eng::Node::visit()+0x12)[0x55d0]\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("log: " + (dir_ / "none.log").string() + "\n"), std::string::npos)
      << "the log named where it is now";
  EXPECT_EQ(text.find("the end of that run's log"), std::string::npos) << "no log, no tail";
}

TEST_F(CrashReportTest, KeepsTheNewestReports) {
  for (int day = 10; day < 22; ++day)
    filetest::writeFile((dir_ / ("crash-202601" + std::to_string(day) + "-120000.txt")).string(),
                        "old");
  filetest::writeFile(pending(), "Game 1 crashed\ntime: 1893456000\ncause: signal 6 (SIGABRT)\n");
  std::string report = eng::collectCrashReport(dir_.string(), "", 10);
  int reports = 0;
  for (const auto& e : fs::directory_iterator(dir_)) reports += e.path().extension() == ".txt";
  EXPECT_EQ(reports, 10);
  EXPECT_TRUE(fs::exists(report)) << "the new one is kept";
  EXPECT_FALSE(fs::exists(dir_ / "crash-20260110-120000.txt")) << "the oldest went";
  EXPECT_TRUE(fs::exists(dir_ / "crash-20260121-120000.txt"));
}

// A crash after 2038 is named and dated by its own time, in local time.
TEST_F(CrashReportTest, ACrashPast2038IsDatedRight) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "JST-9", 1);
  tzset();
  filetest::writeFile(pending(), "Game 1 crashed\ntime: 2209032000\ncause: signal 6 (SIGABRT)\n");
  std::string report = eng::collectCrashReport(dir_.string(), "", 10);
  EXPECT_EQ(fs::path(report).filename(), "crash-20400101-210000.txt");
  EXPECT_NE(filetest::readFile(report).find("time: 2040-01-01 21:00:00 +0900\n"), std::string::npos)
      << filetest::readFile(report);
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(CrashReportTest, UnknownKindDoesNothing) { EXPECT_FALSE(eng::crashOnPurpose("gently")); }

}  // namespace
