// How the store starts on a file it did not expect: failures that are not damage change nothing,
// damage is repaired so that a kill at any moment leaves a store, empty and foreign files, links
// to a store in use, a player's own folder, the leftovers of a killed start, and writes that
// start failing during play. Real SQLite files in a temporary folder; forked children for kills,
// file-size limits, other programs holding the file and lost rights.
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "file_bytes.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/store.h"
#include "engine/store_files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using eng::Store;
using eng::StoreOptions;

namespace {

constexpr int64_t kDay1 = 1767225600;  // 2026-01-01 00:00:00 UTC

using filetest::readFile;
using filetest::writeFile;

// Every file of the folder (backups included) with its bytes: "nothing changed" compares these.
// SQLite's working files beside the store (-wal, -shm) are left out: whoever opens the file
// makes them, and they hold no save of their own here (the store was closed cleanly).
std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    std::string name = fs::relative(e.path(), dir).string();
    bool working = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
    if (e.is_regular_file() && !working) files[name] = readFile(e.path());
  }
  return files;
}

// The files added, removed or changed between two snapshots; empty when none.
std::string changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end()) out += "removed " + name + "; ";
    else if (it->second != bytes) out += "changed " + name + "; ";
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) out += "added " + name + "; ";
  return out;
}

bool execSql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Runs body in a forked child and returns what it returned ("" when it died first).
std::string inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string out = body();
    if (::write(fds[1], out.data(), out.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string got;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return got;
}

// A child that holds something until told to let go (or until the test ends).
class Holder {
 public:
  // body runs in the child; it returns true once it holds what it should.
  explicit Holder(const std::function<bool()>& body) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(go_) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]), close(go_[1]);
      char c = body() ? 'y' : 'n';
      if (::write(ready[1], &c, 1) != 1) _exit(2);
      if (::read(go_[0], &c, 1) < 0) _exit(3);
      _exit(0);
    }
    close(ready[1]), close(go_[0]);
    char c = 0;
    holding_ = read(ready[0], &c, 1) == 1 && c == 'y';
    close(ready[0]);
  }
  ~Holder() { release(); }
  bool holding() const { return holding_; }
  void release() {
    if (child_ <= 0) return;
    close(go_[1]);
    waitpid(child_, nullptr, 0);
    child_ = 0;
  }

 private:
  int go_[2] = {-1, -1};
  pid_t child_ = 0;
  bool holding_ = false;
};

class StoreStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.str();
    file_ = dir_ + "/store.sqlite";
    eng::setWallClock(kDay1 + 3600);
    eng::setLogQuiet(true);
  }
  void TearDown() override {
    eng::storefile::setStepHook(nullptr);
    eng::setLogQuiet(false);
    eng::useRealWallClock();
  }
  StoreOptions options(bool backups = true) const {
    return StoreOptions{.path = file_, .takeBackups = backups, .busyTimeoutMs = 50};
  }
  // A save of `keys` values (and its exit backup when backups are on), closed cleanly.
  void makeSave(int coins, bool backups = true, int keys = 50) {
    Store s;
    ASSERT_TRUE(s.open(options(backups))) << s.lastError();
    s.batch([&] {
      s.setInt("kcoin", coins);
      for (int i = 0; i < keys; ++i) s.setString("Kt" + std::to_string(i), std::string(200, 'k'));
    });
  }
  // Opens the store in a child killed when the start reaches `step`; whether it was.
  bool openKilledAt(const char* step) {
    static const char* target;
    target = step;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
      eng::storefile::setStepHook([](const char* at) {
        if (std::strcmp(at, target) == 0) kill(getpid(), SIGKILL);
      });
      Store s;
      s.open(options());
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
  }
  int coinsAfterOpen(std::string* notice = nullptr) {
    Store s;
    if (!s.open(options(false))) return -1000;
    if (notice) *notice = s.startupNotice();
    return s.getInt("kcoin", -1);
  }

  testsupport::TempFolder tmp_;
  std::string dir_, file_;
};

// ---- failures that are not damage ---------------------------------------------------------

struct NotDamage {
  const char* name;
  // Opens the store while the trouble lasts and reports "refused: <lastError>" or what went wrong.
  std::string (*openDuringTrouble)(const StoreStartupTest& t, const StoreOptions& o);
  const char* errorPart;  // lastError() names the cause
};

std::string refusedOrWhy(Store& s, const StoreOptions& o) {
  if (s.open(o)) return "opened";
  return "refused: " + s.lastError();
}

// Another program holds the file's lock for as long as it likes.
std::string lockedByAnotherProgram(const StoreStartupTest&, const StoreOptions& o) {
  Holder other([&] {
    sqlite3* db = nullptr;
    return sqlite3_open(o.path.c_str(), &db) == SQLITE_OK &&
           sqlite3_exec(db,
                        "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                        "CREATE TABLE IF NOT EXISTS other_scratch(x);",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
  });
  if (!other.holding()) return "the other program could not take the lock";
  Store s;
  return refusedOrWhy(s, o);
}

// The player has no right to the file (as root, the child gives its rights up first).
std::string noPermission(const StoreStartupTest& t, const StoreOptions& o) {
  (void)t;
  return inChild([&] {
    if (geteuid() == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) return std::string("cannot drop rights");
    } else {
      ::chmod(o.path.c_str(), 0400);
    }
    Store s;
    std::string r = refusedOrWhy(s, o);
    if (geteuid() != 0) {
      ::chmod(o.path.c_str(), 0600);
    }
    return r;
  });
}

void PrintTo(const NotDamage& c, std::ostream* os) { *os << c.name; }

class NotDamageTest : public StoreStartupTest, public ::testing::WithParamInterface<NotDamage> {};

TEST_P(NotDamageTest, ChangesNoFileAndSaysWhy) {
  eng::setWallClock(kDay1);
  makeSave(10);
  eng::setWallClock(kDay1 + 86400);
  makeSave(20);
  if (std::string(GetParam().name) == "noPermission" && geteuid() == 0) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);  // the folder can be entered, the file not
  }
  const auto before = snapshot(dir_);
  std::string result = GetParam().openDuringTrouble(*this, options());
  EXPECT_EQ(result.rfind("refused: ", 0), 0u) << result;
  EXPECT_NE(result.find(file_), std::string::npos) << result;
  EXPECT_NE(result.find(GetParam().errorPart), std::string::npos) << result;
  EXPECT_EQ(changes(before, snapshot(dir_)), "");
  // Once the trouble is over, the save is all there, and nothing was restored over it.
  std::string notice;
  EXPECT_EQ(coinsAfterOpen(&notice), 20);
  EXPECT_EQ(notice, "");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, NotDamageTest,
    ::testing::Values(NotDamage{"lockedByAnotherProgram", lockedByAnotherProgram, "locked"},
                      NotDamage{"noPermission", noPermission, "ermission"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk at start: the save opens as it is (reading needs no room) and nothing changes; a
// write that finds no room is kept in memory and told, and the save is all there afterwards.
TEST_F(StoreStartupTest, FullDiskAtStartOpensTheSaveAndChangesNothing) {
  eng::setWallClock(kDay1);
  makeSave(20);
  const auto before = snapshot(dir_);
  std::string result = inChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit full{1, 1};  // no file may grow
    setrlimit(RLIMIT_FSIZE, &full);
    Store s;
    if (!s.open(options())) return "refused: " + s.lastError();
    std::string out = "coins " + std::to_string(s.getInt("kcoin"));
    s.setInt("kcoin", 21);
    out += s.writesFailing() ? ", write failed: " + s.writeFailure() : ", write went through";
    if (s.getInt("kcoin") != 21) out += ", value lost";
    return out;
  });
  EXPECT_EQ(result.rfind("coins 20, write failed: ", 0), 0u) << result;
  EXPECT_NE(result.find("too large"), std::string::npos) << result;
  EXPECT_EQ(result.find("value lost"), std::string::npos) << result;
  EXPECT_EQ(changes(before, snapshot(dir_)), "");
  EXPECT_EQ(coinsAfterOpen(), 20);
}

// A damaged file on a full disk cannot be copied aside: then it is not touched either.
TEST_F(StoreStartupTest, DamagedFileThatCannotBeCopiedAsideIsLeftAlone) {
  makeSave(10, true, 200);
  writeFile(file_, std::string(60000, '\x5a'));
  const auto before = snapshot(dir_);
  std::string result = inChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit tight{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &tight);
    Store s;
    return refusedOrWhy(s, options());
  });
  EXPECT_EQ(result.rfind("refused: ", 0), 0u) << result;
  EXPECT_NE(result.find("damaged"), std::string::npos) << result;
  EXPECT_EQ(changes(before, snapshot(dir_)), "");
  std::string notice;
  EXPECT_EQ(coinsAfterOpen(&notice), 10);  // with room again, the repair goes through
  EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
}

// ---- empty and missing files --------------------------------------------------------------

struct EmptyCase {
  const char* name;
  bool backups;            // a save with backups existed before
  bool remove;             // the file is gone (else cut to zero bytes)
  const char* noticePart;  // empty: a new game starts silently
  int coins;               // what the start finds
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class EmptyStoreTest : public StoreStartupTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyStoreTest, RestoresWhenThereIsABackupElseStartsSilently) {
  const EmptyCase& c = GetParam();
  makeSave(42, c.backups);
  if (c.remove) {
    fs::remove(file_);
    fs::remove(file_ + "-wal");
    fs::remove(file_ + "-shm");
  } else {
    fs::resize_file(file_, 0);
  }
  Store s;
  ASSERT_TRUE(s.open(options())) << s.lastError();
  EXPECT_EQ(s.getInt("kcoin", -1), c.coins);
  if (*c.noticePart) {
    EXPECT_NE(s.startupNotice().find(c.noticePart), std::string::npos) << s.startupNotice();
    EXPECT_NE(s.startupNotice().find("restored"), std::string::npos) << s.startupNotice();
  } else {
    EXPECT_EQ(s.startupNotice(), "");
  }
  s.close();
  std::string notice;
  EXPECT_EQ(coinsAfterOpen(&notice), c.coins);
  EXPECT_EQ(notice, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyStoreTest,
    ::testing::Values(EmptyCase{"zeroBytesBesideBackups", true, false, "empty", 42},
                      EmptyCase{"missingBesideBackups", true, true, "missing", 42},
                      EmptyCase{"zeroBytesNoBackup", false, false, "", -1},
                      EmptyCase{"missingNoBackup", false, true, "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- another program's database -----------------------------------------------------------

struct ForeignCase {
  const char* name;
  const char* sql;
};

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

class ForeignStoreTest : public StoreStartupTest,
                         public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignStoreTest, KeptAsideNeverTakenOver) {
  makeSave(42);
  fs::remove(file_);
  ASSERT_TRUE(execSql(file_, GetParam().sql));
  const std::string original = readFile(file_);
  eng::setWallClock(kDay1 + 7200);
  Store s;
  ASSERT_TRUE(s.open(options())) << s.lastError();
  EXPECT_EQ(s.getInt("kcoin", -1), 42);
  EXPECT_NE(s.startupNotice().find("another program"), std::string::npos) << s.startupNotice();
  const std::string aside = dir_ + "/store.sqlite.broken-20260101-020000";
  EXPECT_NE(s.startupNotice().find(fs::path(aside).filename().string()), std::string::npos);
  EXPECT_EQ(readFile(aside), original);
  s.setInt("kcoin", 43);
  s.close();
  std::string notice;
  EXPECT_EQ(coinsAfterOpen(&notice), 43);
  EXPECT_EQ(notice, "");
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignStoreTest,
    ::testing::Values(
        ForeignCase{"otherTable", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                  "INSERT INTO notes(body) VALUES('mine');"},
        ForeignCase{"kvWithOtherColumns", "CREATE TABLE kv(k TEXT, v TEXT);"
                                          "INSERT INTO kv VALUES('kcoin', 'lots');"},
        ForeignCase{"kvBesideAnotherTable",
                    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                    " WITHOUT ROWID; CREATE TABLE extra(x);"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreStartupTest, ForeignFileWithoutBackupStartsANewGameWithTheNotice) {
  ASSERT_TRUE(execSql(file_, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('x');"));
  Store s;
  ASSERT_TRUE(s.open(options())) << s.lastError();
  EXPECT_TRUE(s.all().empty());
  EXPECT_NE(s.startupNotice().find("new game"), std::string::npos) << s.startupNotice();
  s.setInt("kcoin", 1);
  s.close();
  EXPECT_EQ(coinsAfterOpen(), 1);
}

// ---- one save, one running game -----------------------------------------------------------

struct LinkCase {
  const char* name;
  int (*make)(const char* target, const char* link);
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkedStoreTest : public StoreStartupTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedStoreTest, SecondCopyThroughALinkIsRefused) {
  makeSave(5, false);
  fs::create_directory(dir_ + "/other");
  const std::string link = dir_ + "/other/linked.sqlite";
  ASSERT_EQ(GetParam().make(file_.c_str(), link.c_str()), 0);
  // Another process plays through the link; this one tries the real path, and the other way.
  for (bool viaLink : {true, false}) {
    SCOPED_TRACE(viaLink ? "running through the link" : "running through the path");
    const std::string running = viaLink ? link : file_, second = viaLink ? file_ : link;
    Holder game([&] {
      static Store s;
      return s.open({.path = running, .takeBackups = false});
    });
    ASSERT_TRUE(game.holding());
    Store s;
    EXPECT_FALSE(s.open({.path = second, .takeBackups = false}));
    EXPECT_NE(s.lastError().find("Another running copy"), std::string::npos) << s.lastError();
    // In this process too, through either name.
    game.release();
    Store first, again;
    ASSERT_TRUE(first.open({.path = running, .takeBackups = false})) << first.lastError();
    EXPECT_FALSE(again.open({.path = second, .takeBackups = false}));
  }
  EXPECT_EQ(coinsAfterOpen(), 5);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedStoreTest,
                         ::testing::Values(LinkCase{"symlink", ::symlink},
                                           LinkCase{"hardLink", ::link}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- folders and leftovers ----------------------------------------------------------------

// --store in a folder of the player's: its rights stay; the game's own files are owner-only.
TEST_F(StoreStartupTest, PlayersFolderKeepsItsRights) {
  const std::string folder = dir_ + "/saves";
  ASSERT_TRUE(fs::create_directory(folder));
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  eng::setDataDir(folder);
  file_ = folder + "/mine.sqlite";
  makeSave(3);
  makeSave(4);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder + "/backups").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(StoreStartupTest, LeftoversOfAKilledStartAreRemoved) {
  makeSave(7);
  const std::vector<std::string> ours = {
      "backups/store-2026-01-01-000000.sqlite.tmp",
      "backups/store-2026-01-01-000000.sqlite.tmp-journal",
      "store.sqlite.restoring",
      "store.sqlite.restoring-journal",
      "store.sqlite.importing",
      "store.sqlite.broken-20260101-000000.tmp",
      "store.sqlite.broken-20260101-000000-wal.tmp",
  };
  const std::vector<std::string> notOurs = {"notes.tmp", "store.sqlite.mine",
                                            "backups/readme.tmp.txt"};
  for (const auto& name : ours) writeFile(dir_ + "/" + name, "half a copy");
  for (const auto& name : notOurs) writeFile(dir_ + "/" + name, "the player's");
  EXPECT_EQ(coinsAfterOpen(), 7);
  for (const auto& name : ours) EXPECT_FALSE(fs::exists(dir_ + "/" + name)) << name;
  for (const auto& name : notOurs) EXPECT_TRUE(fs::exists(dir_ + "/" + name)) << name;
}

// ---- the repair killed at any moment ------------------------------------------------------

// The save is damaged and the repair is killed at each of its steps in turn: every start after
// that finds a store, and it is the backup, never a new game.
TEST_F(StoreStartupTest, RepairKilledAtEachStepLeavesTheOldFileOrTheRestoredOne) {
  makeSave(42, true, 300);
  const std::string damaged = std::string(300000, '\x5a');
  const char* steps[] = {"aside-copied",   "aside-named",         "restore-written",
                         "replace-locked", "replace-log-removed", "replace-renamed"};
  for (const char* stepName : steps) {
    SCOPED_TRACE(stepName);
    writeFile(file_, damaged);
    ASSERT_TRUE(openKilledAt(stepName)) << "the repair never reached the step";
    ASSERT_TRUE(fs::exists(file_));
    std::string notice;
    EXPECT_EQ(coinsAfterOpen(&notice), 42) << notice;
  }
}

// A repair killed once its copy aside is named runs again on the same damaged bytes, in the
// same second and then an hour later: one copy of those bytes is kept, never a numbered twin.
// Other bytes still get a copy of their own.
TEST_F(StoreStartupTest, RepairRunAgainOnTheSameBytesKeepsOneCopyAside) {
  makeSave(42, true, 300);
  const std::string damaged = std::string(300000, '\x5a');
  auto copiesAside = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n.starts_with("store.sqlite.broken-")) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  writeFile(file_, damaged);
  ASSERT_TRUE(openKilledAt("aside-named")) << "the repair never reached its copy";
  ASSERT_EQ(copiesAside().size(), 1u);
  ASSERT_EQ(readFile(file_), damaged) << "the kill came before the damaged file was replaced";

  std::string notice;
  EXPECT_EQ(coinsAfterOpen(&notice), 42);
  EXPECT_EQ(copiesAside(), std::vector<std::string>{"store.sqlite.broken-20260101-010000"});
  EXPECT_NE(notice.find("store.sqlite.broken-20260101-010000"), std::string::npos) << notice;

  eng::setWallClock(kDay1 + 7200);
  writeFile(file_, damaged);
  EXPECT_EQ(coinsAfterOpen(), 42);
  EXPECT_EQ(copiesAside(), std::vector<std::string>{"store.sqlite.broken-20260101-010000"});
  EXPECT_EQ(readFile(dir_ + "/store.sqlite.broken-20260101-010000"), damaged);

  writeFile(file_, std::string(300000, '\x5b'));
  EXPECT_EQ(coinsAfterOpen(), 42);
  EXPECT_EQ(copiesAside(), (std::vector<std::string>{"store.sqlite.broken-20260101-010000",
                                                     "store.sqlite.broken-20260101-020000"}));
}

// The same with kills at random moments of the repair, timed from the start of the child.
TEST_F(StoreStartupTest, RepairKilledAtRandomMomentsNeverLeavesANewGame) {
  makeSave(42, true, 1500);
  const std::string damaged = std::string(fs::file_size(file_), '\x5a');
  // How long one repair takes here, to spread the kills over it.
  writeFile(file_, damaged);
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(coinsAfterOpen(), 42);
  const int repairUs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count());
  std::mt19937 rng(16);
  // Rounds go on until enough repairs were cut mid-way: a loaded machine shifts how many kills
  // land inside a repair, not what each must leave behind.
  int killedDuring = 0;
  const int wantKilled = 60, maxRounds = 900;
  int rounds = 0;
  for (int round = 0; round < maxRounds && killedDuring < wantKilled; ++round, ++rounds) {
    writeFile(file_, damaged);
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(started[0]);
      char c = 's';
      if (::write(started[1], &c, 1) != 1) _exit(2);
      Store s;
      _exit(s.open(options()) ? 0 : 1);
    }
    close(started[1]);
    char c;
    ASSERT_EQ(read(started[0], &c, 1), 1);
    close(started[0]);
    usleep(std::uniform_int_distribution<int>(0, repairUs * 3 / 2)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++killedDuring;
    ASSERT_TRUE(fs::exists(file_)) << "round " << round;
    std::string notice;
    ASSERT_EQ(coinsAfterOpen(&notice), 42) << "round " << round << ": " << notice;
    ASSERT_EQ(notice.find("new game"), std::string::npos) << "round " << round << ": " << notice;
  }
  EXPECT_GE(killedDuring, wantKilled);
  std::printf("[ figures  ] %d of %d repairs killed (one repair takes %d us); none left no store\n",
              killedDuring, rounds, repairUs);
}

// ---- writes failing during play -----------------------------------------------------------

// The disk fills up during play: the game hears of it once, with the cause, and again only after
// writing worked in between.
TEST_F(StoreStartupTest, WriteFailureIsReportedOnceWithItsCause) {
  makeSave(1, false);
  std::string result = inChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> heard;
    Store s;
    s.setWriteFailureHandler([&](const std::string& why) { heard.push_back(why); });
    if (!s.open(options(false))) return "open: " + s.lastError();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit tight = limit;
    tight.rlim_cur = static_cast<rlim_t>(fs::file_size(file_) + fs::file_size(file_ + "-wal"));
    setrlimit(RLIMIT_FSIZE, &tight);
    for (int i = 0; i < 5; ++i) s.setString("big" + std::to_string(i), std::string(100000, 'b'));
    std::string out = "heard " + std::to_string(heard.size()) + ";";
    out += s.writesFailing() ? " failing;" : " not failing;";
    out += " why " + s.writeFailure() + ";";
    setrlimit(RLIMIT_FSIZE, &limit);
    s.setInt("small", 1);
    out += s.writesFailing() ? " still failing;" : " works again;";
    setrlimit(RLIMIT_FSIZE, &tight);
    s.setString("big9", std::string(100000, 'c'));
    out += " heard " + std::to_string(heard.size()) + ";";
    if (!heard.empty()) out += " first " + heard.front();
    return out;
  });
  EXPECT_NE(result.find("heard 1; failing;"), std::string::npos) << result;
  EXPECT_NE(result.find("File too large"), std::string::npos) << result;
  EXPECT_EQ(result.find("not an error"), std::string::npos) << result;
  EXPECT_NE(result.find("works again; heard 2;"), std::string::npos) << result;
}

}  // namespace
