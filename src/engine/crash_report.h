// Crash reports: when the program dies of SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL, or of an
// exception nobody caught (std::terminate), a report of what happened and where (a backtrace
// with function names, and file:line where the debug info allows) is written into a file that
// was opened beforehand; the next start finds it, makes it readable and says where it is.
#pragma once

#include <string>

namespace eng {

struct CrashReportOptions {
  std::string dir;                  // the folder of the reports (the data folder)
  std::string program = "program";  // named at the top of a report
  std::string version;
  std::string logPath;  // the run's log, named in the report (its tail is added later)
};

// Opens <dir>/crash-report.tmp (empty) and arms the handlers. Everything a handler needs is made
// here (the file, the backtrace state, a stack of its own for a stack overflow), and the handler
// itself only writes with write(2). False, with one log line, when the file cannot be made.
bool armCrashReports(const CrashReportOptions& options);
// A clean end: the handlers are put back and the empty file removed.
void disarmCrashReports();

// A report left by an earlier run in `dir`: the names demangled, the end of that run's log
// (`previousLog`, when it still exists) added, moved to <dir>/crash-<time of the crash>.txt.
// Keeps the newest `keep` reports. Its path, or "" when there is none. Call it before
// armCrashReports, which starts a new pending file.
std::string collectCrashReport(const std::string& dir, const std::string& previousLog,
                               int keep = 10);

// Dies on purpose, for tests of the reports: "segv", "abort", "fpe", "ill", "bus" or "throw"
// (an exception nobody catches). Anything else returns false and does nothing.
bool crashOnPurpose(const std::string& kind);

}  // namespace eng
