// What a run leaves in the data folder for a bug report: its log (tessavor.log, the five newest
// runs kept as tessavor.log.1 ... .4) and, after a crash, crash-<time>.txt, which the next start
// finds, logs and shows to the player once.
#pragma once

#include <string>

#include "engine/platform.h"

namespace runrecords {

inline constexpr const char* kLogBase = "tessavor";
// The environment variable that makes a run crash on purpose once started (tests of the
// reports): segv, abort, fpe, ill, bus or throw.
inline constexpr const char* kCrashTestVariable = "TESSAVOR_CRASH_TEST";

// Opens the run's log in `dataDir`, turns a crash report an earlier run left there into its
// readable file and arms the handlers for this run. The report's path when the last run
// crashed, else "". With the folder's log held by another running copy, this run logs to
// stderr only and leaves crash reports to that copy.
std::string start(const std::string& dataDir, const std::string& version);
// The end of a run that did not crash: the handlers put back, the log closed.
void finish();

// What the player reads at the start after a crash: where the report is.
eng::Notice crashNotice(const std::string& reportPath);
inline constexpr float kCrashNoticeSeconds = 8;

// Crashes as kCrashTestVariable asks, if it is set; else does nothing.
void crashIfAsked();

}  // namespace runrecords
