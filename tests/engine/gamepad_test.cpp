// Keys and game controllers through the headless platform: SDL key events and a virtual pad
// plugged in and out (SDL's virtual joystick), held directions repeating, a stick held when its
// pad goes, mapping files read, the ring in a real screenshot, and scenes that keep Space and
// Enter for themselves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/focus.h"
#include "engine/gamepad.h"
#include "engine/gamepad_sdl.h"
#include "engine/held_keys.h"
#include "engine/input.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

TEST(MoveRepeat, OneMoveAtOnceThenAfterTheDelayEveryInterval) {
  MoveRepeat r;
  std::vector<float> at;  // when moves came, in seconds held
  float t = 0;
  if (r.step(FocusMove::Down, 0)) at.push_back(t);
  for (int i = 0; i < 57; ++i) {  // 0.95 s in frames
    t += 1.0f / 60;
    if (r.step(FocusMove::Down, 1.0f / 60)) at.push_back(t);
  }
  ASSERT_EQ(at.size(), 6u) << "at 0, then 0.4 and every 0.12 s";
  EXPECT_FLOAT_EQ(at[0], 0);
  EXPECT_NEAR(at[1], MoveRepeat::kDelay, 1.0 / 60);
  EXPECT_NEAR(at[2] - at[1], MoveRepeat::kInterval, 1.0 / 60);
  // Another direction moves at once; letting go stops it.
  EXPECT_EQ(r.step(FocusMove::Left, 1.0f / 60), FocusMove::Left);
  EXPECT_EQ(r.step(std::nullopt, 1.0f / 60), std::nullopt);
  EXPECT_EQ(r.step(std::nullopt, 5), std::nullopt);
}

TEST(PadNames, EveryScenarioNameAndNoOther) {
  const std::map<std::string, PadButton> names = {{"a", PadButton::A},
                                                  {"b", PadButton::B},
                                                  {"x", PadButton::X},
                                                  {"y", PadButton::Y},
                                                  {"start", PadButton::Start},
                                                  {"back", PadButton::Back},
                                                  {"lb", PadButton::LeftShoulder},
                                                  {"rb", PadButton::RightShoulder},
                                                  {"up", PadButton::Up},
                                                  {"down", PadButton::Down},
                                                  {"left", PadButton::Left},
                                                  {"right", PadButton::Right}};
  for (const auto& [name, button] : names) EXPECT_EQ(padButtonNamed(name), button) << name;
  for (const char* bad : {"", "A", "select", "up "}) EXPECT_FALSE(padButtonNamed(bad)) << bad;
}

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("gamepad_test_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    fs::create_directories(dir_);
    setAssetRoot(dir_.string());
    setDataDir((dir_ / "data").string());
    // The hidden offscreen window never has the input focus a pad's events wait for.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::ofstream(dir_ / "gamecontrollerdb.txt")
        << "# a pad of our own\n"
           "03000000aaaa0000bbbb000000000000,Tessavor Test Pad,a:b0,b:b1,platform:Linux,\n";
    ASSERT_TRUE(platform_.init({.headless = true,
                                .gamepadsWhenHeadless = true,
                                .gamepadMappingFiles = {(dir_ / "gamecontrollerdb.txt").string(),
                                                        (dir_ / "missing.txt").string()}}));
    scene_ = Scene::create();
    director().runWithScene(scene_);
  }
  void TearDown() override {
    unplug();
    director().reset();
    input().reset();
    scene_.reset();
    platform_.shutdown();
    fs::remove_all(dir_);
  }
  ButtonPtr button(const std::string& name, float x, float y) {
    auto b = Button::create("");
    b->setContentSize({60, 30});
    b->setAnchorPoint({0, 0});
    b->setPosition(x, y);
    b->setName(name);
    b->addTouchEventListener([this, name](Node*, TouchEventType t) {
      if (t == TouchEventType::Ended) pressed_.push_back(name);
    });
    scene_->addChild(b);
    return b;
  }
  std::string focused() {
    NodePtr n = focus().current();
    return n ? n->getName() : "(none)";
  }
  // A pad as SDL sees one plugged in: its buttons and axes set through the joystick.
  void plug() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    platform_.advance(1.0 / 60);  // the device-added event
  }
  void unplug() {
    if (!joystick_) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    platform_.advance(1.0 / 60);
  }
  void hold(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    platform_.advance(1.0 / 60);
  }
  void press(SDL_GameControllerButton b) {
    hold(b, true);
    hold(b, false);
  }

  fs::path dir_;
  Platform platform_;
  ScenePtr scene_;
  SDL_Joystick* joystick_ = nullptr;
  std::vector<std::string> pressed_;
};

TEST_F(PadTest, APadPluggedInMovesAndPressesAndGoesAway) {
  button("left", 50, 150);
  button("right", 250, 150);
  EXPECT_EQ(platform_.gamepadDevices().count(), 0);
  plug();
  EXPECT_EQ(platform_.gamepadDevices().count(), 1);
  EXPECT_EQ(gamepads().connected(), 1);
  EXPECT_FALSE(focus().ringShown());
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(focus().ringShown()) << "the first press shows the ring";
  EXPECT_EQ(focused(), "left");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focused(), "right");
  EXPECT_EQ(focus().lastInput(), InputKind::Pad);
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(pressed_, std::vector<std::string>{"right"});

  // B is the back key, Start the pause key, both on release.
  std::vector<int> released;
  scene_->setKeyReleasedCallback([&](int code) { released.push_back(code); });
  press(SDL_CONTROLLER_BUTTON_B);
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(released, (std::vector<int>{kKeyBack, kKeyPause}));

  // Held and read by a scene; gone with its pad.
  hold(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_TRUE(gamepads().held(PadButton::X));
  unplug();
  EXPECT_EQ(platform_.gamepadDevices().count(), 0);
  EXPECT_EQ(gamepads().connected(), 0);
  EXPECT_FALSE(gamepads().held(PadButton::X));
  plug();
  EXPECT_EQ(platform_.gamepadDevices().count(), 1) << "plugged in again";
}

TEST_F(PadTest, TheStickMovesWithADeadZoneAndRepeatsUntilItsPadGoes) {
  for (int i = 0; i < 8; ++i) button("b" + std::to_string(i), 10 + 58 * i, 150);
  plug();
  focus().move(FocusMove::Right, InputKind::Pad);  // shows the ring on b0
  ASSERT_EQ(focused(), "b0");
  // A resting stick that drifts a little moves nothing and reads as centred.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 4000);
  platform_.advance(0.5);
  EXPECT_EQ(focused(), "b0");
  EXPECT_EQ(gamepads().leftStick(), (Vec2{0, 0}));
  // Up for the game is up: SDL's y points down.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  platform_.advance(1.0 / 60);
  EXPECT_NEAR(gamepads().leftStick().y, 1, 0.01);
  EXPECT_NEAR(gamepads().leftStick().x, 0, 0.01);
  EXPECT_EQ(focused(), "b0") << "nothing above";
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, 0);
  platform_.advance(1.0 / 60);
  // Pushed right and held: one move at once, the next after the delay, then steadily.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  platform_.advance(1.0 / 60);
  EXPECT_NEAR(gamepads().leftStick().x, 1, 0.01);
  EXPECT_EQ(focused(), "b1");
  platform_.advance(0.3);
  EXPECT_EQ(focused(), "b1") << "not before the delay";
  platform_.advance(0.2);
  EXPECT_EQ(focused(), "b2");
  platform_.advance(0.24);
  EXPECT_EQ(focused(), "b4");
  // Unplugged with the stick held: the focus stops there.
  unplug();
  platform_.advance(1);
  EXPECT_EQ(focused(), "b4");
  EXPECT_EQ(gamepads().leftStick(), (Vec2{0, 0}));
}

TEST_F(PadTest, MappingFilesFromTheDataFolderAreRead) {
  SDL_JoystickGUID guid = SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000000000");
  char* mapping = SDL_GameControllerMappingForGUID(guid);
  ASSERT_NE(mapping, nullptr) << "the line of our own file";
  EXPECT_NE(std::string(mapping).find("Tessavor Test Pad"), std::string::npos);
  SDL_free(mapping);
}

// What a steering scene reads: the keyboard's held arrows, a pad's D-pad and its stick, in one
// direction no longer than 1.
TEST_F(PadTest, HeldKeysThePadAndTheStickMakeOneDirection) {
  plug();
  EXPECT_EQ(heldDirection(), (Vec2{0, 0}));
  platform_.injectKeyChange(NamedKey::Left, true);
  platform_.injectKeyChange(NamedKey::Up, true);
  Vec2 d = heldDirection();
  EXPECT_NEAR(d.x, -0.7071f, 1e-3);
  EXPECT_NEAR(d.y, 0.7071f, 1e-3);
  platform_.injectKeyChange(NamedKey::Left, false);
  platform_.injectKeyChange(NamedKey::Up, false);
  hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(heldDirection(), (Vec2{1, 0}));
  hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  // The stick as far as it is pushed past its dead zone; a nudge inside it is nothing.
  platform_.injectPadStick({0.1f, 0});
  EXPECT_EQ(heldDirection(), (Vec2{0, 0}));
  platform_.injectPadStick({0, -0.6f});
  EXPECT_NEAR(heldDirection().y, -0.5f, 1e-3);
  EXPECT_NEAR(heldDirection().x, 0, 1e-6);
  platform_.injectPadStick({0, 0});
  // Enter, Space or A held; a window that loses the keyboard lets go of its keys.
  EXPECT_FALSE(actionHeld());
  platform_.injectKeyChange(NamedKey::Enter, true);
  EXPECT_TRUE(actionHeld());
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  platform_.handleEvent(lost);
  EXPECT_FALSE(actionHeld());
  hold(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(actionHeld());
  hold(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(actionHeld());
}

// A scene that steers keeps the arrows and the pad's directions; Tab still walks.
TEST_F(PadTest, ASteeringSceneKeepsTheArrowsAndThePadsDirections) {
  button("a", 50, 200);
  button("b", 50, 100);
  scene_->setTakesArrows([] { return true; });
  platform_.injectKey(NamedKey::Down);  // shows the ring
  platform_.injectKey(NamedKey::Down);
  EXPECT_EQ(focused(), "a");
  plug();
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "a");
  platform_.injectKey(NamedKey::Tab);
  EXPECT_EQ(focused(), "b");
}

TEST_F(PadTest, KeysMoveAndPressWhileASceneMayKeepSpaceAndEnter) {
  button("a", 50, 200);
  button("b", 50, 100);
  std::vector<int> keys;
  scene_->setKeyPressedCallback([&](int code) { keys.push_back(code); });
  platform_.injectKey(NamedKey::Enter);  // the ring was hidden: the scene gets the key as before
  EXPECT_EQ(keys, std::vector<int>{kKeyEnter});
  EXPECT_TRUE(pressed_.empty());
  platform_.injectKey(NamedKey::Down);
  EXPECT_EQ(focused(), "b");
  platform_.injectKey(NamedKey::BackTab);
  EXPECT_EQ(focused(), "a");
  platform_.injectKey(NamedKey::Space);
  EXPECT_EQ(pressed_, std::vector<std::string>{"a"});
  EXPECT_EQ(keys.size(), 1u) << "the press went to the button alone";

  // The mouse moving hides the ring; the next key only shows it again.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 3;
  platform_.handleEvent(motion);
  EXPECT_FALSE(focus().ringShown());
  platform_.injectKey(NamedKey::Tab);
  EXPECT_EQ(focused(), "a");
  EXPECT_TRUE(focus().ringShown());

  // A timing game strikes on Space even with the ring shown.
  scene_->setTakesActionKeys(true);
  platform_.injectKey(NamedKey::Space);
  EXPECT_EQ(keys, (std::vector<int>{kKeyEnter, kKeySpace}));
  EXPECT_EQ(pressed_.size(), 1u);
}

TEST_F(PadTest, TheRingIsInTheScreenshot) {
  button("a", 200, 150);
  std::string before = (dir_ / "before.png").string(), after = (dir_ / "after.png").string();
  ASSERT_TRUE(platform_.screenshot(before));
  Image a = platform_.renderer()->readPixels();
  platform_.injectKey(NamedKey::Down);
  ASSERT_TRUE(platform_.screenshot(after));
  Image b = platform_.renderer()->readPixels();
  // The light line runs just outside the button: 2 to 4 units left of its edge, 960 x 640
  // pixels for 480 x 320 units.
  ASSERT_EQ(b.width, 960);
  auto pixel = [](const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
    return Color4{p[0], p[1], p[2], p[3]};
  };
  int x = 2 * (200 - 3), y = 640 - 2 * (150 + 15);
  EXPECT_EQ(pixel(a, x, y), (Color4{0, 0, 0, 255}));
  Color4 ring = pixel(b, x, y);
  EXPECT_GT(ring.r, 150);
  EXPECT_GT(ring.g, 140);
}

}  // namespace
