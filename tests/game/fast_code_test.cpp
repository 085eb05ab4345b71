// FastCode's services on the real in-memory store, the recording audio engine and the desktop
// host: switches, adverts, time strings, label fitting, gift codes and the list writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/render/null_renderer.h"
#include "engine/scene.h"
#include "game_fixture.h"
#include "host/host.h"
#include "i18n/language_manager.h"

namespace {

using gametest::StoreTest;
// Largest value the stored advert counter can hold; the advert test uses it to check that one more
// request leaves the count there instead of wrapping to a negative number.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Base of the suites below. `fc` is a process-wide instance, so a gift table, clock or asset root
// changed by one test would carry over to the next unless TearDown puts it back.
class FastCodeTest : public StoreTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, and the asset root must be set before loadGiftCodes, which
    // reads its table from under it. A failed load is fatal here, so the test body does not run on
    // an empty table.
    StoreTest::SetUp();
    eng::setAssetRoot(gametest::sourceAssets());
    ASSERT_TRUE(fc.loadGiftCodes());
  }
  // The asset root goes back before the reload, because the gift file tests leave it on a scratch
  // directory with a bad table. The base fixture is torn down last.
  void TearDown() override {
    eng::useRealWallClock();
    eng::setAssetRoot(gametest::sourceAssets());
    fc.loadGiftCodes();
    StoreTest::TearDown();
  }
  FastCode& fc = *FastCode::getInstance();
  eng::Store& st = eng::store();
};

// --- audio switches ---

class FastCodeAudioTest : public FastCodeTest {
 protected:
  // The raw pointer is taken before the recorder is moved into the engine, which owns it from then
  // on. `audio` may be used until the next setAudio call puts another backend in its place.
  void SetUp() override {
    FastCodeTest::SetUp();
    auto rec = std::make_unique<eng::RecordingAudio>();
    audio = rec.get();
    eng::setAudio(std::move(rec));
  }
  eng::RecordingAudio* audio = nullptr;
};

TEST_F(FastCodeAudioTest, BackgroundMusicPlaysLoopedOnlyWhileSwitchedOn) {
  fc.PlaybgMusic();
  EXPECT_EQ(audio->currentMusic(), FastCode::kMusicFile);
  ASSERT_EQ(audio->requests().size(), 1u);
  EXPECT_TRUE(audio->requests()[0].loop);

  // A fresh recorder starts with no requests, so an empty list at the end proves the second call
  // asked for nothing. From here on the test reads `silent`, not `audio`.
  eng::setAudio(std::make_unique<eng::RecordingAudio>());
  auto& silent = static_cast<eng::RecordingAudio&>(eng::audio());
  // In the stored switches 1 means off; 0 or an unset key means on.
  st.setInt(keys::kmusic, 1);
  fc.PlaybgMusic();
  EXPECT_TRUE(silent.requests().empty());
}

// The first call stores 1 and stops the music, the second stores 0 and starts the same file again.
// Reading with default -1 tells a missing key from a stored 0.
TEST_F(FastCodeAudioTest, MusicSwitchTwiceReturnsToTheFirstState) {
  fc.PlaybgMusic();
  fc.MusicOnOff();
  EXPECT_EQ(st.getInt(keys::kmusic, -1), 1);
  EXPECT_FALSE(audio->isMusicPlaying());
  fc.MusicOnOff();
  EXPECT_EQ(st.getInt(keys::kmusic, -1), 0);
  EXPECT_TRUE(audio->isMusicPlaying());
  EXPECT_EQ(audio->currentMusic(), FastCode::kMusicFile);
}

TEST_F(FastCodeAudioTest, SoundSwitchSilencesEffects) {
  fc.PlaySoundEffec("sound/Pickup_Coin26.wav");
  ASSERT_EQ(audio->effects(), std::vector<std::string>{"sound/Pickup_Coin26.wav"});
  const auto& r = audio->requests().back();
  EXPECT_EQ(r.gain, 1.0f);
  EXPECT_EQ(r.pitch, 1.0f);
  EXPECT_EQ(r.pan, 0.0f);

  fc.soundOnOff();
  EXPECT_EQ(st.getInt(keys::ksound, -1), 1);
  fc.PlaySoundEffec("sound/Pickup_Coin26.wav");
  // The count stays at the one effect from before the switch, so the second request did not reach
  // the engine.
  EXPECT_EQ(audio->effects().size(), 1u);
  fc.soundOnOff();
  EXPECT_EQ(st.getInt(keys::ksound, -1), 0);
}

// The volumes: the effect's gain and the music's loudness follow the stored percent; a switch
// turned off stays silent whatever its volume; a garbled stored value is read clamped.
struct VolumeCase {
  const char* name;
  int stored;      // "kMusicVolume" and "kSoundVolume"; -1: never written (the first case)
  int switchOff;   // "kmusic" / "ksound"
  int effects;     // effects asked of the audio engine
  float loudness;  // the effect's gain and the music's volume
};

// The cases share one store, so the row that needs the volume keys unwritten has to come first;
// each later row overwrites the values of the one before. In the switched-off row the sound switch
// stops the effect, while the music volume is still expected at 1.0.
TEST_F(FastCodeAudioTest, VolumesSetTheLoudnessAndTheSwitchesStillRule) {
  const VolumeCase cases[] = {
      {"NeverSetIsFull", -1, 0, 1, 1.0f},     {"Seventy", 70, 0, 1, 0.7f},
      {"ZeroPlaysNothing", 0, 0, 0, 0.0f},    {"SwitchedOffStaysSilent", 100, 1, 0, 1.0f},
      {"AboveTheTopIsFull", 250, 0, 1, 1.0f}, {"BelowZeroIsSilent", -40, 0, 0, 0.0f},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored != -1) {
      st.setInt(keys::kMusicVolume, c.stored);
      st.setInt(keys::kSoundVolume, c.stored);
    }
    st.setInt(keys::ksound, c.switchOff);
    // Drops the requests of the previous case, so the effect count below belongs to this case
    // alone.
    audio->clear();
    fc.PlaySoundEffec("sound/Pickup_Coin26.wav");
    ASSERT_EQ(int(audio->effects().size()), c.effects);
    // When no effect is expected there may be no request in the list, and back() on an empty list
    // is undefined.
    if (c.effects > 0) {
      EXPECT_FLOAT_EQ(audio->requests().back().gain, c.loudness);
    }
    fc.PlaybgMusic();
    EXPECT_FLOAT_EQ(audio->musicVolume(), c.loudness);
  }
}

// Percentages outside 0 to 100 are clamped before they are stored: 130 reads back as 100 and -5 is
// stored as 0. The engine gets the fraction, so 40 becomes 0.4.
TEST_F(FastCodeAudioTest, AVolumeSetIsStoredClampedAndHeardAtOnce) {
  fc.setMusicVolume(40);
  EXPECT_EQ(st.getInt(keys::kMusicVolume, -1), 40);
  EXPECT_FLOAT_EQ(audio->musicVolume(), 0.4f);
  fc.setMusicVolume(130);
  EXPECT_EQ(fc.musicVolume(), 100);
  fc.setSoundVolume(-5);
  EXPECT_EQ(st.getInt(keys::kSoundVolume, -1), 0);
  // A new backend (the desktop's, installed after the store opened) keeps the music's volume.
  fc.setMusicVolume(30);
  eng::setAudio(std::make_unique<eng::RecordingAudio>());
  EXPECT_FLOAT_EQ(eng::audio().musicVolume(), 0.3f);
  // The recorder it pointed to has just been replaced in the engine, so the pointer is cleared.
  audio = nullptr;
}

// --- adverts ---

TEST_F(FastCodeTest, EveryAdvertRequestCountsOnce) {
  for (int i = 1; i <= 12; ++i) {
    fc.showRVideoAds();
    EXPECT_EQ(st.getInt(keys::qTotalAdsWatched), i);
  }
  // At the top of the range the counter holds its value, where a plain increment would overflow.
  st.setInt(keys::qTotalAdsWatched, kMax);
  fc.showRVideoAds();
  EXPECT_EQ(st.getInt(keys::qTotalAdsWatched), kMax);
}

TEST_F(FastCodeTest, AdvertSourceIsDrawnFromOneToFive) {
  // The request draws one integer in 1..5 from the shared engine, nothing more.
  eng::seedRandom(11);
  // The copy is taken after seeding and moved on by one draw. Comparing whole engine states
  // afterwards catches a request that draws twice or not at all, which comparing results could
  // miss.
  eng::RandomEngine copy = eng::randomEngine();
  eng::uniformInt(copy, 1, 5);
  fc.showRVideoAds();
  EXPECT_EQ(eng::randomEngine(), copy);
}

TEST_F(FastCodeTest, OneRequestInFiveGoesToTheRewardedSource) {
  // Which source each request picks follows the draw: n = 5 asks for the rewarded video.
  int rewarded = 0;
  constexpr int kRequests = 1000;
  for (int i = 0; i < kRequests; ++i) {
    // A copy made before each request foretells the number the request will draw without advancing
    // the shared engine.
    eng::RandomEngine copy = eng::randomEngine();
    const bool expectRewarded = eng::uniformInt(copy, 1, 5) == 5;
    // Without this the log counts would add up over the requests, and the exact 1 or 0 expected
    // below would fail.
    logs.clear();
    fc.showRVideoAds();
    ASSERT_EQ(logsContaining("showRewardedAdmobVideo"), expectRewarded ? 1u : 0u) << i;
    ASSERT_EQ(logsContaining("showAdPopup"), expectRewarded ? 0u : 1u) << i;
    rewarded += expectRewarded;
  }
  // One in five of 1000 requests is 200. The bounds of 150 and 250 lie about four standard
  // deviations away (one is about 12.6), so chance alone will rarely cross them.
  EXPECT_GT(rewarded, kRequests * 15 / 100);
  EXPECT_LT(rewarded, kRequests * 25 / 100);
}

TEST_F(FastCodeTest, StorePagesOpenThroughTheHost) {
  std::vector<std::string> opened;
  host::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  fc.RateGame();
  fc.MoreGames();
  // The opener captures `opened` by reference, so it must be removed before this test returns and
  // the vector is destroyed.
  host::setUrlOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{FastCode::rateUrl(), FastCode::moreGamesUrl()}));
}

TEST_F(FastCodeTest, ShareReachesTheHostsShareMethod) {
  // The host answers a method it lacks with a "no void method" line: sharing must not be one.
  fc.ShareApp();
  EXPECT_EQ(logsContaining("share: "), 1u);
  EXPECT_EQ(logsContaining("no void method"), 0u);
  EXPECT_EQ(logsContaining(host::sharedAddress()), 1u);
}

TEST_F(FastCodeTest, ConnectivityIsWhatTheHostAnswers) {
  host::setConnectivityOverride(false);
  EXPECT_FALSE(fc.IsInternetConnect());
  host::setConnectivityOverride(true);
  EXPECT_TRUE(fc.IsInternetConnect());
  // Clears the forced answer so that later tests do not inherit it.
  host::setConnectivityOverride(std::nullopt);
}

// --- time strings ---

struct TimeCase {
  int64_t seconds;
  const char* text;
};
// GoogleTest finds this overload through the parameter's namespace and prints its text in failure
// messages instead of the struct's raw bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class TimeStrTest : public FastCodeTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeStrTest, HoursMinutesSecondsWithLeadingZeros) {
  EXPECT_EQ(fc.getTimeStr(GetParam().seconds), GetParam().text) << GetParam().seconds;
}

// Hours are padded to two digits but may grow wider: 360000 / 3600 gives "100:00:00". For 2^40 =
// 1099511627776 seconds the hours are 305419896, leaving 2176 seconds, which is 36 minutes and 16
// seconds.
INSTANTIATE_TEST_SUITE_P(Cases, TimeStrTest, ::testing::Values(
    TimeCase{0, "00:00:00"}, TimeCase{9, "00:00:09"}, TimeCase{10, "00:00:10"},
    TimeCase{59, "00:00:59"}, TimeCase{60, "00:01:00"}, TimeCase{599, "00:09:59"},
    TimeCase{600, "00:10:00"}, TimeCase{3599, "00:59:59"}, TimeCase{3600, "01:00:00"},
    TimeCase{3661, "01:01:01"}, TimeCase{35999, "09:59:59"}, TimeCase{36000, "10:00:00"},
    TimeCase{36599, "10:09:59"}, TimeCase{360000, "100:00:00"},
    TimeCase{int64_t{1} << 40, "305419896:36:16"},
    TimeCase{-5, "00:00:00"}));  // a clock set back shows zero, not "0-5"

// --- checkTime ---

struct CheckCase {
  int64_t now, start, seconds;
  bool passed;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << "now " << c.now << " start " << c.start << " after " << c.seconds << " s";
}

class CheckTimeTest : public FastCodeTest, public ::testing::WithParamInterface<CheckCase> {};

// The comparison is strict: 10 seconds after the start, a wait of 9 has passed and a wait of 10
// has not.
TEST_P(CheckTimeTest, TrueWhenMoreThanTheSecondsHavePassed) {
  eng::setWallClock(GetParam().now);
  EXPECT_EQ(fc.checkTime(GetParam().start, GetParam().seconds), GetParam().passed);
}

// k2040 lies above 2147483647, so a time squeezed into 32 bits would fail its rows, while k2030
// still fits.
constexpr int64_t k2030 = 1893456000, k2040 = 2208988800;  // after 2038 too

INSTANTIATE_TEST_SUITE_P(Cases, CheckTimeTest, ::testing::Values(
    CheckCase{k2030, k2030 - 10, 9, true}, CheckCase{k2030, k2030 - 10, 10, false},
    CheckCase{k2030, k2030, 0, false}, CheckCase{k2040, k2040 - 86401, 86400, true},
    CheckCase{k2040, k2040 - 86400, 86400, false}, CheckCase{k2040, 0, 2147483647, true},
    CheckCase{k2030, k2030 + 100, -1, false},  // a start in the future
    // extreme values must not overflow the difference
    CheckCase{k2030, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), true},
    CheckCase{k2030, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), true}));

// --- label fitting ---

TEST_F(FastCodeTest, LabelOfThreeHundredFitsAHundredAfterTwentyTwoSteps) {
  auto label = eng::Node::create();
  label->setContentSize({300, 20});
  float s = fc.scaleText(*label, 100);
  // Built by repeated multiplication, not std::pow, because EXPECT_EQ compares floats exactly and
  // both sides must round the same way at each step.
  float expected = 1;
  for (int k = 0; k < 22; ++k) expected *= 0.95f;
  EXPECT_EQ(s, expected);
  EXPECT_LE(300 * s, 100);
  // Undoing the last step must overshoot: 21 steps leave about 102.2, 22 steps about 97.1, so the
  // loop stops at the first scale that fits.
  EXPECT_GT(300 * (s / 0.95f), 100);
}

struct ScaleCase {
  float width, scale, maxWidth;
  float result;  // < 0: any value that fits and one step more would not
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << "width " << c.width << " scale " << c.scale << " into " << c.maxWidth;
}

class LabelScaleTest : public FastCodeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LabelScaleTest, StartsFromTheLabelsScale) {
  const auto& c = GetParam();
  auto label = eng::Node::create();
  label->setContentSize({c.width, 20});
  label->setScaleX(c.scale);
  float s = fc.scaleText(*label, c.maxWidth);
  // A result of zero or more is compared as a number. The marker -1 asks that the scaled width
  // fits, and -2 that the scale has shrunk below 1e-40, under the smallest normal float.
  if (c.result >= 0) EXPECT_FLOAT_EQ(s, c.result);
  else if (c.result == -1) EXPECT_LE(c.width * s, c.maxWidth);
  else EXPECT_LT(s, 1e-40f);
}

// A negative limit returns the scale before the restart from 5 applies, so 12 stays 12. A zero
// width already fits a zero limit, so its scale stays 1.
INSTANTIATE_TEST_SUITE_P(Cases, LabelScaleTest, ::testing::Values(
    ScaleCase{50, 1, 100, 1},     // fits already
    ScaleCase{50, 12, -1, 12},    // no limit: the scale as it is
    ScaleCase{10, 12, 100, 5},    // above 10 starts again from 5, which fits
    ScaleCase{10, -2, 100, 5},    // below 0 likewise
    ScaleCase{30, 12, 130, 5 * 0.95f * 0.95f * 0.95f},  // 150, 142.5, 135.4, 128.6
    ScaleCase{300, 1, 0, -2},     // nothing positive fits 0: it must still end, tiny
    ScaleCase{300, 1, 1e-30f, -1},
    ScaleCase{0, 1, 0, 1}));

struct BareScaleCase {
  float width, scale, maxWidth, result;
};
void PrintTo(const BareScaleCase& c, std::ostream* os) {
  *os << "width " << c.width << " scale " << c.scale << " into " << c.maxWidth;
}

class BareScaleTest : public FastCodeTest, public ::testing::WithParamInterface<BareScaleCase> {};

TEST_P(BareScaleTest, ShrinksByTwoPercentSteps) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(fc.scaleText(c.width, c.scale, c.maxWidth), c.result);
}

// For the limit 96 the width goes 100, 98, 96.04, 94.12, so it takes three steps; 96.04 is still
// too wide. For 99 a single step to 98 is enough.
INSTANTIATE_TEST_SUITE_P(Cases, BareScaleTest, ::testing::Values(
    BareScaleCase{100, 1, 100, 1}, BareScaleCase{100, 1, 99, 0.98f},
    BareScaleCase{100, 1, 96, 0.98f * 0.98f * 0.98f}, BareScaleCase{50, 3, 200, 3},
    BareScaleCase{100, 1, -5, 1}));  // a negative limit would never be met: unchanged

// No positive scale fits a limit of 0, so the shrinking has to stop once the scale is next to
// nothing. Reaching the check at all shows that the loop ends.
TEST_F(FastCodeTest, BareWidthIntoNothingStillEnds) { EXPECT_LT(fc.scaleText(100, 1, 0), 1e-40f); }

// --- labels and pop-ups ---

class FastCodeSceneTest : public FastCodeTest {
 protected:
  // The language number is stored before LanguageManager starts, so that it comes up in German,
  // which the font and text checks below rely on. The renderer is in place before the scene runs.
  void SetUp() override {
    FastCodeTest::SetUp();
    eng::setCurrentRenderer(&renderer_);
    st.setInt(keys::lcase, 4);
    LanguageManager::getInstance()->start();
    scene_ = eng::Scene::create();
    eng::Director::get().runWithScene(scene_);
  }
  // The director lets go of the scene first, then the engine's pointer to `renderer_` is cleared,
  // since that object dies with the fixture.
  void TearDown() override {
    eng::Director::get().reset();
    eng::setCurrentRenderer(nullptr);
    FastCodeTest::TearDown();
  }
  // Advances in whole frames of 1/60 second, so a run can overshoot by up to about a frame. The
  // timed tests therefore keep a margin on both sides of the moment they check.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) eng::Director::get().stepFrame(1.0f / 60);
  }
  eng::NullRenderer renderer_;
  eng::ScenePtr scene_;
};

TEST_F(FastCodeSceneTest, QuickLabelIsWhiteInTheLanguagesFontWithADarkRim) {
  auto label = fc.fastLB("+500", 35);
  EXPECT_EQ(label->getString(), "+500");
  EXPECT_EQ(label->getFontPath(), "fonts/ger.ttf");
  EXPECT_EQ(label->getFontSize(), 35);
  EXPECT_EQ(label->getColor(), eng::colors::white);
  // White on a busy picture needs the rim to read.
  EXPECT_GT(label->getOutlineWidth(), 0);
  const eng::Color3 rim = label->getOutlineColor();
  EXPECT_LT(rim.r + rim.g + rim.b, 3 * 60) << "a dark rim";
  EXPECT_EQ(label->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
  // The label comes back unattached; the caller adds it to a scene.
  EXPECT_EQ(label->getParent(), nullptr);
}

TEST_F(FastCodeSceneTest, RisingLabelMovesThenLeaves) {
  auto label = fc.fastLB("+5", 20);
  label->setPosition(0, 0);
  scene_->addChild(label);
  label->runAction(fc.LBup({100, 200}));
  run(1.2f);
  EXPECT_EQ(label->getParent(), scene_.get());
  EXPECT_GT(label->getPositionY(), 100);
  // By about 1.7 seconds in total the label has reached its target and left the scene. The test's
  // own shared pointer keeps it alive, so its position can still be read.
  run(0.5f);
  EXPECT_EQ(label->getParent(), nullptr);
  EXPECT_FLOAT_EQ(label->getPositionX(), 100);
  EXPECT_FLOAT_EQ(label->getPositionY(), 200);
}

TEST_F(FastCodeSceneTest, WaitingAdLayerShowsForOneAndAHalfSeconds) {
  auto layer = fc.showloadAdsLa();
  ASSERT_EQ(layer->getChildrenCount(), 1u);
  auto label = std::dynamic_pointer_cast<eng::Label>(layer->getChildren()[0]);
  // The cast yields null if the child is another kind of node, so the test stops here before using
  // it.
  ASSERT_TRUE(label);
  // The language's own words and font (German here), rimmed like every message.
  EXPECT_EQ(label->getString(), LanguageManager::getInstance()->getStringForKey("waitAd"));
  // The literal text backs up the line above, which would also pass if the lookup returned the
  // same wrong string on both sides.
  EXPECT_EQ(label->getString(), "Warte auf Werbung");
  EXPECT_EQ(label->getFontPath(), "fonts/ger.ttf");
  EXPECT_GT(label->getOutlineWidth(), 0);
  EXPECT_EQ(label->getFontSize(), 35);
  EXPECT_EQ(label->getColor(), eng::colors::yellow);
  EXPECT_EQ(label->getPosition(), (eng::Vec2{0, 0}));
  scene_->addChild(layer, 9999);
  run(1.3f);
  EXPECT_EQ(layer->getParent(), scene_.get());
  run(0.4f);
  EXPECT_EQ(layer->getParent(), nullptr);
}

// --- gift codes ---

struct GiftCase {
  const char* code;
  int coins;
};
void PrintTo(const GiftCase& c, std::ostream* os) { *os << c.code; }

class GiftTableTest : public FastCodeTest, public ::testing::WithParamInterface<GiftCase> {};

// The first use pays and records the code; the second returns -1 and leaves the record as it was.
// The record must hold just this code, so each case needs a store with nothing redeemed yet.
TEST_P(GiftTableTest, EachCodePaysItsCoinsOnce) {
  EXPECT_EQ(fc.getCoinGift(GetParam().code), GetParam().coins);
  EXPECT_EQ(st.getString(keys::reCode), GetParam().code);
  EXPECT_EQ(fc.getCoinGift(GetParam().code), -1);
  EXPECT_EQ(st.getString(keys::reCode), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, GiftTableTest, ::testing::Values(
    GiftCase{"PLUMB2741", 10000}, GiftCase{"TWIGS8352", 50000}, GiftCase{"CRANE4617", 99999},
    GiftCase{"VOK2863", 10000}, GiftCase{"DUR7419", 50000}, GiftCase{"MEL3582", 99999},
    GiftCase{"BAX604218", 3333333}, GiftCase{"ZOT957246", 1111111}, GiftCase{"QWPMD", 999999}));

// The per-code cases would not notice an extra entry in the table; the size does.
TEST_F(FastCodeTest, GiftTableHoldsExactlyTheNineCodes) { EXPECT_EQ(fc.giftCodes().size(), 9u); }

class UnknownGiftTest : public FastCodeTest, public ::testing::WithParamInterface<const char*> {};

// 0 means unknown, as opposed to -1 for a code already used. Comparing the whole store shows that
// no key was touched, not just the list of used codes.
TEST_P(UnknownGiftTest, NearMissesPayNothingAndWriteNothing) {
  auto before = st.all();
  EXPECT_EQ(fc.getCoinGift(GetParam()), 0);
  EXPECT_EQ(st.all(), before);
}

// Lookup is an exact match: case, spaces, a missing or extra character and a line break all count.
// The rows with '|' matter because that character joins the codes in the stored list.
INSTANTIATE_TEST_SUITE_P(Cases, UnknownGiftTest, ::testing::Values(
    "", "plumb2741", "Plumb2741", "PLUMB2741 ", " PLUMB2741", "PLUMB274", "PLUMB27411",
    "PLUMB2741|QWPMD", "|", "QWPMD\n"));

TEST_F(FastCodeTest, SecondCodeIsAppendedAfterTheFirst) {
  EXPECT_EQ(fc.getCoinGift("PLUMB2741"), 10000);
  EXPECT_EQ(fc.getCoinGift("QWPMD"), 999999);
  EXPECT_EQ(st.getString(keys::reCode), "PLUMB2741|QWPMD");
  EXPECT_EQ(fc.getCoinGift("QWPMD"), -1);
  EXPECT_EQ(fc.getCoinGift("PLUMB2741"), -1);
  EXPECT_EQ(st.getString(keys::reCode), "PLUMB2741|QWPMD");
}

struct GiftFileCase {
  const char* name;
  const char* text;  // nullptr: no file
};
void PrintTo(const GiftFileCase& c, std::ostream* os) { *os << c.name; }

class GiftFileTest : public FastCodeTest, public ::testing::WithParamInterface<GiftFileCase> {};

// SetUp has already loaded the good table, so a failed load must also drop the codes from before;
// otherwise the lookups below would still pay.
TEST_P(GiftFileTest, BadTableLogsAndEveryCodeIsUnknown) {
  if (GetParam().text) writeFile("data/giftcodes.json", GetParam().text);
  eng::setAssetRoot(scratch().string());
  logs.clear();
  EXPECT_FALSE(fc.loadGiftCodes());
  EXPECT_EQ(logsContaining("gift codes"), 1u);
  EXPECT_EQ(fc.getCoinGift("PLUMB2741"), 0);
  EXPECT_EQ(fc.getCoinGift("QWPMD"), 0);
  EXPECT_FALSE(st.has(keys::reCode));
}

// A code containing '|' would split in two once written to the stored list, so it makes the table
// invalid. The lambda turns each name into the test's suffix, which GoogleTest requires to be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, GiftFileTest, ::testing::Values(
    GiftFileCase{"Missing", nullptr},
    GiftFileCase{"NotJson", "codes: PLUMB2741"},
    GiftFileCase{"NoList", R"({"PLUMB2741": 10000})"},
    GiftFileCase{"CoinsAsText", R"({"codes": [{"code": "PLUMB2741", "coins": "10000"}]})"},
    GiftFileCase{"CodeWithSeparator", R"({"codes": [{"code": "A|B", "coins": 5}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the list writer ---

TEST_F(FastCodeTest, AppendingToAMissingListStoresTheItemAlone) {
  fc.savelistData(keys::klAddedGem, "Gem3");
  EXPECT_EQ(st.getString(keys::klAddedGem), "Gem3");
  fc.savelistData(keys::klAddedGem, "Gem3");
  EXPECT_EQ(st.getString(keys::klAddedGem), "Gem3|Gem3");  // no duplicate check
  // The separator is removed from the item before it is stored, so "Gem|4" becomes the single
  // entry "Gem4" and not two entries.
  fc.savelistData(keys::klAddedGem, "Gem|4");
  EXPECT_EQ(st.getString(keys::klAddedGem), "Gem3|Gem3|Gem4");
}

// Splitting yields no empty item for a trailing separator, while joining keeps an empty item in
// the middle as "a||b".
TEST_F(FastCodeTest, CodecMembersFollowTheListRules) {
  EXPECT_EQ(fc.splitString("Kt1|Kt2|", '|'), (std::vector<std::string>{"Kt1", "Kt2"}));
  EXPECT_EQ(fc.dataToString({"a", "", "b"}), "a||b");
}

// --- store readings through the defaults ---

TEST_F(FastCodeTest, NumericKindsReadAsOneAnother) {
  st.setInt(keys::KKataSpeed, 3);
  EXPECT_EQ(st.getFloat(keys::KKataSpeed, 0.0f), 3.0f);
  // The fraction is cut off, not rounded: .75 would otherwise give 2200000001. The value is also
  // too large for 32 bits.
  st.setDouble(keys::KX2SpeedTime, 2200000000.75);  // after 2038
  EXPECT_EQ(timeFromDouble(st.getDouble(keys::KX2SpeedTime)), int64_t{2200000000});
  EXPECT_EQ(st.getInt(keys::lvWood, 1), 1);
  // Reading with a default does not store it: after the read above returned 1, this one still gets
  // its own default of 0.
  EXPECT_EQ(st.getInt(keys::lvWood, 0), 0);
  EXPECT_EQ(st.getInt(keys::CollectMode, 1), 1);
}

// --- chance ---

TEST_F(FastCodeTest, RollBounds) {
  // The roll is random, so one agreeing result could be luck; a thousand repeats make a wrong
  // bound likely to show. A chance of 0.001 or less must fail, and one above 100 must pass.
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(fc.getranDom(0.001f));
    EXPECT_FALSE(fc.getranDom(-3.0f));
    EXPECT_TRUE(fc.getranDom(100.001f));
  }
}

// --- store pages ---

TEST_F(FastCodeTest, StorePagesUseHttpsAndTheStoreHost) {
  // The host name is taken from the settings, so the test pins the scheme, path and query but
  // follows a changed host.
  const std::string host = host::settings().storeHost;
  EXPECT_EQ(FastCode::rateUrl(), "https://" + host + "/store/apps/details?id=com.orvalle.tessavor");
  EXPECT_EQ(FastCode::moreGamesUrl(), "https://" + host + "/store/apps/developer?id=OrvalleHan");
}

}  // namespace
