#include "engine/message_box.h"

#include <SDL.h>

namespace eng {

bool showErrorMessage(const std::string& title, const std::string& text) {
  // Offscreen and dummy video have nobody to show a box to, and it would block a test run.
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
    return false;
  // SDL allows this before SDL_Init: it opens its own connection to the display.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace eng
