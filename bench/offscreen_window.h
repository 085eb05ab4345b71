// A hidden 960 x 640 window in SDL's offscreen video driver (unless SDL_VIDEODRIVER names
// another) with our renderer, for the benchmarks that draw real frames. Closing it resets the
// director and closes the fonts, so each benchmark starts as a fresh run would.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/render/sdl_renderer.h"

namespace benchwindow {

inline constexpr int kWidth = 960, kHeight = 640;

struct OffscreenWindow {
  SDL_Window* window = nullptr;
  std::unique_ptr<eng::SdlRenderer> renderer;

  OffscreenWindow() = default;
  OffscreenWindow(const OffscreenWindow&) = delete;
  OffscreenWindow& operator=(const OffscreenWindow&) = delete;
  ~OffscreenWindow() {
    eng::director().reset();
    eng::Label::closeFonts();
    eng::setCurrentRenderer(nullptr);
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // False when the video driver or that kind of renderer cannot be had here.
  bool open(const eng::SdlRendererOptions& options) {
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    renderer = eng::SdlRenderer::create(window, options);
    return renderer && renderer->isSoftware() == options.software;
  }
};

}  // namespace benchwindow
