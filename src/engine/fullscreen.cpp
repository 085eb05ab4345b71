/*
 * Switches a window in and out of full screen in one of two ways, through SDL's desktop mode or by
 * stretching a borderless window over its display. Auto picks the way anew at each switch on, by
 * looking for a window manager. The covering flag records which way was taken, so switching off
 * undoes the same one.
 */
#include "engine/fullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "engine/log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(TESSAVOR_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define TESSAVOR_CHECK_X11_MANAGER 1
#endif

namespace eng {

bool windowManagerRuns(SDL_Window* window) {
#ifdef TESSAVOR_CHECK_X11_MANAGER
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Without X11 window details there is nothing to ask, so the answer is yes and Auto stays with
  // SDL's own full screen.
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return true;
  Display* display = info.info.x11.display;
  // True means look up only: the atom is None when no client has ever created it, so no manager
  // has announced itself.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Xlib hands back format 32 items as unsigned longs, even where a long has 64 bits, hence the
  // cast. A window id of 0 counts as no manager.
  bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
               type == XA_WINDOW && format == 32 && count == 1 && data &&
               *reinterpret_cast<unsigned long*>(data) != 0;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

FullscreenSwitch::FullscreenSwitch(SDL_Window* window, Way way) : window_(window), way_(way) {}

bool FullscreenSwitch::isOn() const {
  return window_ && (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

bool FullscreenSwitch::set(bool on) {
  if (!window_ || on == isOn()) return true;
  // Covering must be undone before the SDL branch: SDL's full screen flag was not set for it, so
  // clearing that flag would restore neither border nor size.
  if (!on && covering_) {
    covering_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    return true;
  }
  if (!on) {
    if (SDL_SetWindowFullscreen(window_, 0) == 0) return true;
    logWarn("platform", std::string("cannot leave full screen: ") + SDL_GetError());
    return false;
  }
  bool cover = way_ == Way::Cover || (way_ == Way::Auto && !windowManagerRuns(window_));
  if (!cover) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return true;
    logWarn("platform", std::string("cannot change full screen: ") + SDL_GetError());
    return false;
  }
  int index = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) {
    logWarn("platform", std::string("cannot find the display to fill: ") + SDL_GetError());
    return false;
  }
  // Place and size are read before the window is touched, since the lines below overwrite them. A
  // failed display lookup has already returned, leaving the window as it was.
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  covering_ = true;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  SDL_RaiseWindow(window_);
  return true;
}

}  // namespace eng
