/*
 * Gives each run a fresh log file and keeps a limited number of earlier ones under numbered names.
 * openRunLog locks the folder before it renames anything, so two runs cannot shuffle the same
 * files, and holds the lock until closeRunLog. The lock's descriptor and the path are set
 * together, only once the new file is open.
 */
#include "engine/run_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/log.h"
#include "engine/paths.h"

namespace eng {
namespace {
int gDirLock = -1;
std::string gPath;

std::string errorText(int err) { return std::strerror(err); }
}  // namespace

std::string runLogFile(const std::string& dir, const std::string& base, int n) {
  std::string path = dir + "/" + base + ".log";
  return n == 0 ? path : path + "." + std::to_string(n);
}

bool openRunLog(const RunLogOptions& o) {
  closeRunLog();
  if (!makeDirIfMissing(o.dir)) return false;
  // The folder itself carries the lock: it stays put while the files in it are renamed.
  int dirFd = ::open(o.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    logWarn("log", "cannot open \"" + o.dir + "\" for the log: " + errorText(errno));
    return false;
  }
  // Fails at once instead of waiting for the other holder. The lock lasts as long as this open
  // folder, and O_CLOEXEC keeps started programs from holding on to it.
  if (::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(dirFd);
    logWarn("log", err == EWOULDBLOCK
                       ? "another copy of the program is logging in \"" + o.dir +
                             "\"; this run logs to stderr only"
                       : "cannot lock \"" + o.dir + "\" for the log: " + errorText(err));
    return false;
  }
  // The oldest goes first, then each one moves up: .3 -> .4, ..., .log -> .log.1.
  int keep = o.keep < 1 ? 1 : o.keep;
  ::unlink(runLogFile(o.dir, o.base, keep - 1).c_str());
  // Runs from the highest number down so no rename overwrites a file still to be moved. With keep
  // 3, .log.2 is deleted, then .log.1 and .log move up; with keep 1, .log itself is deleted and
  // nothing moves.
  for (int n = keep - 2; n >= 0; --n) {
    std::string from = runLogFile(o.dir, o.base, n);
    if (::rename(from.c_str(), runLogFile(o.dir, o.base, n + 1).c_str()) != 0 && errno != ENOENT)
      logWarn("log", "cannot move \"" + from + "\" aside: " + errorText(errno));
  }
  std::string path = runLogFile(o.dir, o.base, 0);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    int err = errno;
    ::close(dirFd);
    logWarn("log", "cannot write the log \"" + path + "\": " + errorText(err) +
                       "; this run logs to stderr only");
    return false;
  }
  gDirLock = dirFd;
  gPath = path;
  setLogFile(fd, o.maxBytes);
  logInfo("log", "this run's log is \"" + path + "\"");
  return true;
}

void closeRunLog() {
  if (gDirLock < 0) return;
  // Logging leaves the file before the lock is released, since the next holder may rename it.
  setLogFile(-1);
  ::close(gDirLock);  // the lock goes with it
  gDirLock = -1;
  gPath.clear();
}

const std::string& runLogPath() { return gPath; }

}  // namespace eng
