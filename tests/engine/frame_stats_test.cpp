// The frame loop's account of its own smoothness: hitches logged as they come, a summary at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/frame_stats.h"

TEST(FrameStats, SteadyFramesLogNothingAndSumUp) {
  eng::FrameStats stats;
  for (int i = 0; i < 120; ++i) EXPECT_EQ(stats.addGap(1.0 / 60), "");
  EXPECT_EQ(stats.frames(), 120u);
  EXPECT_EQ(stats.slowGaps(), 0u);
  // The 120 gaps of 1/60 s total 2.0 s, and each 16.67 ms gap prints rounded as 17 ms.
  EXPECT_EQ(stats.summary(),
            "120 frames in 2.0 s (60.0 a second); the longest gap 17 ms; 0 gaps over 50 ms");
}

TEST(FrameStats, AHitchIsLoggedAtOnceAndCounted) {
  eng::FrameStats stats;
  stats.addGap(1.0 / 60);
  EXPECT_EQ(stats.addGap(0.060), "");  // a dropped frame or two: counted, not logged
  // The frame number counts each gap added so far, logged or not, so the third call reports frame
  // 3.
  EXPECT_EQ(stats.addGap(0.312), "a frame came 312 ms after the one before (frame 3)");
  EXPECT_EQ(stats.slowGaps(), 2u);
  EXPECT_DOUBLE_EQ(stats.longestGap(), 0.312);
}

TEST(FrameStats, ASingleSlowGapIsOneGap) {
  eng::FrameStats stats;
  stats.addGap(1.0 / 60);
  stats.addGap(0.080);
  // The rate comes from the unrounded time: 2 / 0.0967 s gives 20.7, where the printed 0.1 s would
  // give 20.0.
  EXPECT_EQ(stats.summary(),
            "2 frames in 0.1 s (20.7 a second); the longest gap 80 ms; 1 gap over 50 ms");
}

TEST(FrameStats, HitchLinesStopAfterTheirLimitButCountingGoesOn) {
  eng::FrameStats stats;
  std::string last;
  int lines = 0;
  for (int i = 0; i < eng::FrameStats::kHitchLines + 5; ++i) {
    std::string line = stats.addGap(0.5);
    // Empty returns are skipped, so last ends as the final line logged, the one that must announce
    // the silence after it.
    if (!line.empty()) ++lines, last = line;
  }
  EXPECT_EQ(lines, eng::FrameStats::kHitchLines);
  EXPECT_NE(last.find("later ones are only counted"), std::string::npos) << last;
  EXPECT_EQ(stats.slowGaps(), uint64_t(eng::FrameStats::kHitchLines + 5));
}

TEST(FrameStats, NonsenseGapsAreIgnored) {
  eng::FrameStats stats;
  EXPECT_EQ(stats.addGap(-1), "");
  // A single NaN or infinity added to a running total would spoil it for good.
  EXPECT_EQ(stats.addGap(NAN), "");
  EXPECT_EQ(stats.addGap(INFINITY), "");
  EXPECT_EQ(stats.frames(), 0u);
  // With no frames the rate must print as 0.0, not the NaN of 0 / 0.
  EXPECT_EQ(stats.summary(),
            "0 frames in 0.0 s (0.0 a second); the longest gap 0 ms; 0 gaps over 50 ms");
}
