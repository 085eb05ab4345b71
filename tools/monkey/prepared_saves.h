// Saves the monkey starts from, written into the open store before the game starts: a new
// player, a rich late-game player, and a damaged save whose records and counters are garbled.
#pragma once

#include <string>
#include <vector>

namespace monkey {

// The names --save accepts, in the order they are listed in --help.
const std::vector<std::string>& saveNames();

// Writes the named save into eng::store() (over whatever it holds). False for an unknown name.
// "fresh" writes nothing; "rich" and "garbled" need the game's asset tree for nothing.
bool prepareSave(const std::string& name);

}  // namespace monkey
