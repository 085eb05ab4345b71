#include "engine/store_backup.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool digits(const std::string& s, size_t from, size_t count) {
  if (from + count > s.size()) return false;
  for (size_t i = from; i < from + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "store-YYYY-MM-DD[-HHMMSS[-N]].sqlite" into its time and serial; false for any other name.
bool parseBackupName(const std::string& name, BackupFile& out) {
  const std::string prefix = "store-", suffix = ".sqlite";
  if (name.size() < prefix.size() + 10 + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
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
    at += 7;
    if (at < mid.size()) {
      if (mid[at] != '-' || mid.size() - at - 1 > 4 || !digits(mid, at + 1, mid.size() - at - 1))
        return false;
      serial = std::stoi(mid.substr(at + 1));
      if (serial < 2) return false;
    }
  }
  out.name = name;
  out.time = epochFromCivil(when);
  out.serial = serial;
  return true;
}

bool sameBytes(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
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
  bool ok = sqlite3_open_v2(path.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK &&
            copyDatabase(from, copy) && exec(copy, "PRAGMA journal_mode=DELETE");
  if (ok) {
    Check c = checkDatabase(copy, false);
    ok = c.ok() && !c.empty;
  }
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

std::string backupDirFor(const std::string& dbPath) {
  fs::path parent = fs::path(dbPath).parent_path();
  return (parent.empty() ? fs::path("backups") : parent / "backups").string();
}

std::vector<BackupFile> listBackups(const std::string& backupDir) {
  std::vector<BackupFile> list;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(backupDir, ec)) {
    BackupFile b;
    if (parseBackupName(entry.path().filename().string(), b) && entry.is_regular_file(ec))
      list.push_back(b);
  }
  std::sort(list.begin(), list.end(), [](const BackupFile& a, const BackupFile& b) {
    return a.time != b.time ? a.time > b.time : a.serial > b.serial;
  });
  return list;
}

std::string dayText(int64_t epochSeconds) { return formatUtc(epochSeconds, "%Y-%m-%d"); }

std::string timeText(int64_t epochSeconds) { return formatUtc(epochSeconds, "%Y-%m-%d %H:%M UTC"); }

void pruneBackups(const std::string& backupDir, int64_t now, int keep) {
  std::vector<BackupFile> list = listBackups(backupDir);
  keep = std::max(keep, 1);
  bool earlierDayKept = false;
  for (size_t i = 0; i < list.size(); ++i) {
    bool earlierDay = dayNumber(list[i].time) < dayNumber(now);
    if (static_cast<int>(i) < keep || (earlierDay && !earlierDayKept)) {
      earlierDayKept = earlierDayKept || earlierDay;
      continue;
    }
    ::unlink((backupDir + "/" + list[i].name).c_str());
  }
}

std::string takeBackup(sqlite3* db, const std::string& backupDir, int64_t now) {
  if (!makePrivateDir(backupDir)) return {};
  const std::string base = backupDir + "/store-" + formatUtc(now, "%Y-%m-%d-%H%M%S");
  const std::string tmp = base + ".sqlite.tmp";
  if (!writeCheckedCopy(db, tmp)) {
    logWarn(kModule, "could not write a backup in \"" + backupDir + "\"; the game goes on");
    return {};
  }
  step("backup-copied");
  std::vector<BackupFile> list = listBackups(backupDir);
  if (!list.empty() && sameBytes(tmp, backupDir + "/" + list.front().name)) {
    // Nothing changed since the newest backup: another copy would only push out older ones.
    ::unlink(tmp.c_str());
    return list.front().name;
  }
  std::string name;
  for (int n = 1; n < 10000 && name.empty(); ++n) {
    std::string candidate = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".sqlite";
    if (::link(tmp.c_str(), candidate.c_str()) == 0) name = fs::path(candidate).filename().string();
    else if (errno != EEXIST) break;
  }
  ::unlink(tmp.c_str());
  if (name.empty()) {
    logWarn(kModule, "could not name a backup in \"" + backupDir + "\"; the game goes on");
    return {};
  }
  syncPath(backupDir);
  step("backup-named");
  logInfo(kModule, "backup taken: " + backupDir + "/" + name);
  pruneBackups(backupDir, now);
  return name;
}

Restored restoreNewestBackup(const std::string& backupDir, const std::string& dest) {
  for (const BackupFile& b : listBackups(backupDir)) {
    const std::string from = backupDir + "/" + b.name;
    Check c = checkFile(from, false);
    if (!c.ok() || c.empty) {
      logWarn(kModule, "the backup \"" + from + "\" cannot be used (" +
                           (c.empty ? std::string("it is empty") : c.why) +
                           "); trying an older one");
      continue;
    }
    sqlite3* src = nullptr;
    bool ok = sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              writeCheckedCopy(src, dest);
    sqlite3_close(src);
    if (ok) return {b.name, b.time};
    logWarn(kModule, "could not copy the backup \"" + from + "\"");
  }
  return {};
}

}  // namespace eng::storefile
