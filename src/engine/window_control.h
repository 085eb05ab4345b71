// What the game may ask of the window it runs in: full screen on and off, and quitting. The
// platform layer installs its own at start; until then (and in a process with no window) full
// screen stays off and quitting does nothing. A browser tab is not the game's to close: there
// canQuit() is false and a quit button is hidden rather than shown dead.
#pragma once

#include <functional>

namespace eng {

struct WindowControl {
  std::function<bool()> isFullscreen;
  std::function<void(bool on)> setFullscreen;
  std::function<void()> quit;  // the frame loop ends after this frame, then the entry shuts down
  std::function<bool()> quitRequested;
};

// Replaces the process's window control (the platform at init, an empty one at shutdown).
void setWindowControl(WindowControl control);

// Whether this build can end the game itself (false in a browser).
bool canQuit();
// Asks the game to end cleanly: the frame loop stops, the store is closed, the window state is
// kept. Nothing where canQuit() is false.
void requestQuit();
// requestQuit() was called (and not refused) since the platform started.
bool quitRequested();
bool isFullscreen();
void setFullscreen(bool on);

}  // namespace eng
