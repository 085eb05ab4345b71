// Start-up and the loading screen, in-process on the headless platform: the content-scale rule,
// the visible size on any window shape, the loading scene's layout and timing, the back key, and
// the life cycle pausing the frame loop and the music.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/load_la.h"
#include "common/fast_code.h"
#include "engine/audio/recording_audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace {

// The pairs 769/768 and 321/320 sit on either side of the two limits: a height equal to a limit
// still gets the smaller factor, so 768 gives 1024/480 and 320 gives 1. Changing a strict test to
// "at least" fails exactly those two rows.
TEST(ContentScale, FrameHeightPicksTheFactorWithStrictTests) {
  struct Case {
    float frameHeight;
    float factor;
  };
  const Case cases[] = {
      {1080, 2048.0f / 480}, {1536, 2048.0f / 480}, {769, 2048.0f / 480},
      {768, 1024.0f / 480},  {720, 1024.0f / 480},  {640, 1024.0f / 480},
      {321, 1024.0f / 480},  {320, 1.0f},           {240, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(contentScaleForFrameHeight(c.frameHeight), c.factor) << c.frameHeight;
}

// The fixture prepares the store, the audio and the director, but leaves the platform to each
// test, because the window size is what varies. A test that builds several windows must reset the
// director and shut the platform down between them, in the order TearDown uses.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::store().openInMemory();
    // Ownership goes to the engine on the next line; this raw pointer is kept only to query the
    // recording and must not be used once TearDown has replaced the audio.
    audio_ = new eng::RecordingAudio;
    eng::setAudio(std::unique_ptr<eng::Audio>(audio_));
    eng::director().reset();
  }
  void TearDown() override {
    eng::director().reset();
    platform_.shutdown();
    eng::setAudio(nullptr);
  }
  // A failed ASSERT here leaves only this helper, not the calling test, which then carries on with
  // a half-started app.
  void start(int width, int height) {
    ASSERT_TRUE(platform_.init(
        {.headless = true, .windowWidth = width, .windowHeight = height, .rememberWindow = false}));
    // The lambda for the frame size captures the fixture, not a local of this function, and reads
    // the platform at each call, so it does not dangle after the return.
    AppView view{.exists = [] { return true; },
                 .create = [](const std::string&) {},
                 .frameSizePixels =
                     [&] {
                       return eng::Size{static_cast<float>(platform_.framePixelWidth()),
                                        static_cast<float>(platform_.framePixelHeight())};
                     }};
    ASSERT_TRUE(app_.applicationDidFinishLaunching(view));
  }
  // With no running scene this gives an empty name, so a comparison fails cleanly instead of
  // dereferencing null.
  std::string scene() const {
    auto* s = eng::director().getRunningScene();
    return s ? s->layerTypeName() : "";
  }
  eng::Platform platform_;
  AppDelegate app_;
  eng::RecordingAudio* audio_ = nullptr;
};

TEST_F(StartUp, AViewNamedNewProjectIsMadeOnlyWhenThereIsNone) {
  for (bool exists : {false, true}) {
    ASSERT_TRUE(platform_.init({.headless = true, .rememberWindow = false}));
    std::vector<std::string> made;
    AppView view{.exists = [exists] { return exists; },
                 .create = [&](const std::string& name) { made.push_back(name); },
                 .frameSizePixels =
                     [] {
                       return eng::Size{960, 640};
                     }};
    ASSERT_TRUE(app_.applicationDidFinishLaunching(view));
    EXPECT_EQ(made, exists ? std::vector<std::string>{} : std::vector<std::string>{"NewProject"});
    // An exact comparison: the literal is the float nearest to 1/60.
    EXPECT_EQ(eng::director().getAnimationInterval(), 0.016666668f);
    EXPECT_EQ(scene(), "LoadLa") << "the loading scene runs at once, with no transition";
    EXPECT_FALSE(eng::director().isInTransition());
    eng::director().reset();
    platform_.shutdown();
  }
}

TEST_F(StartUp, EveryWindowShapeSeesTheSameDesignAreaAndAFilledBackground) {
  // One window is wider (2:1) and one narrower (4:3) than the 3:2 design area, so both directions
  // of mismatch are covered.
  for (auto [w, h] : {std::pair{1280, 640}, std::pair{1024, 768}}) {
    start(w, h);
    EXPECT_EQ(eng::director().getVisibleSize(), (eng::Size{480, 320})) << w << "x" << h;
    // This relies on child order: the layer is the scene's first child and the background the
    // layer's first.
    auto* layer = eng::director().getRunningScene()->getChildren().front().get();
    auto background = layer->getChildren().front();
    eng::Rect box = background->getBoundingBox();
    EXPECT_NEAR(box.minX(), 0, 1e-3);
    EXPECT_NEAR(box.minY(), 0, 1e-3);
    EXPECT_NEAR(box.maxX(), 480, 1e-2);
    EXPECT_NEAR(box.maxY(), 320, 1e-2);
    eng::director().reset();
    platform_.shutdown();
  }
}

TEST_F(StartUp, LoadingScreenLayoutAndItsTwoSecondsToTheHub) {
  start(960, 640);
  EXPECT_FLOAT_EQ(eng::director().getContentScaleFactor(), 1024.0f / 480);
  ASSERT_EQ(scene(), "LoadLa");
  auto* layer = eng::director().getRunningScene()->getChildren().front().get();
  auto logo = layer->getChildByName("logo");
  auto icon = layer->getChildByName("btLoad");
  ASSERT_TRUE(logo && icon);
  // Half the visible height tall, centred; the icon at half its scale in the corner.
  EXPECT_NEAR(logo->getContentSize().height * logo->getScaleY(), 160, 1e-2);
  EXPECT_EQ(logo->getPosition(), (eng::Vec2{240, 160}));
  EXPECT_FLOAT_EQ(icon->getScale(), logo->getScale() * 0.5f);
  // The icon's drawn height sets both margins, 0.4 of it from the right edge and 0.6 from the
  // bottom.
  float s = icon->getContentSize().height * icon->getScale();
  EXPECT_NEAR(icon->getPositionX(), 480 - 0.4f * s, 1e-3);
  EXPECT_NEAR(icon->getPositionY(), 0.6f * s, 1e-3);
  EXPECT_EQ(logo->getOpacity(), 0);

  platform_.advance(0.5);
  EXPECT_NEAR(logo->getOpacity(), 127, 3);  // half faded in
  EXPECT_LT(icon->getRotation(), -100);     // turning anticlockwise
  eng::input().keyReleased(eng::kKeyBack);  // the back key does nothing here
  // 0.5 + 1.45 = 1.95 s, just short of the change; the next 0.1 s crosses two seconds, and a
  // further 0.6 s outlasts the fade.
  platform_.advance(1.45);
  EXPECT_EQ(scene(), "LoadLa");
  EXPECT_EQ(logo->getOpacity(), 255);
  platform_.advance(0.1);
  EXPECT_EQ(scene(), "MainMenu");  // the fade to the hub has begun
  platform_.advance(0.6);
  EXPECT_FALSE(eng::director().isInTransition());
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(StartUp, TheBackgroundStopsTheClockAndTheMusicAndTheForegroundResumesBoth) {
  start(960, 640);
  audio_->playMusic(FastCode::kMusicFile);
  platform_.advance(1.0);
  app_.applicationDidEnterBackground();
  EXPECT_TRUE(eng::director().isPaused());
  EXPECT_TRUE(audio_->isMusicPaused());
  // The pause is tried both ways, by stepping the director directly and through the platform's
  // clock; either one leaking through would pass the two seconds and leave LoadLa.
  eng::director().stepFrame(5.0f);  // frames do not advance while in the background
  platform_.advance(5.0);
  EXPECT_EQ(scene(), "LoadLa");
  app_.applicationWillEnterForeground();
  EXPECT_FALSE(eng::director().isPaused());
  EXPECT_TRUE(audio_->isMusicPlaying());
  // Only foreground time counts: 1.0 s before the pause plus 1.1 s now makes 2.1 s. A clock
  // restarted on return would still show LoadLa here.
  platform_.advance(1.1);
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(StartUp, MusicSwitchedOffStaysSilentAfterTheForeground) {
  start(960, 640);
  audio_->playMusic(FastCode::kMusicFile);
  // Stopped is not paused: returning to the foreground may resume only music that the background
  // paused.
  audio_->stopMusic();  // what switching the music off does
  app_.applicationDidEnterBackground();
  app_.applicationWillEnterForeground();
  EXPECT_FALSE(audio_->isMusicPlaying());
  EXPECT_EQ(audio_->currentMusic(), "");
}

}  // namespace
