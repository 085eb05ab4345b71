// The browser's file system has no hard links and no locks between tabs. The store names its new
// files (backups, exports, a damaged file's copy) with link(), which refuses to replace a file,
// and locks its save with flock(); both are given their browser meaning here, for the whole
// program, so the store keeps one code path on every platform.
#include <emscripten.h>
#include <errno.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whether this tab holds the save's Web Lock (the page asks for it before main runs).
// JavaScript inside: the C++ layout would break it ("!==" into "!= =").
// clang-format off
EM_JS(int, pageHoldsSaveLock, (), { return Module.tessavorPage && Module.tessavorPage.holdsSaveLock ? 1 : 0; });
// clang-format on
}  // namespace

extern "C" {

// One tab runs the game at a time (the Web Lock) and it has one thread, so nothing can appear at
// `to` between the look and the rename: the new name is taken whole, and never replaces a file.
// The old name goes, where link() would keep it: every caller removes it right after.
int link(const char* from, const char* to) {
  struct stat st;
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  if (::lstat(from, &st) != 0) return -1;  // errno from lstat
  return ::rename(from, to);
}

// The lock on a save is the page's Web Lock: a tab without it is refused, as a second copy of
// the game is on the desktop; within the tab that holds it every lock is granted.
int flock(int fd, int op) {
  (void)fd;
  if ((op & (LOCK_EX | LOCK_SH)) && !pageHoldsSaveLock()) {
    errno = EWOULDBLOCK;
    return -1;
  }
  return 0;
}

}  // extern "C"
