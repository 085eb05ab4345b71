// The desktop side of game controllers: SDL's game-controller subsystem with its built-in
// mappings, the player's own "gamecontrollerdb.txt" files, and SDL_GAMECONTROLLERCONFIG as SDL
// reads it; pads plugged in and out while the game runs; their events into gamepads().
#pragma once

#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace eng {

class GamepadDevices {
 public:
  GamepadDevices() = default;
  ~GamepadDevices() { close(); }
  GamepadDevices(const GamepadDevices&) = delete;
  GamepadDevices& operator=(const GamepadDevices&) = delete;

  // Starts the subsystem and adds the mapping files that exist (each one logged with its count).
  // The pads already plugged in arrive as device-added events. False (logged) when SDL cannot.
  bool open(const std::vector<std::string>& mappingFiles);
  void close();  // closes every pad and the subsystem; safe to call twice
  bool isOpen() const { return open_; }
  int count() const { return int(pads_.size()); }

  // A controller event (added, removed, button, axis) handled; false for any other event.
  // Buttons and axes reach gamepads() even from a pad this object did not open (injected).
  bool handleEvent(const SDL_Event& e);

 private:
  bool open_ = false;
  std::vector<_SDL_GameController*> pads_;
};

}  // namespace eng
