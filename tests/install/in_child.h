// Runs a check in a forked child, for what settles once a process (the data and settings folders,
// the asset root before anyone sets it): the child's exit status is the check's result.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace installtest {

// `body`'s return value as the child's exit status; -1 when the child did not exit normally.
inline int exitStatusInChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(body());
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace installtest
