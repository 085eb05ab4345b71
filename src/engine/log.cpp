/*
 * Prints messages to stderr and passes them to an optional sink, with one mutex guarding the sink,
 * the quiet flag and the set of pairs logOnce has seen.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace eng {
namespace {
std::mutex gMutex;
LogSink gSink;
bool gQuiet = false;
std::set<std::pair<std::string, std::string>> gSeen;

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
}  // namespace

void logLine(LogLevel level, const char* module, const std::string& message) {
  LogSink sink;
  {
    std::lock_guard lock(gMutex);
    if (!gQuiet) std::fprintf(stderr, "[%s] %s: %s\n", module, levelName(level), message.c_str());
    sink = gSink;
  }
  // Called on a copy after the lock is released, so a sink that logs does not deadlock on the
  // mutex.
  if (sink) sink(level, module, message);
}

void logOnce(LogLevel level, const char* module, const std::string& message) {
  {
    std::lock_guard lock(gMutex);
    // The inner scope frees the lock before logLine takes it again.
    if (!gSeen.emplace(module, message).second) return;
  }
  logLine(level, module, message);
}

void setLogSink(LogSink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}

void setLogQuiet(bool quiet) {
  std::lock_guard lock(gMutex);
  gQuiet = quiet;
}

}  // namespace eng
