// Audio: the recording backend's account of requests, and the SDL_mixer backend for real under
// SDL's dummy driver with small WAV files written here.
#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/log.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using eng::AudioRequest;
using Type = eng::AudioRequest::Type;

namespace {

// ---- recording backend --------------------------------------------------------------------

TEST(RecordingAudio, RecordsEveryRequestInOrder) {
  eng::RecordingAudio a;
  a.playMusic("sound/Eternal-Love.wav");
  a.playEffect("sound/Pickup_Coin26.wav", 0.5f, 1.0f, -0.25f);
  a.pauseMusic();
  a.resumeMusic();
  a.stopMusic();
  a.playEffect("sound/hit.wav");
  const auto& r = a.requests();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].type, Type::PlayMusic);
  EXPECT_EQ(r[0].path, "sound/Eternal-Love.wav");
  // The call above passed only a path, so this pins looping as the default for music.
  EXPECT_TRUE(r[0].loop);
  EXPECT_EQ(r[1].type, Type::PlayEffect);
  // Exact comparison works because 0.5 and -0.25 have exact binary forms.
  EXPECT_EQ(r[1].gain, 0.5f);
  EXPECT_EQ(r[1].pan, -0.25f);
  EXPECT_EQ(r[2].type, Type::PauseMusic);
  EXPECT_EQ(r[3].type, Type::ResumeMusic);
  EXPECT_EQ(r[4].type, Type::StopMusic);
  // effects() keeps only the effect paths, in order, leaving out the music requests made between
  // them.
  EXPECT_EQ(a.effects(), (std::vector<std::string>{"sound/Pickup_Coin26.wav", "sound/hit.wav"}));
}

// The music state machine, shared in meaning by both backends: each step and what it leaves.
struct MusicStep {
  const char* what;
  void (*apply)(eng::Audio&);
  // The answer isMusicPlaying() must give after the step has been applied.
  bool playing;
};
void playA(eng::Audio& a) { a.playMusic("sound/a.wav"); }
void playB(eng::Audio& a) { a.playMusic("sound/b.wav"); }
void pause(eng::Audio& a) { a.pauseMusic(); }
void resume(eng::Audio& a) { a.resumeMusic(); }
void stop(eng::Audio& a) { a.stopMusic(); }

// The order matters, because each step starts from the state the one before it left: "play the
// paused track" tests a resume only because a pause comes just before it.
const std::vector<MusicStep> kMusicSteps = {
    {"resume with nothing loaded stays silent", resume, false},
    {"pause with nothing loaded", pause, false},
    {"play", playA, true},
    {"play the same track again", playA, true},
    {"pause", pause, false},
    {"pause again", pause, false},
    {"resume", resume, true},
    {"resume again", resume, true},
    {"another track", playB, true},
    {"stop", stop, false},
    {"resume after stop stays silent", resume, false},
    {"play after stop", playA, true},
    {"pause then play the same track resumes it", pause, false},
    {"play the paused track", playA, true},
};

// Needs a backend that has played nothing yet, as the first two steps expect nothing loaded. It
// leaves sound/a.wav playing, which callers rely on afterwards.
void runMusicSteps(eng::Audio& a) {
  for (const auto& step : kMusicSteps) {
    step.apply(a);
    EXPECT_EQ(a.isMusicPlaying(), step.playing) << step.what;
  }
}

TEST(RecordingAudio, MusicStateFollowsTheRules) {
  eng::RecordingAudio a;
  runMusicSteps(a);
  // Starts: a, b, a after the stop. Replays of the playing or paused track start nothing.
  EXPECT_EQ(a.musicStarts(), 3);
  EXPECT_EQ(a.currentMusic(), "sound/a.wav");
}

TEST(RecordingAudio, ProcessBackendDefaultsToRecordingAndIsNeverEmpty) {
  eng::setAudio(nullptr);
  // The pointer form of dynamic_cast gives null for another backend type, so the assertion below
  // can report it.
  auto* rec = dynamic_cast<eng::RecordingAudio*>(&eng::audio());
  ASSERT_NE(rec, nullptr);
  eng::audio().playEffect("sound/x.wav");
  EXPECT_EQ(rec->effects(), std::vector<std::string>{"sound/x.wav"});
  auto mine = std::make_unique<eng::RecordingAudio>();
  // Ownership moves into setAudio() on the next line. From then on this pointer serves only to
  // compare addresses and is not dereferenced.
  eng::RecordingAudio* raw = mine.get();
  eng::setAudio(std::move(mine));
  EXPECT_EQ(&eng::audio(), raw);
  eng::setAudio(nullptr);
  EXPECT_NE(&eng::audio(), raw);
  EXPECT_NE(dynamic_cast<eng::RecordingAudio*>(&eng::audio()), nullptr);
}

// ---- SDL_mixer backend --------------------------------------------------------------------

void writeWav(const std::string& path, double seconds, double hz) {
  const uint32_t rate = 44100;
  // The fraction is cut off. Two seconds give 88200 samples, which is 176400 bytes of data.
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::vector<int16_t> pcm(samples);
  for (uint32_t i = 0; i < samples; ++i)
    pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
  // Both helpers write the host's own byte order, which matches WAV's little-endian fields on a
  // little-endian machine.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 8 + 16 for the format chunk and
  // 8 for the data header make 36, plus the samples. A two-second file gives 176436.
  u32(o, 36 + samples * 2);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);  // PCM
  u16(o, 1);  // mono
  u32(o, rate);
  // Bytes per second, at one channel of two bytes per sample. The next two fields are the bytes
  // per frame and the bits per sample, and all three must agree with the int16_t samples.
  u32(o, rate * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, samples * 2);
  o.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

// The sounds are written once for the suite and shared as static state, while the log lines are
// collected afresh for each test. Backends are locals of the test bodies, so they are destroyed
// before TearDown() removes the sink.
class SdlMixerAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<testsupport::TempFolder>();
    root_ = folder_->str();
    fs::create_directories(root_ + "/sound");
    writeWav(root_ + "/sound/a.wav", 2.0, 440);
    writeWav(root_ + "/sound/b.wav", 2.0, 660);
    writeWav(root_ + "/sound/short.wav", 0.1, 880);
    writeWav(root_ + "/sound/coin.wav", 0.05, 1200);
    writeWav(root_ + "/sound/hit.wav", 0.05, 300);
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override {
    // Must be set before a test constructs its backend, because SDL consults it when audio is
    // initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::setAssetRoot(root_);
    eng::setLogQuiet(true);
    // Info lines are left out, so lines_ holds just the warnings and errors. The sink captures
    // this fixture and must be removed before the fixture goes away, which TearDown() does.
    eng::setLogSink([this](eng::LogLevel level, const std::string& module, const std::string& m) {
      if (level != eng::LogLevel::Info) lines_.push_back(module + ": " + m);
    });
  }
  void TearDown() override {
    eng::setLogSink(nullptr);
    eng::setLogQuiet(false);
  }
  int linesWith(const std::string& part) const {
    int n = 0;
    // Adds one for each line containing the text, however often it occurs within that line.
    for (const auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  // Waits (a generous bound, for the audio thread) until the condition holds.
  template <class F>
  static bool eventually(F&& condition) {
    // At most 300 waits of 10 ms, about three seconds, with one last check after the loop.
    for (int i = 0; i < 300; ++i) {
      if (condition()) return true;
      SDL_Delay(10);
    }
    return condition();
  }

  static std::unique_ptr<testsupport::TempFolder> folder_;  // the suite's sounds
  static std::string root_;
  std::vector<std::string> lines_;
};
std::unique_ptr<testsupport::TempFolder> SdlMixerAudioTest::folder_;
std::string SdlMixerAudioTest::root_;

TEST_F(SdlMixerAudioTest, MusicStateFollowsTheRulesWithADevice) {
  eng::SdlMixerAudio a;
  // Without this check a failed open could go unnoticed, since a backend with no device gives the
  // same answers to the steps below.
  ASSERT_TRUE(a.hasDevice()) << "the dummy driver should open";
  runMusicSteps(a);
  // Asks SDL_mixer directly, so the result does not rest on the backend's own bookkeeping.
  EXPECT_TRUE(Mix_PlayingMusic());
  a.stopMusic();
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlMixerAudioTest, SameTrackIsNotRestarted) {
  eng::SdlMixerAudio a;
  ASSERT_TRUE(a.hasDevice());
  a.playMusic("sound/a.wav");
  // Find the playing music through the mixer: its position moves on as the device consumes it.
  double before = 0;
  // The condition also stores the position it read, so on success before is above 0.05 s. A
  // restart would drop back below it, which the next two checks use in both directions.
  ASSERT_TRUE(eventually([&] {
    before = Mix_GetMusicPosition(nullptr);
    return before > 0.05;
  })) << "the music does not advance";
  a.playMusic("sound/a.wav");
  EXPECT_GE(Mix_GetMusicPosition(nullptr), before);
  a.playMusic("sound/b.wav");
  EXPECT_LT(Mix_GetMusicPosition(nullptr), before);  // another track starts from its beginning
}

TEST_F(SdlMixerAudioTest, LoopedMusicGoesOnAndUnloopedEnds) {
  eng::SdlMixerAudio a;
  ASSERT_TRUE(a.hasDevice());
  a.playMusic("sound/short.wav", false);
  EXPECT_TRUE(eventually([&] { return !a.isMusicPlaying(); })) << "a 0.1 s track never ended";
  // The same path is played again after it ended by itself. It must start anew here, unlike a
  // track that is still playing or paused.
  a.playMusic("sound/short.wav", true);
  SDL_Delay(300);  // three times its length
  EXPECT_TRUE(a.isMusicPlaying());
}

TEST_F(SdlMixerAudioTest, EffectsPlayAndAreCachedByPath) {
  eng::SdlMixerAudio a;
  ASSERT_TRUE(a.hasDevice());
  a.playEffect("sound/coin.wav");
  // Channel -1 counts over all channels. It is asked right after the call because the sound lasts
  // only 0.05 s.
  EXPECT_GT(Mix_Playing(-1), 0);
  a.playEffect("sound/coin.wav", 0.3f, 1.0f, 0.5f);
  a.playEffect("sound/coin.wav", 2.0f, 1.0f, -7.0f);  // out-of-range gain and pan are clamped
  // Three plays with different gain and pan still make one entry, because only the path is the
  // key.
  EXPECT_EQ(a.cachedEffects(), 1u);
  a.playEffect("sound/hit.wav");
  EXPECT_EQ(a.cachedEffects(), 2u);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_EQ(lines_.size(), 0u) << lines_.front();
}

// A session's log tells which sounds played: each effect once, each track as it starts.
TEST_F(SdlMixerAudioTest, TheLogNamesEachEffectOnceAndEachTrackAsItStarts) {
  std::vector<std::string> info;
  // Takes the place of the fixture's sink, so lines_ receives nothing more in this test.
  eng::setLogSink([&](eng::LogLevel level, const std::string& module, const std::string& m) {
    if (level == eng::LogLevel::Info && module == "audio") info.push_back(m);
  });
  eng::SdlMixerAudio a;
  ASSERT_TRUE(a.hasDevice());
  for (int i = 0; i < 3; ++i) a.playEffect("sound/coin.wav");
  a.playEffect("sound/hit.wav");
  a.playMusic("sound/a.wav");
  a.playMusic("sound/a.wav");  // goes on: no new line
  a.playMusic("sound/b.wav");
  auto count = [&](const std::string& part) {
    return std::count_if(info.begin(), info.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("effect \"sound/coin.wav\" plays"), 1);
  EXPECT_EQ(count("effect \"sound/hit.wav\" plays"), 1);
  EXPECT_EQ(count("music \"sound/a.wav\" plays"), 1);
  EXPECT_EQ(count("music \"sound/b.wav\" plays"), 1);
  a.playEffect("sound/missing-effect-3.wav");  // not played: not logged as playing
  // The pattern includes the closing quote and "plays", so a line reporting the file as missing
  // does not count.
  EXPECT_EQ(count("missing-effect-3.wav\" plays"), 0);
}

TEST_F(SdlMixerAudioTest, MissingFilesLogOnceAndTheGameGoesOn) {
  eng::SdlMixerAudio a;
  ASSERT_TRUE(a.hasDevice());
  for (int i = 0; i < 3; ++i) a.playEffect("sound/missing-effect.wav");
  EXPECT_EQ(linesWith("sound/missing-effect.wav"), 1);
  for (int i = 0; i < 3; ++i) a.playMusic("sound/missing-track.wav");
  EXPECT_EQ(linesWith("sound/missing-track.wav"), 1);
  EXPECT_FALSE(a.isMusicPlaying());
  a.playEffect("../outside.wav");  // never leaves the asset tree
  EXPECT_EQ(linesWith("../outside.wav"), 1);
  // Earlier failures must leave the backend able to play a file that does exist.
  a.playMusic("sound/a.wav");
  EXPECT_TRUE(a.isMusicPlaying());
}

TEST_F(SdlMixerAudioTest, NoDeviceMeansSilentWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner block destroys this silent backend before the next one tries to open a device.
    eng::SdlMixerAudio a;
    EXPECT_FALSE(a.hasDevice());
    EXPECT_EQ(linesWith("silent"), 1);
    // The game sees the same music answers as with a device.
    runMusicSteps(a);
    a.playEffect("sound/coin.wav");
    a.playEffect("sound/missing-effect-2.wav");
    // Neither the music steps nor the effects, present or missing, may repeat the notice given at
    // the start.
    EXPECT_EQ(linesWith("silent"), 1);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::SdlMixerAudio again;
  EXPECT_TRUE(again.hasDevice());
}

}  // namespace
