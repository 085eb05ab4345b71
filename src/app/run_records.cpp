/*
 * Brackets a run with its log and its crash handlers: start opens the log first and gives up at
 * once if it cannot, and finish goes in reverse, disarming the handlers while the log is still
 * open.
 */
#include "app/run_records.h"

#include <cstdlib>

#include "app/app_delegate.h"
#include "engine/crash_report.h"
#include "engine/log.h"
#include "engine/run_log.h"

namespace runrecords {

std::string start(const std::string& dataDir, const std::string& version) {
  if (!eng::openRunLog({.dir = dataDir, .base = kLogBase, .keep = 5})) return "";
  // Opening the log has already moved the previous run's file to number 1, so that is the log
  // belonging to a crash found now.
  std::string report = eng::collectCrashReport(dataDir, eng::runLogFile(dataDir, kLogBase, 1));
  eng::armCrashReports(
      {.dir = dataDir, .program = "Tessavor", .version = version, .logPath = eng::runLogPath()});
  if (!report.empty())
    eng::logWarn("crash", "the last run crashed; its report is \"" + report +
                              "\" (attach it when reporting the problem)");
  return report;
}

void finish() {
  eng::disarmCrashReports();
  eng::closeRunLog();
}

eng::Notice crashNotice(const std::string& reportPath) {
  return pathNotice("crashSaved", reportPath);
}

void crashIfAsked() {
  const char* kind = std::getenv(kCrashTestVariable);
  // A variable that is set but empty counts as unset.
  if (!kind || !*kind) return;
  eng::logWarn("crash",
               std::string("crashing on purpose (") + kCrashTestVariable + "=" + kind + ")");
  if (!eng::crashOnPurpose(kind))
    eng::logWarn("crash",
                 std::string("no such crash: ") + kind + " (segv, abort, fpe, ill, bus or throw)");
}

}  // namespace runrecords
