// The store's file care, apart from its reading and writing: the lock against a second running
// copy, the health check, moving a broken file aside, daily backups and restoring one.
// Internal to the store (store.cpp); not a public engine header.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace eng::storefile {

// Takes an exclusive advisory lock (flock) on "<dbPath>.lock". Returns the lock's descriptor,
// -1 when another process (or another open store) holds it, -2 when the file cannot be made.
int acquireLock(const std::string& dbPath);
void releaseLock(int fd);

// True when the open database passes PRAGMA quick_check and its tables can be read.
bool passesQuickCheck(sqlite3* db);
// Opens the file read-only and checks it as above; false when it cannot be opened or fails.
bool fileIsGood(const std::string& path);

// Renames the file (and its -wal and -shm companions) to "<path>.broken-YYYYMMDD-HHMMSS" (UTC of
// `now`), adding "-2", "-3"... when that name is taken; never overwrites. Returns the new name
// (without folder), empty on failure.
std::string moveAside(const std::string& path, int64_t now);

// The backups folder of a database file: "backups" beside it.
std::string backupDirFor(const std::string& dbPath);

// Copies the open database with the online backup API to "store-YYYY-MM-DD.sqlite" (UTC day of
// `now`) in the folder unless that day's copy exists, then keeps only the newest `keep` copies.
// The copy is written under a temporary name and renamed when complete. False on failure (logged).
bool takeDailyBackup(sqlite3* db, const std::string& backupDir, int64_t now, int keep);

// Restores the newest backup that passes its check into `dest` (which must not exist).
// Returns the backup's day ("YYYY-MM-DD"), empty when there was no good one.
std::string restoreNewestBackup(const std::string& backupDir, const std::string& dest);

// "YYYY-MM-DD" of a UTC time.
std::string dayText(int64_t epochSeconds);

}  // namespace eng::storefile
