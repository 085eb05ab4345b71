#include "engine/web/web_storage.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <utility>
#include <vector>

#include "engine/log.h"

namespace eng::web {
namespace {

struct SyncState {
  bool dirty = false;     // written since the copy in flight (or the last one) started
  bool inFlight = false;  // the browser is writing a copy
  long timer = 0;         // the delayed copy, when one is due
  uint64_t done = 0;
  std::function<void()> beforeSync;
  std::vector<std::function<void()>> waiting;  // called when a copy ends with nothing newer
  bool failed = false;                         // the last copy failed (logged once per run of them)
};
SyncState& state() {
  static SyncState s;
  return s;
}

// JavaScript inside: the C++ layout would break it ("!==" into "!= =").
// clang-format off
EM_JS(void, startBrowserCopy, (), {
  FS.syncfs(false, function(err) {
    if (err) console.error('[web] warning: the browser refused the copy of the save: ' + err);
    _tessavor_sync_done(err ? 0 : 1);
  });
});
// clang-format on
// The player hears it on the page while the browser keeps nothing (private mode, no room, storage
// turned off), and that it is over when it is.
// clang-format off
EM_JS(void, tellPageStorage, (int keeping), {
  if (Module.tessavorPage) Module.tessavorPage.storageKept(keeping !== 0);
});
// clang-format on

void start();

void onTimer(void*) {
  state().timer = 0;
  start();
}

void start() {
  SyncState& s = state();
  if (s.inFlight) return;  // it runs again when this one ends
  if (s.timer) {
    emscripten_clear_timeout(s.timer);
    s.timer = 0;
  }
  if (s.beforeSync) s.beforeSync();
  s.dirty = false;
  s.inFlight = true;
  startBrowserCopy();
}

}  // namespace

void noteCommit() {
  SyncState& s = state();
  s.dirty = true;
  if (!s.inFlight && !s.timer) s.timer = emscripten_set_timeout(onTimer, kSyncDelayMs, nullptr);
}

void syncNow(std::function<void()> done) {
  SyncState& s = state();
  if (done) s.waiting.push_back(std::move(done));
  s.dirty = true;
  start();
}

void setBeforeSync(std::function<void()> fold) { state().beforeSync = std::move(fold); }

uint64_t syncsDone() { return state().done; }
bool syncPending() {
  const SyncState& s = state();
  return s.dirty || s.inFlight || s.timer;
}

}  // namespace eng::web

namespace {
void runWaiting() {
  std::vector<std::function<void()>> waiting = std::move(eng::web::state().waiting);
  eng::web::state().waiting.clear();
  for (auto& fn : waiting) fn();
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tessavor_sync_done(int ok) {
  using namespace eng::web;
  SyncState& s = state();
  s.inFlight = false;
  s.done++;
  if (!ok) {
    // Kept in memory and tried again in a second; whoever waits hears now (it was logged).
    if (!s.failed) {
      eng::logWarn("web", "the browser did not keep the save; trying again");
      tellPageStorage(0);
    }
    s.failed = true;
    s.dirty = true;
    if (!s.timer) s.timer = emscripten_set_timeout(onTimer, 1000, nullptr);
    runWaiting();
    return;
  }
  if (s.failed) {
    eng::logInfo("web", "the browser keeps the save again");
    tellPageStorage(1);
  }
  s.failed = false;
  if (s.dirty) {
    // Newer writes came meanwhile: another copy, at once when someone waits for it.
    if (!s.waiting.empty()) start();
    else if (!s.timer) s.timer = emscripten_set_timeout(onTimer, kSyncDelayMs, nullptr);
    return;
  }
  runWaiting();
}

extern "C" EMSCRIPTEN_KEEPALIVE int tessavor_sync_pending() {
  return eng::web::syncPending() ? 1 : 0;
}
