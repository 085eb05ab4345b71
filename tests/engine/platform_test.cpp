// The platform layer in SDL's offscreen video driver: the simulated clock, screenshots, the life
// cycle, window-to-design conversion, SDL events turned into the engine's input, and the window
// state remembered between starts.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {


TEST(WindowStateTest, RoundTripAndBadFiles) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  std::string path = (dir / "window.ini").string();
  EXPECT_FALSE(loadWindowState(path).has_value()) << "no file yet";

  ASSERT_TRUE(saveWindowState(path, {.width = 1234, .height = 777, .fullscreen = true}));
  auto back = loadWindowState(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 1234);
  EXPECT_EQ(back->height, 777);
  EXPECT_TRUE(back->fullscreen);
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  struct Case {
    const char* text;
    bool valid;
    int width, height;
  };
  const Case cases[] = {
      {"width=100\nheight=50\nfullscreen=0\n", true, kMinWindowWidth, kMinWindowHeight},
      {"width=800\r\nheight=600\r\n", true, 800, 600},
      {"width=-5\nheight=600\n", false, 0, 0},
      {"width=abc\nheight=600\n", false, 0, 0},
      {"width=99999999\nheight=600\n", false, 0, 0},
      {"height=600\n", false, 0, 0},
      {"", false, 0, 0},
  };
  setLogQuiet(true);
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::trunc) << c.text;
    auto s = loadWindowState(path);
    EXPECT_EQ(s.has_value(), c.valid) << c.text;
    if (s && c.valid) {
      EXPECT_EQ(s->width, c.width) << c.text;
      EXPECT_EQ(s->height, c.height) << c.text;
    }
  }
  setLogQuiet(false);
}

TEST(WindowStateTest, PositionRoundTripsAndNeedsBothCoordinates) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  std::string path = (dir / "window.ini").string();
  ASSERT_TRUE(saveWindowState(path, {.width = 800, .height = 600, .x = -1600, .y = 40}));
  auto back = loadWindowState(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->x, -1600) << "a display left of the first has negative x";
  EXPECT_EQ(back->y, 40);
  ASSERT_TRUE(saveWindowState(path, {.width = 800, .height = 600}));
  back = loadWindowState(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->x.has_value()) << "no place known: none written";

  struct Case {
    const char* name;
    const char* text;
    bool valid;
    std::optional<int> x, y;
  };
  const Case cases[] = {
      {"both", "width=800\nheight=600\nx=10\ny=-20\n", true, 10, -20},
      {"x_alone_dropped", "width=800\nheight=600\nx=10\n", true, std::nullopt, std::nullopt},
      {"minus_in_size", "width=-800\nheight=600\nx=10\ny=20\n", false, {}, {}},
      {"bare_minus", "width=800\nheight=600\nx=-\ny=20\n", false, {}, {}},
      {"huge_position", "width=800\nheight=600\nx=12345678\ny=20\n", false, {}, {}},
  };
  setLogQuiet(true);
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::trunc) << c.text;
    auto s = loadWindowState(path);
    EXPECT_EQ(s.has_value(), c.valid) << c.name;
    if (s && c.valid) {
      EXPECT_EQ(s->x, c.x) << c.name;
      EXPECT_EQ(s->y, c.y) << c.name;
    }
  }
  setLogQuiet(false);
}

// A state written on other screens opens on these: sizes shrink to the display, places move
// onto it, a window on a display that is gone comes back to the middle of the first one.
struct FitCase {
  // Also becomes the last part of the generated test's name, so it must be unique in the table and
  // use only letters, digits and underscores.
  const char* name;
  WindowState in;
  std::vector<DisplayArea> displays;
  WindowState out;
};
// GoogleTest finds this overload through the type's namespace and prints the case by its name in
// failure messages, instead of dumping the bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose: it only ties the parameter type to the test body and to the table of cases.
class FitToDisplays : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToDisplays, Fits) {
  const FitCase& c = GetParam();
  WindowState got = fitToDisplays(c.in, c.displays);
  EXPECT_EQ(got.width, c.out.width);
  EXPECT_EQ(got.height, c.out.height);
  EXPECT_EQ(got.x, c.out.x);
  EXPECT_EQ(got.y, c.out.y);
  // Compared with the input and not with c.out, so the expected states can leave fullscreen unset,
  // as full_screen_kept does.
  EXPECT_EQ(got.fullscreen, c.in.fullscreen) << "full screen is not the fitting's business";
}

// Fields are x, y, width and height. The left monitor spans x from -1920 to 0, so it ends exactly
// where the laptop's display begins and the two never overlap.
const DisplayArea kLaptop{0, 0, 1366, 740};
const DisplayArea kLeftMonitor{-1920, 0, 1920, 1050};
// hanging_off_the_right is pushed back until it fits: x = 1366 - 960 = 406 and y = 740 - 640 =
// 100. left_monitor_unplugged spans x from -1500 to -300, touches no display, and so loses its
// position while its height shrinks from 800 to 740. In far_away_corner, x + width exceeds the
// range of a 32-bit int, so the overlap must not be worked out in plain int arithmetic. With an
// empty display list the state passes through unchanged, and a display of zero size is ignored.
INSTANTIATE_TEST_SUITE_P(
    Window, FitToDisplays,
    ::testing::Values(
        FitCase{"fits_as_it_is", {.width = 960, .height = 640, .x = 100, .y = 50}, {kLaptop},
                {.width = 960, .height = 640, .x = 100, .y = 50}},
        FitCase{"centred_stays_centred", {.width = 960, .height = 640}, {kLaptop},
                {.width = 960, .height = 640}},
        FitCase{"too_big_unplaced", {.width = 999999, .height = 999999}, {kLaptop},
                {.width = 1366, .height = 740}},
        FitCase{"too_big_and_placed", {.width = 3000, .height = 2000, .x = 10, .y = 10},
                {kLaptop}, {.width = 1366, .height = 740, .x = 0, .y = 0}},
        FitCase{"hanging_off_the_right", {.width = 960, .height = 640, .x = 1000, .y = 300},
                {kLaptop}, {.width = 960, .height = 640, .x = 406, .y = 100}},
        FitCase{"on_the_left_monitor", {.width = 1200, .height = 800, .x = -1500, .y = 100},
                {kLaptop, kLeftMonitor}, {.width = 1200, .height = 800, .x = -1500, .y = 100}},
        FitCase{"left_monitor_unplugged", {.width = 1200, .height = 800, .x = -1500, .y = 100},
                {kLaptop}, {.width = 1200, .height = 740}},
        FitCase{"far_away_corner", {.width = 960, .height = 640, .x = 2147483000, .y = 0},
                {kLaptop}, {.width = 960, .height = 640}},
        FitCase{"display_below_the_minimum", {.width = 960, .height = 640}, {{0, 0, 400, 300}},
                {.width = 400, .height = 300}},
        FitCase{"full_screen_kept", {.width = 5000, .height = 640, .fullscreen = true},
                {kLaptop}, {.width = 1366, .height = 640}},
        FitCase{"no_display_known", {.width = 5000, .height = 4000, .x = 7, .y = 8}, {},
                {.width = 5000, .height = 4000, .x = 7, .y = 8}},
        FitCase{"empty_display_skipped", {.width = 960, .height = 640, .x = 5, .y = 5},
                {{0, 0, 0, 0}, kLaptop}, {.width = 960, .height = 640, .x = 5, .y = 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameWorkTest, TheLoopSumsUpItsFramesInOneLine) {
  std::vector<std::string> lines;
  eng::setLogSink([&](eng::LogLevel, const std::string& module, const std::string& m) {
    lines.push_back(module + ": " + m);
  });
  std::vector<float> ms;
  for (int i = 1; i <= 200; ++i) ms.push_back(float(i % 100) / 10);  // 0.0 to 9.9, twice
  ms.push_back(31.5f);
  eng::logFrameWork(ms);
  eng::logFrameWork({});  // nothing run, nothing said
  eng::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(
      lines[0],
      "platform: 201 frames; work per frame: median 5.0 ms, 99% under 9.9 ms, longest 31.5 ms");
}

// The design area's corners are where the picture's corners are drawn: the whole window on a
// 3:2 window, between the bars on any other shape. Points in the bars map outside the area.
TEST(WindowToDesignTest, PictureCornersAreDesignCornersOnAnyShape) {
  struct Case {
    const char* name;
    int w, h;
    float x0, y0, x1, y1;  // the picture's corners in window pixels (top-left, bottom-right)
  };
  // At 960 x 480 the scale is 480 / 320 = 1.5, the picture is 720 wide and (960 - 720) / 2 = 120
  // is left on each side. At 800 x 600 the picture is 533.333 high and the bar would be 33.333,
  // but the expected top is 33 and the bottom 33 + 533.333 = 566.333: the offset is a whole pixel
  // while the height keeps its fraction.
  const Case cases[] = {
      {"3:2", 960, 640, 0, 0, 960, 640},
      {"2:1, bars left and right", 960, 480, 120, 0, 840, 480},
      {"4:3, bars above and below", 800, 600, 0, 33, 800, 566.333f},
      {"16:9", 1920, 1080, 150, 0, 1770, 1080},
  };
  const Size d{480, 320};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Window y grows downwards and design y upwards, so the top-left corner has to come out at y =
    // 320 and the bottom-right one at y = 0.
    Vec2 tl = windowToDesign(c.x0, c.y0, c.w, c.h, d), br = windowToDesign(c.x1, c.y1, c.w, c.h, d);
    EXPECT_NEAR(tl.x, 0, 1e-3);
    EXPECT_NEAR(tl.y, 320, 1e-3);
    EXPECT_NEAR(br.x, 480, 1e-3);
    EXPECT_NEAR(br.y, 0, 1e-3);
    Vec2 mid = windowToDesign((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2, c.w, c.h, d);
    EXPECT_NEAR(mid.x, 240, 1e-3);
    EXPECT_NEAR(mid.y, 160, 1e-3);
    EXPECT_TRUE(insideDesignArea(mid, d));
    EXPECT_TRUE(insideDesignArea(tl, d)) << "the edges belong to the area";
    // A pixel in the bar beside (or above) the picture.
    Vec2 bar = c.x0 > 0 ? windowToDesign(c.x0 / 2, c.h / 2.f, c.w, c.h, d)
                        : windowToDesign(c.w / 2.f, c.y0 / 2, c.w, c.h, d);
    // On the 3:2 window there is no bar: y0 / 2 is then 0, and the point lies on the picture's top
    // edge, which counts as inside.
    if (c.x0 > 0 || c.y0 > 0) {
      EXPECT_FALSE(insideDesignArea(bar, d));
    }
  }
}

// A headless run needs neither a display nor a sound card, even when the environment names no
// drivers: it picks the offscreen video driver and the dummy audio driver itself.
TEST(HeadlessDrivers, NoDisplayAndNoSoundDeviceAreLookedFor) {
  std::string video = SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "";
  std::string audio = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  setDataDir(dir.string());
  {
    Platform p;
    ASSERT_TRUE(p.init({.headless = true}));
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SDL_ResetHints();
  if (!video.empty()) setenv("SDL_VIDEODRIVER", video.c_str(), 1);
  if (!audio.empty()) setenv("SDL_AUDIODRIVER", audio.c_str(), 1);
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    setAssetRoot(dir_.string());
    setDataDir((dir_ / "data").string());
    PlatformCallbacks cb;
    cb.onEnterBackground = [this] {
      backgrounds_++;
      director().pause();
    };
    cb.onEnterForeground = [this] {
      foregrounds_++;
      director().resume();
    };
    ASSERT_TRUE(platform_.init({.headless = true}, cb));
    scene_ = Scene::create();
    director().runWithScene(scene_);
  }
  void TearDown() override {
    director().reset();
    input().reset();
    scene_.reset();
    platform_.shutdown();
  }

  testsupport::TempFolder tmp_;
  fs::path dir_;
  Platform platform_;
  ScenePtr scene_;
  int backgrounds_ = 0, foregrounds_ = 0;
};

TEST_F(HeadlessTest, AdvanceRunsExactFramesOfASixtiethWithNoRealWaiting) {
  // The default headless frame is twice the 480 x 320 design area, which is why the other tests
  // here turn design units into pixels by doubling.
  EXPECT_EQ(platform_.framePixelWidth(), 960);
  EXPECT_EQ(platform_.framePixelHeight(), 640);
  int calls = 0;
  float seen = 0;
  // An interval of 0 asks for a call in every frame, so calls has to match the frame count and the
  // sum of dt the simulated time.
  scene_->schedule([&](float dt) { calls++, seen += dt; }, 0, "count");
  Uint64 before = SDL_GetTicks64();
  platform_.advance(1.0);
  EXPECT_EQ(platform_.frameCount(), 60u);
  EXPECT_EQ(calls, 60);
  EXPECT_NEAR(seen, 1.0f, 1e-4f);
  EXPECT_LT(SDL_GetTicks64() - before, 900u) << "a simulated second takes no real second";

  // A quarter of a second is 15 frames, so four of them add the same 60 as one full second and
  // rounding must not lose a frame on the way.
  for (int i = 0; i < 4; ++i) platform_.advance(0.25);
  EXPECT_EQ(platform_.frameCount(), 120u);
  // Less than a frame waits for the rest.
  platform_.advance(0.01);
  // A frame is 1/60 = 0.01667 s. The first 0.01 s is too short and is carried over; the second
  // makes 0.02 s, which runs one frame and leaves about 0.0033 s.
  EXPECT_EQ(platform_.frameCount(), 120u);
  platform_.advance(0.01);
  EXPECT_EQ(platform_.frameCount(), 121u);
  platform_.advance(2.5);
  // 2.5 s are 150 frames, and the small remainder carried from before is not enough for another
  // one: 121 + 150 = 271.
  EXPECT_EQ(platform_.frameCount(), 271u);
  // Nonsense durations run nothing and leave the carried remainder alone.
  for (double bad : {-1.0, 0.0, std::nan(""), HUGE_VAL}) platform_.advance(bad);
  EXPECT_EQ(platform_.frameCount(), 271u);
  platform_.advance(1.0 / 60);
  // An ordinary frame still runs afterwards. Had NaN or infinity got into the carried time, the
  // count would not go up by exactly one here.
  EXPECT_EQ(platform_.frameCount(), 272u);
}

TEST_F(HeadlessTest, BackgroundStopsTheFrameLoopUntilForeground) {
  int calls = 0;
  scene_->schedule([&](float) { calls++; }, 0, "count");
  platform_.advance(0.5);
  platform_.enterBackground();
  platform_.enterBackground();  // told twice, acted on once
  EXPECT_EQ(backgrounds_, 1);
  platform_.advance(1.0);
  // The 30 calls are those of the first half second. The second spent in the background is dropped
  // and not saved up, so the half second after the return brings the count to 60 and not to 120.
  EXPECT_EQ(calls, 30) << "no frames while in the background";
  platform_.enterForeground();
  EXPECT_EQ(foregrounds_, 1);
  platform_.advance(0.5);
  EXPECT_EQ(calls, 60);
}

// A screenshot shows the current frame: the design area stretched over 960 x 640, y up.
TEST_F(HeadlessTest, ScreenshotWritesTheCurrentFrame) {
  auto red = Sprite::createSolid({240, 160}, {255, 0, 0, 255});
  // With the anchor at (0, 0) the position names the sprite's bottom-left corner, so red fills the
  // lower left quarter. Blue is anchored at (1, 1) and hangs from the top-right corner instead.
  red->setAnchorPoint({0, 0});
  red->setPosition(0, 0);
  scene_->addChild(red);
  auto blue = Sprite::createSolid({120, 80}, {0, 0, 255, 255});
  blue->setAnchorPoint({1, 1});
  blue->setPosition(480, 320);
  scene_->addChild(blue);
  platform_.advance(0.1);
  std::string path = (dir_ / "shot.png").string();
  ASSERT_TRUE(platform_.screenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  // In RGBA32 the bytes lie in memory as R, G, B, A on every machine, so at() can read them by
  // index whatever format the PNG was loaded in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(s->w, 960);
  ASSERT_EQ(s->h, 640);
  auto at = [&](int x, int y) {
    // Rows are stepped by pitch and not by width * 4, because SDL may pad them.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(10, 630), (std::vector<int>{255, 0, 0})) << "bottom-left is red";
  // Red covers 240 x 160 units, which is x from 0 to 479 and y from 320 to 639 in pixels. This
  // point is just within its inner corner and the next one just beyond it, so an edge that is off
  // by a few pixels is noticed.
  EXPECT_EQ(at(479, 321), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(at(481, 319), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(at(950, 10), (std::vector<int>{0, 0, 255})) << "top-right is blue";
  EXPECT_EQ(at(10, 10), (std::vector<int>{0, 0, 0}));
  SDL_FreeSurface(s);
  setLogQuiet(true);
  // A folder that does not exist has to come back as false, and the caller is left to deal with
  // it.
  EXPECT_FALSE(platform_.screenshot((dir_ / "no/such/dir/x.png").string()));
  setLogQuiet(false);
}

// Stands in for a text box and records what it is given. It never gives up the focus by itself, so
// the tests clear it explicitly.
struct FocusTarget : TextInputTarget {
  std::string text;
  std::vector<EditKey> keys;
  void onTextInput(const std::string& utf8) override { text += utf8; }
  void onEditKey(EditKey key) override { keys.push_back(key); }
};

// Starts from a zeroed event, so the key carries no modifiers and is not a repeat. Only the key
// code is filled in; the scancode stays 0.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

TEST_F(HeadlessTest, KeysReachTheSceneOrTheFocusedTextBox) {
  std::vector<int> released;
  scene_->setKeyReleasedCallback([&](int code) { released.push_back(code); });

  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_BACKSPACE));
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_a));
  EXPECT_EQ(released, (std::vector<int>{kKeyBack, kKeyBack}));

  auto box = std::make_shared<FocusTarget>();
  input().setTextFocus(box);
  released.clear();
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_BACKSPACE));
  EXPECT_TRUE(released.empty()) << "Backspace edits the text box then";
  EXPECT_EQ(box->keys, (std::vector<EditKey>{EditKey::Backspace}));
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
  platform_.injectBackKey();
  EXPECT_TRUE(released.empty()) << "Escape cancels the edit and goes no further";
  EXPECT_EQ(box->keys,
            (std::vector<EditKey>{EditKey::Backspace, EditKey::Escape, EditKey::Escape}));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "Blade \xC3\xA9", sizeof text.text.text);
  platform_.handleEvent(text);
  platform_.injectText("!");
  EXPECT_EQ(box->text, "Blade \xC3\xA9!");
  input().clearTextFocus();
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_EQ(released, (std::vector<int>{kKeyBack})) << "without a text box Escape is the back key";
}

// Space and Enter reach the scene as they go down (auto-repeat left out) and as they come up;
// a focused text box keeps Enter to itself and Space for its text.
TEST_F(HeadlessTest, SpaceAndEnterReachTheSceneAsTapKeys) {
  std::vector<int> pressed, released;
  scene_->setKeyPressedCallback([&](int code) { pressed.push_back(code); });
  scene_->setKeyReleasedCallback([&](int code) { released.push_back(code); });
  // SDL sends further key-down events with repeat set while a key is held. This one goes in
  // between the real press and the release of Space and must add nothing to pressed.
  SDL_Event repeat = keyEvent(SDL_KEYDOWN, SDLK_SPACE);
  repeat.key.repeat = 1;

  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
  platform_.handleEvent(repeat);
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_SPACE));
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_RETURN));
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER));
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_RETURN));
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_a));
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
  // The two Enters are the main key and the keypad key, which share one code. The letter and
  // Escape are absent: Escape means "back" only when it comes up.
  EXPECT_EQ(pressed, (std::vector<int>{kKeySpace, kKeyEnter, kKeyEnter}));
  EXPECT_EQ(released, (std::vector<int>{kKeySpace, kKeyEnter}));

  auto box = std::make_shared<FocusTarget>();
  input().setTextFocus(box);
  pressed.clear();
  released.clear();
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_SPACE));
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_RETURN));
  platform_.handleEvent(keyEvent(SDL_KEYUP, SDLK_RETURN));
  EXPECT_TRUE(pressed.empty());
  EXPECT_TRUE(released.empty());
  // One entry for Enter, from the key going down; its release adds none. Space leaves no edit key
  // because its character arrives as a separate SDL_TEXTINPUT event, which this test does not
  // send.
  EXPECT_EQ(box->keys, (std::vector<EditKey>{EditKey::Enter}));
  input().clearTextFocus();
}

// Headless, an event happens where the simulated clock stands: the time not yet stepped as
// frames after the last one, so a scenario's sub-frame waits place its keys and touches inside
// a frame, the same on every run. Outside an event the time reads 0.
TEST_F(HeadlessTest, EventsCarryTheSimulatedTimeSinceTheLastFrame) {
  std::vector<float> keys, touches;
  scene_->setKeyPressedCallback([&](int) { keys.push_back(input().eventTime()); });
  TouchListener listener;
  listener.began = [&](const Touch& t) {
    touches.push_back(t.time);
    return true;
  };
  listener.moved = [&](const Touch& t) { touches.push_back(t.time); };
  listener.ended = [&](const Touch& t) { touches.push_back(t.time); };
  listener.owner = scene_;
  scene_->addTouchListener(listener);

  platform_.advance(3 / 60.0 + 0.004);
  platform_.injectKey(NamedKey::Space);
  platform_.injectTouch(TouchPhase::Began, {100, 100});
  platform_.advance(0.01);  // 0.014: still inside the frame
  platform_.injectTouch(TouchPhase::Moved, {120, 100});
  platform_.advance(0.005);  // 0.019: a frame ran, 0.0023 after it
  platform_.injectTouch(TouchPhase::Ended, {120, 100});
  EXPECT_EQ(platform_.frameCount(), 4u);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_NEAR(keys[0], 0.004f, 1e-5f);
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_NEAR(touches[0], 0.004f, 1e-5f);
  EXPECT_NEAR(touches[1], 0.014f, 1e-5f);
  EXPECT_NEAR(touches[2], 0.019f - 1 / 60.0f, 1e-5f);
  EXPECT_EQ(input().eventTime(), 0.0f);
}

// Mouse clicks in window pixels reach the button under them in design units (y flipped).
TEST_F(HeadlessTest, MouseIsOneFingerInDesignUnits) {
  Image img;
  img.width = 48;
  img.height = 32;
  img.rgba.assign(48 * 32 * 4, 255);
  ASSERT_TRUE(writePng(img, (dir_ / "bt.png").string()));
  auto button = Button::create("bt.png");
  button->setPosition(60, 280);  // near the top-left corner, 48 x 32 units
  scene_->addChild(button);
  std::vector<TouchEventType> events;
  button->addTouchEventListener([&](Node*, TouchEventType t) { events.push_back(t); });

  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    platform_.handleEvent(e);
  };
  // (60, 280) design = (120, 80) window pixels at 960 x 640.
  mouse(SDL_MOUSEBUTTONDOWN, 120, 80);
  // (122, 82) is (61, 279) in design units, still on the button, so the release counts as Ended
  // and not as Canceled.
  mouse(SDL_MOUSEMOTION, 122, 82);
  mouse(SDL_MOUSEBUTTONUP, 122, 82);
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                 TouchEventType::Ended}));
  events.clear();
  // The same spot mirrored vertically is not the button.
  mouse(SDL_MOUSEBUTTONDOWN, 120, 560);
  // Pixel y = 560 is 320 - 560 / 2 = 40 in design units, far below the button at 280. This press
  // would hit only if the flip of y were missing.
  mouse(SDL_MOUSEBUTTONUP, 120, 560);
  EXPECT_TRUE(events.empty());
  // Motion without a pressed button is no touch.
  mouse(SDL_MOUSEMOTION, 120, 80);
  EXPECT_TRUE(events.empty());
  // Losing the window's focus mid-press cancels: the lift may happen where we cannot see it.
  mouse(SDL_MOUSEBUTTONDOWN, 120, 80);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  platform_.handleEvent(focus);
  mouse(SDL_MOUSEBUTTONUP, 120, 80);
  // Exactly two events: the loss of focus has already closed the touch, so the button-up that
  // follows finds nothing to end.
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Canceled}));
  events.clear();
  // The injection the scenario runner uses goes through the same dispatch.
  platform_.injectTouch(TouchPhase::Began, {60, 280});
  platform_.injectTouch(TouchPhase::Ended, {60, 280});
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
}

// F12 writes the next frame into the data folder.
TEST_F(HeadlessTest, F12SavesAScreenshotIntoTheDataFolder) {
  auto red = Sprite::createSolid({480, 320}, {255, 0, 0, 255});
  red->setAnchorPoint({0, 0});
  scene_->addChild(red);
  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_F12));
  platform_.advance(1.0 / 60);
  std::vector<fs::path> shots;
  for (auto& entry : fs::directory_iterator(dir_ / "data"))
    if (entry.path().extension() == ".png") shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].filename().string().rfind("screenshot-", 0), 0u);
  SDL_Surface* s = IMG_Load(shots[0].c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 960);
  SDL_FreeSurface(s);
  platform_.advance(1.0 / 60);
  size_t count = 0;
  for (auto& entry : fs::directory_iterator(dir_ / "data"))
    count += entry.path().extension() == ".png";
  EXPECT_EQ(count, 1u) << "one press, one picture";
}

// Builds a window event with every other field, the window id included, left at zero.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// A headless run has no window the player could minimise: its life cycle comes from the caller.
TEST_F(HeadlessTest, HiddenWindowEventsAreNotTheBackground) {
  platform_.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(backgrounds_, 0);
  EXPECT_FALSE(platform_.inBackground());
}

// A desktop window (offscreen driver) remembers its size and full-screen state. The software
// renderer keeps the GL stack out of the test.
TEST(DesktopWindowTest, SizeIsRememberedForTheNextStart) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  setDataDir(dir.string());
  setConfigDir(dir.string());
  {
    Platform p;
    ASSERT_TRUE(p.init(
        {.windowWidth = 800, .windowHeight = 500, .vsync = false, .softwareRenderer = true}));
    EXPECT_EQ(p.framePixelWidth(), 800);
    EXPECT_EQ(p.framePixelHeight(), 500);
    EXPECT_FALSE(p.isFullscreen());
  }
  auto saved = loadWindowState((dir / "window.ini").string());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->width, 800);
  EXPECT_EQ(saved->height, 500);
  EXPECT_FALSE(saved->fullscreen);
  {
    Platform p;
    ASSERT_TRUE(p.init({.vsync = false, .softwareRenderer = true}));
    EXPECT_EQ(p.framePixelWidth(), 800) << "the remembered size, not the default";
    EXPECT_EQ(p.framePixelHeight(), 500);
    p.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_F11));
    EXPECT_TRUE(p.isFullscreen()) << "F11 toggles full screen";
  }
  saved = loadWindowState((dir / "window.ini").string());
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->fullscreen);
  EXPECT_EQ(saved->width, 800) << "the windowed size is kept for leaving full screen";
  {
    Platform p;
    ASSERT_TRUE(p.init({.vsync = false, .softwareRenderer = true}));
    EXPECT_TRUE(p.isFullscreen()) << "full screen again at the next start";
    p.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_F11));
    EXPECT_FALSE(p.isFullscreen());
  }
  {
    Platform p;
    ASSERT_TRUE(p.init(
        {.windowWidth = 300, .windowHeight = 200, .vsync = false, .softwareRenderer = true}));
    EXPECT_EQ(p.framePixelWidth(), kMinWindowWidth) << "never below the minimum";
  }
}

// A remembered size beyond what the display can show is clamped, never a start that fails
// until the file is deleted; a place on no display opens in the middle.
TEST(DesktopWindowTest, ARememberedSizeBeyondTheDisplayStillOpens) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  setDataDir(dir.string());
  setConfigDir(dir.string());
  std::ofstream(dir / "window.ini")
      << "width=200000\nheight=150000\nfullscreen=0\nx=-90000\ny=-90000\n";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0) << SDL_GetError();
  {
    Platform p;
    ASSERT_TRUE(p.init({.vsync = false, .softwareRenderer = true}));
    EXPECT_LE(p.framePixelWidth(), display.w);
    EXPECT_LE(p.framePixelHeight(), display.h);
    EXPECT_GE(p.framePixelWidth(), std::min(kMinWindowWidth, display.w));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  auto saved = loadWindowState((dir / "window.ini").string());
  ASSERT_TRUE(saved.has_value());
  EXPECT_LE(saved->width, display.w) << "the fitted size is what is remembered next";
  if (saved->x) {
    EXPECT_GE(*saved->x, display.x) << "and the window was on the display";
    EXPECT_GE(*saved->y, display.y);
  }
}

// The desktop loop: minimised is the background (it then waits on events), restored the
// foreground, and a window close ends the loop.
// In a window an event is timed by its SDL timestamp from the last frame step, within the
// longest step the loop takes; one of ours (no timestamp) happens now.
TEST(DesktopWindowTest, EventsAreTimedByTheirTimestampsFromTheLastFrame) {
  testsupport::TempFolder dirFolder;
  setDataDir(dirFolder.path().string());
  setConfigDir(dirFolder.path().string());
  Platform p;
  ASSERT_TRUE(p.init({.vsync = false, .softwareRenderer = true, .rememberWindow = false}));
  auto scene = Scene::create();
  director().runWithScene(scene);
  std::vector<float> times;
  scene->setKeyPressedCallback([&](int) { times.push_back(input().eventTime()); });
  auto press = [&](Uint32 timestamp) {
    SDL_Event e = keyEvent(SDL_KEYDOWN, SDLK_SPACE);
    e.key.timestamp = timestamp;
    p.handleEvent(e);
    e.type = SDL_KEYUP;
    p.handleEvent(e);
  };
  const Uint32 before = SDL_GetTicks();
  p.stepFrame(1 / 60.0f);
  const Uint32 after = SDL_GetTicks();
  press(after + 12);                   // 12 ms after the step, give or take the step's own time
  press(before > 0 ? before - 1 : 0);  // queued before the step: at the step
  press(after + 5000);                 // a stall: no later than four frames
  ASSERT_EQ(times.size(), 3u);
  EXPECT_GE(times[0], 0.012f - 1e-4f);
  EXPECT_LE(times[0], 0.012f + (after - before) / 1000.0f + 1e-4f);
  EXPECT_EQ(times[1], 0.0f);
  EXPECT_NEAR(times[2], 4 / 60.0f, 1e-5f);
  director().reset();
  p.shutdown();
}

TEST(DesktopWindowTest, LoopFollowsTheWindowAndEndsOnClose) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  setDataDir(dir.string());
  setConfigDir(dir.string());
  int backgrounds = 0, foregrounds = 0;
  Platform p;
  PlatformCallbacks cb;
  cb.onEnterBackground = [&] { backgrounds++; };
  cb.onEnterForeground = [&] { foregrounds++; };
  ASSERT_TRUE(p.init({.vsync = false, .softwareRenderer = true, .rememberWindow = false}, cb));
  auto scene = Scene::create();
  director().runWithScene(scene);
  uint64_t framesWhileAway = 0;
  scene->schedule(
      [&](float) {
        if (p.inBackground()) framesWhileAway++;
      },
      0, "watch");
  SDL_Event e = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  SDL_PushEvent(&e);
  e = windowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_PushEvent(&e);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(p.run(), 0);
  EXPECT_TRUE(p.quitRequested());
  EXPECT_EQ(backgrounds, 1);
  EXPECT_EQ(foregrounds, 1);
  EXPECT_EQ(framesWhileAway, 0u);
  EXPECT_FALSE(fs::exists(dir / "window.ini")) << "not remembered when told not to";
  director().reset();
  p.shutdown();
}

}  // namespace

namespace {

// A picture of w x h white pixels written under dir (a button's face).
std::string whitePicture(const fs::path& dir, const std::string& name, int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(size_t(w) * h * 4, 255);
  EXPECT_TRUE(writePng(img, (dir / name).string()));
  return name;
}

// SDL keeps motion and button events in different members of the union, so the coordinates must go
// into the one that matches the type.
SDL_Event mouseEvent(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
  }
  return e;
}

}  // namespace

// On a window of another shape the 480 x 320 picture is drawn undistorted between bars, and a
// press in a bar reaches nothing, not even a button that covers the whole design area.
TEST(BarsTest, PictureSitsBetweenBarsThatTakeNoTouches) {
  struct Case {
    const char* name;
    int w, h;
    int barX, barY;        // a pixel in a bar
    int insideX, insideY;  // a pixel of the picture near the bar
  };
  const Case cases[] = {
      {"16:9", 1280, 720, 50, 360, 110, 360},
      {"1:1", 720, 720, 360, 40, 360, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder dirFolder;
    fs::path dir = dirFolder.path();
    setAssetRoot(dir.string());
    setDataDir((dir / "data").string());
    Platform p;
    ASSERT_TRUE(p.init({.headless = true, .windowWidth = c.w, .windowHeight = c.h}));
    auto scene = Scene::create();
    director().runWithScene(scene);
    auto red = Sprite::createSolid({480, 320}, {255, 0, 0, 255});
    red->setAnchorPoint({0, 0});
    scene->addChild(red);
    auto cover = Button::create(whitePicture(dir, "all.png", 480, 320));
    cover->setAnchorPoint({0, 0});
    cover->setOpacity(0);
    std::vector<TouchEventType> events;
    cover->addTouchEventListener([&](Node*, TouchEventType t) { events.push_back(t); });
    scene->addChild(cover);

    p.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, c.barX, c.barY));
    p.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, c.barX, c.barY));
    EXPECT_TRUE(events.empty()) << "a press in a bar";
    p.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, c.insideX, c.insideY));
    p.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, c.insideX, c.insideY));
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
    events.clear();
    // A press on the picture that is released over a bar ends off the button.
    p.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, c.insideX, c.insideY));
    p.handleEvent(mouseEvent(SDL_MOUSEMOTION, c.barX, c.barY));
    p.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, c.barX, c.barY));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), TouchEventType::Canceled);

    std::string shot = (dir / "shot.png").string();
    ASSERT_TRUE(p.screenshot(shot));
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(s->w, c.w);
    auto redAt = [&](int x, int y) {
      const uint8_t* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      return px[0] > 200 && px[1] < 50;
    };
    EXPECT_FALSE(redAt(c.barX, c.barY)) << "the bar is not the picture";
    EXPECT_TRUE(redAt(c.insideX, c.insideY));
    SDL_FreeSurface(s);
    director().reset();
    p.shutdown();
  }
}

// F12's note says where the picture went, on screen for two seconds (never in the picture).
TEST_F(HeadlessTest, ScreenshotNoteShowsForTwoSeconds) {
  platform_.shutdown();
  fs::create_directories(dir_ / "fonts");
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir_ / "fonts/latin.ttf");
  std::string noted;
  PlatformCallbacks cb;
  cb.screenshotNotice = [&](const std::string& path) {
    noted = path;
    return Notice{"Saved\n" + path, "fonts/latin.ttf"};
  };
  ASSERT_TRUE(platform_.init({.headless = true, .headlessRenderEveryFrame = true}, cb));
  scene_ = Scene::create();
  director().runWithScene(scene_);
  auto red = Sprite::createSolid({480, 320}, {255, 0, 0, 255});
  red->setAnchorPoint({0, 0});
  scene_->addChild(red);
  platform_.advance(1.0 / 60);
  const int plain = platform_.renderer()->frameStats().drawCalls;
  EXPECT_EQ(platform_.notice(), nullptr);

  platform_.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_F12));
  platform_.advance(1.0 / 60);
  ASSERT_FALSE(noted.empty());
  EXPECT_EQ(fs::path(noted).parent_path(), dir_ / "data");
  ASSERT_NE(platform_.notice(), nullptr);
  EXPECT_NE(platform_.notice()->getString().find(noted), std::string::npos) << "names the file";
  EXPECT_EQ(platform_.renderer()->frameStats().drawCalls, plain) << "not in the picture's frame";
  SDL_Surface* s = IMG_Load(noted.c_str());
  ASSERT_NE(s, nullptr);
  SDL_FreeSurface(s);

  platform_.advance(1.0 / 60);
  EXPECT_EQ(platform_.renderer()->frameStats().drawCalls, plain + 2)
      << "drawn over the game, on its plate";
  platform_.advance(1.8);
  EXPECT_NE(platform_.notice(), nullptr) << "still there before two seconds";
  platform_.advance(0.3);
  EXPECT_EQ(platform_.notice(), nullptr);
  EXPECT_EQ(platform_.renderer()->frameStats().drawCalls, plain);
}

// Full screen without a window manager: a borderless window over the display, and the window's
// place and size back after the second F11.
TEST(FullscreenTest, CoveringTheDisplayAndComingBack) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* w = SDL_CreateWindow("t", 40, 30, 800, 500, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(w, nullptr);
  SDL_Rect display{};
  // The full bounds and not the usable ones: a covering window also lies over task bars and
  // panels.
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  // Within this test the variable fs hides the filesystem alias of the same name.
  FullscreenSwitch fs(w, FullscreenSwitch::Way::Cover);
  EXPECT_FALSE(fs.isOn());
  ASSERT_TRUE(fs.set(true));
  EXPECT_TRUE(fs.isOn());
  EXPECT_TRUE(fs.isCovering());
  int x = -1, y = -1, ww = 0, hh = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &ww, &hh);
  EXPECT_EQ(x, display.x);
  EXPECT_EQ(y, display.y);
  EXPECT_EQ(ww, display.w);
  EXPECT_EQ(hh, display.h);
  // The second request must not store the covering window as the place to return to. The checks
  // for 40, 30 and 800 x 500 further down would catch that.
  EXPECT_TRUE(fs.set(true)) << "asking again changes nothing";
  ASSERT_TRUE(fs.set(false));
  EXPECT_FALSE(fs.isOn());
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &ww, &hh);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(ww, 800);
  EXPECT_EQ(hh, 500);
  // With a window manager, SDL's own desktop full screen.
  FullscreenSwitch managed(w, FullscreenSwitch::Way::Manager);
  // Starts from the window the first switch has restored. isCovering stays false here, because SDL
  // does the work and no borderless window is laid over the display.
  ASSERT_TRUE(managed.set(true));
  EXPECT_TRUE(managed.isOn());
  EXPECT_FALSE(managed.isCovering());
  ASSERT_TRUE(managed.set(false));
  EXPECT_FALSE(managed.isOn());
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The pointer over a desktop window: the input learns where it is, and it shows a hand over a
// button that does something, the arrow elsewhere and in the bars.
TEST(DesktopWindowTest, PointerShowsAHandOverWhatCanBePressed) {
  testsupport::TempFolder dirFolder;
  fs::path dir = dirFolder.path();
  setDataDir(dir.string());
  setAssetRoot(dir.string());
  Platform p;
  ASSERT_TRUE(p.init({.windowWidth = 960,
                      .windowHeight = 540,
                      .vsync = false,
                      .softwareRenderer = true,
                      .rememberWindow = false}));
  int ww = 0, wh = 0;
  SDL_GetWindowSize(p.window(), &ww, &wh);
  Viewport v = fitViewport(float(ww), float(wh), {480, 320});
  ASSERT_GT(v.x, 10) << "a 16:9 window has bars left and right";
  auto toWindow = [&](Vec2 d) {
    return std::pair{int(v.x + d.x * v.scale), int(v.y + v.height - d.y * v.scale)};
  };
  auto scene = Scene::create();
  director().runWithScene(scene);
  auto button = Button::create(whitePicture(dir, "bt.png", 100, 100));
  button->setPosition(240, 160);
  button->addTouchEventListener([](Node*, TouchEventType) {});
  scene->addChild(button);
  SDL_Event enter{};
  enter.type = SDL_WINDOWEVENT;
  enter.window.event = SDL_WINDOWEVENT_ENTER;
  p.handleEvent(enter);
  struct Case {
    const char* name;
    std::pair<int, int> at;  // window pixels
    bool inside, hand;
  };
  const Case cases[] = {
      {"on the button", toWindow({240, 160}), true, true},
      {"beside it", toWindow({100, 160}), true, false},
      {"in the left bar", {int(v.x / 2), wh / 2}, false, false},
      {"back on the button", toWindow({260, 180}), true, true},
  };
  for (const Case& c : cases) {
    SDL_WarpMouseInWindow(p.window(), c.at.first, c.at.second);
    p.stepFrame(1.0f / 60);
    EXPECT_EQ(input().pointer().has_value(), c.inside) << c.name;
    EXPECT_EQ(p.handCursorShown(), c.hand) << c.name;
  }
  ASSERT_TRUE(input().pointer().has_value());
  Vec2 at = *input().pointer();
  EXPECT_NEAR(at.x, 260, 1);
  EXPECT_NEAR(at.y, 180, 1);
  button->setEnabled(false);
  p.stepFrame(1.0f / 60);
  EXPECT_FALSE(p.handCursorShown()) << "a disabled button is not pressable";
  SDL_Event leave = enter;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  p.handleEvent(leave);
  p.stepFrame(1.0f / 60);
  EXPECT_FALSE(input().pointer().has_value()) << "the pointer left the window";
  director().reset();
  p.shutdown();
}
