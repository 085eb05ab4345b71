// One log for the whole process: lines go to stderr and to any sink a test installs.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// Writes one line "[module] message". Safe to call from any code; never throws.
void logLine(LogLevel level, const char* module, const std::string& message);
inline void logInfo(const char* module, const std::string& m) { logLine(LogLevel::Info, module, m); }
inline void logWarn(const char* module, const std::string& m) { logLine(LogLevel::Warning, module, m); }
inline void logError(const char* module, const std::string& m) { logLine(LogLevel::Error, module, m); }

// Logs the line only the first time this exact (module, message) pair is seen.
void logOnce(LogLevel level, const char* module, const std::string& message);

// Tests install a sink to see the lines; pass nullptr to remove it. stderr output goes on.
using LogSink = std::function<void(LogLevel, const std::string& module, const std::string& message)>;
void setLogSink(LogSink sink);
// Silences stderr (tests that provoke many failures); the sink still receives lines.
void setLogQuiet(bool quiet);

}  // namespace eng
