#include "engine/store_checkpointer.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>

namespace eng {

void Checkpointer::start(sqlite3* db, std::mutex* dbMutex) {
  db_ = db;
  const char* file = sqlite3_db_filename(db, "main");
  logPath_ = file && *file ? std::string(file) + "-wal" : std::string();
  dbMutex_ = dbMutex;
  thread_ = std::thread([this] { run(); });
}

void Checkpointer::stop() {
  if (!db_) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  cv_.notify_one();
  thread_.join();
  db_ = nullptr;
  stop_ = wanted_ = lastFoldWhole_ = false;
}

void Checkpointer::noteCommit() { commits_.fetch_add(1, std::memory_order_relaxed); }

void Checkpointer::request() {
  {
    std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  cv_.notify_one();
}

void Checkpointer::startLogOver() {
  // The first commit after a whole fold writes the log from its start again, and waits for the
  // disk to take the log's new header before any frame goes over an old one (else a power cut
  // could mix two generations of frames). That commit is made here, on the file's header page
  // written as it stands (its user version set to the one it holds: a row rewritten unchanged
  // writes nothing), so that the wait is this thread's and not the game's next write's.
  sqlite3_stmt* st = nullptr;
  int version = 0;
  bool read = false;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    version = sqlite3_column_int(st, 0);
    read = true;
  }
  sqlite3_finalize(st);
  if (!read) return;
  const std::string same = "PRAGMA user_version = " + std::to_string(version);
  sqlite3_exec(db_, same.c_str(), nullptr, nullptr, nullptr);
}

void Checkpointer::syncLog() {
  // A fold waits for the disk to take the log before it copies the log back; done here first,
  // outside the connection, a write that comes meanwhile does not wait for it, and the fold's
  // own wait is for the few frames written since.
  if (logPath_.empty()) return;
  const int fd = ::open(logPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::close(fd);
}

void Checkpointer::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    cv_.wait_for(lock, kIdlePeriod, [this] { return stop_ || wanted_; });
    if (stop_) return;
    uint64_t commits = commits_.load(std::memory_order_relaxed);
    // Nothing written since a whole fold: the log holds nothing to fold, whoever asks.
    if (commits == commitsAtLastRun_ && (!wanted_ || lastFoldWhole_)) {
      wanted_ = false;
      continue;
    }
    commitsAtLastRun_ = commits;
    wanted_ = false;
    // A fold keeps the connection for a millisecond or so: wait for a pause in the writing (a
    // whole kQuiet without a commit; counted, so that a commit costs no clock read).
    const auto asked = Clock::now();
    while (!stop_ && Clock::now() - asked < kLongestWait) {
      const uint64_t before = commits_.load(std::memory_order_relaxed);
      cv_.wait_for(lock, kQuiet, [this] { return stop_; });
      if (commits_.load(std::memory_order_relaxed) == before) break;
    }
    if (stop_) return;
    lock.unlock();
    syncLog();
    bool whole = false;
    uint64_t ours = 0;
    {
      std::lock_guard connection(*dbMutex_);
      int logPages = 0, done = 0;
      whole = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages,
                                        &done) == SQLITE_OK &&
              done == logPages;
      if (whole && logPages > 0) startLogOver();
      // Read while no write of the game's can come: the commit that started the log over is
      // this thread's own, no reason for another round.
      ours = commits_.load(std::memory_order_relaxed);
    }
    lock.lock();
    commitsAtLastRun_ = ours;
    lastFoldWhole_ = whole;
  }
}

}  // namespace eng
