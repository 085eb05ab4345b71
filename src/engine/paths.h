// Where the game keeps its files on this machine.
#pragma once

#include <string>
#include <vector>

namespace eng {

// $XDG_DATA_HOME/tessavor (else ~/.local/share/tessavor; a relative $XDG_DATA_HOME is ignored,
// as the XDG rules say), made owner-only on first use. A run can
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

// Where dataDir() is when no run moved it: $XDG_DATA_HOME/tessavor, else
// ~/.local/share/tessavor. Computed only; nothing is made.
std::string defaultDataDir();

// --- the settings folder ---

// The player's settings (settings.ini, window.ini): $XDG_CONFIG_HOME/tessavor (else
// ~/.config/tessavor), made with owner-only rights on first use. setConfigDir moves it (tests).
const std::string& configDir();
void setConfigDir(const std::string& dir);

// Moves each named file found in `fromDir` into `toDir` (made owner-only if need be), where
// earlier versions kept them: once, with one log line each. A file already in `toDir` is the one
// in use and the old one stays as it is; so does a name in `fromDir` that is not a file (or a
// link to one, which moves as the link).
// A move that fails is logged and leaves the old file where it was. Returns the names moved.
std::vector<std::string> moveOldFiles(const std::vector<std::string>& names,
                                      const std::string& fromDir, const std::string& toDir);

}  // namespace eng
