#include "engine/store_checkpointer.h"

#include <sqlite3.h>

namespace eng {

void Checkpointer::start(sqlite3* db, std::mutex* dbMutex) {
  db_ = db;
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
  stop_ = wanted_ = false;
}

void Checkpointer::noteCommit() { commits_.fetch_add(1, std::memory_order_relaxed); }

void Checkpointer::request() {
  {
    std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  cv_.notify_one();
}

void Checkpointer::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    cv_.wait_for(lock, kIdlePeriod, [this] { return stop_ || wanted_; });
    if (stop_) return;
    uint64_t commits = commits_.load(std::memory_order_relaxed);
    if (!wanted_ && commits == commitsAtLastRun_) continue;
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
    {
      std::lock_guard connection(*dbMutex_);
      int logPages = 0, done = 0;
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &done);
    }
    lock.lock();
  }
}

}  // namespace eng
