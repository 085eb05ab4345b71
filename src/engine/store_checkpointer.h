// The store's background checkpointer: folds the log into the database on a thread of its own
// when asked (the log has grown) and every couple of seconds after writes, so that the log stays
// short and the game's frame seldom pays for it. The game holds its file alone, so the thread
// works through the game's own connection, under the store's connection mutex: a write that
// comes while a checkpoint runs waits for it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace eng {

class Checkpointer {
 public:
  // Starts the thread on `db`, which it uses only while holding `dbMutex`.
  void start(sqlite3* db, std::mutex* dbMutex);
  // Waits for a running fold and ends the thread; nothing happens when it was not started.
  void stop();
  // Counts a commit (called from the log hook after each one); returns at once.
  void noteCommit();
  // Asks for a fold soon; any thread, returns at once.
  void request();
  bool running() const { return db_ != nullptr; }

 private:
  using Clock = std::chrono::steady_clock;
  void run();
  void startLogOver();
  void syncLog();

  sqlite3* db_ = nullptr;
  std::mutex* dbMutex_ = nullptr;
  std::string logPath_;  // the write-ahead log's file
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false, wanted_ = false;
  std::atomic<uint64_t> commits_{0};
  uint64_t commitsAtLastRun_ = 0;
  bool lastFoldWhole_ = false;  // the last fold left nothing in the log
  // A round every couple of seconds while there were commits; a fold waits for a pause in the
  // writing (a burst of them, a sale or a fight), but not for ever. The game writes at its
  // frames: a pause of most of a frame means this frame is done writing, and the fold (well
  // under a millisecond for a short log) ends before the next begins. Waiting for longer pauses
  // lets a log grow for as long as a write comes every frame, and every write then costs more
  // (SQLite looks a page up in the log through all its earlier copies there).
  static constexpr std::chrono::seconds kIdlePeriod{2};
  static constexpr std::chrono::milliseconds kQuiet{12}, kLongestWait{500};
};

}  // namespace eng
