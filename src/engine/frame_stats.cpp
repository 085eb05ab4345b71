/*
 * Keeps running totals of the gaps between frames and turns them into log text. Each valid gap
 * updates the totals first, so a hitch past the logging limit still reaches the summary.
 */
#include "engine/frame_stats.h"

#include <cmath>
#include <cstdio>

namespace eng {

std::string FrameStats::addGap(double seconds) {
  // A NaN, infinite or negative gap is dropped before it can spoil the sums.
  if (!std::isfinite(seconds) || seconds < 0) return {};
  ++frames_;
  total_ += seconds;
  if (seconds > longest_) longest_ = seconds;
  if (seconds > kSlowGapSeconds) ++slow_;
  // A gap of exactly 0.25 s is logged, while one of exactly 0.05 s is not slow.
  if (seconds < kHitchSeconds || hitchesLogged_ >= kHitchLines) return {};
  ++hitchesLogged_;
  char line[120];
  std::snprintf(line, sizeof line, "a frame came %.0f ms after the one before (frame %llu)%s",
                seconds * 1000, static_cast<unsigned long long>(frames_),
                hitchesLogged_ == kHitchLines ? "; later ones are only counted" : "");
  return line;
}

std::string FrameStats::summary() const {
  char line[160];
  std::snprintf(
      line, sizeof line,
      "%llu frames in %.1f s (%.1f a second); the longest gap %.0f ms; %llu %s over %.0f ms",
      static_cast<unsigned long long>(frames_), total_, total_ > 0 ? double(frames_) / total_ : 0.0,
      longest_ * 1000, static_cast<unsigned long long>(slow_), slow_ == 1 ? "gap" : "gaps",
      kSlowGapSeconds * 1000);
  return line;
}

}  // namespace eng
