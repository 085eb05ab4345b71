// The desktop side of the engine: the window (or, headless, a hidden offscreen one), the event
// pump that turns SDL events into the engine's input, and the frame loop that steps and draws the
// director. Desktop runs at 60 frames a second on the real clock; headless runs step frames of
// exactly 1/60 s on a simulated clock with no real waiting. One Platform per process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/fullscreen.h"
#include "engine/gamepad.h"
#include "engine/geometry.h"
#include "engine/input.h"

struct SDL_Cursor;
struct SDL_Window;
union SDL_Event;

namespace eng {

class GamepadDevices;
class Label;
class Renderer;
class SdlRenderer;

// The keys a scenario presses by name: up down left right tab backtab enter space back pause.
enum class NamedKey { Up, Down, Left, Right, Tab, BackTab, Enter, Space, Back, Pause };
std::optional<NamedKey> keyNamed(const std::string& name);

// A short note shown over the game (a screenshot's path): its text and the font to show it in.
struct Notice {
  std::string text;
  std::string fontPath;  // an asset path; empty: the note is only logged
};

struct PlatformOptions {
  bool headless = false;
  int windowWidth = 0, windowHeight = 0;  // 0 = the remembered size, else 960 x 640
  bool fullscreen = false;  // true forces full screen; false keeps the remembered state
  std::string title = "Tessavor";
  // Desktop: the application id the desktop knows the game by (its .desktop file's name), given
  // to the window as its class so launchers and docks match it. Empty: the program's name.
  std::string appId;
  // Desktop: the asset path of the window's icon (a square PNG), set as the window is made; the
  // window goes without one (logged) when it cannot be loaded.
  std::string iconPath;
  bool vsync = true;
  bool softwareRenderer = false;  // desktop: SDL's software renderer (headless always uses it)
  bool rememberWindow = true;     // desktop: read and write "window.ini" in configDir()
  // Headless runs draw only the frames a screenshot needs unless this is set.
  bool headlessRenderEveryFrame = false;
  // Game controllers are read in a window; headless runs (scenarios, tests) leave the machine's
  // pads alone unless this is set. Mapping files are read from these paths when they exist.
  bool gamepadsWhenHeadless = false;
  std::vector<std::string> gamepadMappingFiles;
};

// What the application asks for before the rendering surface exists (bits per channel, buffers).
struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
};

// The application's side of the life cycle. All optional; called on the main thread.
struct PlatformCallbacks {
  std::function<void(SurfaceAttributes&)> beforeSurface;  // before the window is created
  std::function<void()> onEnterBackground;  // minimised or hidden: the loop stops stepping
  std::function<void()> onEnterForeground;  // shown again: the loop steps again
  // What to show for two seconds after F12 saved the screenshot at `path`; unset: only the log.
  std::function<Notice(const std::string& path)> screenshotNotice;
};

// The window's remembered state. Sizes in window pixels, the windowed size even when full screen;
// the position is that of the windowed window's top-left corner in desktop pixels, when known.
struct WindowState {
  int width = 960, height = 640;
  bool fullscreen = false;
  std::optional<int> x, y;  // both or neither; none: centred
};
inline constexpr int kMinWindowWidth = 480, kMinWindowHeight = 320;

// Reads the state file; nullopt (one log line if the file exists but is malformed) otherwise.
// Sizes below the minimum are raised to it; a position given by only one of x and y is dropped.
std::optional<WindowState> loadWindowState(const std::string& path);
// Writes it through a temporary file and a rename. False (logged) on failure.
bool saveWindowState(const std::string& path, const WindowState& state);

// A display's usable area in desktop pixels (without panels and docks).
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};
// Fits a window onto the displays, so that a state written on another set of screens still
// opens: the window goes on the display it shares most with (else the first one), no larger
// than that display's area (and no smaller than the minimum unless the display is), and its
// place moves until it lies inside that display; a window on no display loses its place (it is
// centred on the first). No displays: the state as it is.
WindowState fitToDisplays(WindowState state, const std::vector<DisplayArea>& displays);

// One log line summing up the work of a run's frames (milliseconds each): count, median, 99th
// percentile and longest. The desktop loop writes it when it ends.
void logFrameWork(std::vector<float> frameWorkMs);

// Window pixels -> design units (origin bottom-left, y up) for a window of the given size, the
// design area drawn undistorted and centred (see fitViewport). A point in the bars maps outside
// 0..design.
Vec2 windowToDesign(float x, float y, int windowWidth, int windowHeight, Size design);
// Whether a design point lies on the design area (its edges included), not in a bar.
bool insideDesignArea(Vec2 design, Size size);

class Platform {
 public:
  Platform();
  ~Platform();  // shutdown()
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Starts SDL video, creates the window and renderer and makes it the current renderer.
  // Headless: SDL's offscreen driver (unless SDL_VIDEODRIVER names another) and the software
  // renderer. False (logged) when no window or renderer can be made.
  bool init(const PlatformOptions& options, PlatformCallbacks callbacks = {});
  // Saves the window state (desktop), closes fonts, renderer and window. Safe to call twice.
  void shutdown();

  // Desktop: events, frames and drawing until the window closes or quit() is asked. Returns 0.
  int run();
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Runs as many frames of exactly 1/60 s as fit in `seconds` (remainders carry over to the next
  // call), with no real waiting. No frames run while in the background.
  void advance(double seconds);
  // One frame of dt seconds: the director's step, then drawing (headless: when asked for).
  void stepFrame(float dt);
  uint64_t frameCount() const { return frames_; }

  // Draws the current state and writes it as a PNG. False (logged) on failure.
  bool screenshot(const std::string& path);

  Renderer* renderer() const;
  bool headless() const { return options_.headless; }
  // The drawable size in device pixels (the app picks its content scale from the height).
  int framePixelWidth() const;
  int framePixelHeight() const;
  void setFullscreen(bool on);
  bool isFullscreen() const;
  SDL_Window* window() const { return window_; }
  // Whether the pointer is the hand (over something pressable) rather than the arrow; a video
  // driver without system cursors shows neither.
  bool handCursorShown() const { return handShown_; }

  // The note on screen, if one is showing (tests); its seconds left.
  const Label* notice() const { return notice_.get(); }
  float noticeSecondsLeft() const { return noticeLeft_; }
  // Shows a note for `seconds` over the game (headless too, in screenshots of later frames).
  void showNotice(const Notice& notice, float seconds);

  // The application life cycle, from window events or tests.
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return background_; }

  // Input in design units through the engine's real dispatch (scenario runner, tests).
  void injectTouch(TouchPhase phase, Vec2 design);
  // The back key: cancels the edit of a focused text box, else reaches the running scene.
  void injectBackKey();
  void injectText(const std::string& utf8);
  void injectWheel(Vec2 design, float dy);
  // A key pressed and released, as SDL key events through handleEvent (Back: the back key).
  void injectKey(NamedKey key);
  // The key going down or up alone (held between the two; Back is ignored).
  void injectKeyChange(NamedKey key, bool down);
  // The same for a pad's button.
  void injectPadButtonChange(PadButton button, bool down);
  // Asks every frame from now on whether the focus is on something a tap could press
  // (Focus::pressFault); takeFocusFault gives the first reason found since it was last called, or
  // the reason now, and forgets it. Scenarios turn this on.
  void setCheckFocus(bool on) { checkFocus_ = on; }
  std::string takeFocusFault();
  // A pad's button pressed and released, and the left stick (y up, each in [-1, 1]), as SDL
  // game-controller events through handleEvent.
  void injectPadButton(PadButton button);
  void injectPadStick(Vec2 at);
  // The game controllers (none headless unless asked for).
  GamepadDevices& gamepadDevices() { return *pads_; }

  // Handles one SDL event as the desktop loop does (public for tests).
  void handleEvent(const SDL_Event& event);

 private:
  void pumpEvents();
  // When an event of that SDL timestamp (ms; 0 for one of our own) happened, in seconds after
  // the last frame step (Input::eventTime).
  float eventTimeOf(uint32_t timestamp) const;
  void backKey();
  void saveScreenshotToDataDir();
  std::string stateFilePath() const;
  static std::vector<DisplayArea> displayAreas();  // of SDL's displays, after video starts
  void rememberPosition();                         // the plain window's place, into windowed_
  Vec2 toDesign(int windowX, int windowY) const;
  // The pointer's shape and the input's pointer from the mouse's place, once a frame.
  void updatePointer();
  void drawNotice(float dt);
  void drawFocus();

  PlatformOptions options_;
  PlatformCallbacks callbacks_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<GamepadDevices> pads_;
  int keyPressing_ = 0;  // the key code (Enter, Space) whose press went to the focus
  double seconds_ = 0;   // time stepped, for the ring's pulse
  FullscreenSwitch fullscreen_;
  SDL_Cursor* handCursor_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
  bool handShown_ = false;
  bool mouseInWindow_ = false;
  std::shared_ptr<Label> notice_;
  float noticeLeft_ = 0, noticeTotal_ = 0;
  bool started_ = false;
  bool quit_ = false;
  bool headlessFullscreen_ = false;
  bool checkFocus_ = false;
  std::string focusFault_;
  bool background_ = false;
  bool fingerDown_ = false;
  bool screenshotRequested_ = false;
  WindowState windowed_;  // last windowed size and position, for the state file
  uint64_t frames_ = 0;
  uint32_t frameTicks_ = 0;  // SDL's tick count at the last frame step (desktop, browser)
  double pendingTime_ = 0;   // headless time not yet run as frames
};

}  // namespace eng
