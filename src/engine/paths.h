// Where the game keeps its files on this machine.
#pragma once

#include <string>
#include <vector>

namespace eng {

// $XDG_DATA_HOME/tessavor (else ~/.local/share/tessavor), made with owner-only rights on first
// use. A run can put it elsewhere (the folder of --store PATH) with setDataDir.
const std::string& dataDir();
void setDataDir(const std::string& dir);

// Makes the folder and its parents; the last one gets mode 0700. False on failure (logged).
bool makePrivateDir(const std::string& dir);

// --- the settings folder ---

// Where dataDir() is when no run moved it: $XDG_DATA_HOME/tessavor, else
// ~/.local/share/tessavor. Computed only; nothing is made.
std::string defaultDataDir();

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
