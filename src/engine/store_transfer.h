// Moving a save between machines: a consistent copy out of the store, and a checked copy in.
// Both are used by the command line (--export, --import) and run with no game scene.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct TransferResult {
  bool ok = false;
  std::string message;  // one or two sentences for the player, success or not
};

// Writes a consistent copy of the store at `storePath` to `dest` with SQLite's online backup: a
// plain file readable on its own, checked before it gets its name. `dest` must not exist yet
// (nothing is overwritten). Refused while a game runs on the store: the game holds its save
// alone, so the copy is taken once it has closed.
TransferResult exportStore(const std::string& storePath, const std::string& dest);

// Checks `source` (integrity, the store's table, every value readable) and refuses a bad one
// with nothing changed. Otherwise keeps the current save as a backup (a damaged one is copied
// aside), then puts a copy of `source` in its place in one rename. Refused while a game runs on
// the store. `now` names the backup.
TransferResult importStore(const std::string& storePath, const std::string& source, int64_t now);

}  // namespace eng
