// One run of the swipe game on the real scene: its 30 seconds, rows of stars and their bodies,
// touch points, hits in order and out of order, the lift of the finger, the best combo across
// runs of a visit, and the end panel with and without a gem.
#include "caption_check.h"
#include "common/codec.h"
#include "data/gem_dao.h"
#include "data/records.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "gem_scene_fixture.h"

namespace {

using gemtest::MineTest;

class MineRunTest : public MineTest {
 protected:
  void SetUp() override {
    MineTest::SetUp();
    ASSERT_TRUE(openMine());
  }
  // Swipes whole rows until the counts reach a certain gem (hits + 2 x best combo >= 204):
  // rows swiped whole never break the combo, so the hits and the best combo are the combo.
  void swipeForACertainGem() {
    while (3 * comboShown() < 204) {
      ASSERT_TRUE(running());
      swipeRow();
    }
  }
  eng::NodePtr endPanel() const { return mine->getChildByName("laEnd"); }
  // Taps the end panel's confirm.
  void closeEndPanel() {
    auto panel = endPanel();
    ASSERT_TRUE(panel);
    eng::NodePtr confirm;
    for (const auto& c : panel->getChildren())
      if (c->getTag() == kGemClose) confirm = c;
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->getName(), "laEnd");
    tap(*confirm);
    frames(1);
    ASSERT_FALSE(endPanel());
  }
};

TEST_F(MineRunTest, ARunLastsThirtySecondsFromThePress) {
  press(kGemStart);
  EXPECT_EQ(labelText("lbTimer"), "30");
  seconds(1);
  EXPECT_EQ(labelText("lbTimer"), "29");
  seconds(28);
  EXPECT_EQ(labelText("lbTimer"), "1");
  frames(58);  // just short of 30 s since the press (one frame went by in press)
  EXPECT_TRUE(running());
  EXPECT_FALSE(endPanel());
  frames(1);
  EXPECT_FALSE(running());
  ASSERT_TRUE(endPanel());
  EXPECT_EQ(endPanel()->getLocalZOrder(), 999);
  EXPECT_FALSE(label("lbTimer")->isVisible());
  EXPECT_FALSE(label("lbCombo")->isVisible());
  EXPECT_TRUE(withTag(minebody::kStarTag).empty());
  // Ready again, but out of sight under the panel's veil until the panel closes.
  EXPECT_TRUE(button("btStartt")->isEnabled());
  EXPECT_FALSE(button("btStartt")->isVisible());
  closeEndPanel();
  EXPECT_TRUE(button("btStartt")->isVisible());
  EXPECT_TRUE(button("btStartt")->isEnabled());
}

TEST_F(MineRunTest, TheFirstRowComesAfterAThirdOfASecond) {
  press(kGemStart);
  seconds(0.25f);
  EXPECT_TRUE(withTag(minebody::kStarTag).empty());
  seconds(0.05f);
  ASSERT_GE(row().size(), 3u);
  EXPECT_LE(row().size(), 6u);
}

TEST_F(MineRunTest, StarsCarryTheirBodiesNamesAndGrowth) {
  startAndWaitForRow();
  const auto row = this->row();
  const float dx = 0.035f * W;
  for (size_t i = 0; i < row.size(); ++i) {
    const auto& star = row[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(star->getName(), std::to_string(i));
    EXPECT_EQ(star->getTag(), minebody::kStarTag);
    auto sprite = std::dynamic_pointer_cast<eng::Sprite>(star);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexturePath(), "img/icon/btStar.png");
    const auto& body = star->getPhysicsBody();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->shape(), eng::PhysicsBody::Shape::Circle);
    EXPECT_FLOAT_EQ(body->radius(), 0.85f * star->getContentSize().width);
    EXPECT_EQ(body->getContactTestBitmask(), 1u);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_LT(star->getScale(), 0.2f * dx / star->getContentSize().width);  // still growing
    // Evenly spaced by the step.
    if (i > 0) {
      EXPECT_NEAR(std::abs(star->getPositionX() - row[i - 1]->getPositionX()), dx, 1e-3f);
    }
  }
  seconds(0.5f + 0.15f * 6);
  for (const auto& star : row) EXPECT_NEAR(shown(*star).width, dx, 0.01f);
}

TEST_F(MineRunTest, TouchPointsAreInvisibleAndLastAFewFrames) {
  startAndWaitForRow();
  // Well away from the row.
  eng::input().touchBegan({0.05f * W, 0.1f * H});
  frames(1);
  eng::input().touchMoved({0.06f * W, 0.1f * H});
  auto points = withTag(minebody::kTouchTag);
  ASSERT_EQ(points.size(), 2u);
  for (const auto& p : points) {
    EXPECT_EQ(p->getOpacity(), 0);
    EXPECT_FLOAT_EQ(p->getScale(), 0.01f);
    ASSERT_TRUE(p->getPhysicsBody());
    EXPECT_EQ(p->getPhysicsBody()->getContactTestBitmask(), 1u);
  }
  frames(6);
  EXPECT_EQ(withTag(minebody::kTouchTag).size(), 1u);  // the first one is gone after 0.11 s
  frames(1);
  EXPECT_TRUE(withTag(minebody::kTouchTag).empty());
  eng::input().touchEnded({0.06f * W, 0.1f * H});
}

TEST_F(MineRunTest, NoTouchPointsOutsideARun) {
  eng::input().touchBegan({0.05f * W, 0.1f * H});
  eng::input().touchMoved({0.06f * W, 0.1f * H});
  eng::input().touchEnded({0.06f * W, 0.1f * H});
  EXPECT_TRUE(withTag(minebody::kTouchTag).empty());
}

TEST_F(MineRunTest, StarsSwipedInOrderBuildTheComboAndCountAsHits) {
  startAndWaitForRow();
  const int n = static_cast<int>(row().size());
  const auto before = rowNodes();
  swipeRow();
  EXPECT_EQ(labelText("lbCombo"), text("cbs") + ": " + std::to_string(n));
  // The row is used up: the lift brought a new one, and the combo goes on through it.
  ASSERT_GE(row().size(), 3u);
  for (const auto* old : rowNodes()) EXPECT_EQ(std::count(before.begin(), before.end(), old), 0);
  swipe({0});
  EXPECT_EQ(comboShown(), n + 1);
  waitForTheEnd();
  EXPECT_EQ(labelText(gemnames::kEndStats), endStats(n + 1, n + 1, n + 1));
}

TEST_F(MineRunTest, ABurstStarGrowsFadesAndLeaves) {
  startAndWaitForRow();
  auto star = row().front();
  swipe({0});
  EXPECT_FALSE(star->getPhysicsBody()->isEnabled());
  EXPECT_TRUE(star->isVisible());
  seconds(0.5f);
  EXPECT_EQ(star->getOpacity(), 0);
  EXPECT_GT(star->getScale(), 1.0f);
  seconds(0.5f);
  EXPECT_FALSE(star->getParent());
}

TEST_F(MineRunTest, AnEarlierStarAfterALaterOneBreaksTheComboAndIsNoHit) {
  startAndWaitForRow();
  auto one = row()[1];
  swipe({0, 2, 1});
  EXPECT_EQ(labelText("lbCombo"), text("cbs") + ": 0");
  EXPECT_FALSE(one->isVisible());  // gone at once, no burst
  seconds(1);
  EXPECT_FALSE(one->getParent());
  waitForTheEnd();
  EXPECT_EQ(labelText(gemnames::kEndStats), endStats(2, 2, 2));
}

// Stars 0, 1, 2 add 3 to the combo; then star 3 and star 1 of a later row break it.
TEST_F(MineRunTest, OrderIsJudgedWithinEachRow) {
  startAndWaitForRow();
  // Whole rows swiped in order: every star a hit, the combo never broken.
  int hits = 0;
  auto swipeWholeRow = [&] {
    hits += static_cast<int>(row().size());
    swipeRow();
  };
  // A row of four would be left with one star, which breaks the combo on the lift.
  while (row().size() == 4) swipeWholeRow();
  const int start = hits;
  swipe({0, 1, 2});
  hits += 3;
  EXPECT_EQ(comboShown(), start + 3);
  // Use rows up until one has a star 3 (a row left with one star would break the combo too).
  while (row().size() < 4) swipeWholeRow();
  const int comboBefore = comboShown();
  EXPECT_EQ(comboBefore, hits);
  swipe({3, 1});  // star 3 goes on with the combo, star 1 after it breaks it and is no hit
  EXPECT_EQ(comboShown(), 0);
  waitForTheEnd();
  EXPECT_EQ(labelText(gemnames::kEndStats), endStats(hits + 1, comboBefore + 1, comboBefore + 1));
}

TEST_F(MineRunTest, LiftingWithOneStarLeftBreaksTheComboAndBringsANewRow) {
  startAndWaitForRow();
  const int n = static_cast<int>(row().size());
  std::vector<int> allButLast;
  for (int i = 0; i < n - 1; ++i) allButLast.push_back(i);
  auto last = row().back();
  const auto before = rowNodes();
  swipe(allButLast);
  EXPECT_EQ(comboShown(), 0);
  EXPECT_FALSE(last->getParent());
  ASSERT_GE(row().size(), 3u);
  for (const auto* old : rowNodes()) EXPECT_EQ(std::count(before.begin(), before.end(), old), 0);
  waitForTheEnd();
  EXPECT_EQ(labelText(gemnames::kEndStats), endStats(n - 1, n - 1, n - 1));
}

TEST_F(MineRunTest, LiftingWithTwoStarsLeftChangesNothing) {
  startAndWaitForRow();
  const size_t n = row().size();
  std::vector<int> leaveTwo;
  for (int i = 0; i < static_cast<int>(n) - 2; ++i) leaveTwo.push_back(i);
  const auto before = rowNodes();
  swipe(leaveTwo);
  EXPECT_EQ(comboShown(), static_cast<int>(n) - 2);
  ASSERT_EQ(row().size(), 2u);
  EXPECT_EQ(rowNodes()[0], before[n - 2]);
  EXPECT_EQ(rowNodes()[1], before[n - 1]);
}

// The finger reaches the last star and lifts before the next frame: the star still counts.
TEST_F(MineRunTest, AStarReachedJustBeforeTheLiftCounts) {
  startAndWaitForRow();
  const auto at = starCentres();
  const int n = static_cast<int>(at.size());
  eng::input().touchBegan(at.at(0));
  for (int i = 1; i < n; ++i) {
    frames(1);
    eng::input().touchMoved(at.at(i));
  }
  eng::input().touchEnded(at.at(n - 1));  // same frame as the last move
  frames(3);
  EXPECT_EQ(comboShown(), n);
}

TEST_F(MineRunTest, EmptyRunEndsWithNoGem) {
  press(kGemStart);
  waitForTheEnd();
  EXPECT_EQ(labelText("lbGemResult"), text("noGemC"));
  EXPECT_FALSE(find("spGemResult"));
  EXPECT_FALSE(st().has(keys::kTotalGem));
  EXPECT_EQ(st().getString(keys::kListGemID), "");
  EXPECT_EQ(st().getInt(keys::kbestCb, 0), 0);
}

TEST_F(MineRunTest, EndPanelShowsTheVisitsCountsAndTheBestEver) {
  st().setInt(keys::kbestCb, 50);
  startAndWaitForRow();
  swipe({0, 2, 1});  // two hits, best combo 2
  waitForTheEnd();
  ASSERT_TRUE(endPanel());
  std::vector<std::string> texts;
  for (const auto& c : endPanel()->getChildren())
    if (auto l = std::dynamic_pointer_cast<eng::Label>(c)) texts.push_back(l->getString());
  const std::string stats = text("tCombo") + ": 2  " + text("mCombo") + ": 2\n" + text("bCombo") +
                            ": 50";
  EXPECT_NE(std::find(texts.begin(), texts.end(), text("cTimeEnd")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), stats), texts.end());
  EXPECT_EQ(st().getInt(keys::kbestCb, 0), 50);  // not lowered
}

TEST_F(MineRunTest, ASureChanceMakesAGemAndShowsIt) {
  startAndWaitForRow();
  swipeForACertainGem();
  const int best = comboShown();
  waitForTheEnd();
  EXPECT_EQ(st().getInt(keys::kbestCb, 0), best);
  EXPECT_EQ(st().getInt(keys::kTotalGem, 0), 1);
  EXPECT_EQ(st().getString(keys::kListGemID), "Gem1");
  EXPECT_EQ(st().getInt(keys::kGemBonuss, -1), 0);  // used by the gem's level roll
  const auto fields = codec::splitString(st().getString("Gem1"), '|');
  ASSERT_EQ(fields.size(), static_cast<size_t>(kGemFieldCount));
  const int kind = codec::fieldToInt(fields[kGemKind]),
            level = codec::fieldToInt(fields[kGemLevel]);
  GemDAO* gems = GemDAO::getInstance();
  EXPECT_EQ(labelText("lbGemResult"),
            gems->getGemName(kind, level) + "\n" + gems->getGemString(kind, level));
  auto picture = std::dynamic_pointer_cast<eng::Sprite>(find("spGemResult"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->getTexturePath(), fields[kGemPicture]);
  EXPECT_NEAR(shown(*picture).width, 0.15f * W, 0.01f);
  EXPECT_EQ(picture->getAnchorPoint(), (eng::Vec2{0, 1}));
  EXPECT_EQ(picture->getPosition(), (eng::Vec2{0.1f * W, 0.5f * H}));
  // The text stays on the screen.
  auto result = label("lbGemResult");
  EXPECT_LE(result->getPositionX() + shown(*result).width, W);
}

TEST_F(MineRunTest, HitsAndBestComboAddUpOverTheRunsOfAVisit) {
  startAndWaitForRow();
  swipe({0, 1});
  waitForTheEnd();
  EXPECT_EQ(st().getInt(keys::kbestCb, 0), 2);
  closeEndPanel();

  startAndWaitForRow();
  swipe({0});
  EXPECT_EQ(comboShown(), 1) << "a start clears the combo only";
  waitForTheEnd();
  EXPECT_EQ(labelText(gemnames::kEndStats), endStats(3, 2, 2));
}

TEST_F(MineRunTest, NothingUnderTheEndPanelCanBePressed) {
  press(kGemStart);
  waitForTheEnd();
  ASSERT_TRUE(endPanel());
  tap(*button("btStartt"));
  frames(1);
  EXPECT_FALSE(running());
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 2);
  closeEndPanel();
  press(kGemStart);
  EXPECT_TRUE(running());
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 1);
}

TEST_F(MineRunTest, ThreeRunsEmptyTheEnergyAndAFourthIsRefused) {
  for (int run = 0; run < 3; ++run) {
    press(kGemStart);
    ASSERT_TRUE(running()) << run;
    waitForTheEnd();
    closeEndPanel();
  }
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 0);
  EXPECT_EQ(labelText("lbEnergy"), energyText(0, 3));
  press(kGemStart);
  EXPECT_FALSE(running());
  EXPECT_EQ(labelText("lbPopup"), "Out of energy");
}

// The refusal speaks the player's language.
TEST_F(MineTest, OutOfEnergyIsSaidInThePlayersLanguage) {
  struct Case {
    int language;
    const char* said;
  };
  for (const Case& c :
       {Case{0, "Out of energy"}, Case{4, "Keine Energie mehr"}, Case{9, "エネルギー切れ"}}) {
    SCOPED_TRACE(c.said);
    setLanguage(c.language);
    st().setInt(keys::kCurEnergy, 0);
    // The next point of energy is still far off.
    st().setDouble(keys::ktimeCdEnergy, static_cast<double>(scenetest::kNow + 3600));
    ASSERT_TRUE(openMine());
    press(kGemStart);
    EXPECT_FALSE(running());
    EXPECT_EQ(labelText("lbPopup"), c.said);
  }
}


// The end panel's confirm caption lies on its button's face in every language.
TEST_F(MineRunTest, EndPanelCaptionLiesOnItsButtonInEveryLanguage) {
  captiontest::Alphas alphas;
  for (const auto& lang : LanguageManager::languages()) {
    SCOPED_TRACE(lang.file);
    setLanguage(lang.number);
    st().setInt(keys::kCurEnergy, 3);
    ASSERT_TRUE(openMine());
    press(kGemStart);
    waitForTheEnd();
    auto fits = captiontest::captionsOn(*mine, alphas);
    EXPECT_GE(fits.size(), 1u);
    for (const auto& fit : fits) EXPECT_TRUE(fit.onFace) << "\"" << fit.text << "\": " << fit.why;
  }
}

}  // namespace
