/*
 * Runs one child process to its end and reports how it went. Environment and arguments are laid
 * out as null-terminated arrays, the three standard streams are redirected, and the caller then
 * blocks, with no time limit, until the child ends. Failures come back as text in the result.
 */
#include "game_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace bot {

GameResult runGame(const GameRun& run) {
  GameResult result;
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    // Keyed by name, so a later entry replaces an earlier one: LANG=C from the run displaces an
    // inherited LANG=de.
    env[s.substr(0, s.find('='))] = s;
  }
  for (const std::string& s : run.env) env[s.substr(0, s.find('='))] = s;
  std::vector<std::string> envText;
  for (const auto& [name, s] : env) envText.push_back(s);
  std::vector<char*> envp, argv;
  // These pointers reach into envText, so it must be complete by now: growing it could move the
  // strings.
  for (auto& s : envText) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = run.args;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, run.stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, run.stderrPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // Searches no PATH, and returns the error number instead of setting errno.
  int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    result.failure = "cannot start " + run.args[0] + ": " + std::strerror(rc);
    return result;
  }
  int status = 0;
  struct rusage usage {};
  pid_t done = -1;
  // A signal handled by the bot can interrupt the wait while the child still runs.
  do {
    done = wait4(pid, &status, 0, &usage);
  } while (done < 0 && errno == EINTR);
  if (done < 0) {
    result.failure = std::string("lost the game process: ") + std::strerror(errno);
    return result;
  }
  result.peakKiB = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.failure = std::string("the game was ended by signal ") +
                     std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  }
  return result;
}

}  // namespace bot
