// The store's care of its files, apart from reading and writing values: the lock against a second
// running copy, the health check that tells damage from other failures, copying a damaged file
// aside, putting a new file in place in one rename, and the leftovers of a start that was killed.
// Internal to the store (store*.cpp); not a public engine header.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace eng::storefile {

// ---- limits --------------------------------------------------------------------------------

// Far above anything the game stores (50,000 katanas and as many gems: a 12 MB save whose longest
// value, the katana list, is 400 KB), so that a hostile or damaged file cannot make every start
// and every backup carry hundreds of megabytes. One value of any kind, its tail included:
constexpr int64_t kMaxValueBytes = 16 * 1024 * 1024;
// A whole save file offered for import:
constexpr int64_t kMaxSaveBytes = 128 * 1024 * 1024;
// "17 MiB", "16.5 MiB".
std::string mibText(int64_t bytes);

// ---- health --------------------------------------------------------------------------------

enum class Health {
  Good,      // passes its check and holds our table (or no table at all: a new file)
  Damaged,   // SQLite says it is not a database or corrupt, or it fails its check
  Foreign,   // a sound database of another program (tables other than ours)
  Failed,    // cannot be read now (locked, no permission, full disk, I/O error): not damage
  TooLarge,  // sound, but holding a value past kMaxValueBytes (told by the thorough check)
};

struct Check {
  Health health = Health::Good;
  std::string why;     // for the log and the player; empty when good
  bool empty = false;  // good and without any table yet
  bool ok() const { return health == Health::Good; }
};

// What an SQLite result code says about the file: NOTADB and CORRUPT are damage, anything else
// a failure of the moment. `doing` names the step ("reading", "checking"...).
Check checkOfError(sqlite3* db, int rc, const std::string& doing);
// Runs PRAGMA quick_check (integrity_check when thorough) and looks at the tables on an open
// connection. Thorough also reads every value and checks its kind.
Check checkDatabase(sqlite3* db, bool thorough);
// Opens the file read-only and checks it as above.
Check checkFile(const std::string& path, bool thorough);

// ---- the lock ------------------------------------------------------------------------------

struct Lock {
  int fd = -1;           // open on the store file itself; -1 when none
  bool busy = false;     // another process (or another open store) holds it
  bool created = false;  // the file did not exist and was made empty to be locked
  std::string error;     // why it could not be taken, when not busy
};

// Takes an exclusive advisory lock (flock) on the file itself, creating it empty when missing.
// The lock belongs to the file, not to the path: a symlink or a hard link to the same file meets
// the same lock. The descriptor must stay open while SQLite has the file open (closing it would
// drop SQLite's own locks), so release it only after closing every connection.
Lock lockFile(const std::string& path);
void releaseLock(Lock& lock);

// ---- files ---------------------------------------------------------------------------------

// Copies the file (and its -wal companion) to "<path>.broken-YYYYMMDD-HHMMSS" (UTC of `now`),
// adding "-2", "-3"... when that name is taken; never overwrites, and the original stays where
// it is. Written under a temporary name and linked into place complete. Returns the new name
// (without folder), empty on failure with `why` set. A copy aside already holding the same bytes
// (a repair run again on the same file) is kept as the one copy: its name is returned.
std::string copyAside(const std::string& path, int64_t now, std::string* why);

// Puts `fresh` in the place of `path` in one rename: first locks `fresh` into `lock` (so the
// lock moves with it), removes the old file's -wal and -shm (they belong to the old file and
// must never be replayed onto the new one), renames, flushes the folder, then releases the old
// lock. False (and `fresh` removed) on failure; `path` is then untouched apart from its -wal.
bool replaceWith(const std::string& fresh, const std::string& path, Lock& lock, std::string* why);

// Removes what a killed backup, restore, import or copy aside leaves: temporary copies beside
// the store and in its backups folder. Call only while holding the store's lock.
void removeLeftovers(const std::string& path);

// Copies every page of `from` into `to` with the online backup API.
bool copyDatabase(sqlite3* from, sqlite3* to);
// Flushes a file's or a folder's contents to disk; a rename is durable only once its folder is.
void syncPath(const std::string& path);
// True when something (a file, a folder, a link) has that name.
bool pathExists(const std::string& path);
// The folder of a path ("." for a bare name).
std::string folderOf(const std::string& path);
// "<why>: <the system's message>", the errno of a failed call.
std::string withErrno(const std::string& what, int err);

// Tests stop a start at a named step (a kill at a hook); null in the game.
using StepHook = void (*)(const char* step);
void setStepHook(StepHook hook);
void step(const char* name);

}  // namespace eng::storefile
