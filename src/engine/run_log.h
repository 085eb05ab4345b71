// The run's log file in the data folder: `<base>.log` for this run, `<base>.log.1` for the run
// before, up to the `keep` newest runs. The first run to open it holds the folder's log until it
// ends, so a second copy of the program on the same folder cannot rotate the first one's away.
#pragma once

#include <string>

namespace eng {

struct RunLogOptions {
  std::string dir;                  // the folder (made when missing)
  std::string base = "run";         // file names: <base>.log, <base>.log.1, ...
  int keep = 5;                     // runs kept, this one included
  long long maxBytes = 16ll << 20;  // what one run may write (see setLogFile)
};

// Moves the earlier runs' logs up one (the oldest beyond `keep` goes), opens a new <base>.log
// and sends the log there too (setLogFile). False, with one log line saying why, when the folder
// or the file cannot be made, or when another running program already logs there: the run then
// logs to stderr only.
bool openRunLog(const RunLogOptions& options);
// Closes the file and lets the folder go (at exit; safe to call when none is open).
void closeRunLog();
// The open log's path, or "".
const std::string& runLogPath();
// <dir>/<base>.log.<n> (n = 0: <base>.log), the files openRunLog keeps.
std::string runLogFile(const std::string& dir, const std::string& base, int n);

}  // namespace eng
