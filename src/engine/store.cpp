#include "engine/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/store_backup.h"

namespace fs = std::filesystem;

namespace eng {
namespace {
constexpr const char* kModule = "store";
constexpr int kBackupsKept = 3;
// The background thread folds the log into the database once it holds this many pages.
constexpr int kCheckpointPages = 256;

// Kind numbers as stored in the table; never renumber.
enum StoredKind : int { kStoredInt = 0, kStoredBool = 1, kStoredDouble = 2, kStoredString = 3 };

int32_t saturateToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);  // truncates toward zero
}

std::string sqliteMessage(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }
}  // namespace

ValueKind kindOf(const StoreValue& value) {
  switch (value.index()) {
    case 0: return ValueKind::Int;
    case 1: return ValueKind::Bool;
    case 2: return ValueKind::Double;
    default: return ValueKind::String;
  }
}

// The background checkpointer: a second connection that runs passive checkpoints when asked
// (the log has grown) and every couple of seconds after writes, so the writer never pays for
// folding the log into the database and the log stays short.
class Checkpointer {
 public:
  bool start(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      logWarn(kModule, "no background checkpoint connection: " + sqliteMessage(db_));
      sqlite3_close(db_);
      db_ = nullptr;
      return false;
    }
    // A connection checkpoints only once it has read the file and seen that it is in WAL mode.
    sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    thread_ = std::thread([this] { run(); });
    return true;
  }

  void stop() {
    if (!db_) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
    sqlite3_close(db_);
    db_ = nullptr;
    stop_ = wanted_ = false;
  }

  // Counts a commit; the thread folds the log in every kIdlePeriod while there were some.
  void noteCommit() { commits_.fetch_add(1, std::memory_order_relaxed); }

  // Any thread; returns at once.
  void request() {
    {
      std::lock_guard lock(mutex_);
      wanted_ = true;
    }
    cv_.notify_one();
  }

  bool running() const { return db_ != nullptr; }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      cv_.wait_for(lock, kIdlePeriod, [this] { return stop_ || wanted_; });
      if (stop_) return;
      uint64_t commits = commits_.load(std::memory_order_relaxed);
      if (!wanted_ && commits == commitsAtLastRun_) continue;
      commitsAtLastRun_ = commits;
      wanted_ = false;
      lock.unlock();
      int logPages = 0, done = 0;
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &done);
      lock.lock();
    }
  }

  sqlite3* db_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false, wanted_ = false;
  std::atomic<uint64_t> commits_{0};
  uint64_t commitsAtLastRun_ = 0;
  static constexpr std::chrono::seconds kIdlePeriod{2};
};

struct Store::Impl {
  std::unordered_map<std::string, StoreValue> values;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::set<std::string> pending;  // keys whose value in memory is newer than on disk
  int batchDepth = 0;                // nesting of Store::batch calls
  std::set<std::string> batchKeys;   // keys written by the running batch, committed at its end
  std::string path, notice, error;
  int lockFd = -1;
  Checkpointer checkpointer;
  int pagesAtRequest = 0;  // log size when the checkpointer was last woken

  const StoreValue* find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  // One upsert in its own transaction, committed on return when true.
  bool writeRow(const std::string& key, const StoreValue& value) {
    sqlite3_stmt* st = upsert;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (value.index()) {
      case 0:
        sqlite3_bind_int(st, 2, kStoredInt);
        sqlite3_bind_int(st, 3, std::get<int32_t>(value));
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
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  }

  // Writes every pending key's current value in one transaction.
  bool flushPending() {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const std::string& key : pending) {
      if (!writeRow(key, values.at(key))) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    pending.clear();
    return true;
  }

  void persist(const std::string& key, const StoreValue& value) {
    if (!db) return;
    if (pending.empty()) {
      if (writeRow(key, value) || writeRow(key, value)) return;
      pending.insert(key);
    } else {
      pending.insert(key);
      size_t count = pending.size();
      if (flushPending() || flushPending()) {
        logInfo(kModule, "writing works again: " + std::to_string(count) +
                             " value(s) kept in memory are now on disk");
        return;
      }
    }
    logWarn(kModule, "writing \"" + key + "\" failed (" + sqliteMessage(db) + "); " +
                         std::to_string(pending.size()) +
                         " value(s) kept in memory, written again at the next successful write");
  }

  bool load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &st, nullptr) != SQLITE_OK)
      return false;
    values.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
      int kind = sqlite3_column_int(st, 1);
      switch (kind) {
        case kStoredInt: {
          sqlite3_int64 v = sqlite3_column_int64(st, 2);
          v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max());
          values.insert_or_assign(key, static_cast<int32_t>(v));
          break;
        }
        case kStoredBool: values.insert_or_assign(key, sqlite3_column_int64(st, 2) != 0); break;
        case kStoredDouble:
          values.insert_or_assign(key, sqlite3_column_type(st, 2) == SQLITE_NULL
                                           ? std::numeric_limits<double>::quiet_NaN()
                                           : sqlite3_column_double(st, 2));
          break;
        case kStoredString: {
          const char* s = static_cast<const char*>(sqlite3_column_blob(st, 2));
          values.insert_or_assign(
              key, std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, 2))));
          break;
        }
        default: logOnce(LogLevel::Warning, kModule, "skipping \"" + key + "\": unknown kind");
      }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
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

  // Opens the file as the working connection: WAL, our table, our statement, every value loaded.
  bool connect(const std::string& file, int busyTimeoutMs, bool* healthy) {
    *healthy = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                               SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      return false;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, std::max(0, busyTimeoutMs));
    if (!storefile::passesQuickCheck(db)) return false;
    *healthy = true;
    sqlite3_stmt* st = nullptr;
    bool wal = false;
    // Small pages: a write appends one page to the log, and our rows are small (a new file only).
    sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* mode = sqlite3_column_text(st, 0);
      wal = mode && std::string(reinterpret_cast<const char*>(mode)) == "wal";
    }
    sqlite3_finalize(st);
    if (!wal) return false;
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " value) WITHOUT ROWID;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (sqlite3_prepare_v3(db,
                           "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key)"
                           " DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK)
      return false;
    // Rows that cannot be read mean a damaged file, as a failed check does.
    if (!load()) *healthy = false;
    return *healthy;
  }

  void disconnect() {
    checkpointer.stop();
    sqlite3_finalize(upsert);
    upsert = nullptr;
    if (db) sqlite3_close(db);  // the last connection folds the log in and removes it
    db = nullptr;
  }

  void unlock() {
    storefile::releaseLock(lockFd);
    lockFd = -1;
  }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}
Store::~Store() { close(); }

int32_t Store::getInt(const std::string& key, int32_t def) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return def;
  switch (v->index()) {
    case 0: return std::get<int32_t>(*v);
    case 1: return std::get<bool>(*v) ? 1 : 0;
    case 2: return saturateToInt(std::get<double>(*v));
    default: return def;
  }
}

bool Store::getBool(const std::string& key, bool def) const {
  const StoreValue* v = impl_->find(key);
  if (!v) return def;
  switch (v->index()) {
    case 0: return std::get<int32_t>(*v) != 0;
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
    case 0: return std::get<int32_t>(*v);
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

void Store::setInt(const std::string& key, int32_t value) { write(key, value); }
void Store::setBool(const std::string& key, bool value) { write(key, value); }
void Store::setDouble(const std::string& key, double value) { write(key, value); }
void Store::setString(const std::string& key, const std::string& value) { write(key, value); }

void Store::write(const std::string& key, StoreValue value) {
  auto [it, inserted] = impl_->values.insert_or_assign(key, std::move(value));
  (void)inserted;
  if (impl_->batchDepth > 0) {
    impl_->batchKeys.insert(it->first);
    return;
  }
  impl_->persist(it->first, it->second);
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
  if (im.flushPending() || im.flushPending()) return;
  logWarn(kModule, "writing a batch of " + std::to_string(keys.size()) + " value(s) failed (" +
                       sqliteMessage(im.db) + "); " + std::to_string(im.pending.size()) +
                       " value(s) kept in memory, written again at the next successful write");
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
  std::string file = options.path.empty() ? dataDir() + "/store.sqlite" : options.path;
  fs::path folder = fs::path(file).parent_path();
  if (!folder.empty() && !fs::is_directory(folder)) makePrivateDir(folder.string());

  auto fail = [&](const std::string& why) {
    im.disconnect();
    im.unlock();
    im.values.clear();
    im.pending.clear();
    im.error = why;
    logError(kModule, why);
    return false;
  };

  if (options.lockFile) {
    im.lockFd = storefile::acquireLock(file);
    if (im.lockFd == -1)
      return fail("Another running copy of the game is already using the store \"" + file +
                  "\". Close it first.");
    if (im.lockFd < 0) return fail("Cannot lock the store \"" + file + "\".");
  }

  bool healthy = false;
  bool existed = fs::exists(file);
  if (!im.connect(file, options.busyTimeoutMs, &healthy)) {
    std::string why = im.db && sqlite3_errcode(im.db) != SQLITE_OK
                          ? sqliteMessage(im.db)
                          : std::string("it fails its integrity check");
    im.disconnect();
    im.pending.clear();
    // A sound file we cannot set up (a read-only folder, say) is not moved aside.
    if (!existed) return fail("Cannot create the store \"" + file + "\": " + why + ".");
    if (healthy) return fail("Cannot open the store \"" + file + "\": " + why + ".");
    logError(kModule, "the store \"" + file + "\" is damaged: " + why);
    // Broken: keep the file for inspection, bring back the newest good backup.
    std::string aside = storefile::moveAside(file, wallClockNow());
    if (aside.empty()) return fail("The store \"" + file + "\" is damaged and cannot be moved aside.");
    std::string day = storefile::restoreNewestBackup(storefile::backupDirFor(file), file);
    im.notice = "The saved game was damaged. It was moved aside as \"" + aside +
                "\" and " +
                (day.empty() ? std::string("a new game was started: there was no good backup.")
                             : "the backup of " + day + " was restored.");
    logError(kModule, im.notice);
    bool restoredHealthy = false;
    if (!im.connect(file, options.busyTimeoutMs, &restoredHealthy))
      return fail("Cannot open the store \"" + file + "\": " + sqliteMessage(im.db) + ".");
    healthy = false;  // a restored or new store is not backed up over the good copies
  }
  if (options.syncEveryCommit)
    sqlite3_exec(im.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  ::chmod(file.c_str(), 0600);
  im.path = file;
  if (sqlite3_db_readonly(im.db, "main") == 1)
    logWarn(kModule, "the store \"" + file + "\" is read-only: changes stay in memory");
  im.pagesAtRequest = 0;
  sqlite3_wal_hook(im.db, &Impl::walHook, &im);
  im.checkpointer.start(file);
  // A file just made holds nothing worth a copy; the next start takes the day's backup.
  if (healthy && existed && options.takeBackups)
    storefile::takeDailyBackup(im.db, storefile::backupDirFor(file), wallClockNow(), kBackupsKept);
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
  if (im.db && !im.pending.empty() && !im.flushPending())
    logWarn(kModule, std::to_string(im.pending.size()) + " value(s) could not be written at close");
  im.pending.clear();
  im.disconnect();
  im.unlock();
  im.path.clear();
}

bool Store::isPersistent() const { return impl_->db != nullptr; }
const std::string& Store::path() const { return impl_->path; }
const std::string& Store::startupNotice() const { return impl_->notice; }
const std::string& Store::lastError() const { return impl_->error; }
size_t Store::pendingWrites() const { return impl_->pending.size(); }

void Store::checkpoint() {
  if (impl_->checkpointer.running()) impl_->checkpointer.request();
}

Store& store() {
  static Store instance;
  return instance;
}

}  // namespace eng
