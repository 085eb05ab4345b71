// The browser's frame loop: the platform's frames from the browser's animation frames (no
// blocking loop, no threads), stopped while the page is hidden, the save copied and closed when
// the page goes. The page (web/index.html) calls the tessavor_page_* functions.
#pragma once

namespace eng {
class Platform;
}

namespace eng::web {

// Before the platform opens: keys reach the game only from the canvas (so a text field over it
// gets its own), and the canvas's size in CSS pixels.
void preparePage(int& width, int& height);
// Runs frames until the page goes; with emscripten this returns to the browser at once and main
// never resumes, so `platform` must outlive main (a static).
void runFrameLoop(Platform& platform);

}  // namespace eng::web
