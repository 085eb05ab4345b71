#include "engine/store_transfer.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/store_backup.h"
#include "engine/store_files.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
using storefile::Check;
using storefile::Health;

// The message is the caller's to show (the command line prints it): not logged twice here.
TransferResult refuse(const std::string& message) { return {false, message}; }

// Returns -1 when the query cannot be prepared or gives no row, so a table with 0 values stays
// distinct from a failure. copyChecked relies on that sign.
int64_t countValues(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int64_t n = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  // Finalizing a null statement is a harmless no-op, so this also covers a failed prepare.
  sqlite3_finalize(st);
  return n;
}

// A long value's tail row (its key and "\x1f+", see the store) joined to its own row, and
// left-over tails dropped: one row a key, as every version of the game reads a save.
constexpr const char* kFoldTails =
    "BEGIN;"
    "UPDATE kv SET value = value || (SELECT t.value FROM kv AS t WHERE t.key = kv.key || char(31) || '+')"
    " WHERE kind = 3 AND key IN (SELECT substr(key, 1, length(key) - 2) FROM kv"
    "  WHERE substr(key, -2) = char(31) || '+' AND kind = 3);"
    "DELETE FROM kv WHERE substr(key, -2) = char(31) || '+';"
    "COMMIT;";

// Copies `from` into the new file `to` as a plain rollback-journal database, one row a key, and
// checks the copy thoroughly. The number of values copied, or -1 with `why` set.
int64_t copyChecked(sqlite3* from, const std::string& to, std::string* why) {
  sqlite3* copy = nullptr;
  int64_t values = -1;
  if (sqlite3_open_v2(to.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK ||
      !storefile::copyDatabase(from, copy) ||
      sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(copy, kFoldTails, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *why = std::string("cannot write the copy: ") + (copy ? sqlite3_errmsg(copy) : "out of memory");
  } else {
    Check c = storefile::checkDatabase(copy, true);
    if (!c.ok()) *why = "the copy fails its check: " + c.why;
    else values = countValues(copy);
  }
  sqlite3_close(copy);
  if (values >= 0) ::chmod(to.c_str(), 0600);
  if (values >= 0) storefile::syncPath(to);
  return values;
}

// What is wrong with a file offered as a save, or empty when it is a good one.
std::string problemWithSave(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return storefile::withErrno("cannot find it", errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a save file";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (st.st_size == 0) return "it is empty";
  if (st.st_size > storefile::kMaxSaveBytes)
    return "it is " + storefile::mibText(st.st_size) +
           ", larger than a save of this game can be (" +
           storefile::mibText(storefile::kMaxSaveBytes) + ")";
  Check c = storefile::checkFile(path, true);
  if (c.health == Health::TooLarge) return c.why;
  if (c.ok() && c.empty) return "it holds no saved game (it has no table of values)";
  if (c.ok()) return {};
  if (c.why.find("not a database") != std::string::npos)
    return "it is not a saved game (not a database file)";
  if (c.health == Health::Foreign) return "it is not a save of this game: " + c.why;
  if (c.health == Health::Damaged) return "it is damaged: " + c.why;
  return "it cannot be read: " + c.why;
}
}  // namespace

TransferResult exportStore(const std::string& storePath, const std::string& dest) {
  if (!storefile::pathExists(storePath))
    return refuse("There is no saved game at \"" + storePath + "\" to export.");
  if (storefile::pathExists(dest))
    return refuse("\"" + dest +
                  "\" already exists; the export overwrites nothing. Choose a new name.");
  const std::string folder = storefile::folderOf(dest);
  if (!fs::is_directory(folder)) return refuse("The folder \"" + folder + "\" does not exist.");

  // The game's lock, held for the copy: a running game holds its save alone (and a game
  // started meanwhile waits for the copy to finish).
  storefile::Lock lock = storefile::lockFile(storePath);
  if (lock.busy)
    return refuse("The game is running on the save \"" + storePath +
                  "\". Close it, then export; nothing was written.");
  if (lock.fd < 0) return refuse("Cannot read the saved game: " + lock.error + ".");
  struct Unlock {
    storefile::Lock& lock;
    ~Unlock() { storefile::releaseLock(lock); }
  } unlock{lock};

  // Read-write (though it writes nothing) so that it folds in and removes the log that a
  // killed game may have left.
  sqlite3* src = nullptr;
  if (sqlite3_open_v2(storePath.c_str(), &src, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string why = src ? sqlite3_errmsg(src) : "out of memory";
    sqlite3_close(src);
    return refuse("Cannot read the saved game \"" + storePath + "\": " + why + ".");
  }
  sqlite3_extended_result_codes(src, 1);
  sqlite3_busy_timeout(src, 2000);
  Check c = storefile::checkDatabase(src, false);
  if (!c.ok() || c.empty) {
    sqlite3_close(src);
    if (c.ok()) return refuse("The saved game \"" + storePath + "\" holds nothing yet.");
    if (c.health == Health::Failed)
      return refuse("Cannot read the saved game \"" + storePath + "\": " + c.why + ".");
    return refuse("The saved game \"" + storePath + "\" is damaged (" + c.why +
                  "). Start the game once to repair it from a backup, then export.");
  }
  // A name of our own beside the destination, then one link: complete or absent, never half.
  std::string tmpl = dest + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    sqlite3_close(src);
    return refuse(storefile::withErrno("Cannot write in \"" + folder + "\"", errno) + ".");
  }
  ::close(fd);
  const std::string tmp = name.data();
  std::string why;
  int64_t values = copyChecked(src, tmp, &why);
  sqlite3_close(src);
  if (values < 0) {
    ::unlink(tmp.c_str());
    return refuse("The export failed: " + why + ".");
  }
  if (::link(tmp.c_str(), dest.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return refuse(storefile::withErrno("Cannot name the copy \"" + dest + "\"", err) + ".");
  }
  ::unlink(tmp.c_str());
  storefile::syncPath(folder);
  return {true, "Exported " + std::to_string(values) + " values to \"" + dest + "\"."};
}

TransferResult importStore(const std::string& storePath, const std::string& source, int64_t now) {
  std::string problem = problemWithSave(source);
  if (!problem.empty())
    return refuse("Cannot import \"" + source + "\": " + problem + ". Nothing was changed.");
  struct stat a, b;
  if (::stat(source.c_str(), &a) == 0 && ::stat(storePath.c_str(), &b) == 0 &&
      a.st_dev == b.st_dev && a.st_ino == b.st_ino)
    return refuse("\"" + source + "\" is the current save itself. Nothing was changed.");

  storefile::Lock lock = storefile::lockFile(storePath);
  if (lock.busy)
    return refuse("The game is running on the save \"" + storePath +
                  "\". Close it first; nothing was changed.");
  if (lock.fd < 0) return refuse("Cannot import: " + lock.error + ". Nothing was changed.");
  auto giveUp = [&](const std::string& message) {
    if (lock.created) ::unlink(storePath.c_str());
    storefile::releaseLock(lock);
    return refuse(message + " Nothing was changed.");
  };
  storefile::removeLeftovers(storePath);

  // The current save stays: as a backup when it is sound, else copied aside as it is.
  std::string kept;
  struct stat st {};
  if (!lock.created && ::stat(storePath.c_str(), &st) == 0 && st.st_size > 0) {
    Check current = storefile::checkFile(storePath, false);
    if (current.health == Health::Failed)
      return giveUp("Cannot read the current save \"" + storePath + "\": " + current.why + ".");
    if (current.ok() && !current.empty) {
      sqlite3* db = nullptr;
      bool ok = sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK;
      // Fold the log in first: it must never be replayed onto the imported file.
      ok = ok && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                           nullptr) == SQLITE_OK;
      if (ok) kept = storefile::takeBackup(db, storefile::backupDirFor(storePath), now);
      sqlite3_close(db);
      if (!ok || kept.empty())
        return giveUp("Cannot keep a backup of the current save \"" + storePath + "\".");
      kept = "backups/" + kept;
    } else if (!current.empty) {
      std::string why;
      kept = storefile::copyAside(storePath, now, &why);
      if (kept.empty()) return giveUp("Cannot keep the current save aside: " + why + ".");
    }
  }

  const std::string fresh = storePath + ".importing";
  ::unlink(fresh.c_str());
  ::unlink((fresh + "-journal").c_str());
  sqlite3* src = nullptr;
  std::string why = "cannot read it";
  int64_t values = -1;
  if (sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    values = copyChecked(src, fresh, &why);
  sqlite3_close(src);
  if (values < 0) {
    ::unlink(fresh.c_str());
    return giveUp("Cannot import \"" + source + "\": " + why + ".");
  }
  if (!storefile::replaceWith(fresh, storePath, lock, &why))
    return giveUp("Cannot put the imported save in place: " + why + ".");
  storefile::releaseLock(lock);
  ::chmod(storePath.c_str(), 0600);
  std::string message = "Imported " + std::to_string(values) + " values from \"" + source + "\".";
  if (!kept.empty()) message += " The save it replaced was kept as \"" + kept + "\".";
  return {true, message};
}

}  // namespace eng
