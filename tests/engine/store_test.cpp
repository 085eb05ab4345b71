// The store: reading rules, persistence across opens, failed writes, the lock against a second
// copy, backups and the repair of a broken file. Real SQLite files in a temporary folder.
#include "engine/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "disk_value.h"
#include "failing_disk.h"
#include "file_bytes.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using eng::Store;
using eng::StoreOptions;
using eng::StoreValue;
using eng::ValueKind;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kDay1 = 1767225600;  // 2026-01-01 00:00:00 UTC

using filetest::readFile;
using filetest::valueOnDisk;
using filetest::writeFile;

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.str();
    file_ = dir_ + "/store.sqlite";
    eng::setWallClock(kDay1 + 3600);
    eng::setLogQuiet(true);
    eng::setLogSink([this](eng::LogLevel level, const std::string& module, const std::string& m) {
      if (level != eng::LogLevel::Info) warnings_.push_back(module + ": " + m);
    });
  }
  void TearDown() override {
    eng::setLogSink(nullptr);
    eng::setLogQuiet(false);
    eng::useRealWallClock();
  }
  StoreOptions options(bool backups = false) const {
    return StoreOptions{.path = file_, .takeBackups = backups};
  }
  bool warned(const std::string& part) const {
    for (const auto& w : warnings_)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  // The value in the database file itself, its log left out (once the log is folded in).
  std::optional<std::string> valueOnDiskWithoutLog(const std::string& key) const {
    const std::string alone = dir_ + "/alone/store.sqlite";
    std::error_code ec;
    fs::remove_all(dir_ + "/alone", ec);
    fs::create_directories(dir_ + "/alone", ec);
    fs::copy_file(file_, alone, ec);
    return ec ? std::nullopt : valueOnDisk(alone, key);
  }

  testsupport::TempFolder tmp_;
  std::string dir_, file_;
  std::vector<std::string> warnings_;
};

// ---- reading rules ------------------------------------------------------------------------

struct ReadCase {
  const char* what;
  StoreValue written;
  int32_t asInt;
  int64_t asInt64;
  bool asBool;
  double asDouble;
  float asFloat;
  std::string asString;
};

// Defaults passed at every read: a result equal to one of them means "the default was used".
constexpr int32_t kDefInt = 7;
constexpr int64_t kDefInt64 = 77;
constexpr bool kDefBool = true;
constexpr double kDefDouble = 7.5;
constexpr float kDefFloat = 7.25f;
const std::string kDefString = "def";

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const float kInfF = std::numeric_limits<float>::infinity();

const std::vector<ReadCase>& readCases() {
  static const std::vector<ReadCase> cases = {
      {"int", int64_t{3}, 3, 3, true, 3.0, 3.0f, kDefString},
      {"int zero", int64_t{0}, 0, 0, false, 0.0, 0.0f, kDefString},
      {"negative int", int64_t{-5}, -5, -5, true, -5.0, -5.0f, kDefString},
      {"int max", int64_t{INT32_MAX}, INT32_MAX, INT32_MAX, true, 2147483647.0, 2147483648.0f,
       kDefString},
      {"int min", int64_t{INT32_MIN}, INT32_MIN, INT32_MIN, true, -2147483648.0, -2147483648.0f,
       kDefString},
      {"int just above int32", int64_t{2147483648}, INT32_MAX, 2147483648, true, 2147483648.0,
       2147483648.0f, kDefString},
      {"int beyond int32", int64_t{1000000000000}, INT32_MAX, 1000000000000, true, 1e12, 1e12f,
       kDefString},
      {"int below int32", int64_t{-1000000000000}, INT32_MIN, -1000000000000, true, -1e12, -1e12f,
       kDefString},
      // Above 2^53 a double cannot hold every whole number: the int kind must.
      {"int above 2^53", int64_t{9007199254740993}, INT32_MAX, 9007199254740993, true,
       9007199254740992.0, 9007199254740992.0f, kDefString},
      {"int64 max", INT64_MAX, INT32_MAX, INT64_MAX, true, 9223372036854775807.0,
       9223372036854775807.0f, kDefString},
      {"int64 min", INT64_MIN, INT32_MIN, INT64_MIN, true, -9223372036854775808.0,
       -9223372036854775808.0f, kDefString},
      {"bool true", true, 1, 1, true, 1.0, 1.0f, kDefString},
      {"bool false", false, 0, 0, false, 0.0, 0.0f, kDefString},
      {"double truncates", 2.9, 2, 2, true, 2.9, 2.9f, kDefString},
      {"negative double truncates toward zero", -2.9, -2, -2, true, -2.9, -2.9f, kDefString},
      {"small negative double", -0.5, 0, 0, true, -0.5, -0.5f, kDefString},
      {"double zero", 0.0, 0, 0, false, 0.0, 0.0f, kDefString},
      {"time in seconds", 1767225600.75, 1767225600, 1767225600, true, 1767225600.75,
       1767225600.75f, kDefString},
      {"double above int range", 1e12, INT32_MAX, 1000000000000, true, 1e12, 1e12f, kDefString},
      {"double just above int max", 2147483647.9, INT32_MAX, 2147483647, true, 2147483647.9,
       2147483648.0f, kDefString},
      {"double below int range", -1e12, INT32_MIN, -1000000000000, true, -1e12, -1e12f, kDefString},
      {"double at 2^63", 9223372036854775808.0, INT32_MAX, INT64_MAX, true, 9223372036854775808.0,
       9223372036854775808.0f, kDefString},
      {"double beyond float range", 1e300, INT32_MAX, INT64_MAX, true, 1e300, kInfF, kDefString},
      {"negative beyond float range", -1e300, INT32_MIN, INT64_MIN, true, -1e300, -kInfF,
       kDefString},
      {"infinity", kInf, INT32_MAX, INT64_MAX, true, kInf, kInfF, kDefString},
      {"NaN", kNaN, 0, 0, false, kNaN, std::numeric_limits<float>::quiet_NaN(), kDefString},
      {"numeric string stays a string", std::string("12"), kDefInt, kDefInt64, kDefBool, kDefDouble,
       kDefFloat, "12"},
      {"empty string", std::string(), kDefInt, kDefInt64, kDefBool, kDefDouble, kDefFloat, ""},
      {"record string", std::string("Kt1|Kt2|"), kDefInt, kDefInt64, kDefBool, kDefDouble,
       kDefFloat, "Kt1|Kt2|"},
  };
  return cases;
}

void writeValue(Store& s, const std::string& key, const StoreValue& v) {
  switch (v.index()) {
    case 0: s.setInt(key, std::get<int64_t>(v)); break;
    case 1: s.setBool(key, std::get<bool>(v)); break;
    case 2: s.setDouble(key, std::get<double>(v)); break;
    default: s.setString(key, std::get<std::string>(v));
  }
}

void expectSameDouble(double expected, double got, const char* what) {
  if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
  else EXPECT_EQ(expected, got) << what;
}

void expectReads(const Store& s, const std::string& key, const ReadCase& c) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(s.getInt(key, kDefInt), c.asInt);
  EXPECT_EQ(s.getInt64(key, kDefInt64), c.asInt64);
  EXPECT_EQ(s.getBool(key, kDefBool), c.asBool);
  expectSameDouble(c.asDouble, s.getDouble(key, kDefDouble), "double");
  expectSameDouble(c.asFloat, s.getFloat(key, kDefFloat), "float");
  EXPECT_EQ(s.getString(key, kDefString), c.asString);
  ASSERT_TRUE(s.kind(key).has_value());
  EXPECT_EQ(*s.kind(key), eng::kindOf(c.written));
}

TEST_F(StoreTest, ReadingRulesInMemory) {
  Store s;
  for (size_t i = 0; i < readCases().size(); ++i)
    writeValue(s, "k" + std::to_string(i), readCases()[i].written);
  for (size_t i = 0; i < readCases().size(); ++i)
    expectReads(s, "k" + std::to_string(i), readCases()[i]);
}

// The same rules after the values went through the file: nothing may change on the way.
TEST_F(StoreTest, ReadingRulesAfterReopening) {
  {
    Store s;
    ASSERT_TRUE(s.open(options()));
    for (size_t i = 0; i < readCases().size(); ++i)
      writeValue(s, "k" + std::to_string(i), readCases()[i].written);
  }
  Store s;
  ASSERT_TRUE(s.open(options()));
  EXPECT_TRUE(s.startupNotice().empty());
  for (size_t i = 0; i < readCases().size(); ++i)
    expectReads(s, "k" + std::to_string(i), readCases()[i]);
}

// A save as the versions before 64-bit ints wrote it: the same table, every int bound as 32
// bits. It reads unchanged, and a value past 32 bits written on top survives a restart.
TEST_F(StoreTest, SaveOfThirtyTwoBitIntsReadsUnchanged) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                           " value) WITHOUT ROWID;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, ?2, ?3)", -1, &st, nullptr),
              SQLITE_OK);
    auto putInt = [&](const char* key, int32_t v, int kind) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 2, kind);
      sqlite3_bind_int(st, 3, v);
      ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
      sqlite3_reset(st);
    };
    putInt("kcoin", INT32_MAX, 0);
    putInt("kcash", -12, 0);
    putInt("qTotalCoin", INT32_MIN, 0);
    putInt("lvOut", 37, 0);
    putInt("isupdate", 1, 1);
    sqlite3_bind_text(st, 1, "LastLogin", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, 2);
    sqlite3_bind_double(st, 3, 1767225600.5);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, "Kt1", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, 3);
    sqlite3_bind_text(st, 3, "1|Katana 1|img/kata/wood/3.png|35|185|185|0|0", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  {
    Store s;
    ASSERT_TRUE(s.open(options())) << s.lastError();
    EXPECT_EQ(s.getInt("kcoin"), INT32_MAX);
    EXPECT_EQ(s.getInt64("kcoin"), INT32_MAX);
    EXPECT_EQ(s.getInt64("kcash"), -12);
    EXPECT_EQ(s.getInt64("qTotalCoin"), INT32_MIN);
    EXPECT_EQ(s.getInt("lvOut"), 37);
    EXPECT_TRUE(s.getBool("isupdate"));
    EXPECT_EQ(*s.kind("isupdate"), ValueKind::Bool);
    EXPECT_EQ(s.getDouble("LastLogin"), 1767225600.5);
    EXPECT_EQ(s.getString("Kt1"), "1|Katana 1|img/kata/wood/3.png|35|185|185|0|0");
    EXPECT_EQ(s.all().size(), 7u);
    s.setInt("kcoin", int64_t{INT32_MAX} + 241967458);
  }
  Store s;
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(s.getInt64("kcoin"), int64_t{2389451105});
  EXPECT_EQ(*s.kind("kcoin"), ValueKind::Int);
  // Held in the file as one integer, as an earlier version would find it.
  s.close();
  EXPECT_EQ(filetest::valueOnDisk(file_, "kcoin"), "2389451105");
}

TEST_F(StoreTest, KeyNeverWrittenGivesTheDefault) {
  Store s;
  s.setInt("other", 1);
  EXPECT_EQ(s.getInt("missing", 42), 42);
  EXPECT_EQ(s.getBool("missing", true), true);
  EXPECT_EQ(s.getDouble("missing", -1.5), -1.5);
  EXPECT_EQ(s.getFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(s.getString("missing", "x"), "x");
  // Reads without a default use 0, false and "".
  EXPECT_EQ(s.getInt("missing"), 0);
  EXPECT_FALSE(s.getBool("missing"));
  EXPECT_EQ(s.getDouble("missing"), 0.0);
  EXPECT_EQ(s.getFloat("missing"), 0.0f);
  EXPECT_EQ(s.getString("missing"), "");
  EXPECT_FALSE(s.has("missing"));
  EXPECT_FALSE(s.kind("missing").has_value());
  EXPECT_FALSE(s.raw("missing").has_value());
}

// A key rewritten as another kind reads by its new kind, in memory and from the file.
TEST_F(StoreTest, RewritingChangesTheKind) {
  {
    Store s;
    ASSERT_TRUE(s.open(options()));
    s.setInt("a", 5);
    s.setString("a", "five");
    s.setString("b", "x");
    s.setDouble("b", 2.5);
    EXPECT_EQ(s.getInt("a", -1), -1);
    EXPECT_EQ(s.getString("a"), "five");
    EXPECT_EQ(s.getInt("b"), 2);
  }
  Store s;
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(*s.kind("a"), ValueKind::String);
  EXPECT_EQ(s.getString("a"), "five");
  EXPECT_EQ(*s.kind("b"), ValueKind::Double);
  EXPECT_EQ(s.getDouble("b"), 2.5);
  EXPECT_EQ(s.getString("b", "none"), "none");
}

// Keys and strings are data, never SQL; bytes come back exactly, embedded NULs included.
TEST_F(StoreTest, KeysAndStringsComeBackByteForByte) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a'); DROP TABLE kv; --", "x' OR '1'='1"},
      {"", "empty key"},
      {"nul", std::string("a\0b\0", 4)},
      {std::string("k\0ey", 4), "key with a NUL"},
      {"utf8 \xE5\x88\x80", "\xE0\xA4\xA4\xE0\xA4\xB2\xE0\xA4\xB5\xE0\xA4\xBE\xE0\xA4\xB0"},
      {"long", std::string(200000, 'z')},
      {"%s%n", "%d|%s"},
  };
  {
    Store s;
    ASSERT_TRUE(s.open(options()));
    for (const auto& [k, v] : cases) s.setString(k, v);
  }
  Store s;
  ASSERT_TRUE(s.open(options()));
  for (const auto& [k, v] : cases) EXPECT_EQ(s.getString(k, "?"), v) << k;
  EXPECT_EQ(s.all().size(), cases.size());
}

TEST_F(StoreTest, AllIsSortedByKeyWithKinds) {
  Store s;
  s.setInt("kcoin", 5);
  s.setBool("Flag", true);
  s.setString("alpha", "a");
  s.setDouble("LastLogin", 1.5);
  std::vector<std::string> keys;
  for (const auto& [k, v] : s.all()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"Flag", "LastLogin", "alpha", "kcoin"}));
  EXPECT_EQ(eng::kindOf(s.all().at("Flag")), ValueKind::Bool);
  EXPECT_EQ(eng::kindOf(s.all().at("kcoin")), ValueKind::Int);
}

// An unopened store works in memory; opening a file replaces those values by the file's.
TEST_F(StoreTest, InMemoryStoreAndOpening) {
  Store s;
  EXPECT_FALSE(s.isPersistent());
  s.setInt("memory", 1);
  ASSERT_TRUE(s.open(options()));
  EXPECT_TRUE(s.isPersistent());
  EXPECT_EQ(s.path(), file_);
  EXPECT_FALSE(s.has("memory"));
  s.setInt("disk", 2);
  s.openInMemory();
  EXPECT_FALSE(s.isPersistent());
  EXPECT_FALSE(s.has("disk"));
  s.setInt("memory", 3);
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(s.getInt("disk"), 2);
  EXPECT_FALSE(s.has("memory"));
  // Written while in memory: never reached the file.
  EXPECT_FALSE(valueOnDisk(file_, "memory").has_value());
}

TEST_F(StoreTest, ProcessStoreWorksBeforeOpening) {
  eng::store().openInMemory();
  eng::store().setInt("kcoin", 500);
  EXPECT_EQ(eng::store().getInt("kcoin"), 500);
  eng::store().openInMemory();
  EXPECT_FALSE(eng::store().has("kcoin"));
}

// Each write is in the file when the call returns: a kill right after it would keep it.
TEST_F(StoreTest, EveryWriteIsCommittedBeforeReturning) {
  Store s;
  ASSERT_TRUE(s.open(options()));
  for (int i = 0; i < 50; ++i) {
    s.setInt("n", i);
    ASSERT_EQ(valueOnDisk(file_, "n"), std::to_string(i));
  }
  s.setString("s", "hello");
  EXPECT_EQ(valueOnDisk(file_, "s"), "hello");
}

// The same for every shape of commit: a text over several pages, a batch, and the first write
// after the log was folded whole (the log starts over, its own header written again): a kill
// right after any of them keeps it.
TEST_F(StoreTest, EveryKindOfCommitIsInTheFileWhenTheCallReturns) {
  Store s;
  ASSERT_TRUE(s.open(options()));
  for (int round = 0; round < 3; ++round) {
    const std::string r = std::to_string(round);
    s.setString("long", std::string(3000, char('a' + round)));
    ASSERT_EQ(valueOnDisk(file_, "long"), std::string(3000, char('a' + round)));
    s.batch([&] {
      s.setInt("a", round);
      s.setString("b", "two" + r);
    });
    ASSERT_EQ(valueOnDisk(file_, "a"), r);
    ASSERT_EQ(valueOnDisk(file_, "b"), "two" + r);
    // Folded whole: the database file takes the rows and the log is written from its start.
    s.checkpoint();
    for (int i = 0; i < 500 && valueOnDiskWithoutLog("b") != "two" + r; ++i) usleep(10000);
    ASSERT_EQ(valueOnDiskWithoutLog("b"), "two" + r);
    s.setInt("after", round);
    ASSERT_EQ(valueOnDisk(file_, "after"), r);
  }
}

// The log's own header: its fourth word counts the times the log was started over.
uint32_t logGeneration(const std::string& file) {
  std::ifstream in(file + "-wal", std::ios::binary);
  unsigned char h[16] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
  return uint32_t(h[12]) << 24 | uint32_t(h[13]) << 16 | uint32_t(h[14]) << 8 | h[15];
}

// A whole fold starts the log over in the background (the wait for the disk's taking its new
// header is the fold's, not the next write's), changes nothing stored, and is not itself a
// reason for another round.
TEST_F(StoreTest, AFoldStartsTheLogOverItselfAndThenRests) {
  Store s;
  ASSERT_TRUE(s.open(options()));
  for (int i = 0; i < 300; ++i) s.setString("key" + std::to_string(i), std::string(200, 'x'));
  const uint32_t before = logGeneration(file_);
  s.checkpoint();
  // Asynchronous: a generous bound, not a timing check.
  for (int i = 0; i < 500 && logGeneration(file_) == before; ++i) usleep(10000);
  const uint32_t started = logGeneration(file_);
  EXPECT_NE(started, before) << "the log was not started over without a write of the game's";
  // Longer than the checkpointer's round after writes: its own commit wakes no round of its own.
  usleep(2600 * 1000);
  EXPECT_EQ(logGeneration(file_), started);
  s.setInt("after", 1);
  EXPECT_EQ(valueOnDisk(file_, "after"), "1");
  s.close();
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(s.getString("key299"), std::string(200, 'x'));
  EXPECT_EQ(s.all().size(), 301u);
}

// Waiting for the disk at every commit keeps every promise of the ordinary store.
TEST_F(StoreTest, WaitingForTheDiskAtEveryCommitKeepsEveryWrite) {
  {
    Store s;
    StoreOptions o = options();
    o.syncEveryCommit = true;
    ASSERT_TRUE(s.open(o));
    for (int i = 0; i < 5; ++i) {
      s.setInt("n", i);
      ASSERT_EQ(valueOnDisk(file_, "n"), std::to_string(i));
    }
    s.batch([&] {
      s.setString("a", "one");
      s.setString("b", "two");
    });
    EXPECT_EQ(valueOnDisk(file_, "b"), "two");
  }
  Store again;
  ASSERT_TRUE(again.open(options()));
  EXPECT_EQ(again.getInt("n"), 4);
  EXPECT_EQ(again.getString("a"), "one");
}

TEST_F(StoreTest, DefaultPlaceIsTheDataFolder) {
  eng::setDataDir(dir_ + "/data");
  Store s;
  ASSERT_TRUE(s.open({}));
  EXPECT_EQ(s.path(), dir_ + "/data/store.sqlite");
  s.setInt("x", 1);
  EXPECT_EQ(valueOnDisk(dir_ + "/data/store.sqlite", "x"), "1");
  EXPECT_EQ(fs::status(dir_ + "/data").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(s.path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Many writes run the background checkpoint; none is lost and the log is folded in at close.
TEST_F(StoreTest, ManyWritesSurviveTheBackgroundCheckpoint) {
  {
    Store s;
    ASSERT_TRUE(s.open(options()));
    for (int i = 0; i < 3000; ++i) {
      s.setString("key" + std::to_string(i % 300),
                  std::string(100, 'a' + i % 26) + std::to_string(i));
      if (i % 1000 == 0) s.checkpoint();
    }
  }
  EXPECT_FALSE(fs::exists(file_ + "-wal"));
  Store s;
  ASSERT_TRUE(s.open(options()));
  for (int i = 2700; i < 3000; ++i)
    EXPECT_EQ(s.getString("key" + std::to_string(i % 300)),
              std::string(100, 'a' + i % 26) + std::to_string(i));
}

// The background checkpoint folds the log into the database file while the store stays open
// (without it the log would grow for the whole session).
TEST_F(StoreTest, CheckpointFoldsTheLogIntoTheFileWhileOpen) {
  Store s;
  ASSERT_TRUE(s.open(options()));
  const auto emptySize = fs::file_size(file_);
  for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(200, 'x'));
  s.checkpoint();
  // Asynchronous: wait for the file to take the rows (a generous bound, not a timing check).
  for (int i = 0; i < 500 && fs::file_size(file_) < emptySize + 80000; ++i) usleep(10000);
  EXPECT_GE(fs::file_size(file_), emptySize + 80000);
  EXPECT_EQ(s.getString("key399"), std::string(200, 'x'));
}

// ---- failed writes ------------------------------------------------------------------------

// A full disk makes our writes fail: the value stays readable, waits in memory and reaches the
// file with the next write that works.
TEST_F(StoreTest, FailedWriteIsKeptAndWrittenLater) {
  filetest::FailingDisk disk;
  Store s;
  ASSERT_TRUE(s.open(options()));
  s.setInt("before", 1);

  disk.setFull(true);
  s.setInt("kcoin", 100);
  s.setString("kListID", "Kt1");
  EXPECT_EQ(s.getInt("kcoin"), 100);
  EXPECT_EQ(s.getString("kListID"), "Kt1");
  EXPECT_EQ(s.pendingWrites(), 2u);
  EXPECT_TRUE(s.writesFailing());
  EXPECT_TRUE(warned("kcoin"));
  EXPECT_TRUE(warned("disk is full"));
  disk.setFull(false);

  EXPECT_FALSE(valueOnDisk(file_, "kcoin").has_value());
  s.setInt("kcoin", 150);  // the next write carries the waiting ones with it
  EXPECT_EQ(s.pendingWrites(), 0u);
  EXPECT_FALSE(s.writesFailing());
  EXPECT_EQ(valueOnDisk(file_, "kcoin"), "150");
  EXPECT_EQ(valueOnDisk(file_, "kListID"), "Kt1");
  EXPECT_EQ(valueOnDisk(file_, "before"), "1");
}

TEST_F(StoreTest, PendingWritesAreFlushedAtClose) {
  {
    filetest::FailingDisk disk;
    Store s;
    ASSERT_TRUE(s.open(options()));
    disk.setFull(true);
    s.setInt("late", 9);
    EXPECT_EQ(s.pendingWrites(), 1u);
    disk.setFull(false);
  }
  Store s;
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(s.getInt("late"), 9);
}

// A full disk, made real with a file-size limit in a child process: the write fails (and is
// retried), the value stays readable and waits in memory; once there is room again the next
// write takes it to the file.
TEST_F(StoreTest, DiskFullKeepsTheValueUntilThereIsRoom) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string out;
    auto check = [&](bool ok, const char* what) {
      if (!ok) out += std::string(what) + "; ";
    };
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    Store s;
    check(s.open(options()), "open");
    s.setInt("small", 1);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit tight = limit;
    tight.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    const std::string big(200 * 1024, 'b');
    s.setString("big", big);
    check(s.pendingWrites() == 1, "the failed write waits");
    check(s.getString("big") == big, "the failed value reads back");
    setrlimit(RLIMIT_FSIZE, &limit);
    s.setInt("small", 2);
    check(s.pendingWrites() == 0, "the waiting write went out");
    s.close();
    Store again;
    check(again.open(options()), "reopen");
    check(again.getString("big") == big, "the value reached the file");
    check(again.getInt("small") == 2, "the later value reached the file");
    out += "done";
    if (::write(report[1], out.data(), out.size()) < 0) _exit(2);
    _exit(0);
  }
  close(report[1]);
  std::string got;
  char buf[256];
  for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) got.append(buf, n);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(got, "done");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// ---- batches ------------------------------------------------------------------------------

TEST_F(StoreTest, BatchCommitsItsWritesTogetherAtItsEnd) {
  Store s;
  ASSERT_TRUE(s.open(options()));
  s.setInt("coins", 10);
  s.batch([&] {
    s.setInt("coins", 70);
    s.setString("list", "Kt2");
    s.batch([&] { s.setString("Kt1", ""); });  // an inner batch joins the outer one
    // Reads see the batch's writes; the file sees none of them yet.
    EXPECT_EQ(s.getInt("coins"), 70);
    EXPECT_EQ(valueOnDisk(file_, "coins"), "10");
    EXPECT_EQ(valueOnDisk(file_, "Kt1"), std::nullopt);
  });
  EXPECT_EQ(valueOnDisk(file_, "coins"), "70");
  EXPECT_EQ(valueOnDisk(file_, "list"), "Kt2");
  EXPECT_EQ(valueOnDisk(file_, "Kt1"), "");
}

TEST_F(StoreTest, KillInsideABatchLeavesNoneOfItsWrites) {
  {
    Store s;
    ASSERT_TRUE(s.open(options()));
    s.setInt("coins", 10);
    s.setString("list", "Kt1|Kt2");
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Store s;
    if (!s.open(options())) _exit(3);
    s.batch([&] {
      s.setInt("coins", 70);
      s.setString("list", "Kt2");
      kill(getpid(), SIGKILL);  // between the writes and the commit
    });
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  Store again;
  ASSERT_TRUE(again.open(options()));
  EXPECT_EQ(again.getInt("coins"), 10);
  EXPECT_EQ(again.getString("list"), "Kt1|Kt2");
}

TEST_F(StoreTest, BatchInMemoryKeepsItsValues) {
  Store s;
  s.batch([&] {
    s.setInt("a", 1);
    s.setBool("b", true);
  });
  EXPECT_EQ(s.getInt("a"), 1);
  EXPECT_TRUE(s.getBool("b"));
}

// ---- a second running copy ----------------------------------------------------------------

TEST_F(StoreTest, SecondCopyInAnotherProcessIsRefused) {
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]), close(go[1]);  // so the parent closing its end (even early) ends the wait
    Store s;
    char c = s.open(options()) ? 'y' : 'n';
    s.setInt("fromChild", 11);
    if (write(ready[1], &c, 1) != 1) _exit(2);
    if (read(go[0], &c, 1) != 1) _exit(3);
    s.close();
    _exit(0);
  }
  close(ready[1]), close(go[0]);
  // However the test ends, the child is told to go and is waited for.
  struct Reap {
    int ready, go;
    pid_t child;
    int status = 0;
    void finish() {
      if (go >= 0) close(go), close(ready);
      if (child > 0) waitpid(child, &status, 0);
      go = -1, child = 0;
    }
    ~Reap() { finish(); }
  } reap{ready[0], go[1], child};
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  {
    Store s;
    EXPECT_FALSE(s.open(options()));
    EXPECT_FALSE(s.isPersistent());
    EXPECT_NE(s.lastError().find("Another running copy"), std::string::npos) << s.lastError();
    EXPECT_NE(s.lastError().find(file_), std::string::npos);
    EXPECT_TRUE(s.startupNotice().empty());
    // Refused means untouched: nothing moved aside.
    for (const std::string& name : filesIn(dir_)) EXPECT_EQ(name.find("broken"), std::string::npos);
  }
  ASSERT_EQ(write(go[1], "x", 1), 1);
  reap.finish();
  EXPECT_TRUE(WIFEXITED(reap.status) && WEXITSTATUS(reap.status) == 0);
  Store s;
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(s.getInt("fromChild"), 11);
}

TEST_F(StoreTest, SecondStoreInTheSameProcessIsRefusedUntilTheFirstCloses) {
  Store first, second;
  ASSERT_TRUE(first.open(options()));
  EXPECT_FALSE(second.open(options()));
  first.close();
  EXPECT_TRUE(second.open(options()));
  EXPECT_TRUE(second.lastError().empty());
}

// ---- backups ------------------------------------------------------------------------------

// Every session leaves its progress in a backup: one at its start when the store changed since
// the newest copy (here never: the previous exit took it), one at its clean exit. Twenty
// sessions over five days keep the newest ten.
TEST_F(StoreTest, BackupsAtStartAndExitNewestTenKept) {
  for (int day = 0; day < 5; ++day) {
    for (int session = 0; session < 4; ++session) {
      eng::setWallClock(kDay1 + day * kDay + session * 3600 + 100);
      Store s;
      ASSERT_TRUE(s.open(options(true)));
      s.setInt("n", day * 10 + session);
    }
  }
  std::vector<std::string> expected;
  for (int day = 2; day < 5; ++day) {
    for (int session = 0; session < 4; ++session) {
      if (day == 2 && session < 2) continue;
      char name[64];
      std::snprintf(name, sizeof name, "store-2026-01-%02d-%02d0140.sqlite", day + 1, session);
      expected.push_back(name);
    }
  }
  EXPECT_EQ(filesIn(dir_ + "/backups"), expected);
  // Each holds the session's last write, and is a plain file readable on its own.
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/store-2026-01-05-030140.sqlite", "n"), "43");
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/store-2026-01-03-020140.sqlite", "n"), "22");
  EXPECT_FALSE(fs::exists(dir_ + "/backups/store-2026-01-05-030140.sqlite-wal"));
}

// However many sessions one day has, the newest backup of an earlier day stays.
TEST_F(StoreTest, BackupsKeepOneFromAnEarlierDay) {
  eng::setWallClock(kDay1 + 100);
  {
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    s.setInt("n", 1);
  }
  for (int session = 0; session < 15; ++session) {
    eng::setWallClock(kDay1 + kDay + session * 60);
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    s.setInt("n", 100 + session);
  }
  std::vector<std::string> names = filesIn(dir_ + "/backups");
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names.front(), "store-2026-01-01-000140.sqlite");
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/" + names.front(), "n"), "1");
  EXPECT_EQ(names.back(), "store-2026-01-02-001400.sqlite");
}

// Restarts without a change add no copy; a change made outside the game (or lost by a kill
// before the exit backup) is caught by the next start's backup.
TEST_F(StoreTest, BackupAtStartOnlyWhenTheStoreChanged) {
  {
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    s.setInt("n", 1);
  }
  ASSERT_EQ(filesIn(dir_ + "/backups").size(), 1u);
  for (int i = 0; i < 3; ++i) {
    eng::advanceWallClock(60);
    Store s;
    ASSERT_TRUE(s.open(options(true)));
  }
  EXPECT_EQ(filesIn(dir_ + "/backups").size(), 1u);
  {
    Store s;  // a session killed before its clean exit: no exit backup
    ASSERT_TRUE(s.open(options(false)));
    s.setInt("n", 2);
  }
  eng::advanceWallClock(60);
  Store s;
  ASSERT_TRUE(s.open(options(true)));
  std::vector<std::string> names = filesIn(dir_ + "/backups");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/" + names.back(), "n"), "2");
}

// A game left running past midnight takes the new day's backup with its next write.
TEST_F(StoreTest, DailyBackupWhileTheGameRuns) {
  eng::setWallClock(kDay1 + kDay - 30);
  Store s;
  ASSERT_TRUE(s.open(options(true)));
  s.setInt("n", 1);
  EXPECT_TRUE(filesIn(dir_ + "/backups").empty());  // the start had nothing to copy
  eng::advanceWallClock(60);
  s.setInt("n", 2);
  EXPECT_EQ(filesIn(dir_ + "/backups"),
            (std::vector<std::string>{"store-2026-01-02-000030.sqlite"}));
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/store-2026-01-02-000030.sqlite", "n"), "2");
  s.setInt("n", 3);
  EXPECT_EQ(filesIn(dir_ + "/backups").size(), 1u);  // once a day, not once a write
}

// Past 2038 (and over a leap day) backups are named, sorted, kept and taken daily as before.
TEST_F(StoreTest, BackupsPast2038) {
  constexpr int64_t k2040Feb28 = 2214000000;  // 2040-02-28 00:00:00 UTC
  eng::setWallClock(k2040Feb28 + 100);
  {
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    s.setInt("n", 1);
  }
  for (int session = 0; session < 12; ++session) {
    eng::setWallClock(k2040Feb28 + kDay + session * 60);  // 29 February
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    s.setInt("n", 100 + session);
  }
  std::vector<std::string> names = filesIn(dir_ + "/backups");
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names.front(), "store-2040-02-28-000140.sqlite") << "the earlier day's copy stays";
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/" + names.front(), "n"), "1");
  EXPECT_EQ(names.back(), "store-2040-02-29-001100.sqlite");
  // Left running over midnight into March: the new day's backup comes with the next write.
  eng::setWallClock(k2040Feb28 + 2 * kDay - 30);
  Store s;
  ASSERT_TRUE(s.open(options(true)));
  s.setInt("n", 500);
  eng::advanceWallClock(60);
  s.setInt("n", 501);
  EXPECT_EQ(filesIn(dir_ + "/backups").back(), "store-2040-03-01-000030.sqlite");
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/store-2040-03-01-000030.sqlite", "n"), "501");
}

// ---- broken files -------------------------------------------------------------------------

// Ways a file gets damaged, each applied to a store holding data.
struct Damage {
  const char* what;
  void (*apply)(const std::string& file);
};

void garbage(const std::string& file) { writeFile(file, std::string(5000, '\x5a') + "not a db"); }
void truncateHalf(const std::string& file) { fs::resize_file(file, fs::file_size(file) / 2); }
void scribbleSecondPage(const std::string& file) {
  int fd = ::open(file.c_str(), O_WRONLY);
  std::string junk(4096, '\xff');
  ASSERT_EQ(pwrite(fd, junk.data(), junk.size(), 4096), 4096);
  ::close(fd);
}

class BrokenStoreTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(BrokenStoreTest, MovedAsideAndNewestGoodBackupRestored) {
  auto fill = [](Store& s, int coins) {
    s.setInt("kcoin", coins);
    for (int i = 0; i < 200; ++i) s.setString("Kt" + std::to_string(i), std::string(80, 'k'));
  };
  eng::setWallClock(kDay1);
  {
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    fill(s, 5);
  }
  eng::setWallClock(kDay1 + kDay);
  {
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    fill(s, 9);  // the clean exit's backup holds kcoin 9
  }
  GetParam().apply(file_);
  std::string damaged = readFile(file_);

  eng::setWallClock(kDay1 + 2 * kDay + 3723);  // 2026-01-03 01:02:03
  Store s;
  ASSERT_TRUE(s.open(options(true)));
  EXPECT_EQ(s.getInt("kcoin"), 9);
  EXPECT_EQ(s.getString("Kt199"), std::string(80, 'k'));
  const std::string aside = dir_ + "/store.sqlite.broken-20260103-010203";
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(readFile(aside), damaged);
  EXPECT_NE(s.startupNotice().find("store.sqlite.broken-20260103-010203"), std::string::npos)
      << s.startupNotice();
  // It says which backup came back.
  EXPECT_NE(s.startupNotice().find("2026-01-02 00:00 UTC"), std::string::npos) << s.startupNotice();
  EXPECT_NE(s.startupNotice().find("store-2026-01-02-000000.sqlite"), std::string::npos);
  EXPECT_TRUE(warned("damaged"));
  // The repaired store works and keeps working after another start.
  s.setInt("kcoin", 6);
  s.close();
  ASSERT_TRUE(s.open(options(true)));
  EXPECT_EQ(s.getInt("kcoin"), 6);
  EXPECT_TRUE(s.startupNotice().empty());
}

INSTANTIATE_TEST_SUITE_P(Damages, BrokenStoreTest,
                         ::testing::Values(Damage{"garbage", garbage},
                                           Damage{"truncated", truncateHalf},
                                           Damage{"overwrittenPage", scribbleSecondPage}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(StoreTest, BrokenWithoutBackupStartsANewStore) {
  garbage(file_);
  Store s;
  ASSERT_TRUE(s.open(options()));
  EXPECT_TRUE(s.all().empty());
  EXPECT_NE(s.startupNotice().find("new game"), std::string::npos) << s.startupNotice();
  s.setInt("kcoin", 1);
  EXPECT_EQ(valueOnDisk(file_, "kcoin"), "1");
}

TEST_F(StoreTest, BrokenFileNeverOverwritesAnEarlierBrokenFile) {
  const std::string stamp = dir_ + "/store.sqlite.broken-20260101-010000";
  writeFile(stamp, "the first broken file");
  garbage(file_);
  std::string second = readFile(file_);
  Store s;
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(readFile(stamp), "the first broken file");
  EXPECT_EQ(readFile(stamp + "-2"), second);
  EXPECT_NE(s.startupNotice().find("broken-20260101-010000-2"), std::string::npos);
}

TEST_F(StoreTest, DamagedNewestBackupIsSkipped) {
  for (int day = 0; day < 3; ++day) {
    eng::setWallClock(kDay1 + day * kDay);
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    s.setInt("kcoin", 100 + day);
  }
  // Exit backups: 2026-01-01 holds 100, 2026-01-02 holds 101, 2026-01-03 holds 102.
  garbage(dir_ + "/backups/store-2026-01-03-000000.sqlite");
  garbage(file_);
  eng::setWallClock(kDay1 + 3 * kDay);
  Store s;
  ASSERT_TRUE(s.open(options(true)));
  EXPECT_EQ(s.getInt("kcoin"), 101);
  EXPECT_NE(s.startupNotice().find("2026-01-02"), std::string::npos) << s.startupNotice();
  // The damaged backup is left as it was.
  EXPECT_EQ(fs::file_size(dir_ + "/backups/store-2026-01-03-000000.sqlite"), 5008u);
}

// An empty store is never backed up (a copy of nothing could be restored over a real save);
// the first clean exit with values takes the first backup.
TEST_F(StoreTest, EmptyStoreIsNeverBackedUp) {
  for (int i = 0; i < 2; ++i) {
    Store s;
    ASSERT_TRUE(s.open(options(true)));
  }
  EXPECT_TRUE(filesIn(dir_ + "/backups").empty());
  {
    Store s;
    ASSERT_TRUE(s.open(options(true)));
    s.setInt("kcoin", 3);
  }
  EXPECT_EQ(valueOnDisk(dir_ + "/backups/store-2026-01-01-010000.sqlite", "kcoin"), "3");
}

}  // namespace
