/*
 * Hands each frame's start time to a second thread through one atomic, zero between frames; that
 * thread looks every 200 ms and ends the process once the limit is passed.
 */
#include "monkey/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace monkey {

FrameWatchdog::FrameWatchdog(double stuckSeconds) : limit_(stuckSeconds) {
  thread_ = std::thread([this] { watch(); });
}

FrameWatchdog::~FrameWatchdog() {
  stop_ = true;
  thread_.join();
}

void FrameWatchdog::begin(const std::string& scene) {
  {
    std::lock_guard lock(mutex_);
    where_ = scene;
  }
  // Stored after the scene name, so a report never pairs this start with the previous scene.
  started_.store(Clock::now().time_since_epoch().count());
}

void FrameWatchdog::end() { started_.store(0); }

void FrameWatchdog::watch() {
  while (!stop_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto s = started_.load();
    if (s == 0) continue;
    const double ran =
        std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(s)).count();
    if (ran <= limit_) continue;
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "monkey: FAIL a frame in %s has run for %.0f s: the game hangs\n",
                 where_.c_str(), ran);
    std::fflush(stderr);
    // Skips destructors and exit handlers, which could wait forever on the hung thread.
    std::_Exit(3);
  }
}

}  // namespace monkey
