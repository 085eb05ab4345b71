#include "engine/platform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/calendar.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/focus.h"
#include "engine/frame_stats.h"
#include "engine/gamepad_sdl.h"
#include "engine/held_keys.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/render/picture_file.h"
#include "engine/render/sdl_renderer.h"
#include "engine/window_control.h"

namespace eng {
namespace {
constexpr double kHeadlessStep = 1.0 / 60.0;

// The time of the event being handled, for as long as it is handled: nothing outside an event
// reads a stale one.
struct EventTimeScope {
  explicit EventTimeScope(float secondsAfterFrame) { input().setEventTime(secondsAfterFrame); }
  ~EventTimeScope() { input().setEventTime(0); }
  EventTimeScope(const EventTimeScope&) = delete;
  EventTimeScope& operator=(const EventTimeScope&) = delete;
};
constexpr const char* kStateFile = "window.ini";

// A whole number of at most six digits, with a minus sign when `signedValue` allows one.
std::optional<int> parseInt(const std::string& s, bool signedValue = false) {
  bool negative = signedValue && !s.empty() && s[0] == '-';
  std::string digits = negative ? s.substr(1) : s;
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

// The area the window and the display share, in 64 bits: a corner far off must not overflow.
long long overlap(const DisplayArea& d, const WindowState& w) {
  long long x0 = std::max<long long>(d.x, *w.x), y0 = std::max<long long>(d.y, *w.y);
  long long x1 = std::min<long long>(d.x + (long long)d.width, *w.x + (long long)w.width);
  long long y1 = std::min<long long>(d.y + (long long)d.height, *w.y + (long long)w.height);
  return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0;
}

// Space and Enter reach scenes as key codes (a tap for scenes that take one); 0 for other keys.
int tapKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE: return kKeySpace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyEnter;
    default: return 0;
  }
}

// A notice's text on one log line.
std::string printableNotice(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// The focus move of an arrow or Tab (Shift+Tab goes back); none for other keys.
std::optional<FocusMove> focusMoveOf(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_UP: return FocusMove::Up;
    case SDLK_DOWN: return FocusMove::Down;
    case SDLK_LEFT: return FocusMove::Left;
    case SDLK_RIGHT: return FocusMove::Right;
    case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? FocusMove::Previous : FocusMove::Next;
    default: return std::nullopt;
  }
}

// The keys whose holding a scene may read (held_keys.h).
std::optional<HeldKey> heldKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return HeldKey::Up;
    case SDLK_DOWN: return HeldKey::Down;
    case SDLK_LEFT: return HeldKey::Left;
    case SDLK_RIGHT: return HeldKey::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return HeldKey::Enter;
    case SDLK_SPACE: return HeldKey::Space;
    default: return std::nullopt;
  }
}
}  // namespace

std::optional<NamedKey> keyNamed(const std::string& name) {
  static const char* const names[] = {"up",      "down",  "left",  "right", "tab",
                                      "backtab", "enter", "space", "back",  "pause"};
  for (size_t i = 0; i < std::size(names); ++i)
    if (name == names[i]) return NamedKey(i);
  return std::nullopt;
}

std::optional<WindowState> loadWindowState(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  WindowState state;
  bool haveW = false, haveH = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    std::string key = line.substr(0, eq);
    bool position = key == "x" || key == "y";
    std::optional<int> value = eq == std::string::npos ? std::nullopt
                                                       : parseInt(line.substr(eq + 1), position);
    if (!value) {
      logWarn("platform", "ignoring malformed window state in \"" + path + "\"");
      return std::nullopt;
    }
    if (key == "width") state.width = *value, haveW = true;
    else if (key == "height") state.height = *value, haveH = true;
    else if (key == "fullscreen") state.fullscreen = *value != 0;
    else if (key == "x") state.x = *value;
    else if (key == "y") state.y = *value;
  }
  if (!haveW || !haveH) {
    logWarn("platform", "ignoring incomplete window state in \"" + path + "\"");
    return std::nullopt;
  }
  if (state.x.has_value() != state.y.has_value()) state.x.reset(), state.y.reset();
  state.width = std::max(state.width, kMinWindowWidth);
  state.height = std::max(state.height, kMinWindowHeight);
  return state;
}

bool saveWindowState(const std::string& path, const WindowState& state) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << "width=" << state.width << "\nheight=" << state.height
        << "\nfullscreen=" << (state.fullscreen ? 1 : 0) << "\n";
    if (state.x && state.y) out << "x=" << *state.x << "\ny=" << *state.y << "\n";
    if (!out.flush()) {
      logWarn("platform", "cannot write \"" + tmp + "\"");
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    logWarn("platform", "cannot write \"" + path + "\": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

WindowState fitToDisplays(WindowState state, const std::vector<DisplayArea>& displays) {
  std::vector<DisplayArea> usable;
  for (const auto& d : displays)
    if (d.width > 0 && d.height > 0) usable.push_back(d);
  if (usable.empty()) return state;
  const DisplayArea* on = &usable.front();
  bool placed = false;
  if (state.x && state.y) {
    long long best = 0;
    for (const auto& d : usable) {
      long long shared = overlap(d, state);
      if (shared > best) best = shared, on = &d, placed = true;
    }
  }
  state.width = std::min(state.width, on->width);
  state.height = std::min(state.height, on->height);
  state.width = std::max(state.width, std::min(kMinWindowWidth, on->width));
  state.height = std::max(state.height, std::min(kMinWindowHeight, on->height));
  if (!placed) {
    state.x.reset(), state.y.reset();
  } else {
    state.x = std::clamp(*state.x, on->x, on->x + on->width - state.width);
    state.y = std::clamp(*state.y, on->y, on->y + on->height - state.height);
  }
  return state;
}

Vec2 windowToDesign(float x, float y, int windowWidth, int windowHeight, Size design) {
  Viewport v = fitViewport(float(windowWidth), float(windowHeight), design);
  if (v.scale <= 0) return {};
  return {(x - v.x) / v.scale, (v.y + v.height - y) / v.scale};
}

bool insideDesignArea(Vec2 p, Size size) {
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

Platform::Platform() : pads_(std::make_unique<GamepadDevices>()) {}
Platform::~Platform() { shutdown(); }

std::string Platform::stateFilePath() const { return configDir() + "/" + kStateFile; }

bool Platform::init(const PlatformOptions& options, PlatformCallbacks callbacks) {
  if (started_) return true;
  options_ = options;
  callbacks_ = std::move(callbacks);
  quit_ = false;
  background_ = false;
  frames_ = 0;
  pendingTime_ = 0;

  if (options_.headless && !SDL_getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // No sound device is looked for either (audio opens after the platform).
  if (options_.headless && !SDL_getenv("SDL_AUDIODRIVER"))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // The window class (X11) and application id (Wayland) that desktops match to the launcher.
  // What the environment already says wins.
  if (!options_.appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options_.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.appId.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("platform", std::string("cannot start SDL video: ") + SDL_GetError());
    return false;
  }
  started_ = true;
  frameTicks_ = SDL_GetTicks();
  setWindowControl({.isFullscreen = [this] { return isFullscreen(); },
                    .setFullscreen = [this](bool on) { setFullscreen(on); },
                    .quit = [this] { quit(); },
                    .quitRequested = [this] { return quitRequested(); }});

  WindowState state;
  if (!options_.headless && options_.rememberWindow) {
    if (auto saved = loadWindowState(stateFilePath())) state = *saved;
  }
  if (options_.windowWidth > 0 && options_.windowHeight > 0) {
    state.width = std::max(options_.windowWidth, options_.headless ? 1 : kMinWindowWidth);
    state.height = std::max(options_.windowHeight, options_.headless ? 1 : kMinWindowHeight);
  }
  if (options_.fullscreen) state.fullscreen = true;
  if (options_.headless) state.fullscreen = false;
  // A size or place remembered on other screens (or asked for) still opens, on these screens.
  if (!options_.headless) state = fitToDisplays(state, displayAreas());
  windowed_ = state;

  SurfaceAttributes surface;
  if (callbacks_.beforeSurface) callbacks_.beforeSurface(surface);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, surface.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, surface.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, surface.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, surface.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, surface.stencil);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, surface.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, surface.samples);

  Uint32 flags = options_.headless ? SDL_WINDOW_HIDDEN
                                   : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Full screen is asked for once the window exists (see below), windowed first.
  window_ = SDL_CreateWindow(options_.title.c_str(), state.x.value_or(SDL_WINDOWPOS_CENTERED),
                             state.y.value_or(SDL_WINDOWPOS_CENTERED), state.width, state.height,
                             flags);
  if (!window_) {
    logError("platform", std::string("cannot create the window: ") + SDL_GetError());
    shutdown();
    return false;
  }
  fullscreen_ = FullscreenSwitch(window_);
  if (!options_.headless) {
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    if (!options_.iconPath.empty()) {
      if (SDL_Surface* icon = loadPictureSurface(options_.iconPath)) {
        SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
        SDL_FreeSurface(icon);
      }
    }
    // Made windowed first, so that leaving full screen finds the remembered size.
    if (state.fullscreen) fullscreen_.set(true);
    handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }

  // Headless frames use the software renderer: the same pixels on every machine. A window decodes
  // pictures in the background, so that no frame the player sees stops for them; headless runs
  // on the simulated clock decode at once, so a run's frames never depend on the workers' pace.
  renderer_ = SdlRenderer::create(
      window_, {.software = options_.headless || options_.softwareRenderer,
                .vsync = options_.vsync && !options_.headless,
                .decodeInBackground = !options_.headless,
                // A window draws only what changed; headless frames are screenshots, drawn whole.
                .keepFrames = !options_.headless});
  if (!renderer_) {
    shutdown();
    return false;
  }
  renderer_->designWidth = director().getVisibleSize().width;
  renderer_->designHeight = director().getVisibleSize().height;
  setCurrentRenderer(renderer_.get());

  // Typed text flows only while a text box has focus (and the IME shows only then).
  SDL_StopTextInput();
  input().setTextFocusListener([](bool focused) {
    if (focused) SDL_StartTextInput();
    else SDL_StopTextInput();
  });
  focus().reset();
  gamepads().reset();
  if (!options_.headless || options_.gamepadsWhenHeadless)
    pads_->open(options_.gamepadMappingFiles);
  return true;
}

void Platform::shutdown() {
  if (!started_) return;
  if (window_ && !options_.headless && options_.rememberWindow) {
    rememberPosition();
    WindowState state = windowed_;
    state.fullscreen = isFullscreen();
    saveWindowState(stateFilePath(), state);
  }
  setWindowControl({});
  input().setTextFocusListener(nullptr);
  input().setPointer(std::nullopt);
  heldKeys().reset();
  pads_->close();
  notice_.reset();
  if (handCursor_) SDL_FreeCursor(handCursor_);
  if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
  handCursor_ = arrowCursor_ = nullptr;
  handShown_ = false;
  Label::closeFonts();
  if (TTF_WasInit()) TTF_Quit();
  if (currentRenderer() == renderer_.get()) setCurrentRenderer(nullptr);
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  fullscreen_ = FullscreenSwitch();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  started_ = false;
}

std::vector<DisplayArea> Platform::displayAreas() {
  std::vector<DisplayArea> areas;
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
      areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

void Platform::rememberPosition() {
  // Only a plain window's place is worth keeping; Wayland tells no client where its window is.
  if (!window_ || options_.headless || isFullscreen()) return;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "wayland") return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  windowed_.x = x, windowed_.y = y;
}

Renderer* Platform::renderer() const { return renderer_.get(); }

int Platform::framePixelWidth() const { return renderer_ ? renderer_->outputWidth() : 0; }
int Platform::framePixelHeight() const { return renderer_ ? renderer_->outputHeight() : 0; }

bool Platform::isFullscreen() const {
  return options_.headless ? headlessFullscreen_ : fullscreen_.isOn();
}

void Platform::setFullscreen(bool on) {
  // Headless there is no screen to fill: the wish is only kept, for what asks after it.
  if (options_.headless) headlessFullscreen_ = on;
  if (!window_ || options_.headless) return;
  fullscreen_.set(on);
}

void Platform::enterBackground() {
  if (background_) return;
  background_ = true;
  if (input().touchActive()) input().touchCancelled();
  fingerDown_ = false;
  if (callbacks_.onEnterBackground) callbacks_.onEnterBackground();
}

void Platform::enterForeground() {
  if (!background_) return;
  background_ = false;
  if (callbacks_.onEnterForeground) callbacks_.onEnterForeground();
}

void Platform::stepFrame(float dt) {
  // Events from now on are timed from this step: the state they meet is this frame's.
  if (!options_.headless) frameTicks_ = SDL_GetTicks();
  director().stepFrame(dt);
  gamepads().update(dt);
  focus().update();
  if (checkFocus_ && focusFault_.empty()) focusFault_ = focus().pressFault();
  seconds_ += dt;
  frames_++;
  if (!options_.headless) updatePointer();
  if (!options_.headless || options_.headlessRenderEveryFrame || screenshotRequested_) {
    renderer_->designWidth = director().getVisibleSize().width;
    renderer_->designHeight = director().getVisibleSize().height;
    bool capture = screenshotRequested_;
    if (capture) renderer_->captureNextFrame();
    renderer_->beginFrame(director().getClearColor());
    director().drawScenes(*renderer_);
    drawFocus();
    // The note is ours, not the game's: it stays out of the picture being taken.
    if (!capture) drawNotice(dt);
    renderer_->endFrame();
    if (capture) saveScreenshotToDataDir();
  } else if (noticeLeft_ > 0) {
    noticeLeft_ = std::max(0.0f, noticeLeft_ - dt);
  }
}

void Platform::showNotice(const Notice& notice, float seconds) {
  if (notice.fontPath.empty() || notice.text.empty() || !(seconds > 0)) return;
  const Size v = director().getVisibleSize();
  auto label = Label::create(notice.text, notice.fontPath, 12, colors::white);
  label->setOutline({16, 10, 8}, 1.5f);
  label->setAnchorPoint({0.5f, 0});
  label->setPosition(0.5f * v.width, 6);
  float w = label->getContentSize().width;
  if (w > 0.96f * v.width) label->setScale(0.96f * v.width / w);
  notice_ = label;
  noticeLeft_ = noticeTotal_ = seconds;
  logInfo("platform", "notice on screen: " + printableNotice(notice.text));
}

void Platform::drawNotice(float dt) {
  if (!notice_) return;
  if (noticeLeft_ <= 0) {
    notice_.reset();
    return;
  }
  // Fades out over its last half second.
  float fade = std::clamp(noticeLeft_ / 0.5f, 0.0f, 1.0f);
  // On a dark plate, so that it reads over any scene.
  const Size size = notice_->getContentSize();
  const float w = size.width * notice_->getScaleX(), h = size.height * notice_->getScaleY();
  const float pad = 4, x0 = notice_->getPosition().x - 0.5f * w - pad,
              y0 = notice_->getPosition().y - pad;
  const float x1 = x0 + w + 2 * pad, y1 = y0 + h + 2 * pad;
  const Color4 plate{16, 10, 8, uint8_t(std::lround(190 * fade))};
  const Vertex quad[6] = {{{x0, y0}, plate}, {{x1, y0}, plate}, {{x1, y1}, plate},
                          {{x0, y0}, plate}, {{x1, y1}, plate}, {{x0, y1}, plate}};
  renderer_->drawTriangles(nullptr, quad, 6);
  notice_->visit(*renderer_, Affine{}, uint8_t(std::lround(255 * fade)), colors::white);
  noticeLeft_ -= dt;
}

void Platform::drawFocus() {
  if (director().isInTransition()) return;
  if (std::optional<Rect> ring = focus().ringRect()) drawFocusRing(*renderer_, *ring, seconds_);
}

Vec2 Platform::toDesign(int x, int y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return windowToDesign(float(x), float(y), w, h, director().getVisibleSize());
}

void Platform::updatePointer() {
  std::optional<Vec2> at;
  if (mouseInWindow_ && !fingerDown_ && window_) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Vec2 p = toDesign(x, y);
    if (insideDesignArea(p, director().getVisibleSize())) at = p;
  }
  input().setPointer(at);
  // A hand over what a click would press; the arrow elsewhere, in the bars and while pressing.
  bool hand = at && input().pressableAt(*at);
  if (hand != handShown_) {
    handShown_ = hand;
    // A video driver without system cursors (offscreen) keeps its own.
    if (handCursor_ && arrowCursor_) SDL_SetCursor(hand ? handCursor_ : arrowCursor_);
  }
}

void Platform::advance(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds) || !renderer_) return;  // also NaN
  pendingTime_ += seconds;
  // A tiny tolerance, so that 1.0 s is 60 frames however the seconds were summed.
  auto frames = int64_t(std::floor(pendingTime_ / kHeadlessStep + 1e-6));
  pendingTime_ = std::max(0.0, pendingTime_ - frames * kHeadlessStep);
  for (int64_t i = 0; i < frames && !quit_; ++i) {
    pumpEvents();
    if (background_) continue;  // the frame loop is stopped: time passes, nothing runs
    stepFrame(float(kHeadlessStep));
  }
}

bool Platform::screenshot(const std::string& path) {
  if (!renderer_) return false;
  renderer_->designWidth = director().getVisibleSize().width;
  renderer_->designHeight = director().getVisibleSize().height;
  renderer_->captureNextFrame();
  renderer_->beginFrame(director().getClearColor());
  director().drawScenes(*renderer_);
  drawFocus();
  renderer_->endFrame();
  bool ok = writePng(renderer_->readPixels(), path);
  if (ok) logInfo("platform", "screenshot written to \"" + path + "\"");
  return ok;
}

void Platform::saveScreenshotToDataDir() {
  screenshotRequested_ = false;
  // Named in the player's local time.
  const std::string stamp = formatLocal(realClockNow(), "%Y%m%d-%H%M%S");
  std::string path = dataDir() + "/screenshot-" + stamp + ".png";
  if (!writePng(renderer_->readPixels(), path)) return;
  logInfo("platform", "screenshot written to \"" + path + "\"");
  if (callbacks_.screenshotNotice) showNotice(callbacks_.screenshotNotice(path), 2.0f);
}

float Platform::eventTimeOf(uint32_t timestamp) const {
  // Headless: the simulated time not yet stepped, where a scenario's waits put its events.
  if (options_.headless) return float(pendingTime_);
  const uint32_t at = timestamp != 0 ? timestamp : SDL_GetTicks();
  const auto ms = int32_t(at - frameTicks_);  // the 32-bit tick count may wrap
  double interval = std::clamp(double(director().getAnimationInterval()), 1.0 / 240, 1.0);
  if (!std::isfinite(interval)) interval = 1.0 / 60;
  // No later than the longest step the loop takes (an event queued through a stall).
  return float(std::clamp(ms / 1000.0, 0.0, 4 * interval));
}

void Platform::injectTouch(TouchPhase phase, Vec2 design) {
  const EventTimeScope timed(eventTimeOf(0));
  focus().noteInput(InputKind::Pointer);
  switch (phase) {
    case TouchPhase::Began: input().touchBegan(design); break;
    case TouchPhase::Moved: input().touchMoved(design); break;
    case TouchPhase::Ended: input().touchEnded(design); break;
    case TouchPhase::Cancelled: input().touchCancelled(); break;
  }
}

void Platform::injectBackKey() {
  const EventTimeScope timed(eventTimeOf(0));
  backKey();
}

void Platform::backKey() {
  // While a text box is being edited the back key cancels the edit and goes no further.
  focus().noteInput(InputKind::Keyboard);
  sendBackKey();
}

void Platform::injectKey(NamedKey key) {
  if (key == NamedKey::Back) return backKey();
  injectKeyChange(key, true);
  injectKeyChange(key, false);
}

void Platform::injectKeyChange(NamedKey key, bool down) {
  if (key == NamedKey::Back) return;
  SDL_Keycode code = SDLK_UNKNOWN;
  switch (key) {
    case NamedKey::Up: code = SDLK_UP; break;
    case NamedKey::Down: code = SDLK_DOWN; break;
    case NamedKey::Left: code = SDLK_LEFT; break;
    case NamedKey::Right: code = SDLK_RIGHT; break;
    case NamedKey::Tab:
    case NamedKey::BackTab: code = SDLK_TAB; break;
    case NamedKey::Enter: code = SDLK_RETURN; break;
    case NamedKey::Space: code = SDLK_SPACE; break;
    case NamedKey::Pause: code = SDLK_PAUSE; break;
    case NamedKey::Back: break;
  }
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  e.key.keysym.mod = key == NamedKey::BackTab ? KMOD_LSHIFT : KMOD_NONE;
  handleEvent(e);
}

std::string Platform::takeFocusFault() {
  std::string why = std::move(focusFault_);
  focusFault_.clear();
  if (!why.empty()) return why;
  focus().update();  // as the next key or frame would find it
  return focus().pressFault();
}

void Platform::injectPadButton(PadButton button) {
  injectPadButtonChange(button, true);
  injectPadButtonChange(button, false);
}

void Platform::injectPadButtonChange(PadButton button, bool down) {
  static const SDL_GameControllerButton sdl[kPadButtonCount] = {SDL_CONTROLLER_BUTTON_A,
                                                                SDL_CONTROLLER_BUTTON_B,
                                                                SDL_CONTROLLER_BUTTON_X,
                                                                SDL_CONTROLLER_BUTTON_Y,
                                                                SDL_CONTROLLER_BUTTON_START,
                                                                SDL_CONTROLLER_BUTTON_BACK,
                                                                SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                                SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                                SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                                SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = Uint8(sdl[size_t(button)]);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  handleEvent(e);
}

void Platform::injectPadStick(Vec2 at) {
  auto value = [](float v) { return Sint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)); };
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = value(at.x);
  handleEvent(e);
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  e.caxis.value = value(-at.y);  // SDL's y points down
  handleEvent(e);
}
void Platform::injectText(const std::string& utf8) { input().textInput(utf8); }
void Platform::injectWheel(Vec2 design, float dy) { input().wheel(design, dy); }

void Platform::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
}

void Platform::handleEvent(const SDL_Event& e) {
  const Size design = director().getVisibleSize();
  const EventTimeScope timed(eventTimeOf(e.common.timestamp));
  if (pads_->handleEvent(e)) return;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          if (!options_.headless) enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (!options_.headless) enterForeground();
          break;
        case SDL_WINDOWEVENT_ENTER: mouseInWindow_ = true; break;
        case SDL_WINDOWEVENT_LEAVE: mouseInWindow_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          heldKeys().reset();  // their key-ups go to another window now
          // The button-up may never come to us now: the finger is lifted elsewhere.
          if (fingerDown_) {
            fingerDown_ = false;
            input().touchCancelled();
          }
          break;
        case SDL_WINDOWEVENT_MOVED: rememberPosition(); break;
        case SDL_WINDOWEVENT_EXPOSED:
          // Uncovered: what the window showed may be gone.
          if (renderer_) renderer_->invalidateFrame();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (renderer_) renderer_->invalidateFrame();
          // The renderer reads its output size every frame; only the state file needs it.
          if (!isFullscreen() && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED))
            windowed_.width = e.window.data1, windowed_.height = e.window.data2;
          break;
        default: break;
      }
      break;
    // Mouse and touch screen are one finger: SDL turns touches into mouse events too, so the
    // finger events themselves are left alone.
    // A press in a bar beside the picture reaches nothing.
    case SDL_MOUSEBUTTONDOWN:
      focus().noteInput(InputKind::Pointer);
      input().setTouchScreen(e.button.which == SDL_TOUCH_MOUSEID);
      if (e.button.button == SDL_BUTTON_LEFT) {
        Vec2 p = toDesign(e.button.x, e.button.y);
        if (!insideDesignArea(p, design)) break;
        fingerDown_ = true;
        input().touchBegan(p);
      }
      break;
    case SDL_MOUSEMOTION:
      // A touch screen's synthesised mouse has no pointer to show; a real mouse moving is no
      // touch screen any more.
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        mouseInWindow_ = true;
        input().setTouchScreen(false);
      }
      // The pointer moving hides the focus ring until the next key.
      if (e.motion.xrel != 0 || e.motion.yrel != 0) focus().noteInput(InputKind::Pointer);
      if (fingerDown_) input().touchMoved(toDesign(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
        fingerDown_ = false;
        input().touchEnded(toDesign(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      float dy = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      Vec2 p = toDesign(x, y);
      if (dy != 0 && insideDesignArea(p, design)) input().wheel(p, dy);
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = e.key.keysym.sym;
      if (auto held = heldKeyOf(key); held && !input().hasTextFocus())
        heldKeys().changed(*held, true);
      if (key == SDLK_F11 && !e.key.repeat) {
        setFullscreen(!isFullscreen());
      } else if (key == SDLK_F12 && !e.key.repeat) {
        screenshotRequested_ = true;  // written from the next drawn frame
      } else if (auto move = focusMoveOf(e.key.keysym);
                 move && input().hasTextFocus() && key != SDLK_LEFT && key != SDLK_RIGHT) {
        // Up, Down and Tab leave the text box (its edit kept, as a tap elsewhere does).
        input().clearTextFocus();
        focus().move(*move, InputKind::Keyboard);
      } else if (input().hasTextFocus()) {
        focus().noteInput(InputKind::Keyboard);
        switch (key) {
          case SDLK_BACKSPACE: input().editKey(EditKey::Backspace); break;
          case SDLK_DELETE: input().editKey(EditKey::Delete); break;
          case SDLK_LEFT: input().editKey(EditKey::Left); break;
          case SDLK_RIGHT: input().editKey(EditKey::Right); break;
          case SDLK_HOME: input().editKey(EditKey::Home); break;
          case SDLK_END: input().editKey(EditKey::End); break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER: input().editKey(EditKey::Enter); break;
          default: break;
        }
      } else if (move) {
        focus().move(*move, InputKind::Keyboard);  // held, the system's key repeat moves on
      } else if (int code = tapKeyCode(key); code != 0) {
        if (e.key.repeat) break;
        if (keyPressing_ == 0 && focus().pressBegan(InputKind::Keyboard)) keyPressing_ = code;
        else input().keyPressed(code);
      } else {
        focus().noteInput(InputKind::Keyboard);
      }
      break;
    }
    case SDL_KEYUP: {
      SDL_Keycode key = e.key.keysym.sym;
      if (auto held = heldKeyOf(key)) heldKeys().changed(*held, false);
      // Escape is the back key (or cancels an edit); Backspace only while no text box takes it.
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) backKey();
      else if (key == SDLK_BACKSPACE && !input().hasTextFocus()) input().keyReleased(kKeyBack);
      else if (key == SDLK_PAUSE) input().keyReleased(kKeyPause);
      else if (int code = tapKeyCode(key); code != 0 && code == keyPressing_) {
        keyPressing_ = 0;
        focus().pressEnded();
      } else if (code != 0 && !input().hasTextFocus()) input().keyReleased(code);
      break;
    }
    case SDL_TEXTINPUT: input().textInput(e.text.text); break;
    case SDL_TEXTEDITING: input().textEditing(e.edit.text, e.edit.start); break;
    default: break;
  }
}

int Platform::run() {
  if (!renderer_) return 1;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  auto now = [&] { return double(SDL_GetPerformanceCounter()) / double(freq); };
  // Vsync paces the loop only when the display runs at about 60 Hz and presenting really waits;
  // otherwise the loop sleeps to the frame interval. It never spins.
  bool paceByVsync = false;
  if (renderer_->hasVsync()) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0)
      paceByVsync = mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
  }
  int fastFrames = 0;
  FrameStats smoothness;  // what the player saw: hitches as they come, a summary at the end
  double last = now();
  double deadline = last;  // when the next frame is due (sleeping limiter)
  // The work of each frame (events, step, drawing), summed up in the log at the end: what a
  // frame costs on this machine, whatever the pacing.
  std::vector<float> workMs;
  long long outcomes[3] = {0, 0, 0};  // frames drawn whole, in part, not at all
  double partShare = 0;               // of the frames drawn in part, the share of pixels drawn
  while (!quit_) {
    if (background_) {
      // Minimised or hidden: sleep in the event queue until something happens.
      SDL_Event e;
      if (SDL_WaitEvent(&e)) handleEvent(e);
      else SDL_Delay(100);  // the queue failed: still no spinning while away
      pumpEvents();
      last = deadline = now();  // no time passes for the game while away
      continue;
    }
    double start = now();
    pumpEvents();
    if (quit_ || background_) continue;
    // Even a nonsense interval must not make the loop spin.
    double interval = std::clamp(double(director().getAnimationInterval()), 1.0 / 240, 1.0);
    if (!std::isfinite(interval)) interval = 1.0 / 60;
    // Real elapsed time, bounded so a stall (a drag of the window) is not one huge step.
    float dt = float(std::clamp(start - last, 0.0, 4 * interval));
    if (std::string hitch = smoothness.addGap(start - last); !hitch.empty())
      logInfo("platform", hitch);
    last = start;
    stepFrame(dt);
    outcomes[int(renderer_->lastOutcome())]++;
    if (renderer_->lastOutcome() == FrameOutcome::Partial)
      partShare += double(renderer_->lastDrawnPixels()) /
                   std::max(1.0, double(renderer_->outputWidth()) * renderer_->outputHeight());
    double spent = now() - start;
    if (workMs.size() < 1000000) workMs.push_back(float(spent * 1000));
    if (paceByVsync) {
      // A present that does not wait (some drivers) would make the loop spin: fall back.
      fastFrames = spent < interval / 2 ? fastFrames + 1 : 0;
      if (fastFrames > 30) {
        paceByVsync = false;
        logInfo("platform", "vsync does not pace frames here; sleeping instead");
      }
    }
    if (!paceByVsync) {
      // Deadlines, not fixed sleeps: the millisecond grain of SDL_Delay then evens out.
      deadline += interval;
      double wait = deadline - now();
      if (wait > 0) SDL_Delay(Uint32(wait * 1000));
      else if (wait < -interval) deadline = now();  // far behind: do not race to catch up
    }
  }
  logFrameWork(workMs);
  logInfo("platform", smoothness.summary());
  logInfo("platform",
          std::to_string(outcomes[0]) + " frames drawn whole, " + std::to_string(outcomes[1]) +
              " in part (" +
              std::to_string(int(std::lround(100 * partShare / std::max(1LL, outcomes[1])))) +
              " % of their pixels), " + std::to_string(outcomes[2]) +
              " not at all (nothing changed)");
  return 0;
}

void logFrameWork(std::vector<float> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  char line[160];
  std::snprintf(line, sizeof line,
                "%zu frames; work per frame: median %.1f ms, 99%% under %.1f ms, longest %.1f ms",
                ms.size(), double(at(0.5)), double(at(0.99)), double(ms.back()));
  logInfo("platform", line);
}

}  // namespace eng
