// Long values that grow at their end (a collection's id list) keep their growth in a tail row:
// what is on disk at any moment must read back as the whole value, the key's own row must
// always hold a complete earlier value (what a game without tails reads), and a clean close or
// an export leaves one row a key. Real SQLite files; a crash is a writer killed with SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "disk_value.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/store_transfer.h"

namespace fs = std::filesystem;
using eng::Store;
using filetest::valueOnDisk;

namespace {

const std::string kTail = std::string("list") + "\x1f+";

// An id list of n katanas, "Kt1|Kt2|...".
std::string ids(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += (s.empty() ? "Kt" : "|Kt") + std::to_string(i);
  return s;
}

size_t rowsIn(const std::string& file) {
  sqlite3* db = nullptr;
  size_t n = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = size_t(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

class StoreTailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tessavor-tail-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/store.sqlite";
    eng::setLogQuiet(true);
  }
  void TearDown() override {
    eng::setLogQuiet(false);
    fs::remove_all(dir_);
  }
  eng::StoreOptions options() const { return {.path = file_, .takeBackups = false}; }
  // Plays `writes` in a child that is then killed, as a crash leaves the file.
  void playAndKill(const std::function<void(Store&)>& writes) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Store s;
      if (!s.open(options())) _exit(3);
      writes(s);
      kill(getpid(), SIGKILL);
      _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  std::string dir_, file_;
};

// What is on disk after each kind of write, at a crash: the key's row and its tail, and the
// value a new start reads.
TEST_F(StoreTailTest, EveryCrashReadsTheWholeValueAndTheRowAloneAnEarlierOne) {
  const std::string start = ids(1, 2000);  // about 15 KB
  ASSERT_GT(start.size(), 4096u);
  struct Case {
    const char* what;
    std::function<void(Store&)> writes;
    std::string value;  // what a new start reads
    std::string row;    // the key's own row
    bool tail;          // a tail row is left
  };
  const Case cases[] = {
      {"katanas added one by one: only the tail grows",
       [&](Store& s) {
         for (int i = 2001; i <= 2100; ++i)
           s.setString("list", s.getString("list") + "|Kt" + std::to_string(i));
       },
       start + "|" + ids(2001, 2100), start, true},
      {"added in batches with other keys",
       [&](Store& s) {
         for (int i = 2001; i <= 2050; ++i)
           s.batch([&] {
             s.setString("Kt" + std::to_string(i), "record");
             s.setString("list", s.getString("list") + "|Kt" + std::to_string(i));
           });
       },
       start + "|" + ids(2001, 2050), start, true},
      {"one sold from the middle after additions: written whole",
       [&](Store& s) {
         s.setString("list", s.getString("list") + "|Kt2001");
         s.setString("list", ids(1, 999) + "|" + ids(1001, 2001));
       },
       ids(1, 999) + "|" + ids(1001, 2001), ids(1, 999) + "|" + ids(1001, 2001), false},
      {"in one batch a change then an addition: written whole",
       [&](Store& s) {
         s.batch([&] {
           s.setString("list", ids(2, 2000));
           s.setString("list", ids(2, 2000) + "|Kt2001");
         });
       },
       ids(2, 2000) + "|Kt2001", ids(2, 2000) + "|Kt2001", false},
      {"a tail past its size is folded in",
       [&](Store& s) {
         for (int i = 2001; i <= 7000; ++i)
           s.setString("list", s.getString("list") + "|Kt" + std::to_string(i));
       },
       start + "|" + ids(2001, 7000), "", true},
      {"the key given another kind",
       [&](Store& s) {
         s.setString("list", s.getString("list") + "|Kt2001");
         s.setInt("list", 7);
       },
       "", "7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      Store s;
      ASSERT_TRUE(s.open(options()));
      s.setString("list", start);
    }
    playAndKill(c.writes);
    const auto row = valueOnDisk(file_, "list");
    ASSERT_TRUE(row.has_value());
    if (!c.row.empty()) {
      EXPECT_EQ(*row, c.row);
    }
    // Whatever the key's row holds, it is a whole list that the full value begins with.
    if (!c.value.empty()) {
      EXPECT_EQ(c.value.compare(0, row->size(), *row), 0);
    }
    EXPECT_EQ(valueOnDisk(file_, kTail).has_value(), c.tail);
    Store again;
    ASSERT_TRUE(again.open(options()));
    EXPECT_FALSE(again.has(kTail)) << "the tail is the store's own";
    EXPECT_EQ(again.all().count(kTail), 0u);
    if (c.value.empty()) {
      EXPECT_EQ(again.getInt("list"), 7);
      continue;
    }
    EXPECT_EQ(again.getString("list"), c.value);
    // The next start goes on growing from there, and a clean close leaves one row.
    again.setString("list", again.getString("list") + "|Kt9999");
    again.close();
    EXPECT_FALSE(valueOnDisk(file_, kTail).has_value());
    Store third;
    ASSERT_TRUE(third.open(options()));
    EXPECT_EQ(third.getString("list"), c.value + "|Kt9999");
  }
}

// An export taken from a save a crash left with a tail holds one row a key, whole: a game that
// knows no tails reads all of it.
TEST_F(StoreTailTest, AnExportHoldsOneRowAKey) {
  const std::string start = ids(1, 2000);
  {
    Store s;
    ASSERT_TRUE(s.open(options()));
    s.setString("list", start);
    s.setInt("coins", 5);
  }
  playAndKill([](Store& s) {
    for (int i = 2001; i <= 2010; ++i)
      s.setString("list", s.getString("list") + "|Kt" + std::to_string(i));
  });
  ASSERT_TRUE(valueOnDisk(file_, kTail).has_value());
  const std::string out = dir_ + "/moved.sqlite";
  eng::TransferResult r = eng::exportStore(file_, out);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(rowsIn(out), 2u);
  EXPECT_EQ(valueOnDisk(out, "list"), start + "|" + ids(2001, 2010));
  EXPECT_FALSE(valueOnDisk(out, kTail).has_value());
}

// The tail's key is the store's: the game cannot write one.
TEST_F(StoreTailTest, AKeyEndingLikeATailIsRefused) {
  Store s;
  ASSERT_TRUE(s.open(options()));
  s.setString(kTail, "x");
  EXPECT_FALSE(s.has(kTail));
}

}  // namespace
