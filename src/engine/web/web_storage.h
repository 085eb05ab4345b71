// The save and settings folders live in the browser's storage (IndexedDB; the page mounts them
// before main runs). What the game writes lands in memory first; the browser's copy is written a
// moment after a commit (commits in between join it) and at once when the page is hidden or
// closed. A tab killed within that moment loses the writes since the last copy (README).
#pragma once

#include <cstdint>
#include <functional>

namespace eng::web {

// How long after a commit the browser's copy is written.
inline constexpr int kSyncDelayMs = 100;

// A commit reached the save: the browser's copy is written within kSyncDelayMs. Main thread.
void noteCommit();
// Writes the browser's copy now (or right after the one running); `done` runs once everything
// written before this call is in the browser's storage (or writing it failed, logged).
void syncNow(std::function<void()> done = {});
// Runs before each copy (the store folds its log into the file, so that the copy is one file).
void setBeforeSync(std::function<void()> fold);
// Copies written so far, and whether writes wait for one (tests).
uint64_t syncsDone();
bool syncPending();

}  // namespace eng::web
