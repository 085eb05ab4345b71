// FastCode's services on the real in-memory store, the recording audio engine and the desktop
// host: switches, adverts, time strings, label fitting, gift codes and the list writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/audio/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/render/null_renderer.h"
#include "engine/scene.h"
#include "game_fixture.h"
#include "host/host.h"
#include "i18n/language_manager.h"

namespace {

using gametest::StoreTest;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class FastCodeTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    eng::setAssetRoot(gametest::sourceAssets());
    ASSERT_TRUE(fc.loadGiftCodes());
  }
  void TearDown() override {
    eng::useRealWallClock();
    eng::setAssetRoot(gametest::sourceAssets());
    fc.loadGiftCodes();
    StoreTest::TearDown();
  }
  FastCode& fc = *FastCode::getInstance();
  eng::Store& st = eng::store();
};

// --- time strings ---

struct TimeCase {
  int64_t seconds;
  const char* text;
};

class TimeStrTest : public FastCodeTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeStrTest, HoursMinutesSecondsWithLeadingZeros) {
  EXPECT_EQ(fc.getTimeStr(GetParam().seconds), GetParam().text) << GetParam().seconds;
}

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

class CheckTimeTest : public FastCodeTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTimeTest, TrueWhenMoreThanTheSecondsHavePassed) {
  eng::setWallClock(GetParam().now);
  EXPECT_EQ(fc.checkTime(GetParam().start, GetParam().seconds), GetParam().passed);
}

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
  float expected = 1;
  for (int k = 0; k < 22; ++k) expected *= 0.95f;
  EXPECT_EQ(s, expected);
  EXPECT_LE(300 * s, 100);
  EXPECT_GT(300 * (s / 0.95f), 100);
}

struct ScaleCase {
  float width, scale, maxWidth;
  float result;  // < 0: any value that fits and one step more would not
};

class LabelScaleTest : public FastCodeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LabelScaleTest, StartsFromTheLabelsScale) {
  const auto& c = GetParam();
  auto label = eng::Node::create();
  label->setContentSize({c.width, 20});
  label->setScaleX(c.scale);
  float s = fc.scaleText(*label, c.maxWidth);
  if (c.result >= 0)
    EXPECT_FLOAT_EQ(s, c.result);
  else
    EXPECT_LE(c.width * s, c.maxWidth);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelScaleTest, ::testing::Values(
    ScaleCase{50, 1, 100, 1},     // fits already
    ScaleCase{50, 12, -1, 12},    // no limit: the scale as it is
    ScaleCase{10, 12, 100, 5},    // above 10 starts again from 5, which fits
    ScaleCase{10, -2, 100, 5},    // below 0 likewise
    ScaleCase{30, 12, 100, 5 * 0.95f * 0.95f * 0.95f * 0.95f * 0.95f * 0.95f},
    ScaleCase{300, 1, 0, -1},     // nothing fits 0 but a vanishing scale: still ends
    ScaleCase{0, 1, 0, 1}));

struct BareScaleCase {
  float width, scale, maxWidth, result;
};

class BareScaleTest : public FastCodeTest, public ::testing::WithParamInterface<BareScaleCase> {};

TEST_P(BareScaleTest, ShrinksByTwoPercentSteps) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(fc.scaleText(c.width, c.scale, c.maxWidth), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, BareScaleTest, ::testing::Values(
    BareScaleCase{100, 1, 100, 1}, BareScaleCase{100, 1, 99, 0.98f},
    BareScaleCase{100, 1, 96, 0.98f * 0.98f * 0.98f}, BareScaleCase{50, 3, 200, 3},
    BareScaleCase{100, 1, -5, 1}));  // a negative limit would never be met: unchanged

// --- labels and pop-ups ---

class FastCodeSceneTest : public FastCodeTest {
 protected:
  void SetUp() override {
    FastCodeTest::SetUp();
    eng::setCurrentRenderer(&renderer_);
    st.setInt(keys::lcase, 4);
    LanguageManager::getInstance()->start();
    scene_ = eng::Scene::create();
    eng::Director::get().runWithScene(scene_);
  }
  void TearDown() override {
    eng::Director::get().reset();
    eng::setCurrentRenderer(nullptr);
    FastCodeTest::TearDown();
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) eng::Director::get().stepFrame(1.0f / 60);
  }
  eng::NullRenderer renderer_;
  eng::ScenePtr scene_;
};

TEST_F(FastCodeSceneTest, QuickLabelIsWhiteInTheLanguagesFont) {
  auto label = fc.fastLB("+500", 35);
  EXPECT_EQ(label->getString(), "+500");
  EXPECT_EQ(label->getFontPath(), "fonts/ger.ttf");
  EXPECT_EQ(label->getFontSize(), 35);
  EXPECT_EQ(label->getColor(), eng::colors::white);
  EXPECT_EQ(label->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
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
  run(0.5f);
  EXPECT_EQ(label->getParent(), nullptr);
  EXPECT_FLOAT_EQ(label->getPositionX(), 100);
  EXPECT_FLOAT_EQ(label->getPositionY(), 200);
}

TEST_F(FastCodeSceneTest, WaitingAdLayerShowsForOneAndAHalfSeconds) {
  auto layer = fc.showloadAdsLa();
  ASSERT_EQ(layer->getChildrenCount(), 1u);
  auto label = std::dynamic_pointer_cast<eng::Label>(layer->getChildren()[0]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "Waiting ad");
  EXPECT_EQ(label->getFontPath(), "fonts/Lora-BoldItalic.ttf");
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

class GiftTableTest : public FastCodeTest, public ::testing::WithParamInterface<GiftCase> {};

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

TEST_F(FastCodeTest, GiftTableHoldsExactlyTheNineCodes) {
  EXPECT_EQ(fc.giftCodes().size(), 9u);
}

class UnknownGiftTest : public FastCodeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownGiftTest, NearMissesPayNothingAndWriteNothing) {
  auto before = st.all();
  EXPECT_EQ(fc.getCoinGift(GetParam()), 0);
  EXPECT_EQ(st.all(), before);
}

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

class GiftFileTest : public FastCodeTest, public ::testing::WithParamInterface<GiftFileCase> {};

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
  fc.savelistData(keys::klAddedGem, "Gem|4");
  EXPECT_EQ(st.getString(keys::klAddedGem), "Gem3|Gem3|Gem4");
}

TEST_F(FastCodeTest, CodecMembersFollowTheListRules) {
  EXPECT_EQ(fc.splitString("Kt1|Kt2|", '|'), (std::vector<std::string>{"Kt1", "Kt2"}));
  EXPECT_EQ(fc.dataToString({"a", "", "b"}), "a||b");
}

// --- store readings through the defaults ---

TEST_F(FastCodeTest, NumericKindsReadAsOneAnother) {
  st.setInt(keys::KKataSpeed, 3);
  EXPECT_EQ(st.getFloat(keys::KKataSpeed, 0.0f), 3.0f);
  st.setDouble(keys::KX2SpeedTime, 2200000000.75);  // after 2038
  EXPECT_EQ(timeFromDouble(st.getDouble(keys::KX2SpeedTime)), int64_t{2200000000});
  EXPECT_EQ(st.getInt(keys::lvWood, 1), 1);
  EXPECT_EQ(st.getInt(keys::lvWood, 0), 0);
  EXPECT_EQ(st.getInt(keys::CollectMode, 1), 1);
}

// --- chance ---

TEST_F(FastCodeTest, RollBounds) {
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(fc.getranDom(0.001f));
    EXPECT_FALSE(fc.getranDom(-3.0f));
    EXPECT_TRUE(fc.getranDom(100.001f));
  }
}

// --- store pages ---

TEST_F(FastCodeTest, StorePagesUseHttpsAndTheStoreHost) {
  const std::string host = host::settings().storeHost;
  EXPECT_EQ(FastCode::rateUrl(), "https://" + host + "/store/apps/details?id=com.orvalle.tessavor");
  EXPECT_EQ(FastCode::moreGamesUrl(), "https://" + host + "/store/apps/developer?id=OrvalleHan");
}

}  // namespace
