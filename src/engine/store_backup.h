// The store's backups: checked copies in the "backups" folder beside the store, taken at every
// start, at every clean exit and once a day during play; the newest ten are kept, and always at
// least one from an earlier day. Internal to the store (store*.cpp); not a public engine header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace eng::storefile {

constexpr int kBackupsKept = 10;

// The backups folder of a database file: "backups" beside it.
std::string backupDirFor(const std::string& dbPath);

// The backups folder held by a descriptor opened without following a symbolic link (made 0700
// when `create`); not ok() when it is missing, not a folder, or a link (said once in the log:
// the game then takes, prunes and restores no backups there, and the save works without them).
class BackupFolder {
 public:
  BackupFolder(const std::string& dir, bool create);
  ~BackupFolder();
  BackupFolder(const BackupFolder&) = delete;
  BackupFolder& operator=(const BackupFolder&) = delete;
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // A path to a file in the folder that goes through the descriptor (for SQLite), and the one
  // shown in the log.
  std::string pathOf(const std::string& name) const;
  std::string shownPath(const std::string& name) const;
  // The regular files in it (no link, no folder); a second name for one (false with errno
  // EEXIST when `to` is taken); the removal of one.
  std::vector<std::string> names() const;
  bool link(const std::string& from, const std::string& to) const;
  bool remove(const std::string& name) const;

 private:
  std::string dir_;
  int fd_ = -1;
};

struct BackupFile {
  std::string name;  // "store-YYYY-MM-DD-HHMMSS.sqlite" ("-2"... for more in one second),
                     // or "store-YYYY-MM-DD.sqlite" from older versions (taken at that day's start)
  int64_t time = 0;  // UTC seconds the name stands for
  int serial = 1;    // 2, 3... for a second copy in the same second
};
// The backups in the folder, newest first (none in a linked folder).
std::vector<BackupFile> listBackups(const std::string& backupDir);
std::vector<BackupFile> listBackups(const BackupFolder& folder);

// Copies the open database with the online backup API into the folder, named for `now`, unless
// it is identical to the newest backup there; the copy is checked and renamed into place only
// when complete. Then keeps the newest kBackupsKept and the newest of an earlier day than `now`.
// Returns the backup's file name (the newest one's when nothing changed), empty on failure
// (logged; the game goes on).
std::string takeBackup(sqlite3* db, const std::string& backupDir, int64_t now);

// Keeps the newest `keep` backups and, when none of those is from a day before `now`'s, the
// newest one that is; removes the rest.
void pruneBackups(const std::string& backupDir, int64_t now, int keep = kBackupsKept);

struct Restored {
  std::string name;  // the backup's file name; empty when there was no good one
  int64_t time = 0;
};
// Copies the newest backup that passes its check into `dest` (made anew) as a plain file ready
// to be renamed into place.
Restored restoreNewestBackup(const std::string& backupDir, const std::string& dest);

// "YYYY-MM-DD" of a UTC time, and "YYYY-MM-DD HH:MM UTC".
std::string dayText(int64_t epochSeconds);
std::string timeText(int64_t epochSeconds);

}  // namespace eng::storefile
