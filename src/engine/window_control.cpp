/*
 * Forwards window requests to one process-wide set of callbacks, testing that each is set before
 * calling it, so that with an empty control the questions answer false and the requests do
 * nothing.
 */
#include "engine/window_control.h"

namespace eng {
namespace {

WindowControl& control() {
  static WindowControl* c = new WindowControl();  // never destroyed, like the input
  return *c;
}

}  // namespace

void setWindowControl(WindowControl c) { control() = std::move(c); }

bool canQuit() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

void requestQuit() {
  if (canQuit() && control().quit) control().quit();
}

bool quitRequested() { return control().quitRequested && control().quitRequested(); }

bool isFullscreen() { return control().isFullscreen && control().isFullscreen(); }

void setFullscreen(bool on) {
  if (control().setFullscreen) control().setFullscreen(on);
}

}  // namespace eng
