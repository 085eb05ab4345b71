// Ends the process when one frame never finishes: a hang inside a frame cannot be seen by the
// frame loop itself, so a second thread watches the clock.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace monkey {

class FrameWatchdog {
 public:
  // A frame running longer than stuckSeconds prints which scene it was in and exits with 3.
  explicit FrameWatchdog(double stuckSeconds);
  ~FrameWatchdog();
  FrameWatchdog(const FrameWatchdog&) = delete;
  FrameWatchdog& operator=(const FrameWatchdog&) = delete;

  // Around each frame, on the game's thread.
  void begin(const std::string& scene);
  void end();

 private:
  using Clock = std::chrono::steady_clock;
  void watch();

  double limit_;
  std::atomic<Clock::rep> started_{0};  // 0 between frames
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string where_;
  std::thread thread_;
};

}  // namespace monkey
