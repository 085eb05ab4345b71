// How smoothly the desktop frame loop ran: the gaps between frames as a player sees them. The
// loop reports each gap; a gap far past the frame interval is a hitch, logged as it happens
// (the first few) and summed up when the loop ends.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class FrameStats {
 public:
  // A gap of this many seconds or more is logged at once (at most kHitchLines of them).
  static constexpr double kHitchSeconds = 0.25;
  static constexpr int kHitchLines = 20;
  // Gaps over this count as dropped frames in the summary (three frames at 60 a second).
  static constexpr double kSlowGapSeconds = 0.05;

  // The time between the start of the previous frame and this one, in seconds. Returns the line
  // to log for a hitch, else "".
  std::string addGap(double seconds);

  uint64_t frames() const { return frames_; }
  double longestGap() const { return longest_; }
  uint64_t slowGaps() const { return slow_; }
  // One line: frames, seconds, frames a second, the longest gap, the gaps over 50 ms.
  std::string summary() const;

 private:
  uint64_t frames_ = 0, slow_ = 0;
  double total_ = 0, longest_ = 0;
  int hitchesLogged_ = 0;
};

}  // namespace eng
