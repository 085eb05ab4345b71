// The hub's quest panel and side panels where a scenario cannot look: slot order and places,
// button pictures, the language list's layout, the font after a language switch, money that
// must not wrap. Real hub scenes on the offscreen SDL renderer, real fonts and assets, taps
// through the real input dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/scene_factory.h"
#include "common/fast_code.h"
#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "engine/audio/recording_audio.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "host/host.h"
#include "hub/hub_tags.h"
#include "hub/main_menu.h"
#include "i18n/language_manager.h"

namespace {

// The wall clock that SetUp installs, in seconds. The stored last login is counted back from it,
// so what the hub decides by the day does not depend on when the tests run.
constexpr int64_t kNow = 1767225600;
// The design size in points. The expected places and sizes below are fractions of it, so a quest
// row of 0.2 * kH is 64 points high.
constexpr float kW = 480, kH = 320;

// One platform serves the whole suite. It is global because the static helper tap() needs it as
// well as the tests, and it exists from SetUpTestSuite to TearDownTestSuite.
eng::Platform* gPlatform = nullptr;

// Each test starts from a fresh in-memory store, a recording audio and a URL opener that only
// notes the address. Tests with a case table call SetUp() again for each case and reset the
// director at the end of it, so a case meets neither the counters nor the hub of the one before.
// Settings a case needs go into the store after SetUp() and before buildHub().
class HubSideTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (gPlatform) return;
    gPlatform = new eng::Platform;
    ASSERT_TRUE(gPlatform->init({.headless = true}));
    eng::director().setDesignSize({kW, kH});
    // The scale is worked out from the real frame height, which is known only once init() has
    // succeeded.
    eng::director().setContentScaleFactor(
        contentScaleForFrameHeight(static_cast<float>(gPlatform->framePixelHeight())));
  }

  static void TearDownTestSuite() {
    // The scenes go first, while the platform whose fonts and renderer their nodes draw with is
    // still there.
    eng::director().reset();
    delete gPlatform;  // closes the fonts, the renderer and the window
    gPlatform = nullptr;
  }

  // Also called by hand inside the case loops, so it has to replace what an earlier call
  // installed. It does not empty urls_; a test that counts the opened pages in a loop clears that
  // itself.
  void SetUp() override {
    scenes::installFactory();
    eng::store().openInMemory();
    eng::setWallClock(kNow);
    // A fixed seed, so that what the hub draws at random is the same on each run.
    eng::seedRandom(1);
    auto audio = std::make_unique<eng::RecordingAudio>();
    // A borrowed pointer, taken before the move because setAudio() becomes the owner. It is good
    // only until the next setAudio(), which is why each SetUp() takes it anew.
    audio_ = audio.get();
    eng::setAudio(std::move(audio));
    // The lambda holds the fixture's this, so TearDown must remove it before the fixture is
    // destroyed.
    host::setUrlOpener([this](const std::string& url) {
      urls_.push_back(url);
      return true;
    });
    // An old player's store: no first-run help, no update bonus, no login panel today.
    eng::Store& st = eng::store();
    st.setBool(keys::isupdate, true);
    st.setInt(keys::kfirstH, 1);
    st.setInt(keys::kUpdate21, 1);
    // Ten minutes before the test's clock, kept as a double.
    st.setDouble(keys::LastLogin, static_cast<double>(kNow - 600));
    // Language 0 is the start for each test; buildHub() reads the key, so a case that wants
    // another language overwrites it first.
    st.setInt(keys::lcase, 0);
  }

  void TearDown() override {
    // The hub is dropped while the opener and the audio are still installed, so nothing it does on
    // its way out meets a missing one. From setAudio(nullptr) on, audio_ must not be used.
    eng::director().reset();
    host::setUrlOpener(nullptr);
    eng::setAudio(nullptr);
  }

  // A new hub as the running scene, the language taken from "lcase".
  MainMenu& buildHub() {
    // The language has to be chosen before the scene is created, since the hub makes its labels
    // and picks their font while it is being built.
    LanguageManager::getInstance()->start();
    eng::director().runWithScene(MainMenu::createScene());
    MainMenu* hub = runningHub();
    EXPECT_NE(hub, nullptr);
    return *hub;
  }

  // The hub is a child of the running scene, not the scene itself, so it is found by type among
  // the children. Returns null with no scene or with a scene that holds no hub.
  static MainMenu* runningHub() {
    eng::Scene* scene = eng::director().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
      if (auto* hub = dynamic_cast<MainMenu*>(child.get())) return hub;
    return nullptr;
  }

  // A finger down and up at the node's centre, through the real dispatch.
  static void tap(const eng::Node& node) {
    // The point is worked out once, before the first event: a tap may remove the very node it
    // hits, as a quest claim does, so the node is not read again afterwards.
    eng::Vec2 at = node.getWorldCenter();
    gPlatform->injectTouch(eng::TouchPhase::Began, at);
    gPlatform->injectTouch(eng::TouchPhase::Ended, at);
  }

  // Null both when no child has the name and when the child is not a button, so one ASSERT_TRUE at
  // the caller covers the two. The result keeps the button alive; a test that checks for a release
  // has to let go of it first.
  static std::shared_ptr<eng::Button> button(const eng::Node& parent, const std::string& name) {
    return std::dynamic_pointer_cast<eng::Button>(parent.getChildByName(name));
  }
  // Taps the hub's own button of that tag (a menu button).
  static void tapMenu(const MainMenu& hub, int tag) {
    // The type is checked along with the tag, so another kind of child with the same number is
    // passed over.
    for (const auto& child : hub.getChildren())
      if (child->getTag() == tag && dynamic_cast<eng::Button*>(child.get())) return tap(*child);
    ADD_FAILURE() << "no menu button with tag " << tag;
  }
  static void openQuests(const MainMenu& hub) { tapMenu(hub, hub::kTagQuests); }
  static void openSettings(const MainMenu& hub) { tapMenu(hub, hub::kTagSettings); }
  // The settings and the language list, named once they are built.
  static eng::NodePtr settings(const MainMenu& hub) { return hub.getChildByName("LaSetting"); }
  // The list is a child of the hub, not of the settings. It is null until the flag is first
  // tapped; closing only hides it, so after that a test has to look at isVisible().
  static eng::NodePtr languages(const MainMenu& hub) { return hub.getChildByName("LaLang"); }

  eng::RecordingAudio* audio_ = nullptr;
  std::vector<std::string> urls_;
};

// --- quest panel ---

// The counter values that make each quest claimable at level 0.
void makeClaimable(int quest) {
  // Both tables are indexed by quest id and must stay in step: quest 5 reads the unlocked katanas
  // and needs 5, quest 7 reads the coins and needs 850.
  static const char* const counters[] = {keys::qTotalLever,      keys::qTotalMaterial,
                                         keys::qTotalKataCraft,  keys::qTotalUpdate,
                                         keys::qTotalKill,       keys::qTotalKatanaUnlocked,
                                         keys::qTotalCash,       keys::qTotalCoin,
                                         keys::qTotalAdsWatched, keys::qRateGame};
  static const int targets[] = {10, 20, 5, 10, 25, 5, 25, 850, 5, 1};
  // Writes exactly the target, the smallest value that should do, so a quest that asked for more
  // than its target would show up as not claimable.
  eng::store().setInt(counters[quest], targets[quest]);
}

// Some cases name the claimable quests out of order on purpose: {9, 0} must still give slots 0, 9,
// 1, 2 and so on, since both groups are sorted by id.
TEST_F(HubSideTest, QuestSlotsHoldClaimableQuestsFirstThenTheRestInIdOrder) {
  struct Case {
    std::vector<int> claimable;
    std::vector<int> slots;  // quest id in slot 0, 1, ...
  };
  const Case cases[] = {
      {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{3, 7}, {3, 7, 0, 1, 2, 4, 5, 6, 8, 9}},
      {{9, 0}, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8}},
      {{8, 5, 2}, {2, 5, 8, 0, 1, 3, 4, 6, 7, 9}},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  // The list's width, row height and full height: 384, 64 and 640 points. Ten rows make the
  // content twice the screen's height, hence the scroll view.
  const float W = 0.8f * kW, r = 0.2f * kH, H = 10 * r;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.claimable));
    // A new store, or the counters of the previous case would leave its quests claimable in this
    // one.
    SetUp();
    for (int q : c.claimable) makeClaimable(q);
    MainMenu& hub = buildHub();
    openQuests(hub);
    auto layer = hub.getChildByName("laQuest");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getLocalZOrder(), 999);
    auto list = std::dynamic_pointer_cast<eng::ScrollView>(layer->getChildByName("svSkin"));
    ASSERT_TRUE(list);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, H);
    const eng::Node& content = *list->getInnerContainer();

    // Ten plates stand in the ten slots whatever the quests are.
    std::vector<float> plateY;
    for (const auto& n : content.getChildren()) {
      // The plates are told apart from the claim buttons by their picture, as both are buttons in
      // the same container.
      auto* b = dynamic_cast<eng::Button*>(n.get());
      if (b && b->getNormalPath() == "img/icon/btQtray.png") plateY.push_back(b->getPositionY());
    }
    // An assert rather than an expectation, because the loop below indexes ten entries.
    ASSERT_EQ(plateY.size(), 10u);
    std::sort(plateY.begin(), plateY.end());
    // Y grows upwards, so after the ascending sort slot 0 is the last entry. Its centre is 640 -
    // 32 = 608, and slot 9 stands at 640 - 576 - 32 = 32.
    for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(plateY[9 - k], H - k * r - 0.5f * r);

    for (int k = 0; k < 10; ++k) {
      SCOPED_TRACE("slot " + std::to_string(k));
      const float y = H - k * r - 0.5f * r;
      auto claim = button(content, "btQuest" + std::to_string(k));
      ASSERT_TRUE(claim);
      // The name carries the slot and the tag carries the quest id. With {3, 7} claimable,
      // btQuest0 has tag 3 and btQuest2 has tag 0.
      EXPECT_EQ(claim->getTag(), c.slots[k]);
      // Claimable quests fill the first slots, so the count alone tells which buttons are enabled:
      // with {3, 7} those of slots 0 and 1.
      EXPECT_EQ(claim->isEnabled(), k < static_cast<int>(c.claimable.size()));
      EXPECT_FLOAT_EQ(claim->getPositionX(), W);
      EXPECT_FLOAT_EQ(claim->getPositionY(), y);
      // The drawn height, picture size times scale, is nine tenths of the row: 57.6 points.
      EXPECT_NEAR(claim->getContentSize().height * claim->getScaleY(), 0.9f * r, 1e-3);
      auto text = std::dynamic_pointer_cast<eng::Label>(
          content.getChildByName("lbQuest" + std::to_string(k)));
      ASSERT_TRUE(text);
      EXPECT_EQ(text->getString(), QuestDAO::getInstance()->getCaseString(c.slots[k]));
      EXPECT_FLOAT_EQ(text->getPositionY(), y);
      // A long text is held to 65% of the list's width, 249.6 points, so that it ends before the
      // claim button. The small slack is for float rounding.
      EXPECT_LE(text->getContentSize().width * text->getScaleX(), 0.65f * W + 1e-3);
    }
    eng::director().reset();
  }
}

// Quest 5 pays 10 and quest 0 pays 3. The amounts stand just below the limits where a narrower
// type would go wrong: 2147483646 + 10 no longer fits 32 bits, and INT64_MAX - 4 + 10 would
// overflow 64, so it has to stop at the maximum.
TEST_F(HubSideTest, QuestClaimPaysEveryWholeCashWithoutWrapping) {
  struct Case {
    int quest;
    int64_t cashBefore;
    int64_t cashAfter;
    int sound;  // "ksound"
  };
  const Case cases[] = {
      {5, 90, 100, 0},
      {0, 16777216, 16777219, 0},        // a float would have rounded this to 16777220
      {5, 2147483646, 2147483656, 1},    // past 32 bits, in full
      {5, INT64_MAX - 4, INT64_MAX, 1},  // stays at the largest cash, never negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cashBefore);
    SetUp();
    eng::store().setInt(keys::kcash, c.cashBefore);
    eng::store().setInt(keys::ksound, c.sound);
    // 7 is below quest 6's target of 25, and stays so with the reward added, so the quest under
    // test is the only one made claimable and sits in slot 0.
    eng::store().setInt(keys::qTotalCash, 7);
    makeClaimable(c.quest);
    MainMenu& hub = buildHub();
    openQuests(hub);
    // A weak pointer, so that the test can see the old panel go without keeping it alive.
    std::weak_ptr<eng::Node> before = hub.getChildByName("laQuest");
    auto list = std::static_pointer_cast<eng::ScrollView>(before.lock()->getChildByName("svSkin"));
    auto claim = button(*list->getInnerContainer(), "btQuest0");
    ASSERT_TRUE(claim);
    ASSERT_EQ(claim->getTag(), c.quest);
    // Forgets the sounds of building the hub and opening the panel; only the claim's own are
    // counted below.
    audio_->clear();
    tap(*claim);
    // The test lets go of its nodes from the old panel, then runs one frame, before it asks
    // whether the panel is gone.
    claim.reset();
    list.reset();
    gPlatform->advance(1.0 / 60);

    EXPECT_EQ(eng::store().getInt64(keys::kcash, 0), c.cashAfter);
    auto cash = std::dynamic_pointer_cast<eng::Label>(hub.getChildByName("lbCash"));
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->getString(), LanguageManager::getInstance()->numberText(c.cashAfter) + " $");
    int reward = c.quest == 5 ? 10 : 3;
    // The counter takes the whole reward even where the cash is capped: from INT64_MAX - 4 only 4
    // more fit, yet the counter goes from 7 to 17.
    EXPECT_EQ(eng::store().getInt(keys::qTotalCash, 0), 7 + reward);
    // In the store 0 means the sound is on, so the claim is heard once with 0 and not at all with
    // 1.
    EXPECT_EQ(audio_->effects().size(), c.sound == 0 ? 1u : 0u);
    // The panel was built again: one panel, not the old one.
    EXPECT_TRUE(before.expired());
    int panels = 0;
    // The comparison adds 1 for each child of that name, which would count a second panel left
    // beside the new one.
    for (const auto& n : hub.getChildren()) panels += n->getName() == "laQuest";
    EXPECT_EQ(panels, 1);
    eng::director().reset();
  }
}

// --- settings ---

TEST_F(HubSideTest, SwitchIconsFollowTheStoreAndKeepTheirStateOnReopen) {
  // Both switches are stored the other way round from what one expects: 0 is on and 1 is off.
  struct Case {
    int kmusic, ksound;
    const char* musicIcon;
    const char* soundIcon;
  };
  const Case cases[] = {
      {0, 0, "img/icon/mOn.png", "img/icon/sOn.png"},
      {1, 0, "img/icon/mOff.png", "img/icon/sOn.png"},
      {0, 1, "img/icon/mOn.png", "img/icon/sOff.png"},
  };
  // Gives the picture of the opposite state, such as mOff.png for mOn.png. The search minds case,
  // so the "on" inside "icon" in the path is not taken for the state.
  auto other = [](const char* icon) {
    std::string s = icon;
    return s.find("On") != std::string::npos ? s.replace(s.find("On"), 2, "Off")
                                             : s.replace(s.find("Off"), 3, "On");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kmusic) + std::to_string(c.ksound));
    SetUp();
    eng::store().setInt(keys::kmusic, c.kmusic);
    eng::store().setInt(keys::ksound, c.ksound);
    MainMenu& hub = buildHub();
    openSettings(hub);
    ASSERT_TRUE(settings(hub));
    auto music = button(*settings(hub), "btMusic");
    auto sound = button(*settings(hub), "btSound");
    ASSERT_TRUE(music && sound);
    EXPECT_EQ(music->getNormalPath(), c.musicIcon);
    EXPECT_EQ(sound->getNormalPath(), c.soundIcon);
    const float width = 0.12f * kW;
    EXPECT_NEAR(music->getContentSize().width * music->getScaleX(), width, 1e-3);

    tap(*music);
    tap(*sound);
    EXPECT_EQ(eng::store().getInt(keys::kmusic, 0), 1 - c.kmusic);
    EXPECT_EQ(eng::store().getInt(keys::ksound, 0), 1 - c.ksound);
    EXPECT_EQ(music->getNormalPath(), other(c.musicIcon));
    EXPECT_EQ(sound->getNormalPath(), other(c.soundIcon));
    // Measured again after the tap: the new picture must be scaled to the same 57.6 points,
    // whatever its own size.
    EXPECT_NEAR(music->getContentSize().width * music->getScaleX(), width, 1e-3);
    // The tap turns the music the other way, so it plays now only if it was off (1) before.
    EXPECT_EQ(audio_->isMusicPlaying(), c.kmusic == 1);

    // Closed and opened again: the same buttons, as the taps left them.
    gPlatform->injectBackKey();
    // Back hides the settings and keeps the node, which is why the same button can be found again
    // below.
    ASSERT_FALSE(settings(hub)->isVisible());
    openSettings(hub);
    EXPECT_TRUE(settings(hub)->isVisible());
    EXPECT_EQ(button(*settings(hub), "btMusic"), music);
    EXPECT_EQ(music->getNormalPath(), other(c.musicIcon));
    eng::director().reset();
  }
}

// The dot needs at least 6 login days and a stored value other than 1. The tap on the button
// leaves 1 there, which puts the dot out: 0 and 2 both end as 1. With only 5 days the 0 stays, so
// the dot can still come later.
TEST_F(HubSideTest, PromotionDotAndMoreGames) {
  struct Case {
    int days, promo;
    bool dot;
    int promoAfter;
  };
  const Case cases[] = {
      {5, 0, false, 0}, {6, 0, true, 1}, {40, 0, true, 1}, {6, 1, false, 1}, {6, 2, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.days) + "/" + std::to_string(c.promo));
    SetUp();
    eng::store().setInt(keys::kTotalDayLogin, c.days);
    eng::store().setInt(keys::KpromoKataDun, c.promo);
    MainMenu& hub = buildHub();
    openSettings(hub);
    ASSERT_TRUE(settings(hub));
    auto more = button(*settings(hub), "btMore");
    ASSERT_TRUE(more);
    auto dot = settings(hub)->getChildByName("btNew");
    EXPECT_EQ(dot != nullptr, c.dot);
    if (dot) {
      // On the more-games button's right edge, and it lets a tap through to the button.
      EXPECT_NEAR(dot->getPositionX(), 0.75f * kW + 0.06f * kW, 1e-3);
      EXPECT_FALSE(dot->takesTouches());
    }
    tap(*more);
    EXPECT_EQ(eng::store().getInt(keys::KpromoKataDun, 0), c.promoAfter);
    // The page opens once per tap, with the dot or without it.
    ASSERT_EQ(urls_.size(), 1u);
    EXPECT_EQ(urls_[0], FastCode::moreGamesUrl());
    // SetUp() leaves this list alone, so without the clear the next case would count two pages.
    urls_.clear();
    eng::director().reset();
  }
}

// --- language list ---

TEST_F(HubSideTest, LanguageListHangsBelowTheFlagWithoutTheCurrentLanguage) {
  struct Case {
    int lcase;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {0, {7, 5, 9, 4, 20, 21, 2}},
      {9, {0, 7, 5, 4, 20, 21, 2}},
      {2, {0, 7, 5, 9, 4, 20, 21}},
  };
  LanguageManager& lang = *LanguageManager::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcase);
    SetUp();
    eng::store().setInt(keys::lcase, c.lcase);
    MainMenu& hub = buildHub();
    openSettings(hub);
    ASSERT_TRUE(settings(hub));
    auto flag = button(*settings(hub), "createLaLang");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->getNormalPath(), lang.getImgLanguage(c.lcase));
    // One row of the flag column is 27.2 points. The settings' own flag stands one row below 0.85
    // * kH, at 272 - 27.2 = 244.8.
    const float flagH = 0.085f * kH;
    EXPECT_NEAR(flag->getPositionY(), 0.85f * kH - flagH, 1e-3);

    tap(*flag);
    ASSERT_TRUE(languages(hub)) << "the list is named once it is built";
    ASSERT_TRUE(languages(hub)->isVisible());
    std::vector<eng::Button*> flags;
    for (const auto& n : languages(hub)->getChildren())
      if (n->getTag() == 25) flags.push_back(static_cast<eng::Button*>(n.get()));
    ASSERT_EQ(flags.size(), c.shown.size());
    for (size_t i = 0; i < flags.size(); ++i) {
      // Row 1 belongs to the settings' flag, so the list starts at row 2: its first flag is at 272
      // - 54.4 = 217.6 and the seventh, in row 8, at 54.4.
      const int k = static_cast<int>(i) + 2;
      EXPECT_EQ(flags[i]->getName(), std::to_string(c.shown[i]));
      EXPECT_EQ(flags[i]->getNormalPath(), lang.getImgLanguage(c.shown[i]));
      EXPECT_NEAR(flags[i]->getPositionX(), 0.058f * kW, 1e-3);
      EXPECT_NEAR(flags[i]->getPositionY(), 0.85f * kH - k * flagH, 1e-3);
      EXPECT_NEAR(flags[i]->getContentSize().width * flags[i]->getScaleX(), 0.15f * kW, 1e-3);
    }

    // Opened again in the same visit: the same list, not a second one.
    std::vector<eng::NodePtr> first = languages(hub)->getChildren();
    // One back key closes only the topmost panel: the list goes and the settings under it stay, so
    // the flag can be tapped again.
    gPlatform->injectBackKey();
    EXPECT_FALSE(languages(hub)->isVisible());
    EXPECT_TRUE(settings(hub)->isVisible());
    tap(*flag);
    EXPECT_TRUE(languages(hub)->isVisible());
    EXPECT_EQ(languages(hub)->getChildren(), first);
    eng::director().reset();
  }
}

TEST_F(HubSideTest, PickingALanguageRebuildsTheHubInItsFont) {
  struct Case {
    int id;
    const char* font;
  };
  const Case cases[] = {{9, "fonts/jp.ttf"}, {21, "fonts/Hindindi.ttf"}, {7, "fonts/rus.ttf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetUp();
    MainMenu& old = buildHub();
    // Watches the old hub without holding it. The reference to it is not to be used once the new
    // hub has taken over.
    std::weak_ptr<eng::Node> oldHub = old.shared_from_this();
    openSettings(old);
    ASSERT_TRUE(settings(old));
    tap(*button(*settings(old), "createLaLang"));
    ASSERT_TRUE(languages(old));
    auto pick = button(*languages(old), std::to_string(c.id));
    ASSERT_TRUE(pick);
    tap(*pick);
    // The picked flag belongs to the old hub's list, so the test gives it up before it checks that
    // the old hub was released.
    pick.reset();
    // Long enough for the slide between the two scenes to finish; until then the old hub may still
    // be held.
    gPlatform->advance(1.2);

    // The default of -1 is no language id, so a missing key cannot pass for the picked one.
    EXPECT_EQ(eng::store().getInt(keys::lcase, -1), c.id);
    EXPECT_TRUE(oldHub.expired()) << "the old hub is released after the slide";
    MainMenu* hub = runningHub();
    ASSERT_NE(hub, nullptr);
    auto coins = std::dynamic_pointer_cast<eng::Label>(hub->getChildByName("lbCoin"));
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->getFontPath(), c.font);
    // A fresh hub: its panels closed, the list not built.
    EXPECT_FALSE(settings(*hub));
    EXPECT_FALSE(languages(*hub));
    openQuests(*hub);
    auto title = std::dynamic_pointer_cast<eng::Label>(
        hub->getChildByName("laQuest")->getChildByName("lbQuestTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getFontPath(), c.font);
    EXPECT_EQ(title->getString(), LanguageManager::getInstance()->getStringForKey("achv"));
    // The check above would also hold if both sides fell back to English, so the English title is
    // ruled out here.
    EXPECT_NE(title->getString(), "Quests");
    eng::director().reset();
  }
}

// --- help pages ---

TEST_F(HubSideTest, HelpPagesShowTheirPicturesAcrossTheScreen) {
  MainMenu& hub = buildHub();
  openSettings(hub);
  ASSERT_TRUE(settings(hub));
  tap(*button(*settings(hub), "btHow"));
  auto layer = hub.getChildByName("laHelp");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->getLocalZOrder(), 999);
  auto page = button(*layer, "btHelpPage");
  ASSERT_TRUE(page);
  // One button serves all five pages and each tap changes its picture. The tap on page 5 has no
  // next page and closes the help.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(page->getNormalPath(), "img/help/h" + std::to_string(n) + ".jpg");
    // Width and height are scaled apart, so the picture fills 480 by 320 whatever its own
    // proportions.
    EXPECT_NEAR(page->getContentSize().width * page->getScaleX(), kW, 1e-3);
    EXPECT_NEAR(page->getContentSize().height * page->getScaleY(), kH, 1e-3);
    tap(*page);
  }
  // The help is removed, not hidden like the settings, so opening it again builds a new layer and
  // the page button has to be looked up anew.
  EXPECT_EQ(hub.getChildByName("laHelp"), nullptr);
  // Opened again it starts from the first page and turns through all five again.
  tap(*button(*settings(hub), "btHow"));
  ASSERT_TRUE(hub.getChildByName("laHelp"));
  page = button(*hub.getChildByName("laHelp"), "btHelpPage");
  EXPECT_EQ(page->getNormalPath(), "img/help/h1.jpg");
  tap(*page);
  EXPECT_EQ(page->getNormalPath(), "img/help/h2.jpg");
}

// --- rating and gift codes ---

TEST_F(HubSideTest, RatingOpensTheGamesPageAndThePromptComesOnce) {
  // The prompt opens by itself on the build after every fifth katana, until it was shown.
  eng::store().setInt(keys::kTotalKata, 5);
  eng::store().setInt(keys::showrate, 0);
  // The prompt is decided while the hub is built, so both keys had to be in the store before this
  // call.
  MainMenu& hub = buildHub();
  auto panel = hub.getChildByName("laRate");
  ASSERT_TRUE(panel && panel->isVisible());
  auto confirm = button(*panel, "btRateConfirm");
  ASSERT_TRUE(confirm);
  // The confirm button hangs below the body text.
  auto body = panel->getChildByName("lbRateBody");
  ASSERT_TRUE(body);
  // The origin of the box is its lower edge, as y grows upwards; a button below the text therefore
  // has the smaller y.
  EXPECT_LT(confirm->getPositionY(), body->getBoundingBox().origin.y);
  tap(*confirm);
  EXPECT_FALSE(panel->isVisible());
  ASSERT_EQ(urls_.size(), 1u);
  EXPECT_EQ(urls_[0], FastCode::rateUrl());
  EXPECT_EQ(eng::store().getInt(keys::showrate, 0), 1);

  // The katana count is still 5 in the same store, so only the showrate flag holds the prompt
  // back. The first hub is replaced here and its reference is no longer used.
  MainMenu& next = buildHub();
  EXPECT_FALSE(next.getChildByName("laRate")) << "shown once, never again by itself";
}

// The code adds 3333333 coins: 100 becomes 3333433, 2147000000 passes the 32-bit limit, and
// INT64_MAX - 5 stops at the maximum. The same code in small letters is refused and the coins stay
// as they were.
TEST_F(HubSideTest, GiftCoinsNeverWrapAndTheBoxStartsEmpty) {
  struct Case {
    const char* code;
    int64_t coinsBefore, coinsAfter;
  };
  const Case cases[] = {
      {"BAX604218", 100, 3333433},
      {"BAX604218", 2147000000, 2150333333},
      {"BAX604218", INT64_MAX - 5, INT64_MAX},
      {"bax604218", 2147000000, 2147000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coinsBefore);
    SetUp();
    eng::store().setInt(keys::kcoin, c.coinsBefore);
    MainMenu& hub = buildHub();
    openSettings(hub);
    ASSERT_TRUE(settings(hub));
    tap(*button(*settings(hub), "btGift"));
    const eng::NodePtr gift = hub.getChildByName("LaGiftCode");
    ASSERT_TRUE(gift && gift->isVisible());
    auto box = std::dynamic_pointer_cast<eng::EditBox>(gift->getChildByName("ebGift"));
    ASSERT_TRUE(box);
    // The tap gives the box the focus; the injected text goes to whatever has it.
    tap(*box);
    gPlatform->injectText(c.code);
    EXPECT_EQ(box->getText(), c.code);
    tap(*button(*gift, "btGiftContinue"));
    EXPECT_EQ(eng::store().getInt64(keys::kcoin, 0), c.coinsAfter);
    EXPECT_EQ(std::static_pointer_cast<eng::Label>(hub.getChildByName("lbCoin"))->getString(),
              LanguageManager::getInstance()->numberText(c.coinsAfter));
    auto result = gift->getChildByName("lbGift");
    // The same label shows the title and then the answer to the code, and whichever text it is has
    // to fit into 408 points.
    EXPECT_LE(result->getContentSize().width * result->getScaleX(), 0.85f * kW + 1e-3);

    // Returned from and opened again: one box, empty, and the title back.
    size_t children = gift->getChildrenCount();
    tap(*button(*gift, "btGiftReturn"));
    EXPECT_FALSE(gift->isVisible());
    tap(*button(*settings(hub), "btGift"));
    EXPECT_TRUE(gift->isVisible());
    EXPECT_EQ(gift->getChildrenCount(), children);
    auto again = std::dynamic_pointer_cast<eng::EditBox>(gift->getChildByName("ebGift"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getText(), "");
    // The answer to the last code must not be left standing: the label is back to its opening
    // text.
    EXPECT_EQ(std::static_pointer_cast<eng::Label>(gift->getChildByName("lbGift"))->getString(),
              LanguageManager::getInstance()->getStringForKey("eGC"));
    eng::director().reset();
  }
}

}  // namespace
