#include "engine/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/calendar.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/store_backup.h"
#include "engine/store_checkpointer.h"
#include "engine/store_files.h"
#include "engine/store_log_writes.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
constexpr const char* kModule = "store";
// The background thread folds the log into the database once it holds this many pages (a
// quarter of a megabyte), besides its round every couple of seconds. A write waits while a fold
// runs (a millisecond or so, for the disk), so in a burst of writes a longer log means fewer
// waits; but a write costs more the more copies of its pages the log holds (a save's hot pages,
// money and counters, are in nearly every write).
constexpr int kCheckpointPages = 256;

// Kind numbers as stored in the table; never renumber.
enum StoredKind : int { kStoredInt = 0, kStoredBool = 1, kStoredDouble = 2, kStoredString = 3 };

int32_t saturateToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);  // truncates toward zero
}

int32_t saturateToInt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int64_t saturateToInt64(double d) {
  if (std::isnan(d)) return 0;
  // 2^63 as a double; every double below it converts exactly.
  if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);  // truncates toward zero
}

// What went wrong with the call that just returned rc, while the connection still says so (a
// rollback afterwards resets the message to "not an error"). `err` is errno right after the
// call: SQLite keeps it only for some calls, and the cause ("File too large", "No space left on
// device") is what the log needs.
std::string failureText(sqlite3* db, int rc, int err) {
  std::string why = db ? sqlite3_errmsg(db) : "";
  if (why.empty() || why == "not an error") why = sqlite3_errstr(rc);
  int primary = rc & 0xff;
  int sys = db ? sqlite3_system_errno(db) : 0;
  if (sys == 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN))
    sys = err;
  if (sys != 0) why += std::string(" (") + std::strerror(sys) + ")";
  return why;
}
}  // namespace

ValueKind kindOf(const StoreValue& value) {
  switch (value.index()) {
    case 0: return ValueKind::Int;
    case 1: return ValueKind::Bool;
    case 2: return ValueKind::Double;
    default: return ValueKind::String;
  }
}

// A long string that grows at its end (a collection's '|'-joined ids: 50,000 katanas make 400 KB)
// keeps what it gained in a second row, its tail, under its key and kTailMark, so that a new id
// writes the tail, not the whole value again. The key's own row always holds a complete,
// earlier value of the same kind, so a game that knows nothing of tails reads a consistent
// (shorter) list; every clean close, and every export, folds the tails back in, leaving one row
// a key as always. Loading joins a tail to its row.
constexpr const char* kTailMark = "\x1f+";
constexpr size_t kTailFrom = 4096;      // values this long grow by their tails
constexpr size_t kMaxTail = 32 * 1024;  // a longer tail is folded in by the next write

bool isTailKey(const std::string& key) {
  return key.size() > 2 && key.compare(key.size() - 2, 2, kTailMark) == 0;
}

struct Store::Impl {
  std::unordered_map<std::string, StoreValue> values;
  // Keys stored as their row and a tail row: the length of the part in their own row.
  std::unordered_map<std::string, size_t> heads;
  // Keys whose value in memory only grew at its end since the value on disk: that value's length.
  std::unordered_map<std::string, size_t> grownFrom;
  sqlite3_stmt* erase = nullptr;
  sqlite3* db = nullptr;
  // Held by every use of db while the checkpointer runs (it shares the connection).
  std::mutex dbMutex;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* update = nullptr;   // by key, for a key already in the table
  std::set<std::string> pending;    // keys whose value in memory is newer than on disk
  int batchDepth = 0;               // nesting of Store::batch calls
  std::set<std::string> batchKeys;  // keys written by the running batch, committed at its end
  std::string path, notice, error;
  storefile::Lock lock;
  Checkpointer checkpointer;
  int pagesAtRequest = 0;  // log size when the checkpointer was last woken
  bool takeBackups = false;
  bool changedSinceBackup = false;  // a commit since the last backup
  int64_t backupDay = 0;            // the UTC day of the last backup (the daily one during play)
  bool failing = false;             // the last write failed
  std::string writeFailure;         // why it failed
  std::function<void(const std::string&)> onWriteFailure;
  std::function<void(const std::string&)> writeObserver;  // a test hook

  const StoreValue* find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  // One row written (committed on return when no transaction is open); true when it went in.
  // A key that is likely there already (`likelyThere`: it was in memory before this write) is
  // updated by its key, one look-up in the table where the upsert makes two; when no row
  // changed after all (the key's first write had failed, say), the upsert follows.
  bool writeRow(const std::string& key, const StoreValue& value, bool likelyThere = false) {
    if (likelyThere) {
      if (!bindAndStep(update, key, value)) return false;
      if (sqlite3_changes(db) > 0) return true;
    }
    return bindAndStep(upsert, key, value);
  }

  bool bindAndStep(sqlite3_stmt* st, const std::string& key, const StoreValue& value) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (value.index()) {
      case 0:
        sqlite3_bind_int(st, 2, kStoredInt);
        sqlite3_bind_int64(st, 3, std::get<int64_t>(value));
        break;
      case 1:
        sqlite3_bind_int(st, 2, kStoredBool);
        sqlite3_bind_int(st, 3, std::get<bool>(value) ? 1 : 0);
        break;
      case 2:
        // SQLite stores NaN as NULL; loading reads a NULL double back as NaN.
        sqlite3_bind_int(st, 2, kStoredDouble);
        sqlite3_bind_double(st, 3, std::get<double>(value));
        break;
      default: {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(st, 2, kStoredString);
        sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    errno = 0;
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) writeFailure = failureText(db, rc, errno);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  }

  bool eraseRow(const std::string& key) {
    sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    errno = 0;
    int rc = sqlite3_step(erase);
    if (rc != SQLITE_DONE) writeFailure = failureText(db, rc, errno);
    sqlite3_reset(erase);
    return rc == SQLITE_DONE;
  }

  // What writing a key's value does to its rows, told before it is done.
  struct Plan {
    bool tail = false;  // only the tail row, holding value[head..]
    size_t head = 0;
    bool dropTail = false;  // the whole value in its row, and its old tail row gone
  };
  Plan plan(const std::string& key, const StoreValue& value) const {
    Plan p;
    if (heads.empty() && grownFrom.empty()) return p;  // no long value grows: a write is one row
    auto h = heads.find(key);
    auto g = grownFrom.find(key);
    const auto* text = std::get_if<std::string>(&value);
    if (text && g != grownFrom.end()) {
      const size_t head = h != heads.end() ? h->second : g->second;
      if (head >= kTailFrom && head <= text->size() && text->size() - head <= kMaxTail) {
        p.tail = true;
        p.head = head;
        return p;
      }
    }
    p.dropTail = h != heads.end();
    return p;
  }
  // Writes the key's rows by plan (inside the caller's transaction when two rows change).
  bool writeByPlan(const std::string& key, const StoreValue& value, const Plan& p,
                   bool likelyThere = false) {
    if (p.tail)  // a key with a head has its tail row
      return writeRow(key + kTailMark, std::get<std::string>(value).substr(p.head),
                      heads.count(key) > 0);
    return writeRow(key, value, likelyThere) && (!p.dropTail || eraseRow(key + kTailMark));
  }
  // Once committed: what the rows now are.
  void wrote(const std::string& key, const Plan& p) {
    if (heads.empty() && grownFrom.empty() && !p.tail) return;
    grownFrom.erase(key);
    if (p.tail) heads[key] = p.head;
    else heads.erase(key);
  }

  // Writes every pending key's current value in one transaction.
  bool flushPending() {
    errno = 0;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      writeFailure = failureText(db, rc, errno);
      return false;
    }
    std::vector<std::pair<const std::string*, Plan>> plans;
    for (const std::string& key : pending) {
      const StoreValue& value = values.at(key);
      plans.push_back({&key, plan(key, value)});
      if (!writeByPlan(key, value, plans.back().second)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    errno = 0;
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      writeFailure = failureText(db, rc, errno);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    for (const auto& [key, p] : plans) wrote(*key, p);
    pending.clear();
    return true;
  }

  // Every tail folded into its key's row (one row a key, as a game without tails reads it).
  bool foldTails() {
    if (heads.empty()) return true;
    for (const auto& [key, head] : heads) {
      (void)head;
      pending.insert(key);
      grownFrom.erase(key);  // written whole
    }
    return flushPending();
  }

  // After a commit: writing works (again), and once a day a backup while the game runs.
  void committed() {
    changedSinceBackup = true;
    if (failing) {
      failing = false;
      writeFailure.clear();
    }
    if (takeBackups) {
      int64_t now = wallClockNow();
      if (dayNumber(now) != backupDay) takeBackupNow(now);
    }
  }

  // The first failure after writing worked: logged with its cause, and the game told.
  void failed(const std::string& what) {
    logWarn(kModule, what + " failed (" + writeFailure + "); " + std::to_string(pending.size()) +
                         " value(s) kept in memory, written again at the next successful write");
    if (failing) return;
    failing = true;
    if (onWriteFailure) onWriteFailure(writeFailure);
  }

  void takeBackupNow(int64_t now) {
    backupDay = dayNumber(now);
    if (values.empty()) return;  // an empty store is no backup: it could hide a real one
    if (!storefile::takeBackup(db, storefile::backupDirFor(path), now).empty())
      changedSinceBackup = false;
  }

  void persist(const std::string& key, const StoreValue& value, bool likelyThere) {
    if (!db) return;
    if (!writeNow(key, value, likelyThere)) failed("writing \"" + key + "\"");
  }

  // The key's value, with any still waiting, committed; false when that failed. The failure is
  // told by the caller, outside the connection mutex: the game's handler may write again.
  bool writeNow(const std::string& key, const StoreValue& value, bool likelyThere) {
    std::lock_guard connection(dbMutex);
    if (const Plan p = plan(key, value); pending.empty() && !p.dropTail) {
      if (!writeByPlan(key, value, p, likelyThere) && !writeByPlan(key, value, p, likelyThere)) {
        pending.insert(key);
        return false;
      }
      wrote(key, p);
      committed();
      return true;
    }
    const bool recovering = !pending.empty();  // else only a long value's two rows change
    pending.insert(key);
    size_t count = pending.size();
    if (!flushPending() && !flushPending()) return false;
    if (recovering)
      logInfo(kModule, "writing works again: " + std::to_string(count) +
                           " value(s) kept in memory are now on disk");
    committed();
    return true;
  }

  // Every pending value committed under the connection mutex (with the daily backup due).
  bool flushAll() {
    std::lock_guard connection(dbMutex);
    if (!flushPending() && !flushPending()) return false;
    committed();
    return true;
  }

  // Every row into memory; SQLITE_DONE, else the error that stopped the reading.
  int load() {
    sqlite3_stmt* st = nullptr;
    // A value past what the game keeps (a damaged or hostile file) is not read: its size alone.
    const std::string sql = "SELECT key, kind, CASE WHEN length(CAST(value AS BLOB)) > " +
                            std::to_string(storefile::kMaxValueBytes) +
                            " THEN NULL ELSE value END, length(CAST(value AS BLOB)) FROM kv";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      return sqlite3_extended_errcode(db);
    std::vector<std::string> oversized;  // their rows, removed once the reading is done
    values.clear();
    heads.clear();
    grownFrom.clear();
    std::vector<std::pair<std::string, std::string>> tails;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
      int kind = sqlite3_column_int(st, 1);
      if (sqlite3_column_int64(st, 3) > storefile::kMaxValueBytes) {
        oversized.push_back(key);
        logWarn(kModule, "the value of \"" + key + "\" is " +
                             storefile::mibText(sqlite3_column_int64(st, 3)) +
                             ", more than the game keeps in one value (" +
                             storefile::mibText(storefile::kMaxValueBytes) +
                             "): it is left out and removed from the save");
        continue;
      }
      if (isTailKey(key) && kind == kStoredString) {
        const char* s = static_cast<const char*>(sqlite3_column_blob(st, 2));
        tails.push_back(
            {key.substr(0, key.size() - 2),
             std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)))});
        continue;
      }
      switch (kind) {
        case kStoredInt:
          values.insert_or_assign(key, static_cast<int64_t>(sqlite3_column_int64(st, 2)));
          break;
        case kStoredBool: values.insert_or_assign(key, sqlite3_column_int64(st, 2) != 0); break;
        case kStoredDouble:
          values.insert_or_assign(key, sqlite3_column_type(st, 2) == SQLITE_NULL
                                           ? std::numeric_limits<double>::quiet_NaN()
                                           : sqlite3_column_double(st, 2));
          break;
        case kStoredString: {
          const char* s = static_cast<const char*>(sqlite3_column_blob(st, 2));
          values.insert_or_assign(key, std::string(s ? s : "", static_cast<size_t>(
                                                                   sqlite3_column_bytes(st, 2))));
          break;
        }
        default: logOnce(LogLevel::Warning, kModule, "skipping \"" + key + "\": unknown kind");
      }
    }
    sqlite3_finalize(st);
    for (const std::string& key : oversized)
      if (!eraseRow(key)) logWarn(kModule, "\"" + key + "\" stays: " + writeFailure);
    // Their pages given back, or every backup would still copy them.
    if (!oversized.empty() && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK)
      logWarn(kModule, std::string("could not shrink the save: ") + sqlite3_errmsg(db));
    for (auto& [key, tail] : tails) {
      auto it = values.find(key);
      auto* text = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
      if (!text) {
        // No row of text to grow: the tail is left over (its key was given another kind).
        if (!eraseRow(key + kTailMark))
          logWarn(kModule, "a left-over tail of \"" + key + "\" stays: " + writeFailure);
        continue;
      }
      heads[key] = text->size();
      *text += tail;
    }
    return rc;
  }

  // After each commit: wakes the checkpointer each time the log has grown by another
  // kCheckpointPages pages (waking it on every commit would cost a futex call per write).
  static int walHook(void* self, sqlite3*, const char*, int pages) {
    Impl& im = *static_cast<Impl*>(self);
    im.checkpointer.noteCommit();
    if (pages < im.pagesAtRequest) im.pagesAtRequest = 0;  // the log started over
    if (pages - im.pagesAtRequest >= kCheckpointPages) {
      im.pagesAtRequest = pages;
      im.checkpointer.request();
    }
    return SQLITE_OK;
  }

  // Opens the file as the working connection: checked, WAL, our table, our statement, every
  // value loaded. What is wrong, when something is, tells damage from a failure of the moment.
  storefile::Check connect(const std::string& file, int busyTimeoutMs) {
    using storefile::checkOfError;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // Through the layer that hands a log frame to the system in one write (see store_log_writes).
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, storeFileLayerName());
    if (rc != SQLITE_OK) return checkOfError(db, rc, "opening");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, std::max(0, busyTimeoutMs));
    // The game is its save's only user (the lock file keeps a second copy out), so the
    // connection keeps its locks from the first read to the close and the log's index lives in
    // its own memory: a commit is then two writes to the log and no lock calls, half the cost.
    // Other programs cannot read the file meanwhile: an export waits for the game to close.
    if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      return checkOfError(db, sqlite3_extended_errcode(db), "opening");
    storefile::Check check = storefile::checkDatabase(db, false);
    if (!check.ok()) return check;
    if (sqlite3_db_readonly(db, "main") == 1)
      return {storefile::Health::Failed, "the file cannot be written (read-only)"};
    // Small pages: a write appends one page to the log, and our rows are small (a new file only).
    if (check.empty) sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string mode;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      mode = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return checkOfError(db, sqlite3_extended_errcode(db), "setting it up");
    if (mode != "wal")
      return {storefile::Health::Failed, "it cannot keep its write-ahead log (" + mode + ")"};
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " value) WITHOUT ROWID;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK)
      return checkOfError(db, sqlite3_extended_errcode(db), "setting it up");
    if (sqlite3_prepare_v3(db,
                           "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key)"
                           " DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db, "UPDATE kv SET kind = ?2, value = ?3 WHERE key = ?1", -1,
                           SQLITE_PREPARE_PERSISTENT, &update, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &erase, nullptr) != SQLITE_OK)
      return checkOfError(db, sqlite3_extended_errcode(db), "setting it up");
    rc = load();
    if (rc != SQLITE_DONE) return checkOfError(db, rc, "reading it");
    return check;
  }

  void disconnect() {
    checkpointer.stop();
    sqlite3_finalize(upsert);
    upsert = nullptr;
    sqlite3_finalize(update);
    update = nullptr;
    sqlite3_finalize(erase);
    erase = nullptr;
    if (db) sqlite3_close(db);  // the last connection folds the log in and removes it
    db = nullptr;
  }

  void unlock() { storefile::releaseLock(lock); }

  // Damaged or another program's: the file is copied aside, the newest good backup (or an empty
  // file when there is none) written beside it and renamed into its place, so that a kill at any
  // moment leaves the old file or the new one, never none. `what` is the notice's opening.
  bool rescue(const std::string& file, const std::string& what, bool keepCopy, int busyTimeoutMs,
              std::string* why) {
    disconnect();
    values.clear();
    std::string aside;
    if (keepCopy) {
      aside = storefile::copyAside(file, wallClockNow(), why);
      if (aside.empty()) return false;
    }
    const std::string fresh = file + ".restoring";
    storefile::Restored restored = storefile::restoreNewestBackup(storefile::backupDirFor(file),
                                                                  fresh);
    if (restored.name.empty()) {
      ::unlink(fresh.c_str());
      int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) {
        *why = storefile::withErrno("cannot make \"" + fresh + "\"", errno);
        return false;
      }
      ::close(fd);
    }
    storefile::step("restore-written");
    if (!storefile::replaceWith(fresh, file, lock, why)) return false;
    notice = what + (aside.empty() ? "" : " It was kept as \"" + aside + "\".") +
             (restored.name.empty()
                  ? std::string(" A new game was started: there was no good backup.")
                  : " The backup of " + storefile::timeText(restored.time) + " (" + restored.name +
                        ") was restored.");
    logError(kModule, notice);
    storefile::Check check = connect(file, busyTimeoutMs);
    if (!check.ok()) {
      *why = check.why;
      return false;
    }
    return true;
  }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}
Store::~Store() { close(); }

int32_t Store::getInt(const std::string& key, int32_t def) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return def;
  switch (v->index()) {
    case 0: return saturateToInt(std::get<int64_t>(*v));
    case 1: return std::get<bool>(*v) ? 1 : 0;
    case 2: return saturateToInt(std::get<double>(*v));
    default: return def;
  }
}

int64_t Store::getInt64(const std::string& key, int64_t def) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return def;
  switch (v->index()) {
    case 0: return std::get<int64_t>(*v);
    case 1: return std::get<bool>(*v) ? 1 : 0;
    case 2: return saturateToInt64(std::get<double>(*v));
    default: return def;
  }
}

bool Store::getBool(const std::string& key, bool def) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return def;
  switch (v->index()) {
    case 0: return std::get<int64_t>(*v) != 0;
    case 1: return std::get<bool>(*v);
    case 2: {
      double d = std::get<double>(*v);
      return d != 0.0 && !std::isnan(d);
    }
    default: return def;
  }
}

double Store::getDouble(const std::string& key, double def) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return def;
  switch (v->index()) {
    case 0: return static_cast<double>(std::get<int64_t>(*v));
    case 1: return std::get<bool>(*v) ? 1.0 : 0.0;
    case 2: return std::get<double>(*v);
    default: return def;
  }
}

float Store::getFloat(const std::string& key, float def) const {
  const StoreValue* v = impl_->find(key);
  if (!v || v->index() == 3) return def;
  double d = getDouble(key, def);
  constexpr double kMax = std::numeric_limits<float>::max();
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

std::string Store::getString(const std::string& key, const std::string& def) const {
  const StoreValue* v = impl_->find(key);
  if (!v || v->index() != 3) return def;
  return std::get<std::string>(*v);
}

void Store::setInt(const std::string& key, int64_t value) { write(key, value); }
void Store::setBool(const std::string& key, bool value) { write(key, value); }
void Store::setDouble(const std::string& key, double value) { write(key, value); }
void Store::setString(const std::string& key, const std::string& value) { write(key, {}, &value); }

void Store::write(const std::string& key, StoreValue scalar, const std::string* text) {
  Impl& im = *impl_;
  if (isTailKey(key)) {
    logOnce(LogLevel::Error, kModule, "a key ending in \\x1f+ is the store's own: not written");
    return;
  }
  // A string that only grew at its end, while the disk holds the value before (or already only
  // the growth of it is waiting), may be written as its tail.
  auto old = im.values.find(key);
  auto* before = old == im.values.end() ? nullptr : std::get_if<std::string>(&old->second);
  const bool grew = text && before && before->size() >= kTailFrom &&
                    text->size() > before->size() && text->compare(0, before->size(), *before) == 0;
  if (!grew) {
    if (!im.grownFrom.empty()) im.grownFrom.erase(key);
  } else if (!im.grownFrom.count(key) && !im.pending.count(key) && !im.batchKeys.count(key))
    im.grownFrom[key] = before->size();
  // A key held before is most likely in the table already: the write updates its row. A text
  // goes into the one held before, in its room.
  const bool heldBefore = old != im.values.end();
  if (!heldBefore) old = im.values.emplace(key, text ? StoreValue(*text) : std::move(scalar)).first;
  else if (before && text) before->assign(*text);
  else if (text) old->second = *text;
  else old->second = std::move(scalar);
  if (im.batchDepth > 0) im.batchKeys.insert(old->first);
  else im.persist(old->first, old->second, heldBefore);
  if (im.writeObserver) im.writeObserver(old->first);
}

void Store::setWriteObserver(std::function<void(const std::string& key)> observer) {
  impl_->writeObserver = std::move(observer);
}

void Store::batch(const std::function<void()>& fn) {
  Impl& im = *impl_;
  ++im.batchDepth;
  fn();
  if (--im.batchDepth > 0 || im.batchKeys.empty()) return;
  std::set<std::string> keys;
  keys.swap(im.batchKeys);
  if (!im.db) return;
  // The batch joins any values still waiting from failed writes: one transaction for all.
  im.pending.insert(keys.begin(), keys.end());
  if (im.flushAll()) return;
  im.failed("writing a batch of " + std::to_string(keys.size()) + " value(s)");
}

bool Store::has(const std::string& key) const { return impl_->find(key) != nullptr; }

std::optional<StoreValue> Store::raw(const std::string& key) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return std::nullopt;
  return *v;
}

std::map<std::string, StoreValue> Store::all() const {
  return {impl_->values.begin(), impl_->values.end()};
}

std::optional<ValueKind> Store::kind(const std::string& key) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return std::nullopt;
  return kindOf(*v);
}

bool Store::open(const StoreOptions& options) {
  close();
  Impl& im = *impl_;
  im.values.clear();
  im.notice.clear();
  im.error.clear();
  im.failing = false;
  im.writeFailure.clear();
  std::string file = options.path.empty() ? dataDir() + "/store.sqlite" : options.path;

  auto fail = [&](const std::string& why) {
    im.disconnect();
    im.unlock();
    im.values.clear();
    im.pending.clear();
    im.error = why;
    logError(kModule, why);
    return false;
  };
  const std::string unchanged = " Nothing was changed; the game cannot start until this is fixed.";

  // The folder is made when missing but never changed: it may be the player's own (--store).
  if (!makeDirIfMissing(storefile::folderOf(file)))
    return fail("Cannot make the folder of the saved game \"" + file + "\".");
  bool existed = storefile::pathExists(file);
  if (options.lockFile) {
    im.lock = storefile::lockFile(file);
    if (im.lock.busy)
      return fail("Another running copy of the game is already using the saved game \"" + file +
                  "\". Close it first.");
    if (im.lock.fd < 0)
      return fail("Cannot open the saved game: " + im.lock.error + "." + unchanged);
    existed = !im.lock.created;
  }
  storefile::removeLeftovers(file);
  const std::string backupDir = storefile::backupDirFor(file);
  const bool haveBackups = !storefile::listBackups(backupDir).empty();
  struct stat st {};
  const bool emptyFile = !existed || (::stat(file.c_str(), &st) == 0 && st.st_size == 0);

  bool rescued = false;
  std::string why;
  storefile::Check check;
  if (emptyFile && haveBackups) {
    // Nothing of the save is left in the file, but its backups are there: bring the newest back.
    std::string what = existed ? "The saved game was empty." : "The saved game was missing.";
    logError(kModule, "the store \"" + file + "\" is " + (existed ? "empty" : "missing"));
    if (!im.rescue(file, what, false, options.busyTimeoutMs, &why))
      return fail("The saved game \"" + file + "\" could not be restored: " + why + ".");
    rescued = true;
  } else {
    check = im.connect(file, options.busyTimeoutMs);
    if (check.health == storefile::Health::Failed)
      return fail("Cannot open the saved game \"" + file + "\": " + check.why + "." + unchanged);
    if (!check.ok()) {
      bool foreign = check.health == storefile::Health::Foreign;
      logError(kModule, "the store \"" + file + "\" is " +
                            (foreign ? "not the game's" : "damaged") + ": " + check.why);
      std::string what = foreign ? "The save file held another program's data."
                                 : "The saved game was damaged.";
      if (!im.rescue(file, what, true, options.busyTimeoutMs, &why))
        return fail("The saved game \"" + file + "\" is damaged (" + check.why +
                    ") and could not be repaired: " + why + "." + unchanged);
      rescued = true;
    }
  }
  if (options.syncEveryCommit)
    sqlite3_exec(im.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  ::chmod(file.c_str(), 0600);
  im.path = file;
  im.pagesAtRequest = 0;
  sqlite3_wal_hook(im.db, &Impl::walHook, &im);
  im.checkpointer.start(im.db, &im.dbMutex);
  im.takeBackups = options.takeBackups;
  im.changedSinceBackup = false;
  const int64_t now = wallClockNow();
  im.backupDay = dayNumber(now);
  // A restored store is its backup already; a new one holds nothing worth a copy.
  if (im.takeBackups && !rescued) {
    std::lock_guard connection(im.dbMutex);  // the checkpointer runs already
    im.takeBackupNow(now);
  }
  return true;
}

void Store::openInMemory() {
  close();
  impl_->values.clear();
  impl_->notice.clear();
  impl_->error.clear();
}

void Store::close() {
  Impl& im = *impl_;
  im.checkpointer.stop();  // the connection is ours alone from here on
  if (im.db && !im.pending.empty() && !im.flushPending())
    logWarn(kModule, std::to_string(im.pending.size()) + " value(s) could not be written at close");
  // One row a key again, as every earlier game reads the save.
  if (im.db && im.pending.empty() && !im.foldTails())
    logWarn(kModule,
            "long values keep their tails (" + im.writeFailure + "); the next start joins them");
  // The exit backup: the session's progress, unless nothing changed since the last copy.
  if (im.db && im.takeBackups && im.changedSinceBackup && im.pending.empty())
    im.takeBackupNow(wallClockNow());
  im.pending.clear();
  im.takeBackups = false;
  im.disconnect();
  im.unlock();
  im.path.clear();
}

bool Store::isPersistent() const { return impl_->db != nullptr; }
const std::string& Store::path() const { return impl_->path; }
const std::string& Store::startupNotice() const { return impl_->notice; }
std::string Store::takeStartupNotice() { return std::exchange(impl_->notice, std::string()); }
const std::string& Store::lastError() const { return impl_->error; }
size_t Store::pendingWrites() const { return impl_->pending.size(); }

void Store::setWriteFailureHandler(std::function<void(const std::string& why)> handler) {
  impl_->onWriteFailure = std::move(handler);
}
bool Store::writesFailing() const { return impl_->failing; }
const std::string& Store::writeFailure() const {
  static const std::string none;
  return impl_->failing ? impl_->writeFailure : none;
}

void Store::checkpoint() {
  if (impl_->checkpointer.running()) impl_->checkpointer.request();
}

Store& store() {
  static Store instance;
  return instance;
}

}  // namespace eng
