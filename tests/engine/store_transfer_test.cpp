// Export and import of a save: the round trip keeps every value, bad files are refused with
// nothing changed, a running game is respected (both wait for it to close), and a killed import
// leaves one whole save.
#include "engine/store_transfer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "file_bytes.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/store_files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using eng::Store;
using eng::StoreValue;

namespace {

// Runs exportStore and importStore on real SQLite files in a fresh temporary folder and compares
// whole saves before and after. The fixture fixes the clock and quiets the log; makeSave fills a
// save through Store, dumpOf reads one back as text, and saveFolder takes raw bytes where nothing
// may have changed. Refusals run from two case tables. The tests of a running game and of a killed
// import fork a child process, which opens its own Store or runs the import, while the parent
// checks what is left.
constexpr int64_t kNow = 1767225600 + 3600;  // 2026-01-01 01:00:00 UTC

using filetest::readFile;
using filetest::writeFile;

// Goes round Store with raw SQL, so a test can write tables and rows of its own; sqlite3_open
// creates a missing file.
bool execSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Values as text with their kind, NaN included, so two stores compare with ==.
std::map<std::string, std::string> dump(const Store& s) {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : s.all()) {
    std::ostringstream text;
    // The kind's index goes in front, so values that print alike but differ in kind stay
    // different: the integer 7 gives "0:7".
    text << value.index() << ":";
    std::visit([&](const auto& v) { text << v; }, value);
    out[key] = text.str();
  }
  return out;
}

class StoreTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.str();
    store_ = dir_ + "/save/store.sqlite";
    fs::create_directory(dir_ + "/save");
    eng::setWallClock(kNow);
    eng::setLogQuiet(true);
  }
  void TearDown() override {
    eng::storefile::setStepHook(nullptr);
    eng::setLogQuiet(false);
    eng::useRealWallClock();
  }
  // A save with values of every kind; `coins` tells saves apart.
  void makeSave(const std::string& path, int coins) {
    Store s;
    ASSERT_TRUE(s.open({.path = path, .takeBackups = false})) << s.lastError();
    s.setInt("kcoin", coins);
    s.setInt("kcash", std::numeric_limits<int32_t>::min());
    // Past 32 bits, past a double's 2^53, and the end of the range.
    s.setInt("qTotalCoin", std::numeric_limits<int64_t>::max());
    s.setInt("kbig", int64_t{9007199254740993});
    s.setBool("isupdate", true);
    s.setDouble("LastLogin", 1767225600.75);
    s.setDouble("nan", std::numeric_limits<double>::quiet_NaN());
    s.setString("kListID", "Kt1|Kt2|");
    s.setString("nul", std::string("a\0b", 3));
    s.setString("long", std::string(100000, 'z'));
    for (int i = 0; i < 300; ++i) s.setString("Kt" + std::to_string(i), std::to_string(i * coins));
  }
  std::map<std::string, std::string> dumpOf(const std::string& path) {
    Store s;
    EXPECT_TRUE(s.open({.path = path, .takeBackups = false})) << s.lastError();
    return dump(s);
  }
  // The save folder's files and bytes, to show that nothing changed.
  std::map<std::string, std::string> saveFolder() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir_ + "/save"))
      if (e.is_regular_file()) files[e.path().string()] = readFile(e.path());
    return files;
  }

  testsupport::TempFolder tmp_;
  std::string dir_, store_;
};

TEST_F(StoreTransferTest, ExportThenImportKeepsEveryValue) {
  makeSave(store_, 111);
  const auto exported = dumpOf(store_);
  const std::string file = dir_ + "/moved.sqlite";
  eng::TransferResult out = eng::exportStore(store_, file);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_NE(out.message.find(file), std::string::npos) << out.message;
  EXPECT_FALSE(fs::exists(file + "-wal"));  // a single file, readable on its own

  // Play on, then bring the exported save back.
  {
    Store s;
    ASSERT_TRUE(s.open({.path = store_, .takeBackups = false}));
    s.setInt("kcoin", 222);
    s.setString("extra", "after the export");
  }
  const auto replaced = dumpOf(store_);
  eng::TransferResult in = eng::importStore(store_, file, kNow + 60);
  ASSERT_TRUE(in.ok) << in.message;
  EXPECT_EQ(dumpOf(store_), exported);
  EXPECT_EQ(fs::status(store_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The save it replaced is a backup, named in the message.
  const std::string backup = dir_ + "/save/backups/store-2026-01-01-010100.sqlite";
  ASSERT_TRUE(fs::exists(backup)) << in.message;
  EXPECT_NE(in.message.find("store-2026-01-01-010100.sqlite"), std::string::npos) << in.message;
  EXPECT_EQ(dumpOf(backup), replaced);
  // The game starts on it without a notice.
  Store s;
  ASSERT_TRUE(s.open({.path = store_}));
  EXPECT_EQ(s.startupNotice(), "");
  EXPECT_EQ(s.getInt("kcoin"), 111);
  EXPECT_EQ(s.getInt64("qTotalCoin"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(s.getInt64("kbig"), int64_t{9007199254740993});
}

// While a game plays on the save, the export is a consistent copy of one moment.
// A running game holds its save alone: the export is refused, with nothing written; once the
// game is gone (killed mid-play here) the export takes what its last commit left, whole.
TEST_F(StoreTransferTest, ExportWaitsForTheGameToClose) {
  makeSave(store_, 5);
  int writing[2];
  ASSERT_EQ(pipe(writing), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(writing[0]);
    Store s;
    if (!s.open({.path = store_, .takeBackups = false})) _exit(3);
    for (int n = 0;; ++n) {
      s.batch([&] {
        s.setInt("a", n);
        s.setInt("b", n);
      });
      if (n == 0 && ::write(writing[1], "w", 1) != 1) _exit(2);
    }
  }
  close(writing[1]);
  char c;
  ASSERT_EQ(read(writing[0], &c, 1), 1);  // the first batch is on disk
  close(writing[0]);
  usleep(20000);
  const std::string dest = dir_ + "/live.sqlite";
  eng::TransferResult running = eng::exportStore(store_, dest);
  EXPECT_FALSE(running.ok);
  EXPECT_NE(running.message.find("The game is running"), std::string::npos) << running.message;
  EXPECT_FALSE(fs::exists(dest));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  eng::TransferResult out = eng::exportStore(store_, dest);
  ASSERT_TRUE(out.ok) << out.message;
  Store s;
  ASSERT_TRUE(s.open({.path = dest, .takeBackups = false}));
  EXPECT_GE(s.getInt("a", -1), 0);
  EXPECT_EQ(s.getInt("a", -1), s.getInt("b", -1));  // one batch, never half of one
  EXPECT_EQ(s.getInt("kcoin"), 5);
}

// One refused export. prepare runs between makeSave and the export and spoils the save or occupies
// the destination; for folderMissing it does nothing, as the path alone is wrong.
struct ExportRefusal {
  const char* name;
  void (*prepare)(const std::string& store, const std::string& dest);
  const char* destination;  // under the test folder
  const char* messagePart;
};
void PrintTo(const ExportRefusal& c, std::ostream* os) { *os << c.name; }

class ExportRefusalTest : public StoreTransferTest,
                          public ::testing::WithParamInterface<ExportRefusal> {};

TEST_P(ExportRefusalTest, RefusedWithAClearMessage) {
  const ExportRefusal& c = GetParam();
  makeSave(store_, 7);
  const std::string dest = dir_ + "/" + c.destination;
  c.prepare(store_, dest);
  const bool destExisted = fs::exists(dest);
  const std::string destBefore = destExisted && fs::is_regular_file(dest) ? readFile(dest) : "";
  eng::TransferResult out = eng::exportStore(store_, dest);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.message.find(c.messagePart), std::string::npos) << out.message;
  EXPECT_EQ(fs::exists(dest), destExisted);
  if (destExisted && fs::is_regular_file(dest)) {
    EXPECT_EQ(readFile(dest), destBefore);
  }
  // No half copy is left beside it.
  const std::string halfCopy = fs::path(dest).filename().string() + ".";
  // A leftover is a name that starts with the destination's name and a dot, such as "out.sqlite."
  // plus an ending; the destination itself does not match.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_NE(e.path().filename().string().rfind(halfCopy, 0), 0u) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRefusalTest,
    ::testing::Values(
        ExportRefusal{"fileExists", [](const std::string&, const std::string& d) { writeFile(d, "mine"); },
                      "out.sqlite", "already exists"},
        ExportRefusal{"intoAFolder",
                      [](const std::string&, const std::string& d) { fs::create_directory(d); },
                      "folder", "already exists"},
        ExportRefusal{"folderMissing", [](const std::string&, const std::string&) {},
                      "nowhere/out.sqlite", "does not exist"},
        ExportRefusal{"noSave",
                      [](const std::string& s, const std::string&) {
                        fs::remove(s);
                        fs::remove(s + "-wal");
                        fs::remove(s + "-shm");
                      },
                      "out.sqlite", "no saved game"},
        ExportRefusal{"damagedSave",
                      [](const std::string& s, const std::string&) { writeFile(s, std::string(8192, 'x')); },
                      "out.sqlite", "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ImportRefusal {
  const char* name;
  // Makes the offered file at `path` (or not).
  void (*make)(const std::string& path);
  const char* messagePart;
};
void PrintTo(const ImportRefusal& c, std::ostream* os) { *os << c.name; }

class ImportRefusalTest : public StoreTransferTest,
                          public ::testing::WithParamInterface<ImportRefusal> {};

TEST_P(ImportRefusalTest, RefusedWithNothingChanged) {
  makeSave(store_, 7);
  const std::string offered = dir_ + "/offered.sqlite";
  GetParam().make(offered);
  const auto before = saveFolder();
  eng::TransferResult in = eng::importStore(store_, offered, kNow);
  EXPECT_FALSE(in.ok);
  EXPECT_NE(in.message.find(GetParam().messagePart), std::string::npos) << in.message;
  EXPECT_NE(in.message.find("Nothing was changed"), std::string::npos) << in.message;
  // Bytes are compared before dumpOf opens the save, because opening a store can itself change
  // files in the folder.
  EXPECT_EQ(saveFolder(), before);
  EXPECT_EQ(dumpOf(store_).at("kcoin"), "0:7");
}

// The inner block ends the Store before sql runs or a caller edits the bytes. The 200 texts of 100
// bytes give the file some 20 KB to damage; a null sql leaves the save good.
void goodSaveThen(const std::string& path, const char* sql) {
  {
    Store s;
    s.open({.path = path, .takeBackups = false});
    s.setInt("kcoin", 99);
    for (int i = 0; i < 200; ++i) s.setString("Kt" + std::to_string(i), std::string(100, 'q'));
  }
  if (sql) execSql(path, sql);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportRefusalTest,
    ::testing::Values(
        ImportRefusal{"notSqlite", [](const std::string& p) { writeFile(p, "kcoin=1000000\n"); },
                      "not a saved game"},
        ImportRefusal{"wrongTable",
                      [](const std::string& p) { execSql(p, "CREATE TABLE notes(body TEXT);"); },
                      "not a save of this game"},
        ImportRefusal{"kvOfOtherColumns",
                      [](const std::string& p) { execSql(p, "CREATE TABLE kv(k, v);"); },
                      "not a save of this game"},
        ImportRefusal{"damaged",
                      [](const std::string& p) {
                        goodSaveThen(p, nullptr);
                        // Opened without O_TRUNC, so only bytes 3072 to 4095 turn into 0xff and
                        // the rest of the file stays as it was.
                        int fd = ::open(p.c_str(), O_WRONLY);
                        std::string junk(1024, '\xff');
                        EXPECT_EQ(pwrite(fd, junk.data(), junk.size(), 3 * 1024), 1024);
                        ::close(fd);
                      },
                      "damaged"},
        ImportRefusal{"truncated",
                      [](const std::string& p) {
                        goodSaveThen(p, nullptr);
                        fs::resize_file(p, fs::file_size(p) / 2);
                      },
                      "damaged"},
        ImportRefusal{"unreadableValue",
                      [](const std::string& p) {
                        // The table is the right one and SQLite accepts the row; its kind, 7, is
                        // what makes it unreadable, and the message must name the key.
                        goodSaveThen(p, "INSERT INTO kv(key, kind, value) VALUES('odd', 7, 1);");
                      },
                      "\"odd\" cannot be read"},
        ImportRefusal{"aFolder", [](const std::string& p) { fs::create_directory(p); },
                      "is a folder"},
        ImportRefusal{"missing", [](const std::string&) {}, "cannot find it"},
        ImportRefusal{"emptyFile", [](const std::string& p) { writeFile(p, ""); }, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTransferTest, ImportRefusedWhileTheGameRuns) {
  makeSave(store_, 7);
  makeSave(dir_ + "/other.sqlite", 8);
  // Two pipes fix the order: through ready the child says that it has the save open, and through
  // go the parent holds it there until the import has returned.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Store s;
    char c = s.open({.path = store_, .takeBackups = false}) ? 'y' : 'n';
    // The read blocks with the Store still open, which is what makes the game count as running.
    if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) < 0) _exit(2);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  // Taken while the child has the save open, so files that an open store keeps beside it are in
  // both snapshots.
  const auto before = saveFolder();
  eng::TransferResult in = eng::importStore(store_, dir_ + "/other.sqlite", kNow);
  EXPECT_FALSE(in.ok);
  EXPECT_NE(in.message.find("running"), std::string::npos) << in.message;
  EXPECT_EQ(saveFolder(), before);
  ASSERT_EQ(write(go[1], "x", 1), 1);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(dumpOf(store_).at("kcoin"), "0:7");
}

// No save yet: the import simply becomes the save.
TEST_F(StoreTransferTest, ImportWithoutASave) {
  makeSave(dir_ + "/other.sqlite", 8);
  eng::TransferResult in = eng::importStore(store_, dir_ + "/other.sqlite", kNow);
  ASSERT_TRUE(in.ok) << in.message;
  EXPECT_EQ(dumpOf(store_), dumpOf(dir_ + "/other.sqlite"));
}

// A damaged current save is not lost by an import: it is copied aside as it was.
TEST_F(StoreTransferTest, ImportKeepsADamagedSaveAside) {
  makeSave(dir_ + "/other.sqlite", 8);
  writeFile(store_, std::string(4096, 'x'));
  eng::TransferResult in = eng::importStore(store_, dir_ + "/other.sqlite", kNow);
  ASSERT_TRUE(in.ok) << in.message;
  const std::string aside = dir_ + "/save/store.sqlite.broken-20260101-010000";
  EXPECT_EQ(readFile(aside), std::string(4096, 'x'));
  EXPECT_NE(in.message.find("store.sqlite.broken-20260101-010000"), std::string::npos);
  EXPECT_EQ(dumpOf(store_).at("kcoin"), "0:8");
}

// Killed at each step, the import leaves the old save or the imported one, whole.
TEST_F(StoreTransferTest, ImportKilledAtEachStepLeavesOneWholeSave) {
  // These must be names that the import passes to the step hook. For any other name the child
  // exits with 0 and the WIFSIGNALED check fails.
  const char* steps[] = {"backup-copied", "backup-named", "replace-locked", "replace-log-removed",
                         "replace-renamed"};
  makeSave(dir_ + "/other.sqlite", 8);
  const auto imported = dumpOf(dir_ + "/other.sqlite");
  for (const char* stepName : steps) {
    SCOPED_TRACE(stepName);
    // Each round starts from a new folder, so what the last kill left behind cannot affect this
    // one; other.sqlite lies outside and is kept.
    fs::remove_all(dir_ + "/save");
    fs::create_directory(dir_ + "/save");
    makeSave(store_, 7);
    {
      Store s;  // a session that wrote since: the backup has something new to copy
      ASSERT_TRUE(s.open({.path = store_, .takeBackups = false}));
      s.setInt("kcoin", 70);
    }
    const auto old = dumpOf(store_);
    // Static because the hook is a lambda without captures, which cannot use an ordinary local
    // variable. The child gets the value with its copy of memory at the fork.
    static const char* target;
    target = stepName;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      eng::storefile::setStepHook([](const char* at) {
        // SIGKILL cannot be caught: no destructor or rollback runs, and the files as they stand at
        // this step are all that the next start finds.
        if (std::strcmp(at, target) == 0) kill(getpid(), SIGKILL);
      });
      eng::importStore(store_, dir_ + "/other.sqlite", kNow);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the import never reached the step";
    Store s;
    ASSERT_TRUE(s.open({.path = store_, .takeBackups = false})) << s.lastError();
    EXPECT_EQ(s.startupNotice(), "");
    auto now = dump(s);
    // kcoin is 70 in the old save and 8 in the imported one. A 7 would mean that the last
    // session's write was lost.
    EXPECT_TRUE(now == old || now == imported) << "kcoin " << s.getInt("kcoin");
  }
}

}  // namespace
