// Full screen for a desktop window. Where a window manager runs, SDL's desktop full screen
// (the manager gives the window the whole display). On a bare X server nobody honours that
// request, though SDL reports it done: the window is then made borderless and moved and sized
// over its display, and its place, size and border come back when full screen ends.
#pragma once

struct SDL_Window;

namespace eng {

class FullscreenSwitch {
 public:
  enum class Way { Auto, Manager, Cover };  // Auto: Cover when no window manager runs
  explicit FullscreenSwitch(SDL_Window* window = nullptr, Way way = Way::Auto);

  // Turns full screen on or off; false (logged) when SDL refuses.
  bool set(bool on);
  bool isOn() const;
  // True while full screen is the covering borderless window.
  bool isCovering() const { return covering_; }

 private:
  SDL_Window* window_;
  Way way_;
  bool covering_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // to come back to
};

// Whether a window manager looks after the window's display. On X11: a manager has announced
// itself on the root window (_NET_SUPPORTING_WM_CHECK); on other systems always true.
bool windowManagerRuns(SDL_Window* window);

}  // namespace eng
