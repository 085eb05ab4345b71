// Where the game keeps its files on this machine.
#pragma once

#include <string>

namespace eng {

// $XDG_DATA_HOME/tessavor (else ~/.local/share/tessavor), made owner-only on first use. A run can
// put it elsewhere (the folder of --store PATH) with setDataDir.
const std::string& dataDir();
// Uses `dir` as the data folder from now on. It is made when missing, but a folder that exists
// keeps its rights: it may be the player's own (--store ~/saves/mine.sqlite).
void setDataDir(const std::string& dir);

// Makes the folder and its parents; the last one gets mode 0700, whether new or not. For the
// game's own folders only. False on failure (logged).
bool makePrivateDir(const std::string& dir);
// Makes the folder and its parents when missing (a folder it makes gets mode 0700); an existing
// folder is left exactly as it is. False on failure (logged).
bool makeDirIfMissing(const std::string& dir);

}  // namespace eng
