/*
 * Keeps dated copies of an open SQLite database in a folder of their own and brings the newest
 * usable one back. A new backup is written under a temporary name, checked, compared with the
 * newest one present, hard-linked to its final name and followed by pruning; a restore walks the
 * list from newest to oldest until a copy passes. A backup's time and serial come from its file
 * name, so parsing names gives the order that comparing, pruning and restoring rely on. The folder
 * is held by a descriptor in BackupFolder, which must be ok() before files are written through it.
 */
#include "engine/store_backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/calendar.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/store_files.h"

namespace fs = std::filesystem;

namespace eng::storefile {
namespace {
constexpr const char* kModule = "store";

// A range that runs past the end is false, so a time part cut short, such as "-1234", is refused
// before std::stoi sees it.
bool digits(const std::string& s, size_t from, size_t count) {
  if (from + count > s.size()) return false;
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "store-YYYY-MM-DD[-HHMMSS[-N]].sqlite" into its time and serial; false for any other name.
bool parseBackupName(const std::string& name, BackupFile& out) {
  const std::string prefix = "store-", suffix = ".sqlite";
  // At least 6 + 10 + 7 = 23 characters: prefix and suffix cannot overlap, and the middle part is
  // long enough for the fixed positions tested below.
  if (name.size() < prefix.size() + 10 + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  // For "YYYY-MM-DD-HHMMSS-N" the date fills positions 0 to 9, the time 11 to 16 and the serial
  // starts at 18, with dashes at 10 and 17.
  std::string mid = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (!digits(mid, 0, 4) || mid[4] != '-' || !digits(mid, 5, 2) || mid[7] != '-' ||
      !digits(mid, 8, 2))
    return false;
  CivilTime when;
  when.year = std::stoi(mid.substr(0, 4));
  when.month = std::stoi(mid.substr(5, 2));
  when.day = std::stoi(mid.substr(8, 2));
  int serial = 1;
  size_t at = 10;
  if (at < mid.size()) {
    if (mid[at] != '-' || !digits(mid, at + 1, 6)) return false;
    when.hour = std::stoi(mid.substr(at + 1, 2));
    when.minute = std::stoi(mid.substr(at + 3, 2));
    when.second = std::stoi(mid.substr(at + 5, 2));
    // Past the dash and six digits: 10 becomes 17, the end of a name without a serial.
    at += 7;
    if (at < mid.size()) {
      if (mid[at] != '-' || mid.size() - at - 1 > 4 || !digits(mid, at + 1, mid.size() - at - 1))
        return false;
      serial = std::stoi(mid.substr(at + 1));
      // The first copy of a second carries no number, so takeBackup's numbering starts at 2 and a
      // lower one is not a name it gives.
      if (serial < 2) return false;
    }
  }
  // The caller's record is written once the whole name is accepted; a refused name leaves it as it
  // was.
  out.name = name;
  out.time = epochFromCivil(when);
  out.serial = serial;
  return true;
}

// Whether two files of the folder hold the same bytes (neither followed through a link).
bool sameBytes(int dirFd, const std::string& a, const std::string& b) {
  int fa = ::openat(dirFd, a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  int fb = ::openat(dirFd, b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  bool same = fa >= 0 && fb >= 0;
  struct stat sa {
  }, sb{};
  if (same) same = ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && sa.st_size == sb.st_size;
  char ba[65536], bb[65536];
  while (same) {
    ssize_t na = ::read(fa, ba, sizeof ba);
    if (na <= 0) {
      same = na == 0;
      break;
    }
    ssize_t got = 0;
    // A read may return less than asked, so the second file is read until it has as many bytes as
    // the first gave: after 4096 of 65536, the next read asks for 61440.
    while (got < na) {
      ssize_t nb = ::read(fb, bb + got, size_t(na - got));
      if (nb <= 0) break;
      got += nb;
    }
    same = got == na && std::memcmp(ba, bb, size_t(na)) == 0;
  }
  if (fa >= 0) ::close(fa);
  if (fb >= 0) ::close(fb);
  return same;
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A database copy in `path` (made anew) that passes its check, as a plain rollback-journal file
// that is readable without -wal and -shm.
bool writeCheckedCopy(sqlite3* from, const std::string& path) {
  ::unlink(path.c_str());
  ::unlink((path + "-journal").c_str());
  sqlite3* copy = nullptr;
  // The copied pages include the header, which carries the source's write-ahead mode; switching
  // the copy to DELETE makes the one file complete without a log beside it.
  bool ok = sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK &&
            copyDatabase(from, copy) && exec(copy, "PRAGMA journal_mode=DELETE");
  if (ok) {
    Check c = checkDatabase(copy, false);
    // A database without its table passes the check but holds no values. Refusing it keeps an
    // empty store from taking a place among the backups.
    ok = c.ok() && !c.empty;
  }
  // Closed on failure too, since a failed open usually still hands out a handle. This comes before
  // the sync and the unlinks, so that SQLite is done with the file.
  sqlite3_close(copy);
  if (ok) {
    ::chmod(path.c_str(), 0600);
    syncPath(path);
  } else {
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
  }
  return ok;
}

}  // namespace

BackupFolder::BackupFolder(const std::string& dir, bool create) : dir_(dir) {
  if (create && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    logWarn(kModule, "cannot create the backups folder \"" + dir + "\": " + std::strerror(errno) +
                         "; the game goes on without backups");
    return;
  }
  // Never through a link: a link put there (or swapped in later) cannot point the game's
  // writes, rights and deletions at another folder. Everything after goes by this descriptor.
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    // Kept before lstat can overwrite it. A missing folder (ENOENT) gets no message, as it is
    // ordinary before the first backup.
    const int err = errno;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      logOnce(LogLevel::Warning, kModule,
              "the backups folder \"" + dir +
                  "\" is a symbolic link: the game does not follow it (no backup is taken, pruned "
                  "or restored there) and the save works without backups");
    else if (err != ENOENT)
      logWarn(kModule, "cannot open the backups folder \"" + dir + "\": " + std::strerror(err));
    return;
  }
  // The mode given to mkdir counts for a new folder alone; this also narrows one that was there
  // before.
  if (create) ::fchmod(fd_, 0700);
}

BackupFolder::~BackupFolder() {
  if (fd_ >= 0) ::close(fd_);
}

// On Linux the path names the descriptor by number, so it works only while this object lives: with
// descriptor 7 it starts "/proc/self/fd/7/".
std::string BackupFolder::pathOf(const std::string& name) const {
#ifdef __linux__
  // The folder this descriptor holds, whatever its path now leads to.
  return "/proc/self/fd/" + std::to_string(fd_) + "/" + name;
#else
  return dir_ + "/" + name;
#endif
}

std::string BackupFolder::shownPath(const std::string& name) const { return dir_ + "/" + name; }

// When the folder is not ok(), errno is left untouched, so test ok() before reading a reason from
// it.
bool BackupFolder::link(const std::string& from, const std::string& to) const {
  if (!ok()) return false;
#ifdef __linux__
  return ::linkat(fd_, from.c_str(), fd_, to.c_str(), 0) == 0;
#else
  // The browser's file system links by path alone (and no one else writes in it).
  return ::link(pathOf(from).c_str(), pathOf(to).c_str()) == 0;
#endif
}

bool BackupFolder::remove(const std::string& name) const {
  return ok() && ::unlinkat(fd_, name.c_str(), 0) == 0;
}

std::vector<std::string> BackupFolder::names() const {
  std::vector<std::string> out;
  if (!ok()) return out;
  // closedir closes the descriptor its stream was made from, so the stream gets a copy and fd_
  // stays open for later calls.
  int copy = ::dup(fd_);
  if (copy < 0) return out;
  DIR* d = ::fdopendir(copy);
  if (!d) {
    ::close(copy);
    return out;
  }
  ::rewinddir(d);  // the copy shares the descriptor's place: read from the start each time
  while (const dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    struct stat st {};
    // Regular files only: a link named like a backup is not the game's.
    if (n != "." && n != ".." && ::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      out.push_back(std::move(n));
  }
  ::closedir(d);
  return out;
}

std::string backupDirFor(const std::string& dbPath) {
  fs::path parent = fs::path(dbPath).parent_path();
  return (parent.empty() ? fs::path("backups") : parent / "backups").string();
}

std::vector<BackupFile> listBackups(const BackupFolder& folder) {
  std::vector<BackupFile> list;
  for (const std::string& name : folder.names()) {
    BackupFile b;
    if (parseBackupName(name, b)) list.push_back(b);
  }
  // Within one second the higher serial is the newer copy, so 3 comes before 2, and 2 before the
  // unnumbered one.
  std::sort(list.begin(), list.end(), [](const BackupFile& a, const BackupFile& b) {
    return a.time != b.time ? a.time > b.time : a.serial > b.serial;
  });
  return list;
}

std::vector<BackupFile> listBackups(const std::string& backupDir) {
  return listBackups(BackupFolder(backupDir, false));
}

std::string dayText(int64_t epochSeconds) { return formatUtc(epochSeconds, "%Y-%m-%d"); }

std::string timeText(int64_t epochSeconds) { return formatUtc(epochSeconds, "%Y-%m-%d %H:%M UTC"); }

namespace {
// With keep = 2 and a list of three backups from today and two from yesterday, the first two stay,
// the third goes, the fourth stays as the newest of an earlier day and the fifth goes.
void pruneBackups(const BackupFolder& folder, int64_t now, int keep) {
  std::vector<BackupFile> list = listBackups(folder);
  // Zero or a negative number still leaves the newest backup.
  keep = std::max(keep, 1);
  bool earlierDayKept = false;
  for (size_t i = 0; i < list.size(); ++i) {
    bool earlierDay = dayNumber(list[i].time) < dayNumber(now);
    if (static_cast<int>(i) < keep || (earlierDay && !earlierDayKept)) {
      earlierDayKept = earlierDayKept || earlierDay;
      continue;
    }
    folder.remove(list[i].name);
  }
}
}  // namespace

void pruneBackups(const std::string& backupDir, int64_t now, int keep) {
  pruneBackups(BackupFolder(backupDir, false), now, keep);
}

std::string takeBackup(sqlite3* db, const std::string& backupDir, int64_t now) {
  BackupFolder folder(backupDir, true);
  if (!folder.ok()) return {};
  const std::string base = "store-" + formatUtc(now, "%Y-%m-%d-%H%M%S");
  // The ".tmp" ending fails parseBackupName, so an unfinished copy is not listed, restored or
  // counted by pruning.
  const std::string tmp = base + ".sqlite.tmp";
  if (!writeCheckedCopy(db, folder.pathOf(tmp))) {
    logWarn(kModule, "could not write a backup in \"" + backupDir + "\"; the game goes on");
    return {};
  }
  step("backup-copied");
  std::vector<BackupFile> list = listBackups(folder);
  if (!list.empty() && sameBytes(folder.fd(), tmp, list.front().name)) {
    // Nothing changed since the newest backup: another copy would only push out older ones.
    folder.remove(tmp);
    return list.front().name;
  }
  std::string name;
  // A hard link refuses a taken name, so an existing backup is not overwritten: EEXIST moves on to
  // "-2", "-3" and so on up to "-9999", the longest serial the parser accepts. Another error ends
  // the search.
  for (int n = 1; n < 10000 && name.empty(); ++n) {
    std::string candidate = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".sqlite";
    if (folder.link(tmp, candidate)) name = candidate;
    else if (errno != EEXIST) break;
  }
  // With the link made, the data lives on under its final name; without one, this deletes the
  // copy.
  folder.remove(tmp);
  if (name.empty()) {
    logWarn(kModule, "could not name a backup in \"" + backupDir + "\"; the game goes on");
    return {};
  }
  ::fsync(folder.fd());
  step("backup-named");
  logInfo(kModule, "backup taken: " + folder.shownPath(name));
  // Older backups go after the new one has its name and the folder is synced, so a failed backup
  // costs none of them.
  pruneBackups(folder, now, kBackupsKept);
  return name;
}

Restored restoreNewestBackup(const std::string& backupDir, const std::string& dest) {
  BackupFolder folder(backupDir, false);
  for (const BackupFile& b : listBackups(folder)) {
    const std::string from = folder.pathOf(b.name);
    Check c = checkFile(from, false);
    if (!c.ok() || c.empty) {
      logWarn(kModule, "the backup \"" + from + "\" cannot be used (" +
                           (c.empty ? std::string("it is empty") : c.why) +
                           "); trying an older one");
      continue;
    }
    sqlite3* src = nullptr;
    // The backup is opened read-only and copied page by page through SQLite, and the result is
    // checked again. A failure here moves on to the next older backup, as a failed check does.
    bool ok = sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              writeCheckedCopy(src, dest);
    sqlite3_close(src);
    if (ok) return {b.name, b.time};
    logWarn(kModule, "could not copy the backup \"" + from + "\"");
  }
  return {};
}

}  // namespace eng::storefile
