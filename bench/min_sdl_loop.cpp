// The CPU floor of a window: the least an SDL program showing a picture does. It opens a window
// of the given size with SDL's default renderer (as the game does: accelerated, vsync asked for)
// and every frame clears and presents it, paced as the game paces its frames (by vsync where it
// really waits, else sleeping to a deadline every 1/60 s). Runs until it is told to quit.
//   min_sdl_loop WIDTHxHEIGHT
#include <SDL.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
  int w = 960, h = 640;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
    std::fprintf(stderr, "usage: min_sdl_loop WIDTHxHEIGHT\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "min_sdl_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Tessavor floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (!r) {
    std::fprintf(stderr, "min_sdl_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  bool paceByVsync = false;
  if (info.flags & SDL_RENDERER_PRESENTVSYNC) {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0)
      paceByVsync = mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
  }
  const double freq = double(SDL_GetPerformanceFrequency());
  auto now = [&] { return double(SDL_GetPerformanceCounter()) / freq; };
  const double interval = 1.0 / 60;
  double deadline = now();
  int fastFrames = 0;
  for (bool quit = false; !quit;) {
    const double start = now();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const double spent = now() - start;
    if (paceByVsync) {
      fastFrames = spent < interval / 2 ? fastFrames + 1 : 0;
      if (fastFrames > 30) paceByVsync = false;
    }
    if (!paceByVsync) {
      deadline += interval;
      const double wait = deadline - now();
      if (wait > 0) SDL_Delay(Uint32(wait * 1000));
      else if (wait < -interval) deadline = now();
    }
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
