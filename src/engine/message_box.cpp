#include "engine/message_box.h"

#include <SDL.h>

namespace eng {

bool showErrorMessage(const std::string& title, const std::string& text) {
  // SDL allows this before SDL_Init: it opens its own connection to the display.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace eng
