// The forge's result played through the real input: the katana made from the final power, the
// design and the collection, the panel's texts and prices, keep, sell and sell for double (online
// and offline), and everything that must happen only once.
#include <algorithm>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "caption_check.h"
#include "case_name.h"
#include "data/records.h"
#include "engine/particles.h"
#include "forge_fixture.h"
#include "host/host.h"
#include "modes/forge/forge_rules.h"
#include "screen_box.h"

namespace {

using namespace forgetest;

using testcases::caseName;

class ForgeResultTest : public ForgeTest {
 protected:
  void SetUp() override {
    ForgeTest::SetUp();
    st().setBool(keys::isupdate, true);  // the hub's quest counters are settled already
    host::setConnectivityOverride(false);
  }
  void TearDown() override {
    host::setConnectivityOverride(std::nullopt);
    ForgeTest::TearDown();
  }
  // Plays a forge of these units to its end: `misses` misses, then perfect hits.
  void forgeWith(const char* list, int misses = 0) {
    ASSERT_TRUE(openAndStart(list));
    hits(Judgement::Miss, misses);
    finishWithPerfects();
  }
  // The result's buttons act once its first half second is over.
  static void settle() { seconds(0.6f); }
  static eng::NodePtr resultButton(int tag) {
    auto panel = find(names::kResult);
    if (!panel) return nullptr;
    std::vector<eng::NodePtr> out;
    collect(
        *panel, [tag](const eng::Node& n) { return n.getTag() == tag; }, out);
    return out.empty() ? nullptr : out.front();
  }
  static std::string shownText(const char* name) {
    auto l = label(name);
    return l ? l->getString() : "(none)";
  }
};

// --- the katana made ---

struct KatanaCase {
  const char* name;
  const char* list;
  std::vector<std::pair<const char*, int>> stock;
  int misses;
  int upDame, upHp;
  const char* family;  // the design's folder
  int damage, hp;      // as stored
  int price, doublePrice;
};

class ForgeKatana : public ForgeResultTest, public ::testing::WithParamInterface<KatanaCase> {};

TEST_P(ForgeKatana, MadeFromTheTruncatedFinalPowerAndShownAsMade) {
  const KatanaCase& c = GetParam();
  for (const auto& [kind, n] : c.stock) st().setInt(kind, n);
  if (c.upDame) st().setInt(keys::kUpDame, c.upDame);
  if (c.upHp) st().setInt(keys::kUpHp, c.upHp);
  ASSERT_NO_FATAL_FAILURE(forgeWith(c.list, c.misses));

  // The fixture's player has made one katana already: this is the second.
  EXPECT_EQ(st().getInt(keys::kTotalKata, 0), 2);
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt2");
  const auto r = record("Kt2");
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[kKataId], "2");
  EXPECT_EQ(r[kKataName], "Katana 2");
  EXPECT_TRUE(std::regex_match(r[kKataPicture],
                               std::regex(std::string("img/kata/") + c.family + "/([0-9]+)\\.png")))
      << r[kKataPicture];
  EXPECT_EQ(r[kKataDamage], std::to_string(c.damage));
  EXPECT_EQ(r[kKataHp], std::to_string(c.hp));
  EXPECT_EQ(r[kKataMaxHp], std::to_string(c.hp));
  EXPECT_EQ(r[kKataGemKey], "0");
  EXPECT_EQ(r[kKataGemEffect], "0");

  EXPECT_EQ(shownText(names::kKatanaText), text("Kata No") + ": 2 \n" + text("Hp") + ": " +
                                               std::to_string(c.hp) + " " + text("Dame") + ": " +
                                               std::to_string(c.damage));
  EXPECT_EQ(shownText(names::kPrice), "+" + std::to_string(c.price));
  EXPECT_EQ(shownText(names::kPriceX2), "+" + std::to_string(c.doublePrice));
  auto design = std::dynamic_pointer_cast<eng::Sprite>(find(names::kDesign));
  ASSERT_TRUE(design);
  EXPECT_EQ(design->getTexturePath(), r[kKataPicture]);
  EXPECT_NEAR(shown(*design).width, 0.75f * W, 0.01f);
  EXPECT_NEAR(design->getBoundingBox().minY(), 0.6f * H, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Forges, ForgeKatana, ::testing::Values(
    // 10 x 4.85 = 48.5, made as 48: damage 16.8 -> 17, HP 88.8 -> 89; 89 x 0.8 + 17 x 1.85 = 102.65.
    KatanaCase{"OnePine", "0", {{"pine", 1}}, 0, 0, 0, "wood", 17, 89, 102, 205},
    // 333333 x 4.85 = 1616665.05 -> 1616665: damage 565833, HP 2990830; sells for 3439455.05.
    KatanaCase{"OnePlutonium", "14", {{"Plutonium", 1}}, 0, 0, 0, "normal", 565833, 2990830, 3439455,
               6878910},
    // 100 x 4.85 - 3 x 35 = 380: damage 133, HP 703.
    KatanaCase{"ThreeMissesOnAHundred", "2|0|0", {{"mapple", 1}, {"pine", 2}}, 3, 0, 0, "wood", 133, 703,
               808, 1616},
    // Upgrades: 48 x 0.35 + 48 x 4 x 0.05 = 26.4; 48 x 1.85 + 48 x 2 x 0.05 = 93.6.
    KatanaCase{"PineWithUpgrades", "0", {{"pine", 1}}, 0, 4, 2, "wood", 26, 94, 123, 246},
    // Enough misses take the final power below zero: a katana of power 0 that sells for nothing.
    KatanaCase{"BelowZero", "0", {{"pine", 1}}, 14, 0, 0, "wood", 0, 0, 0, 0},
    KatanaCase{"FarBelowZero", "5", {{"copper", 1}}, 40, 3, 3, "normal", 0, 0, 0, 0}),
    caseName<KatanaCase>);

TEST_F(ForgeResultTest, TheFirstDesignIsNewAndCounted) {
  st().setInt("pine", 1);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  const std::string design = record("Kt2")[kKataPicture];
  EXPECT_EQ(st().getString(keys::kListUnlock, ""), design);
  EXPECT_EQ(st().getInt(keys::qTotalKataCraft, 0), 1);
  EXPECT_EQ(st().getInt(keys::qTotalKatanaUnlocked, 0), 1);
  auto isNew = label(names::kNew);
  ASSERT_TRUE(isNew);
  EXPECT_EQ(isNew->getString(), text("new"));
  EXPECT_NEAR(isNew->getBoundingBox().maxY(), H - 10, 0.01f);
  // The finishing touches: the sparkle on the design and the fanfare.
  std::vector<eng::NodePtr> effects;
  collect(
      *forge_,
      [](const eng::Node& n) { return dynamic_cast<const eng::ParticleSystem*>(&n) != nullptr; },
      effects);
  bool craftDone = false;
  for (const auto& e : effects)
    craftDone |= std::abs(e->getPositionY() - 0.6f * H) < 0.01f &&
                 std::abs(e->getScale() - 0.3f) < 1e-6f;
  EXPECT_TRUE(craftDone);
  EXPECT_EQ(effectCount("sound/level-completed.wav"), 1);
}

TEST_F(ForgeResultTest, ADesignAlreadyCollectedIsNotNew) {
  // Every wood design the forge can draw is collected already.
  std::vector<std::string> all;
  for (int n = 1; n <= forge::kWoodDesigns; ++n) all.push_back(forge::woodDesign(n));
  std::sort(all.begin(), all.end());
  std::string collected;
  for (const auto& d : all) collected += (collected.empty() ? "" : "|") + d;
  st().setString(keys::kListUnlock, collected);
  st().setInt(keys::qTotalKatanaUnlocked, 27);
  st().setInt(keys::qTotalKataCraft, 5);
  st().setInt("oak", 1);
  ASSERT_NO_FATAL_FAILURE(forgeWith("1"));
  EXPECT_FALSE(find(names::kNew));
  EXPECT_EQ(st().getString(keys::kListUnlock, ""), collected);
  EXPECT_EQ(st().getInt(keys::qTotalKatanaUnlocked, 0), 27);
  EXPECT_EQ(st().getInt(keys::qTotalKataCraft, 0), 6);
  EXPECT_EQ(st().getInt(keys::kTotalKata, 0), 2) << "the katana is still made";
}

TEST_F(ForgeResultTest, TheKatanaIsKeptWhateverIsPressedNext) {
  st().setInt("pine", 1);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  // Written whole before any button: a game closed now keeps it.
  EXPECT_EQ(record("Kt2").size(), 8u);
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt2");
  seconds(5);
  EXPECT_EQ(sceneName(), "PlayCraft");
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt2");
}

// --- keep, sell, sell for double ---

TEST_F(ForgeResultTest, KeepPutsTheKatanaOnTheShelfAndItsDesignInTheCollection) {
  st().setInt("pine", 1);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  const std::string design = record("Kt2")[kKataPicture];
  settle();
  auto keep = resultButton(PlayCraft::kTagKeep);
  ASSERT_TRUE(keep);
  tap(*keep);
  seconds(1.1f);
  ASSERT_EQ(sceneName(), "MainMenu");
  EXPECT_TRUE(find("Kt2")) << "on the shelf";
  auto library = withTag(16);
  ASSERT_FALSE(library.empty());
  tap(*library.front());
  auto shownDesign = find(design);
  ASSERT_TRUE(shownDesign) << "in the collection";
  EXPECT_EQ(shownDesign->getTag(), 14);
}

struct SaleCase {
  const char* name;
  bool online;
  int tag;
  int paid;     // coins added
  int adverts;  // adverts asked for
};

class ForgeSale : public ForgeResultTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(ForgeSale, PaysOnceAndGoesToTheHub) {
  const SaleCase& c = GetParam();
  host::setConnectivityOverride(c.online);
  st().setInt("pine", 1);
  st().setInt(keys::kcoin, 1000);
  st().setString(keys::kListID, "Kt1");
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  auto sellX2 = std::dynamic_pointer_cast<eng::Button>(find(names::kSellX2));
  ASSERT_TRUE(sellX2);
  EXPECT_EQ(sellX2->isEnabled(), c.online);
  settle();
  auto pressed = resultButton(c.tag), sell = resultButton(PlayCraft::kTagSell);
  ASSERT_TRUE(pressed && sell);
  // Pressed twice, then the plain sale: one sale at most. (Once the hub slides in, the input
  // waits for it; the forge's own guard holds even without that.)
  tap(*pressed);
  tap(*pressed);
  tap(*sell);
  seconds(1.1f);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 1000 + c.paid);
  EXPECT_EQ(st().getInt(keys::qTotalCoin, 0), c.paid);
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), c.adverts);
  EXPECT_EQ(effectCount("sound/Pickup_Coin26.wav"), c.paid > 0 ? 1 : 0);
  if (c.paid > 0) {
    EXPECT_EQ(st().getString("Kt2", "(unset)"), "");
    EXPECT_EQ(st().getString(keys::kListID, ""), "Kt1");
    EXPECT_EQ(sceneName(), "MainMenu");
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ForgeSale, ::testing::Values(
    SaleCase{"Sell", true, PlayCraft::kTagSell, 102, 0},
    SaleCase{"SellOffline", false, PlayCraft::kTagSell, 102, 0},
    SaleCase{"SellForDouble", true, PlayCraft::kTagSellX2, 205, 1},
    // Offline the double sale is greyed and does nothing; the plain sale (pressed after it) works.
    SaleCase{"SellForDoubleOffline", false, PlayCraft::kTagSellX2, 102, 0}),
    caseName<SaleCase>);

TEST_F(ForgeResultTest, OfflineTheDoubleSaleIsGreyedAndKeepStillWorks) {
  st().setInt("pine", 1);
  st().setInt(keys::kcoin, 7);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  settle();
  auto sellX2 = find(names::kSellX2);
  ASSERT_TRUE(sellX2);
  tap(*sellX2);
  frames(10);
  EXPECT_EQ(sceneName(), "PlayCraft");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 7);
  EXPECT_FALSE(st().has(keys::qTotalAdsWatched));
  auto keep = resultButton(PlayCraft::kTagKeep);
  ASSERT_TRUE(keep);
  tap(*keep);
  seconds(1.1f);
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt2");
}

TEST_F(ForgeResultTest, ANothingKatanaSellsForNothing) {
  st().setInt("pine", 1);
  st().setInt(keys::kcoin, 500);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0", 20));
  EXPECT_EQ(shownText(names::kPrice), "+0");
  settle();
  tap(*resultButton(PlayCraft::kTagSell));
  seconds(1.1f);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 500);
  EXPECT_EQ(st().getInt(keys::qTotalCoin, 0), 0);
  EXPECT_EQ(st().getString("Kt2", "(unset)"), "");
}

TEST_F(ForgeResultTest, KeepThenSellPaysNothing) {
  st().setInt("pine", 1);
  st().setInt(keys::kcoin, 3);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  settle();
  auto keep = resultButton(PlayCraft::kTagKeep), sell = resultButton(PlayCraft::kTagSell);
  ASSERT_TRUE(keep && sell);
  tap(*keep);
  tap(*sell);
  // Straight into the forge's handler too, as a press slipping past the slide's input pause.
  forge_->buttonPressed(sell.get(), eng::TouchEventType::Began);
  seconds(1.1f);
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 3);
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt2");
}

TEST_F(ForgeResultTest, TheButtonsWaitTheirFirstHalfSecond) {
  st().setInt("pine", 1);
  st().setInt(keys::kcoin, 3);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  frames(20);
  auto keep = resultButton(PlayCraft::kTagKeep), sell = resultButton(PlayCraft::kTagSell);
  ASSERT_TRUE(keep && sell);
  tap(*sell);
  tap(*keep);
  frames(1);
  EXPECT_EQ(sceneName(), "PlayCraft");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 3);
  seconds(0.3f);
  tap(*sell);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 105);
}

// The sale takes the katana this forge made, even when "kTotalKata" has moved on meanwhile.
TEST_F(ForgeResultTest, SellingTakesTheKatanaJustMade) {
  st().setInt("pine", 1);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  const std::string other = "7|Katana 7|img/kata/normal/3.png|50|200|200|0|0";
  st().setString("Kt7", other);
  st().setString(keys::kListID, "Kt2|Kt7");
  st().setInt(keys::kTotalKata, 7);
  settle();
  tap(*resultButton(PlayCraft::kTagSell));
  EXPECT_EQ(st().getString("Kt2", "(unset)"), "");
  EXPECT_EQ(st().getString("Kt7", ""), other);
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt7");
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 102);
}

// No id is left for a new katana: nothing is made, so there is nothing to sell.
TEST_F(ForgeResultTest, NoKatanaMadeNothingToSell) {
  st().setInt("pine", 1);
  st().setInt(keys::kTotalKata, std::numeric_limits<int32_t>::max());
  st().setString(keys::kListID, "Kt5");
  st().setString("Kt5", "5|Katana 5|img/kata/normal/3.png|50|200|200|0|0");
  st().setInt(keys::kcoin, 9);
  ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
  EXPECT_FALSE(
      std::dynamic_pointer_cast<eng::Button>(resultButton(PlayCraft::kTagSell))->isEnabled());
  settle();
  auto keep = resultButton(PlayCraft::kTagKeep), sell = resultButton(PlayCraft::kTagSell);
  ASSERT_TRUE(keep && sell);
  tap(*sell);
  EXPECT_EQ(st().getInt(keys::kcoin, 0), 9);
  EXPECT_EQ(st().getString(keys::kListID, ""), "Kt5");
  tap(*keep);
  seconds(1.1f);
  EXPECT_EQ(sceneName(), "MainMenu");
}

// --- texts in every language ---

class ForgeTexts : public ForgeResultTest, public ::testing::WithParamInterface<int> {};

TEST_P(ForgeTexts, FitTheirPlaces) {
  setLanguage(GetParam());
  st().setInt("Plutonium", 1);
  ASSERT_TRUE(openAndStart("14"));
  EXPECT_LE(shown(*label(names::kStatus)).width, 0.8f * W + 0.01f);
  hit(Judgement::Perfect);
  EXPECT_LE(shown(*label(names::kStatus)).width, 0.8f * W + 0.01f);

  // Every text within the screen; every caption centred on its button and inside it.
  auto captionsFit = [](const eng::Node& panel) {
    std::vector<eng::NodePtr> buttons, labels;
    collect(
        panel,
        [](const eng::Node& n) {
          return n.getTag() == 0 || n.getTag() == 3 || n.getTag() == 4 || n.getTag() == 6;
        },
        buttons);
    collect(
        panel, [](const eng::Node& n) { return dynamic_cast<const eng::Label*>(&n) != nullptr; },
        labels);
    for (const auto& l : labels) {
      const eng::Rect box = l->getBoundingBox();
      const std::string what = std::static_pointer_cast<eng::Label>(l)->getString();
      EXPECT_GE(box.minX(), 0) << what;
      EXPECT_LE(box.maxX(), W) << what;
      EXPECT_GE(box.minY(), 0) << what;
      EXPECT_LE(box.maxY(), H) << what;
    }
    for (const auto& b : buttons) {
      const eng::Rect bb = b->getBoundingBox();
      const eng::Vec2 centre{bb.minX() + 0.5f * bb.size.width, bb.minY() + 0.5f * bb.size.height};
      bool captioned = false;
      for (const auto& l : labels) {
        const eng::Rect box = l->getBoundingBox();
        if (std::abs(box.minX() + 0.5f * box.size.width - centre.x) > 0.5f ||
            std::abs(box.minY() + 0.5f * box.size.height - centre.y) > 0.5f)
          continue;
        captioned = true;
        const std::string what = std::static_pointer_cast<eng::Label>(l)->getString();
        EXPECT_LE(box.size.width, 0.95f * bb.size.width + 0.01f) << what;
        EXPECT_LE(box.size.height, bb.size.height) << what;
      }
      EXPECT_TRUE(captioned) << "button of tag " << b->getTag();
    }
  };
  tap(*button(names::kPauseButton));
  captionsFit(*find(names::kPause));
  tap(*withTag(PlayCraft::kTagContinue).front());
  tap(*button(names::kHelpButton));
  captionsFit(*find(names::kHelp));
  tap(*find(names::kHelp)->getChildByName(names::kHelp));
  ASSERT_NO_FATAL_FAILURE(finishWithPerfects());
  captionsFit(*find(names::kResult));
}

INSTANTIATE_TEST_SUITE_P(Languages, ForgeTexts, ::testing::Values(0, 2, 4, 5, 7, 9, 20, 21));

}  // namespace

// The double sale is a captioned plate like Keep and Sell in every language, online and offline:
// its "Sell" beside the coins-times-two badge, both inside the plate, the caption's ink on the
// plate's face, the badge greyed with a greyed plate.
TEST_F(ForgeResultTest, DoubleSaleHasItsCaptionOnItsPlateInEveryLanguage) {
  captiontest::Alphas alphas;
  for (const auto& lang : LanguageManager::languages()) {
    for (bool online : {true, false}) {
      SCOPED_TRACE(std::string(lang.file) + (online ? " online" : " offline"));
      host::setConnectivityOverride(online);
      setLanguage(lang.number);
      st().setInt("pine", 1);
      ASSERT_NO_FATAL_FAILURE(forgeWith("0"));
      settle();
      auto plate = std::dynamic_pointer_cast<eng::Button>(find(names::kSellX2));
      ASSERT_TRUE(plate);
      const eng::Rect box = screenbox::screenBox(*plate);
      eng::LabelPtr caption;
      eng::SpritePtr badge;
      for (const auto& n : plate->getParent()->getChildren()) {
        const eng::Rect at = screenbox::screenBox(*n);
        const eng::Vec2 centre{at.minX() + 0.5f * at.size.width, at.minY() + 0.5f * at.size.height};
        if (n == plate || !box.contains(centre)) continue;
        if (auto l = std::dynamic_pointer_cast<eng::Label>(n)) caption = l;
        if (auto s = std::dynamic_pointer_cast<eng::Sprite>(n)) badge = s;
      }
      ASSERT_TRUE(caption && badge);
      EXPECT_EQ(caption->getString(), text("sell"));
      EXPECT_EQ(badge->getTexturePath(), "img/icon/btX2.png");
      EXPECT_EQ(badge->getColor() == eng::colors::gray, !online);
      const eng::Rect ink = screenbox::inkOnScreen(*caption), pic = screenbox::screenBox(*badge);
      for (const eng::Rect& r : {ink, pic})
        EXPECT_TRUE(r.minX() >= box.minX() && r.maxX() <= box.maxX() && r.minY() >= box.minY() &&
                    r.maxY() <= box.maxY())
            << screenbox::describe(r) << " leaves the plate " << screenbox::describe(box);
      EXPECT_FALSE(screenbox::overlap(ink, pic)) << "the caption lies over the badge";
      int onPlate = 0;
      for (const auto& fit : captiontest::captionsOn(*find(names::kResult), alphas)) {
        EXPECT_TRUE(fit.onFace) << "\"" << fit.text << "\": " << fit.why;
        ++onPlate;
      }
      EXPECT_EQ(onPlate, 3) << "keep, sell, sell double";
    }
  }
}
