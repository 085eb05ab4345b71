#include "engine/store_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"

namespace fs = std::filesystem;

namespace eng::storefile {
namespace {
constexpr const char* kModule = "store";
constexpr const char* kBackupPrefix = "store-";
constexpr const char* kBackupSuffix = ".sqlite";

std::tm utc(int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Flushes a file's or folder's contents to disk; a rename is durable only after the folder is.
void syncPath(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A backup name is exactly "store-YYYY-MM-DD.sqlite".
bool isBackupName(const std::string& name) {
  const std::string prefix = kBackupPrefix, suffix = kBackupSuffix;
  if (name.size() != prefix.size() + 10 + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  std::string day = name.substr(prefix.size(), 10);
  for (size_t i = 0; i < day.size(); ++i) {
    bool dash = i == 4 || i == 7;
    if (dash ? day[i] != '-' : (day[i] < '0' || day[i] > '9')) return false;
  }
  return true;
}

// Backup file names in the folder, newest day first.
std::vector<std::string> backupsNewestFirst(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (isBackupName(name) && entry.is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.rbegin(), names.rend());
  return names;
}

bool execSql(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Copies every page of `from` into `to` with the online backup API.
bool copyDatabase(sqlite3* from, sqlite3* to) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) return false;
  int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  return rc == SQLITE_DONE && sqlite3_errcode(to) == SQLITE_OK;
}
}  // namespace

int acquireLock(const std::string& dbPath) {
  std::string lockPath = dbPath + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    logError(kModule, "cannot create the lock file \"" + lockPath + "\": " + std::strerror(errno));
    return -2;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void releaseLock(int fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

bool passesQuickCheck(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
  bool ok = false;
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    ok = rows == 0 && text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0;
    ++rows;
  }
  bool finished = sqlite3_errcode(db) == SQLITE_DONE || sqlite3_errcode(db) == SQLITE_OK;
  sqlite3_finalize(st);
  return ok && rows == 1 && finished;
}

bool fileIsGood(const std::string& path) {
  sqlite3* db = nullptr;
  bool good = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              passesQuickCheck(db);
  if (good) {
    // A copy without our table is no store at all.
    sqlite3_stmt* st = nullptr;
    good = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv LIMIT 1", -1, &st, nullptr) ==
           SQLITE_OK;
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return good;
}

std::string moveAside(const std::string& path, int64_t now) {
  std::tm tm = utc(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".broken-" + stamp;
  std::string target = base;
  for (int n = 2; exists(target) || exists(target + "-wal") || exists(target + "-shm"); ++n)
    target = base + "-" + std::to_string(n);
  // link + unlink rather than rename: link refuses to replace a file that appeared meanwhile.
  if (::link(path.c_str(), target.c_str()) != 0) {
    if (::rename(path.c_str(), target.c_str()) != 0) {
      logError(kModule, "cannot move \"" + path + "\" aside: " + std::strerror(errno));
      return {};
    }
  } else {
    ::unlink(path.c_str());
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::string from = path + companion;
    if (exists(from)) ::rename(from.c_str(), (target + companion).c_str());
  }
  syncPath(fs::path(path).parent_path().string());
  return fs::path(target).filename().string();
}

std::string backupDirFor(const std::string& dbPath) {
  fs::path parent = fs::path(dbPath).parent_path();
  return (parent.empty() ? fs::path("backups") : parent / "backups").string();
}

std::string dayText(int64_t epochSeconds) {
  std::tm tm = utc(epochSeconds);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &tm);
  return day;
}

bool takeDailyBackup(sqlite3* db, const std::string& backupDir, int64_t now, int keep) {
  if (!makePrivateDir(backupDir)) return false;
  std::string name = std::string(kBackupPrefix) + dayText(now) + kBackupSuffix;
  std::string finalPath = backupDir + "/" + name;
  if (!exists(finalPath)) {
    std::string tmp = finalPath + ".tmp";
    ::unlink(tmp.c_str());
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              copyDatabase(db, copy) &&
              // A plain rollback-journal file: a copy must be readable without -wal and -shm.
              execSql(copy, "PRAGMA journal_mode=DELETE");
    sqlite3_close(copy);
    if (ok) {
      ::chmod(tmp.c_str(), 0600);
      syncPath(tmp);
      ok = ::rename(tmp.c_str(), finalPath.c_str()) == 0;
      syncPath(backupDir);
    }
    if (!ok) {
      ::unlink(tmp.c_str());
      logWarn(kModule, "could not write the backup \"" + finalPath + "\"; the game goes on");
      return false;
    }
    logInfo(kModule, "backup taken: " + finalPath);
  }
  std::vector<std::string> names = backupsNewestFirst(backupDir);
  for (size_t i = static_cast<size_t>(std::max(keep, 1)); i < names.size(); ++i)
    ::unlink((backupDir + "/" + names[i]).c_str());
  return true;
}

std::string restoreNewestBackup(const std::string& backupDir, const std::string& dest) {
  for (const std::string& name : backupsNewestFirst(backupDir)) {
    std::string from = backupDir + "/" + name;
    if (!fileIsGood(from)) {
      logWarn(kModule, "the backup \"" + from + "\" fails its check; trying an older one");
      continue;
    }
    // Into a temporary file first: a start killed mid-restore must not leave an empty store
    // under the real name (it would pass its check and hide the backup).
    const std::string tmp = dest + ".restoring";
    ::unlink(tmp.c_str());
    ::unlink((tmp + "-journal").c_str());
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              copyDatabase(src, dst);
    sqlite3_close(src);
    sqlite3_close(dst);
    if (ok) {
      ::chmod(tmp.c_str(), 0600);
      syncPath(tmp);
      ok = ::rename(tmp.c_str(), dest.c_str()) == 0;
      syncPath(fs::path(dest).parent_path().string());
    }
    if (ok) return name.substr(std::strlen(kBackupPrefix), 10);
    ::unlink(tmp.c_str());
    logWarn(kModule, "could not restore the backup \"" + from + "\"");
  }
  return {};
}

}  // namespace eng::storefile
