// One log for the whole process: lines go to stderr, to the run's log file once one is open, and
// to any sink a test installs.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// Writes one line "[module] message". Safe to call from any code; never throws.
void logLine(LogLevel level, const char* module, const std::string& message);
inline void logInfo(const char* module, const std::string& m) {
  logLine(LogLevel::Info, module, m);
}
inline void logWarn(const char* module, const std::string& m) {
  logLine(LogLevel::Warning, module, m);
}
inline void logError(const char* module, const std::string& m) {
  logLine(LogLevel::Error, module, m);
}

// Logs the line only the first time this exact (module, message) pair is seen.
void logOnce(LogLevel level, const char* module, const std::string& message);

// Tests install a sink to see the lines; pass nullptr to remove it. stderr output goes on.
using LogSink =
    std::function<void(LogLevel, const std::string& module, const std::string& message)>;
void setLogSink(LogSink sink);
// Silences stderr (tests that provoke many failures); the sink and the file still receive lines.
void setLogQuiet(bool quiet);

// Also writes every line, with the local time before it, to the file open on `fd` (the log
// takes it over and closes it), each line in one write(2) so that a crash loses none. The lines
// logged while no file was open (the start's; the first few hundred) are written first. Past `maxBytes`
// the file gets one last line saying so and nothing more. -1 closes the file (also at exit).
void setLogFile(int fd, long long maxBytes = 16ll << 20);
// Whether a log file is open.
bool logFileOpen();

}  // namespace eng
