/*
 * Turns SDL's controller events into calls on the shared gamepads() state and owns the handles of
 * the pads it opened. A device-added event opens a pad only after open() has succeeded, while
 * button and axis events pass through whether or not a pad is open here. After each arrival or
 * removal the size of the pad list is published as the connected count. close() undoes it all, and
 * the destructor runs it too.
 */
#include "engine/gamepad_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/gamepad.h"
#include "engine/log.h"

namespace eng {
namespace {

// Buttons outside the twelve give nullopt; handleEvent then changes nothing but still reports the
// event as handled.
std::optional<PadButton> fromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

// SDL's axis range is lopsided, -32768 to 32767: the top gives exactly 1, while -32768 / 32767
// falls just below -1 and is clamped.
float axisValue(Sint16 v) { return std::max(-1.0f, float(v) / 32767.0f); }

}  // namespace

bool GamepadDevices::open(const std::vector<std::string>& mappingFiles) {
  // A repeated call succeeds without reading its mapping files.
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    logWarn("gamepad", std::string("no game controllers: ") + SDL_GetError());
    return false;
  }
  // Set before the files are read: an unreadable one is only logged, and close() still knows it
  // has a subsystem to quit.
  open_ = true;
  for (const std::string& file : mappingFiles) {
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined is skipped instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0)
      logWarn("gamepad", "cannot read the mappings in \"" + file + "\": " + SDL_GetError());
    else logInfo("gamepad", std::to_string(added) + " mappings added from \"" + file + "\"");
  }
  return true;
}

void GamepadDevices::close() {
  // Pads are closed while the subsystem that owns them still runs.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  gamepads().setConnected(0);
  // SDL counts subsystem starts, so only a start made by open() is balanced here.
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

bool GamepadDevices::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (!open_) return true;
      // In an added event this number is a device index; in a removed event it is an instance id,
      // hence the different lookup there.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        logWarn("gamepad", std::string("cannot open a game controller: ") + SDL_GetError());
        return true;
      }
      // SDL returns the same pointer for a pad already open, so comparing pointers keeps each pad
      // in the list once.
      if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end()) {
        pads_.push_back(pad);
        const char* name = SDL_GameControllerName(pad);
        logInfo("gamepad", std::string("connected: ") + (name ? name : "a game controller"));
      } else {
        SDL_GameControllerClose(pad);  // opened twice: SDL counts the references
      }
      gamepads().setConnected(count());
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
      auto it = std::find(pads_.begin(), pads_.end(), pad);
      // A pad that was never opened here is not in the list, so it is neither closed nor logged.
      if (pad && it != pads_.end()) {
        pads_.erase(it);
        SDL_GameControllerClose(pad);
        logInfo("gamepad", "disconnected a game controller");
      }
      gamepads().setConnected(count());
      return true;
    }
    case SDL_JOYDEVICEADDED:
      // A joystick SDL has no mapping for never becomes a controller: say how to add one.
      if (open_ && !SDL_IsGameController(e.jdevice.which)) {
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(e.jdevice.which), guid, sizeof guid);
        const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
        logInfo("gamepad", std::string("no controller mapping for \"") + (name ? name : "?") +
                               "\" (" + guid +
                               "); a gamecontrollerdb.txt line for it in the "
                               "data folder makes it one");
      }
      // Joystick events stay unclaimed, even after the message.
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = fromSdl(e.cbutton.button))
        gamepads().buttonChanged(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      Gamepads& g = gamepads();
      // The raw stick is read back because the dead-zoned one would lose small travel on the other
      // axis. With the right stick's y stored as 0.5, an x event passes -0.5, which
      // rightStickMoved negates to 0.5 again.
      float v = axisValue(e.caxis.value);
      // Each event carries one axis; the other keeps its value (stored y up, given y down).
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) g.leftStickMoved({v, -g.leftStickRaw().y});
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) g.leftStickMoved({g.leftStickRaw().x, v});
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX)
        g.rightStickMoved({v, -g.rightStickRaw().y});
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
        g.rightStickMoved({g.rightStickRaw().x, v});
      return true;
    }
    default: return false;
  }
}

}  // namespace eng
