/*
 * Formats each line once and passes it to stderr, the open file and the sink. One mutex guards all
 * the shared state here. Until a file is open, stamped lines wait in a bounded queue, which
 * setLogFile drains into the new file.
 */
#include "engine/log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include "engine/calendar.h"
#include "engine/clock.h"

namespace eng {
namespace {
// Lines logged before the file opens, kept to be written into it; enough for any start.
constexpr size_t kEarlyLines = 400;

std::mutex gMutex;
LogSink gSink;
bool gQuiet = false;
std::set<std::pair<std::string, std::string>> gSeen;
int gFile = -1;
long long gFileBytes = 0, gFileMax = 0;
bool gFileFull = false;
bool gKeepEarly = true;
std::deque<std::string> gEarly;

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

std::string timeStamp() {
  const int64_t ms = realClockMillis();  // after 1970: the log's clock is the system's
  const int64_t seconds = ms / 1000;
  char millis[8];
  // The remainder is 0 to 999: 1234567 ms gives 1234 seconds and ".567 ".
  std::snprintf(millis, sizeof millis, ".%03d ", int(ms - seconds * 1000));
  return formatLocal(seconds, "%Y-%m-%d %H:%M:%S") + millis;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal may interrupt the write before any byte is taken; `done` is unchanged, so the same
    // bytes are retried.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// With gMutex held.
void writeToFile(const std::string& line) {
  if (gFile < 0 || gFileFull) return;
  // The line that would pass the limit is dropped whole, and the flag then blocks shorter ones
  // too. The notice itself is not counted against the limit.
  if (gFileBytes + (long long)line.size() > gFileMax) {
    gFileFull = true;
    writeAll(gFile, "[log] warning: the log file is full; later lines go to stderr only\n");
    return;
  }
  if (writeAll(gFile, line)) gFileBytes += (long long)line.size();
}
}  // namespace

void logLine(LogLevel level, const char* module, const std::string& message) {
  LogSink sink;
  {
    std::lock_guard lock(gMutex);
    std::string line = std::string("[") + module + "] " + levelName(level) + ": " + message + "\n";
    if (!gQuiet) std::fputs(line.c_str(), stderr);
    if (gFile >= 0) {
      // Stamped when logged, so a queued line keeps its own time.
      writeToFile(timeStamp() + line);
    } else if (gKeepEarly && gEarly.size() < kEarlyLines) {
      gEarly.push_back(timeStamp() + line);
    }
    // Copied under the lock but called after it is released: a sink that logs would otherwise
    // deadlock on this non-recursive mutex.
    sink = gSink;
  }
  if (sink) sink(level, module, message);
}

void logOnce(LogLevel level, const char* module, const std::string& message) {
  {
    // This scope must end before logLine, which takes the same mutex.
    std::lock_guard lock(gMutex);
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

void setLogFile(int fd, long long maxBytes) {
  std::lock_guard lock(gMutex);
  if (gFile >= 0) ::close(gFile);
  gFile = fd;
  // Reset before the queue is replayed, so early lines count towards the new file's limit.
  gFileBytes = 0;
  gFileMax = maxBytes;
  gFileFull = false;
  // The lines logged while no file was open (the start's) belong to this one; with no file,
  // lines are kept for the next.
  for (const std::string& line : gEarly) writeToFile(line);
  gEarly.clear();
  gKeepEarly = fd < 0;
}

bool logFileOpen() {
  std::lock_guard lock(gMutex);
  return gFile >= 0;
}

}  // namespace eng
