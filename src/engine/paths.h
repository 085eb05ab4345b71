// Where the game keeps its files on this machine.
#pragma once

#include <string>

namespace eng {

// $XDG_DATA_HOME/tessavor (else ~/.local/share/tessavor), made with owner-only rights on first
// use. A run can put it elsewhere (the folder of --store PATH) with setDataDir.
const std::string& dataDir();
void setDataDir(const std::string& dir);

// Makes the folder and its parents; the last one gets mode 0700. False on failure (logged).
bool makePrivateDir(const std::string& dir);

}  // namespace eng
