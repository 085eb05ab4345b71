// A help picture's pixels as a page shows them, stretched over the 480 x 320 screen: the tests
// of the help pages and the modes' help panels read what lies under the words laid on it.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/assets.h"
#include "engine/geometry.h"

namespace helptest {

class Picture {
 public:
  static constexpr float W = 480, H = 320;

  explicit Picture(const std::string& path) {
    SDL_Surface* raw = IMG_Load(eng::assetFullPath(path).c_str());
    if (!raw) return;
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return surface_ != nullptr; }
  // The brightest pixel (0 to 255, the mean of its channels) in a screen rectangle; 255 when the
  // rectangle leaves the screen.
  int brightestIn(const eng::Rect& r) const {
    int best = 0;
    const float sx = surface_->w / W, sy = surface_->h / H;
    for (int y = static_cast<int>((H - r.maxY()) * sy); y < static_cast<int>((H - r.minY()) * sy);
         ++y)
      for (int x = static_cast<int>(r.minX() * sx); x < static_cast<int>(r.maxX() * sx); ++x) {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 255;
        const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch +
                           x * 4;
        best = std::max(best, (p[0] + p[1] + p[2]) / 3);
      }
    return best;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace helptest
