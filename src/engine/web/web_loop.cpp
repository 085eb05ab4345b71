#include "engine/web/web_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/web/web_storage.h"

namespace eng::web {
namespace {

struct Loop {
  Platform* platform = nullptr;
  double last = 0;      // the previous frame, ms
  bool closed = false;  // the page is going: no frame and no write any more
};
Loop& loop() {
  static Loop l;
  return l;
}

void frame(void*) {
  Loop& l = loop();
  if (!l.platform || l.closed) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) l.platform->handleEvent(e);
  if (l.platform->inBackground() || l.platform->quitRequested()) return;
  const double now = emscripten_get_now();
  double interval = std::clamp(double(director().getAnimationInterval()), 1.0 / 240, 1.0);
  if (!std::isfinite(interval)) interval = 1.0 / 60;
  // A display faster than 60 Hz gives more animation frames than the game draws: the extra ones
  // are let go (with a little slack for the display's jitter).
  if (now - l.last < interval * 1000 - 2) return;
  // Bounded, so that a tab given back after a stall does not take one huge step.
  const float dt = float(std::clamp((now - l.last) / 1000.0, 0.0, 4 * interval));
  l.last = now;
  l.platform->stepFrame(dt);
}

}  // namespace

void preparePage(int& width, int& height) {
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  width = std::max(1, int(w));
  height = std::max(1, int(h));
}

void runFrameLoop(Platform& platform) {
  loop().platform = &platform;
  loop().last = emscripten_get_now();
  // 0 frames a second: the browser's animation frames, which it stops for a hidden page.
  emscripten_set_main_loop_arg(frame, nullptr, 0, 1);
}

}  // namespace eng::web

using eng::web::loop;

extern "C" {

EMSCRIPTEN_KEEPALIVE double tessavor_frame_count() {
  return loop().platform ? double(loop().platform->frameCount()) : 0;
}

// The page was hidden (another tab, the phone's home screen): no frames, the music paused, and
// the browser's copy of the save written now.
EMSCRIPTEN_KEEPALIVE void tessavor_page_hidden() {
  eng::web::syncNow();
  if (!loop().platform || loop().closed) return;
  emscripten_pause_main_loop();
  loop().platform->enterBackground();
}

EMSCRIPTEN_KEEPALIVE void tessavor_page_shown() {
  if (!loop().platform || loop().closed) return;
  loop().platform->enterForeground();
  loop().last = emscripten_get_now();
  emscripten_resume_main_loop();
}

// The page is going (closed, reloaded, or kept in the browser's history): the store is closed
// cleanly and its last state copied. A page brought back from the history reloads (index.html).
EMSCRIPTEN_KEEPALIVE void tessavor_page_closing() {
  tessavor_page_hidden();
  if (loop().closed) return;
  loop().closed = true;
  eng::store().close();
  eng::web::syncNow();
  eng::logInfo("web", "the page is going: the save is closed");
}

}  // extern "C"
