// One run of the game on a scenario: the game binary started as a child process with its
// arguments and environment, its standard output and error kept in files, and what the system
// says about it when it ends (exit status, peak memory).
#pragma once

#include <string>
#include <vector>

namespace bot {

struct GameRun {
  std::vector<std::string> args;  // argv[0] is the game binary
  std::vector<std::string> env;   // NAME=value added to (or replacing in) the bot's own
  std::string stdoutPath, stderrPath;
};

struct GameResult {
  int exitCode = -1;    // the game's status; -1 when it could not start or was killed
  std::string failure;  // why, when it did not exit by itself
  long peakKiB = 0;     // the process's largest resident set
};

GameResult runGame(const GameRun& run);

}  // namespace bot
