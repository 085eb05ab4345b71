/*
 * Decides whether a database file is healthy and the game's own, locks it against a second user,
 * and does the file work around repairing or replacing it. Verdicts travel in a Check; a held lock
 * is a descriptor in a Lock plus an entry in the process-wide gLocked set, and both change
 * together when a lock is taken, released or handed to a replacement file. New files are written
 * under temporary names, synced and then named, and removeLeftovers clears what an interrupted run
 * left behind. Named steps are reported through an optional hook along the way.
 */
#include "engine/store_files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/calendar.h"
#include "engine/log.h"
#include "engine/store_backup.h"

namespace fs = std::filesystem;

namespace eng::storefile {
namespace {
constexpr const char* kModule = "store";
StepHook gHook = nullptr;

// Files this process holds the lock of, by device and inode. A second lock attempt on one of
// them is answered from here: opening and closing another descriptor on a file SQLite has open
// in this process would drop SQLite's own locks on it.
std::mutex gLockedMutex;
std::set<std::pair<dev_t, ino_t>> gLocked;

// Device and inode identify the file itself, so a second path to it, such as a hard link, is
// recognised too.
bool isLockedHere(dev_t dev, ino_t ino) {
  std::lock_guard lock(gLockedMutex);
  return gLocked.count({dev, ino}) > 0;
}

// The handle's message describes its latest call, which may have succeeded; the text for rc then
// replaces "not an error". The system's own reason is added in brackets when SQLite recorded one.
std::string sqliteWhy(sqlite3* db, int rc) {
  std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (why == "not an error" || why.empty()) why = sqlite3_errstr(rc);
  int sys = db ? sqlite3_system_errno(db) : 0;
  if (sys != 0) why += std::string(" (") + std::strerror(sys) + ")";
  return why;
}

// Overwrites `to` if it exists, and removes it again when the copying fails part way, so a true
// result means a complete file that has reached the disk. `why` must not be null.
bool copyBytes(const std::string& from, const std::string& to, std::string* why) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *why = withErrno("cannot read \"" + from + "\"", errno);
    return false;
  }
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    *why = withErrno("cannot write \"" + to + "\"", errno);
    ::close(in);
    return false;
  }
  std::vector<char> buf(1 << 16);
  bool ok = true;
  while (ok) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before it moved data; the same read is simply made again.
      if (errno == EINTR) continue;
      *why = withErrno("cannot read \"" + from + "\"", errno);
      ok = false;
      break;
    }
    // A write may take only part of the buffer: if 4096 of 65536 bytes went out, the next one
    // starts at offset 4096.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write that returns 0 sets no errno, so a full disk is given as the reason.
      if (w <= 0) {
        *why = withErrno("cannot write \"" + to + "\"", w < 0 ? errno : ENOSPC);
        ok = false;
        break;
      }
      done += w;
    }
  }
  if (ok && ::fsync(out) != 0) {
    *why = withErrno("cannot write \"" + to + "\"", errno);
    ok = false;
  }
  ::close(in);
  // Closing can still report a failed write. It happens whatever ok says, but an earlier reason is
  // not replaced.
  if (::close(out) != 0 && ok) {
    *why = withErrno("cannot write \"" + to + "\"", errno);
    ok = false;
  }
  if (!ok) ::unlink(to.c_str());
  return ok;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the subtraction would wrap round for a string shorter than
  // the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool startsWith(const std::string& s, const std::string& head) {
  return s.compare(0, head.size(), head) == 0;
}

// Whether both files hold the same bytes; both missing counts as the same.
bool sameFileBytes(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  // A file that exists but cannot be opened is not taken for a missing one, so two unreadable
  // files do not count as the same.
  if (!fa || !fb) return !fa && !fb && !pathExists(a) && !pathExists(b);
  std::error_code ec, ec2;
  if (fs::file_size(a, ec) != fs::file_size(b, ec2) || ec || ec2) return false;
  char ba[65536], bb[65536];
  // A short last chunk ends the loop: for 70000 bytes the reads give 65536 and 4464, and the
  // second sets the end-of-file state that the return below asks for.
  while (fa && fb) {
    fa.read(ba, sizeof ba);
    fb.read(bb, sizeof bb);
    if (fa.gcount() != fb.gcount() || std::memcmp(ba, bb, size_t(fa.gcount())) != 0) return false;
  }
  return fa.eof() && fb.eof();
}

// A copy aside of `path` already holding its bytes (and its log's, or no log as it has none):
// a repair run again on the same damaged file (the first one killed, or the file put back)
// keeps that one copy rather than a numbered twin. Its file name, or empty.
std::string sameCopyAside(const std::string& path) {
  const std::string prefix = fs::path(path).filename().string() + ".broken-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folderOf(path), ec)) {
    const std::string n = entry.path().filename().string();
    // Unfinished copies and the side files of a copy are not candidates themselves; the log is
    // compared together with its database below.
    if (!startsWith(n, prefix) || endsWith(n, ".tmp") || endsWith(n, "-wal") ||
        endsWith(n, "-shm") || !entry.is_regular_file(ec) || entry.is_symlink(ec))
      continue;
    const std::string copy = entry.path().string();
    // Both pairs must match: the same database with a different log holds different newest writes
    // and needs a copy of its own.
    if (sameFileBytes(path, copy) && sameFileBytes(path + "-wal", copy + "-wal")) return n;
  }
  return {};
}
}  // namespace

// ---- health --------------------------------------------------------------------------------

Check checkOfError(sqlite3* db, int rc, const std::string& doing) {
  // An extended result code keeps its primary code in the low byte: 267 & 0xff is 11,
  // SQLITE_CORRUPT. Codes other than the two below, such as a busy file or a read error, say
  // nothing about the content and become Failed.
  int primary = rc & 0xff;
  Check c;
  c.health = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Health::Damaged
                                                                   : Health::Failed;
  c.why = doing + ": " + sqliteWhy(db, rc);
  return c;
}

std::string mibText(int64_t bytes) {
  constexpr int64_t mib = 1024 * 1024;
  // Whole numbers are shown without a decimal: 3145728 bytes give "3 MiB", 1572864 give "1.5 MiB".
  if (bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / double(mib));
  return text;
}

// Goes from the file's structure to its tables, its columns and, when thorough, its values, and
// returns at the first stage that fails. The statements only read, so a read-only connection will
// do.
Check checkDatabase(sqlite3* db, bool thorough) {
  sqlite3_stmt* st = nullptr;
  const char* checkSql = thorough ? "PRAGMA integrity_check" : "PRAGMA quick_check";
  int rc = sqlite3_prepare_v2(db, checkSql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return checkOfError(db, sqlite3_extended_errcode(db), "checking");
  int rows = 0;
  std::string firstProblem;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    std::string line = text ? reinterpret_cast<const char*>(text) : "";
    // A healthy database answers with the single row "ok". Otherwise the first row is kept for the
    // message and the rest are just counted.
    if (rows++ == 0 && line != "ok") firstProblem = line;
  }
  sqlite3_finalize(st);
  // Damage can also end the stepping with an error instead of a row, so anything but SQLITE_DONE
  // is judged by its code.
  if (rc != SQLITE_DONE) return checkOfError(db, rc, "checking");
  if (rows != 1 || !firstProblem.empty())
    return {Health::Damaged, "it fails its check: " + firstProblem};

  // Our file holds exactly one table, kv(key, kind, value), or nothing yet.
  std::vector<std::string> others;
  bool haveKv = false;
  // An underscore in LIKE matches any character, hence the escape. The names left out are SQLite's
  // own, such as the automatic index behind a primary key.
  rc = sqlite3_prepare_v2(db,
                          "SELECT type, name FROM sqlite_master"
                          " WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                          -1, &st, nullptr);
  if (rc != SQLITE_OK) return checkOfError(db, sqlite3_extended_errcode(db), "reading its tables");
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (type == "table" && name == "kv") haveKv = true;
    else others.push_back(type + " " + name);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return checkOfError(db, rc, "reading its tables");
  if (!others.empty()) {
    std::string list;
    // Names at most four, which keeps the message short for a database with hundreds of tables.
    for (size_t i = 0; i < others.size() && i < 4; ++i) list += (i ? ", " : "") + others[i];
    return {Health::Foreign, "it is another program's database (" + list + ")"};
  }
  // Healthy but marked empty, so that a caller can accept it as a new store while the backup code
  // refuses it.
  if (!haveKv) return {Health::Good, "", true};

  std::vector<std::string> columns;
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &st, nullptr);
  if (rc != SQLITE_OK) return checkOfError(db, sqlite3_extended_errcode(db), "reading its table");
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return checkOfError(db, rc, "reading its table");
  // Names and order must both match; an added, missing or swapped column is enough to make the
  // table foreign.
  if (columns != std::vector<std::string>{"key", "kind", "value"})
    return {Health::Foreign, "its table kv is not the game's (other columns)"};
  if (!thorough) return {};

  // Every value of a size the game keeps and of a kind it knows, stored as that kind. The size
  // first and the same for every kind: a blob is as large in an integer key as in a text key.
  rc = sqlite3_prepare_v2(db,
                          "SELECT key, kind, typeof(kind), typeof(value),"
                          " length(CAST(value AS BLOB)) FROM kv",
                          -1, &st, nullptr);
  if (rc != SQLITE_OK) return checkOfError(db, sqlite3_extended_errcode(db), "reading its values");
  Check bad;
  // bad.ok() is tested before the step, so the first bad value ends the loop without fetching
  // another row.
  while (bad.ok() && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    int kind = sqlite3_column_int(st, 1);
    std::string kindType = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    // The cast to a blob in the query makes this a count of bytes, where the length of a text
    // would be counted in characters.
    const int64_t bytes = sqlite3_column_int64(st, 4);
    // Exactly kMaxValueBytes still passes. Being too large has its own verdict, because the value
    // is readable and the file is not damaged.
    if (bytes > kMaxValueBytes) {
      bad = {Health::TooLarge, "the value of \"" + std::string(key ? key : "") + "\" is " +
                                   mibText(bytes) + ", more than the game keeps in one value (" +
                                   mibText(kMaxValueBytes) + ")"};
      break;
    }
    // The stored type of the kind is checked too, since sqlite3_column_int would turn a text such
    // as "abc" into 0, a valid kind. Kind 2 accepts null because SQLite stores a NaN as null, and
    // integer because a number may be stored that way.
    bool fits = kindType == "integer" &&
                (kind == 0 || kind == 1 ? type == "integer"
                 : kind == 2            ? type == "real" || type == "integer" || type == "null"
                 : kind == 3            ? type == "text" || type == "blob"
                                        : false);
    if (!fits)
      bad = {Health::Damaged, "the value of \"" + std::string(key ? key : "") +
                                  "\" cannot be read (kind " + std::to_string(kind) +
                                  ", stored as " + type + ")"};
  }
  sqlite3_finalize(st);
  // This has to come before the test of rc: after a bad value rc is still SQLITE_ROW, which the
  // next line would report as a read error.
  if (!bad.ok()) return bad;
  if (rc != SQLITE_DONE) return checkOfError(db, rc, "reading its values");
  return {};
}

Check checkFile(const std::string& path, bool thorough) {
  sqlite3* db = nullptr;
  // Read-only also means that a missing file is not created but reported as a failure to open.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  Check c;
  if (rc != SQLITE_OK) {
    c = checkOfError(db, rc, "opening");
  } else {
    sqlite3_extended_result_codes(db, 1);
    c = checkDatabase(db, thorough);
  }
  // The handle is needed for the error text above, so it is closed here for both outcomes.
  sqlite3_close(db);
  return c;
}

// ---- the lock ------------------------------------------------------------------------------

Lock lockFile(const std::string& path) {
  // The result has three forms: a descriptor of 0 or more when the lock is held, busy when someone
  // else has it, or a text in error.
  Lock lock;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && isLockedHere(st.st_dev, st.st_ino)) {
    lock.busy = true;
    return lock;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL makes `created` true for the one process that really made the file. If another got
    // there in between, EEXIST leads to a plain open and `created` stays false.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) lock.created = true;
    else if (errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  }
  if (fd < 0) {
    lock.error = withErrno("cannot open \"" + path + "\" for writing", errno);
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because the close below may change errno, and the choice between busy and error
    // depends on it.
    int err = errno;
    // Nobody in this process has the file open through SQLite (see isLockedHere), so closing
    // this descriptor drops no lock of ours.
    ::close(fd);
    if (err == EWOULDBLOCK) lock.busy = true;
    else lock.error = withErrno("cannot lock \"" + path + "\"", err);
    return lock;
  }
  if (::fstat(fd, &st) == 0) {
    std::lock_guard guard(gLockedMutex);
    gLocked.insert({st.st_dev, st.st_ino});
  }
  lock.fd = fd;
  return lock;
}

// The file is identified through the descriptor, not a path: after replaceWith's rename the path
// already leads to the new file, while the entry to erase is the old one's. A second call does
// nothing, as fd is then -1.
void releaseLock(Lock& lock) {
  if (lock.fd < 0) return;
  struct stat st;
  if (::fstat(lock.fd, &st) == 0) {
    std::lock_guard guard(gLockedMutex);
    gLocked.erase({st.st_dev, st.st_ino});
  }
  ::flock(lock.fd, LOCK_UN);
  ::close(lock.fd);
  lock.fd = -1;
}

// ---- files ---------------------------------------------------------------------------------

std::string copyAside(const std::string& path, int64_t now, std::string* why) {
  // `why` should come in empty: further down, an empty text is what tells a failed rename of the
  // log from a failed copy, which has already written its reason.
  const std::string kept = sameCopyAside(path);
  if (!kept.empty()) {
    logInfo(kModule, "\"" + path + "\" is already kept aside, byte for byte, as \"" + kept + "\"");
    step("aside-named");  // the copy is in place, as after naming a new one
    return kept;
  }
  const std::string base = path + ".broken-" + formatUtc(now, "%Y%m%d-%H%M%S");
  const bool haveLog = pathExists(path + "-wal");
  for (int n = 1; n < 1000; ++n) {
    std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    // A stray log beside a free name would be read by SQLite as belonging to the copy, so all
    // three names must be free.
    if (pathExists(target) || pathExists(target + "-wal") || pathExists(target + "-shm")) continue;
    const std::string tmp = target + ".tmp";
    if (!copyBytes(path, tmp, why)) return {};
    step("aside-copied");
    if (haveLog) {
      // The log holds the newest writes: it goes aside too, beside the copy, complete or not at all.
      const std::string logTmp = target + "-wal.tmp";
      // The log gets its final name before the database does, so a copy that can be seen under its
      // final name already has its log beside it.
      if (!copyBytes(path + "-wal", logTmp, why) ||
          ::rename(logTmp.c_str(), (target + "-wal").c_str()) != 0) {
        if (why->empty()) *why = withErrno("cannot keep \"" + path + "-wal\"", errno);
        ::unlink(logTmp.c_str());
        ::unlink(tmp.c_str());
        return {};
      }
    }
    // link refuses to replace a file that appeared meanwhile; rename would not.
    if (::link(tmp.c_str(), target.c_str()) != 0) {
      int err = errno;
      ::unlink(tmp.c_str());
      // Someone took the name after the test above; the next number is tried with a fresh copy.
      if (err == EEXIST) continue;
      *why = withErrno("cannot name the copy \"" + target + "\"", err);
      return {};
    }
    ::unlink(tmp.c_str());
    // The names live in the folder, so it is synced as well as the files.
    syncPath(folderOf(path));
    step("aside-named");
    return fs::path(target).filename().string();
  }
  *why = "no free name for a copy beside \"" + path + "\"";
  return {};
}

// Renames `fresh` over `path`, so both must be on one file system. The old log is deleted on the
// way: whatever it holds must have been kept or copied before the call. When the caller holds a
// lock, it ends up on the new file.
bool replaceWith(const std::string& fresh, const std::string& path, Lock& lock, std::string* why) {
  Lock taken;
  if (lock.fd >= 0) {
    // Locked before the rename, because a lock belongs to the file and not its name: `path` leads
    // to a locked file from the moment it is replaced.
    taken = lockFile(fresh);
    if (taken.fd < 0) {
      *why = taken.busy ? "the new file is in use" : taken.error;
      ::unlink(fresh.c_str());
      return false;
    }
  }
  // The order counts: the new content reaches the disk first, then the old side files go, then the
  // name changes. An old log still there after the rename would be applied by SQLite to the new
  // database.
  syncPath(fresh);
  step("replace-locked");
  ::unlink((path + "-wal").c_str());
  ::unlink((path + "-shm").c_str());
  step("replace-log-removed");
  if (::rename(fresh.c_str(), path.c_str()) != 0) {
    *why = withErrno("cannot put \"" + fresh + "\" in place", errno);
    releaseLock(taken);
    ::unlink(fresh.c_str());
    return false;
  }
  step("replace-renamed");
  syncPath(folderOf(path));
  if (lock.fd >= 0) {
    // The old file's lock is given up once the new one is in place. Clearing taken.fd leaves the
    // descriptor with a single owner.
    releaseLock(lock);
    lock.fd = taken.fd;
    taken.fd = -1;
  }
  return true;
}

// Run it while no backup, restore or copy aside is under way for this file, as their temporary
// files match the names removed here. Names are collected first and deleted afterwards, so the
// folder does not change while it is being read.
void removeLeftovers(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  const std::string folder = folderOf(path);
  std::vector<std::string> doomed;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string n = entry.path().filename().string();
    if (!startsWith(n, name + ".")) continue;
    for (const char* mine : {".restoring", ".importing"}) {
      if (n == name + mine || n == name + mine + "-journal") doomed.push_back(entry.path());
    }
    // A finished copy of a damaged file has no ".tmp" ending and stays.
    if (startsWith(n, name + ".broken-") && endsWith(n, ".tmp")) doomed.push_back(entry.path());
  }
  for (const std::string& file : doomed) {
    if (::unlink(file.c_str()) == 0)
      logInfo(kModule, "removed a leftover of an earlier start: " + file);
  }
  // In the backups folder by its descriptor: never in a folder a link there points to.
  BackupFolder backups((fs::path(folder) / "backups").string(), false);
  for (const std::string& n : backups.names()) {
    // Finished backups end in ".sqlite" and match neither ending.
    if (startsWith(n, "store-") && (endsWith(n, ".tmp") || endsWith(n, ".tmp-journal")) &&
        backups.remove(n))
      logInfo(kModule, "removed a leftover of an earlier start: " + backups.shownPath(n));
  }
}

// A step of -1 copies all pages in one call; a busy or locked database is not retried and gives
// false. Finishing leaves its result on `to`, so the error code is read after it.
bool copyDatabase(sqlite3* from, sqlite3* to) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) return false;
  int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  return rc == SQLITE_DONE && sqlite3_errcode(to) == SQLITE_OK;
}

// Works for a folder as well as a file. It is a best effort: callers are not told when the sync
// did not happen.
void syncPath(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// lstat looks at the name itself, so a link that leads nowhere still counts as taken.
bool pathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent part, and an empty path could not be opened or listed.
  return parent.empty() ? std::string(".") : parent.string();
}

std::string withErrno(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// The pointer has no lock of its own, so set it while no other thread can reach step(); null turns
// the reports off.
void setStepHook(StepHook hook) { gHook = hook; }
void step(const char* name) {
  if (gHook) gHook(name);
}

}  // namespace eng::storefile
