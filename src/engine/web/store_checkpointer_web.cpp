// The browser's checkpointer: no thread. The log is folded into the file right before each copy
// to the browser's storage (web_storage), on the main thread between frames, and truncated, so
// the copy is the one file that changed and never a log of the last thousand pages.
// The class keeps the desktop's fields for its threads, unused here.
#pragma clang diagnostic ignored "-Wunused-private-field"

#include <sqlite3.h>

#include "engine/store_checkpointer.h"
#include "engine/web/web_storage.h"

namespace eng {

void Checkpointer::start(sqlite3* db, std::mutex* dbMutex) {
  db_ = db;
  dbMutex_ = dbMutex;
  web::setBeforeSync([this] {
    if (!db_) return;
    int logPages = 0, done = 0;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logPages, &done);
  });
}

void Checkpointer::stop() {
  if (!db_) return;
  web::setBeforeSync(nullptr);
  db_ = nullptr;
  stop_ = wanted_ = false;
}

void Checkpointer::noteCommit() {
  commits_.fetch_add(1, std::memory_order_relaxed);
  web::noteCommit();
}

void Checkpointer::request() { web::noteCommit(); }

void Checkpointer::run() {}

}  // namespace eng
