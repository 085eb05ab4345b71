// The mine's scene outside a run: where every element stands, the first-visit help shared with
// gate defence, the energy and its countdown in and between visits, starts and what they cost,
// the advert offer and its point, and the way back to the hub.
#include "engine/physics.h"
#include "engine/sprite.h"
#include "gem_scene_fixture.h"

namespace {

using gemtest::MineTest;
using scenetest::kNow;

// --- the elements ---

TEST_F(MineTest, BuildsEveryElementWhereItBelongs) {
  // Stops here when the scene that opened is not a PlayGem: openMine then leaves mine null, and
  // own() below would go through a null pointer.
  ASSERT_TRUE(openMine());
  EXPECT_EQ(sceneName(), "PlayGem");

  auto start = button("btStartt");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->getTag(), kGemStart);
  EXPECT_EQ(start->getLocalZOrder(), 5);
  EXPECT_NEAR(start->getWorldCenter().x, 0.5f * W, 0.01f);
  EXPECT_NEAR(start->getWorldCenter().y, 0.85f * H, 0.01f);
  EXPECT_NEAR(shown(*start).width, 0.2f * W, 0.01f);
  EXPECT_NEAR(shown(*start).height, 0.2f * H, 0.01f);
  // Its caption fits it and is not stretched with it.
  ASSERT_EQ(start->getChildrenCount(), 2u);
  // Picked out by type, since the button's other child is no label. Were there several labels, the
  // loop would keep the last.
  std::shared_ptr<eng::Label> caption;
  for (const auto& c : start->getChildren())
    if (auto l = std::dynamic_pointer_cast<eng::Label>(c)) caption = l;
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->getString(), text("start"));
  EXPECT_LE(shown(*caption).width, 0.2f * W + 0.01f);
  const eng::Affine t = caption->nodeToWorldTransform();
  // With no rotation, a and d are the horizontal and vertical scale on screen. The button is sized
  // 0.2 W by 0.2 H, so a caption that simply inherited the button's scale could come out uneven;
  // equal values show that it does not.
  EXPECT_NEAR(t.a, t.d, 1e-4f);

  auto back = own(kGemBack);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getLocalZOrder(), 10);
  EXPECT_NEAR(shown(*back).height, 0.12f * H, 0.01f);
  // Measured on the bounding box, so the check holds whatever the button's anchor is: 5 units in
  // from the left edge and 5 down from the top, y growing upwards.
  EXPECT_NEAR(back->getBoundingBox().minX(), 5, 0.01f);
  EXPECT_NEAR(back->getBoundingBox().maxY(), H - 5, 0.01f);

  auto energy = label("lbEnergy");
  ASSERT_TRUE(energy);
  EXPECT_EQ(energy->getString(), energyText(3, 3));
  EXPECT_EQ(energy->getAnchorPoint(), (eng::Vec2{0, 0.5f}));
  EXPECT_EQ(energy->getPosition(), (eng::Vec2{3, 0.8f * H}));
  EXPECT_EQ(energy->getFontSize(), 18);

  auto add = button("rf");
  ASSERT_TRUE(add);
  EXPECT_EQ(add->getTag(), kGemAddEnergy);
  // Placed by the first text, with its trailing space.
  const float firstWidth =
      eng::Label::measureText(text("energy") + ": 3/3 ", energy->getFontPath(), 18).width;
  // The label starts at x = 3 and the button is placed 1.03 text widths further on, which leaves a
  // gap that grows with the text. A width of 100 gives x = 106.
  EXPECT_NEAR(add->getPositionX(), 3 + 1.03f * firstWidth, 0.5f);
  EXPECT_NEAR(shown(*add).height, 1.13f * energy->getContentSize().height, 0.01f);
  EXPECT_FALSE(add->isVisible());  // full energy

  auto countdown = label("lbCountdown");
  ASSERT_TRUE(countdown);
  EXPECT_FALSE(countdown->isVisible());
  EXPECT_EQ(countdown->getPositionX(), 3);
  EXPECT_NEAR(countdown->getPositionY(), 0.8f * H - energy->getContentSize().height, 0.01f);

  auto combo = label("lbCombo");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->getString(), text("bCombo") + ": 0");
  // Anchored by its top right corner, so a longer number or translation grows to the left and the
  // right edge stays at 0.985 W, in line with the help button's.
  EXPECT_EQ(combo->getAnchorPoint(), (eng::Vec2{1, 1}));
  EXPECT_NEAR(combo->getPositionX(), 0.985f * W, 0.01f);

  auto timer = label("lbTimer");
  ASSERT_TRUE(timer);
  EXPECT_FALSE(timer->isVisible());
  EXPECT_EQ(timer->getColor(), eng::colors::yellow);

  auto help = own(kGemHelp);
  ASSERT_TRUE(help);
  EXPECT_EQ(help->getLocalZOrder(), 100);
  EXPECT_NEAR(shown(*help).width, 0.1f * W, 0.01f);
  EXPECT_NEAR(help->getBoundingBox().maxX(), 0.985f * W, 0.01f);
}

// One language to try: the name becomes part of the test's name, the number is what setLanguage
// takes.
struct LanguageCase {
  const char* name;
  int number;
};
// GoogleTest finds this overload through the type's namespace and uses it in its messages; without
// it a parameter is printed as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class MineLanguages : public MineTest, public ::testing::WithParamInterface<LanguageCase> {};

// The corner texts stay clear of the buttons beside them and on the screen, in the widest
// scripts too.
TEST_P(MineLanguages, CornerTextsKeepClearOfTheButtons) {
  // The language and the stored values are set before the mine opens, so that its texts are built
  // from them.
  setLanguage(GetParam().number);
  // Three digits make the combo text long. Energy 0 brings out both the add button and the
  // countdown, which full energy hides, and 17999 s reads 04:59:59, the longest wait short of a
  // whole period.
  st().setInt(keys::kbestCb, 888);
  st().setInt(keys::kCurEnergy, 0);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 17999));
  ASSERT_TRUE(openMine());
  // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x
  // = 100 and one starting there pass.
  auto overlap = [](eng::Rect a, eng::Rect b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
  };
  const eng::Rect combo = label("lbCombo")->getBoundingBox(),
                  help = own(kGemHelp)->getBoundingBox();
  EXPECT_FALSE(overlap(combo, help));
  // The text grows leftwards from its right anchor, so its left edge is the one that could run too
  // far; it has to stay in the right half.
  EXPECT_GE(combo.minX(), 0.5f * W);
  const eng::Rect energy = label("lbEnergy")->getBoundingBox(),
                  add = button("rf")->getBoundingBox();
  EXPECT_FALSE(overlap(energy, add));
  EXPECT_FALSE(overlap(energy, own(kGemBack)->getBoundingBox()));
  EXPECT_FALSE(overlap(label("lbCountdown")->getBoundingBox(), energy));
  // The start button's caption, on the button.
  const eng::Rect start = button("btStartt")->getBoundingBox();
  for (const auto& c : button("btStartt")->getChildren())
    if (auto l = std::dynamic_pointer_cast<eng::Label>(c)) {
      EXPECT_LE(shown(*l).width, start.size.width + 0.01f);
    }
}

// The lambda turns each case's name into the end of the test's name. GoogleTest accepts only
// letters, digits and underscores there, and no two cases may share a name.
INSTANTIATE_TEST_SUITE_P(Cases, MineLanguages,
                         ::testing::Values(LanguageCase{"English", 0}, LanguageCase{"Japanese", 9},
                                           LanguageCase{"Hindi", 21}, LanguageCase{"Russian", 7},
                                           LanguageCase{"Vietnamese", 20}, LanguageCase{"German", 4},
                                           LanguageCase{"French", 2}, LanguageCase{"Spanish", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MineTest, ShowsTheBestComboEver) {
  st().setInt(keys::kbestCb, 17);
  ASSERT_TRUE(openMine());
  EXPECT_EQ(labelText("lbCombo"), text("bCombo") + ": 17");
}

// --- the first-visit help ---

TEST_F(MineTest, FirstVisitShowsTheHelpOnceForEitherCombatOrMining) {
  // Undoes what SetUp stored, so that this visit counts as the first.
  st().setInt(keys::kfirstH2, 0);
  ASSERT_TRUE(openMine());
  auto help = mine->getChildByName("laHelp");
  ASSERT_TRUE(help);
  EXPECT_EQ(help->getLocalZOrder(), 999);
  // Read before the tap that closes the layer: the key is written when the help is shown, so
  // leaving without closing it still counts as seen.
  EXPECT_EQ(st().getInt(keys::kfirstH2, 0), 1);

  // A tap anywhere closes it.
  tapAt({0.8f * W, 0.5f * H});
  frames(1);
  EXPECT_FALSE(mine->getChildByName("laHelp"));

  // The next visit (or a gate defence visit first, which writes the same key) shows none.
  ASSERT_TRUE(openMine());
  // The store outlives the scene and SetUp does not run again between the two visits, so the 1
  // written by the first one is what this visit reads.
  EXPECT_FALSE(mine->getChildByName("laHelp"));
}

TEST_F(MineTest, HelpButtonOpensOneHelpLayer) {
  ASSERT_TRUE(openMine());
  ASSERT_FALSE(mine->getChildByName("laHelp"));
  press(kGemHelp);
  // Handed straight to the handler, so the second press arrives whatever the open layer does with
  // touches. The count below must still be 1.
  mine->buttonPressed(own(kGemHelp).get(), eng::TouchEventType::Ended);
  int layers = 0;
  for (const auto& c : mine->getChildren()) layers += c->getName() == "laHelp";
  EXPECT_EQ(layers, 1);
  // The hint is taken as the layer's last child, so this depends on the order in which the layer
  // adds its children: anything added after the hint would be picked instead.
  auto hint = std::dynamic_pointer_cast<eng::Label>(
      mine->getChildByName("laHelp")->getChildren().back());
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->getString(), text("gem1h"));
  EXPECT_LE(shown(*hint).width, 0.85f * W + 0.01f);
}

// --- energy on entry ---

struct EntryCase {
  // Due moments are kept as seconds from kNow, so a negative one has already passed. The values
  // after the visit are listed apart from the shown ones because the two can differ: a stored -7
  // is shown as 0 and stays -7 in the store.
  const char* name;
  int storedEnergy;
  int64_t dueFromNow;  // "ktimeCdEnergy" - now
  int shown;
  bool counting;
  std::string countdown;  // as shown, when counting
  int storedAfter;
  int64_t dueAfterFromNow;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class MineEntry : public MineTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MineEntry, CountsTheEnergyFromTheStoreAndTheClock) {
  const EntryCase& c = GetParam();
  st().setInt(keys::kCurEnergy, c.storedEnergy);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + c.dueFromNow));
  ASSERT_TRUE(openMine());
  EXPECT_EQ(labelText("lbEnergy"), energyText(c.shown, 3));
  EXPECT_EQ(label("lbCountdown")->isVisible(), c.counting);
  EXPECT_EQ(button("rf")->isVisible(), c.counting);
  if (c.counting) {
    EXPECT_EQ(labelText("lbCountdown"), c.countdown);
  }
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), c.storedAfter);
  // Compared without a tolerance: a double holds whole seconds exactly up to 2^53.
  EXPECT_EQ(st().getDouble(keys::ktimeCdEnergy, 0), static_cast<double>(kNow + c.dueAfterFromNow));
}

// Points fall due 18000 s apart, counted from the stored moment. Due 21600 s ago with 0 stored:
// one point at -21600, a second at -3600, the next at 14400, hence 2 points and 04:00:00. Once the
// energy is full the due moment is left as it was, as in the first case. A due moment 50000 s
// ahead is cut to 18000.
INSTANTIATE_TEST_SUITE_P(
    Cases, MineEntry,
    ::testing::Values(
        EntryCase{"TwelveHoursAwayFillsUp", 2, -12 * 3600, 3, false, "", 3, -12 * 3600},
        EntryCase{"AnHourAfterTheDueMomentOnePointFourHoursLeft", 0, -3600, 1, true, "04:00:00", 1, 14400},
        EntryCase{"SixHoursAfterTwoPoints", 0, -6 * 3600, 2, true, "04:00:00", 2, 14400},
        EntryCase{"StillCountingDown", 1, 4000, 1, true, "01:06:40", 1, 4000},
        EntryCase{"ClockSetBackWaitsOnePeriodAtMost", 1, 50000, 1, true, "05:00:00", 1, 18000},
        EntryCase{"NegativeEnergyCountsAsNone", -7, 100, 0, true, "00:01:40", -7, 100},
        EntryCase{"AboveTheMaximumIsFull", 9, -100, 3, false, "", 9, -100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MineTest, CountdownGivesAPointWhenItEndsAndTheNextVisitDoesNotPayItAgain) {
  st().setInt(keys::kCurEnergy, 0);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 3));
  ASSERT_TRUE(openMine());
  EXPECT_EQ(labelText("lbCountdown"), "00:00:03");
  seconds(1);
  EXPECT_EQ(labelText("lbCountdown"), "00:00:02");
  seconds(2);
  EXPECT_EQ(labelText("lbEnergy"), energyText(1, 3));
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 1);
  // The new due moment is the old one plus a period, 3 + 18000 s from kNow, and it is stored as
  // soon as the point is given. A second later the label stands at 17999 s, 04:59:59.
  EXPECT_EQ(st().getDouble(keys::ktimeCdEnergy, 0), static_cast<double>(kNow + 3 + kPeriod));
  seconds(1);
  EXPECT_EQ(labelText("lbCountdown"), "04:59:59");

  // Back a few seconds later by the wall clock: still one point.
  eng::setWallClock(kNow + 10);
  // Ten seconds on is past the first due moment (+3) but far from the stored one (+18003), so
  // nothing is owed. Had only the energy been stored, this visit would pay the same point again.
  ASSERT_TRUE(openMine());
  EXPECT_EQ(labelText("lbEnergy"), energyText(1, 3));
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 1);
}

TEST_F(MineTest, CountdownStopsWhenThePointFillsTheEnergy) {
  st().setInt(keys::kCurEnergy, 2);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 2));
  ASSERT_TRUE(openMine());
  seconds(2);
  EXPECT_EQ(labelText("lbEnergy"), energyText(3, 3));
  EXPECT_FALSE(label("lbCountdown")->isVisible());
  EXPECT_FALSE(button("rf")->isVisible());
  // The fallback 0 differs from the expected 3, so a missing key cannot pass for full energy.
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 3);
  const std::string frozen = labelText("lbCountdown");
  seconds(3);
  // The label is hidden by now, but its text still tells whether the countdown goes on underneath.
  EXPECT_EQ(labelText("lbCountdown"), frozen);
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 3);
}

// --- starts ---

TEST_F(MineTest, FirstStartCostsAPointAndStartsTheFiveHourCountdown) {
  ASSERT_TRUE(openMine());
  press(kGemStart);
  EXPECT_TRUE(running());
  EXPECT_EQ(labelText("lbEnergy"), energyText(2, 3));
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 2);
  // The energy was full, so no countdown was running and this start begins one: a whole period
  // from now, 18000 s or 05:00:00.
  EXPECT_EQ(st().getDouble(keys::ktimeCdEnergy, 0), static_cast<double>(kNow + kPeriod));
  EXPECT_TRUE(label("lbCountdown")->isVisible());
  EXPECT_TRUE(button("rf")->isVisible());
  EXPECT_EQ(labelText("lbCountdown"), "05:00:00");
  EXPECT_EQ(labelText("lbTimer"), "30");
  EXPECT_TRUE(label("lbTimer")->isVisible());
  EXPECT_TRUE(label("lbCombo")->isVisible());
  EXPECT_FALSE(button("btStartt")->isVisible());
  EXPECT_FALSE(button("btStartt")->isEnabled());
}

TEST_F(MineTest, StartBelowTheMaximumKeepsTheRunningCountdown) {
  st().setInt(keys::kCurEnergy, 2);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 600));
  ASSERT_TRUE(openMine());
  press(kGemStart);
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 1);
  // With 2 of 3 points a countdown is already under way. Starting it afresh would put the next
  // point off from 600 s to 18000 s, so a start may set the due moment only when it leaves full
  // energy.
  EXPECT_EQ(st().getDouble(keys::ktimeCdEnergy, 0), static_cast<double>(kNow + 600));
  EXPECT_EQ(labelText("lbCountdown"), "00:10:00");
}

TEST_F(MineTest, StartPressedTwiceInOneFrameOrDuringARunCostsOnePoint) {
  ASSERT_TRUE(openMine());
  auto start = own(kGemStart);
  // Two direct calls with no frame between them, so the second comes before the scene has had an
  // update to react to the first.
  mine->buttonPressed(start.get(), eng::TouchEventType::Ended);
  mine->buttonPressed(start.get(), eng::TouchEventType::Ended);
  frames(1);
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 2);
  EXPECT_EQ(labelText("lbTimer"), "30");
  seconds(5);
  // Called directly because the button is hidden and disabled during a run. The clock then reads
  // 30 - 5 = 25; a run started again would show 30.
  mine->buttonPressed(start.get(), eng::TouchEventType::Ended);
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 2);
  EXPECT_EQ(labelText("lbTimer"), "25") << "the run goes on, not started again";
  EXPECT_EQ(labelText("lbEnergy"), energyText(2, 3));
}

struct EmptyCase {
  const char* name;
  int stored;
};
void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class MineOutOfEnergy : public MineTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(MineOutOfEnergy, StartSaysSoAndChangesNothing) {
  st().setInt(keys::kCurEnergy, GetParam().stored);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 900));
  ASSERT_TRUE(openMine());
  // The whole store is copied, so a refused start that writes any key is caught. It is copied
  // after the opening, to leave out whatever the visit itself stores.
  const auto before = st().all();
  press(kGemStart);
  auto popup = label("lbPopup");
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->getString(), "Out of energy");
  EXPECT_LE(shown(*popup).width, 0.85f * W + 0.01f);
  EXPECT_EQ(st().all(), before);
  EXPECT_FALSE(running());
  EXPECT_TRUE(button("btStartt")->isVisible());
  // A stored -3 is shown as 0, while the comparison above has made sure that the store still holds
  // it.
  EXPECT_EQ(labelText("lbEnergy"), energyText(0, 3));
  seconds(1.6f);
  EXPECT_FALSE(label("lbPopup"));  // floated away
}

INSTANTIATE_TEST_SUITE_P(Cases, MineOutOfEnergy,
                         ::testing::Values(EmptyCase{"None", 0}, EmptyCase{"DamagedNegative", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MineTest, EnergyAboveTheMaximumStartsFromTheMaximum) {
  st().setInt(keys::kCurEnergy, 8);
  ASSERT_TRUE(openMine());
  press(kGemStart);
  // The 8 is first cut to the maximum of 3, then the start takes one: 2, not 7. It also counts as
  // a start from full energy, so the countdown begins.
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 2);
  EXPECT_EQ(st().getDouble(keys::ktimeCdEnergy, 0), static_cast<double>(kNow + kPeriod));
  EXPECT_EQ(labelText("lbEnergy"), energyText(2, 3));
}

TEST_F(MineTest, EnergyCarriesOverARestart) {
  ASSERT_TRUE(openMine());
  press(kGemStart);
  // A new visit (as after a restart) five and a half hours later.
  eng::setWallClock(kNow + kPeriod + 1800);
  ASSERT_TRUE(openMine());
  // The first start left 2 points and the next due at 18000 s. This visit is at 19800 s, so that
  // point has come back.
  EXPECT_EQ(labelText("lbEnergy"), energyText(3, 3));
  EXPECT_FALSE(label("lbCountdown")->isVisible());
  // Another visit an hour into a second run's countdown.
  press(kGemStart);
  press(kGemStart);  // during the run: nothing
  eng::setWallClock(kNow + kPeriod + 1800 + 3600);
  ASSERT_TRUE(openMine());
  EXPECT_EQ(labelText("lbEnergy"), energyText(2, 3));
  // The second run started at 19800 s, making the next point due at 37800. The visit is at 23400,
  // which leaves 14400 s. The extra press during the run cost nothing, or the energy would be 1.
  EXPECT_EQ(labelText("lbCountdown"), "04:00:00");
}

// --- the advert offer ---

TEST_F(MineTest, AdvertOfferGrantsAPointAtOnceAndOnlyOnce) {
  st().setInt(keys::kCurEnergy, 1);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 1000));
  ASSERT_TRUE(openMine());
  press(kGemAddEnergy);
  auto offer = mine->getChildByName("laAdCf");
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->getLocalZOrder(), 15);
  eng::ButtonPtr confirm;
  // Searched among the offer's own children, since own() looks only at the scene's direct ones.
  for (const auto& c : offer->getChildren())
    if (c->getTag() == kGemAdConfirm) confirm = std::dynamic_pointer_cast<eng::Button>(c);
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->getName(), "laAdCf");

  // A second open while it is up opens nothing more.
  mine->buttonPressed(own(kGemAddEnergy).get(), eng::TouchEventType::Ended);
  int offers = 0;
  // The confirm button bears the same name as its layer, but it is a child of the layer and not of
  // the scene, so it does not add to this count.
  for (const auto& c : mine->getChildren()) offers += c->getName() == "laAdCf";
  EXPECT_EQ(offers, 1);

  tap(*confirm);
  // The confirm pointer shares ownership of the button, so it is still valid here even if the tap
  // has already taken the layer down.
  mine->buttonPressed(confirm.get(), eng::TouchEventType::Ended);  // the same frame again
  frames(1);
  EXPECT_FALSE(mine->getChildByName("laAdCf"));
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 2);
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 1);
  EXPECT_EQ(labelText("lbEnergy"), energyText(2, 3));
  // The energy is still below the maximum, where an entry would show this button; after a granted
  // point it goes, while the countdown runs on.
  EXPECT_FALSE(button("rf")->isVisible());
  EXPECT_TRUE(label("lbCountdown")->isVisible());
  // The advert's point leaves the due moment alone: the 1000 s still to go read 16 min 40 s.
  EXPECT_EQ(labelText("lbCountdown"), "00:16:40");
}

TEST_F(MineTest, AdvertPointThatFillsTheEnergyStopsTheCountdown) {
  st().setInt(keys::kCurEnergy, 2);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 1000));
  ASSERT_TRUE(openMine());
  press(kGemAddEnergy);
  auto offer = mine->getChildByName("laAdCf");
  ASSERT_TRUE(offer);
  for (const auto& c : offer->getChildren())
    if (c->getTag() == kGemAdConfirm) tap(*c);
  // Read right after the tap with no frame run, so the point has to be stored within the press
  // itself.
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 3);
  EXPECT_FALSE(label("lbCountdown")->isVisible());
  seconds(2);
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 3);
}

TEST_F(MineTest, AdvertOfferBackClosesItWithoutAPoint) {
  st().setInt(keys::kCurEnergy, 1);
  st().setDouble(keys::ktimeCdEnergy, static_cast<double>(kNow + 1000));
  ASSERT_TRUE(openMine());
  press(kGemAddEnergy);
  auto offer = mine->getChildByName("laAdCf");
  ASSERT_TRUE(offer);
  eng::ButtonPtr back;
  for (const auto& c : offer->getChildren())
    if (c->getTag() == kGemClose) back = std::dynamic_pointer_cast<eng::Button>(c);
  ASSERT_TRUE(back);
  tap(*back);
  frames(1);
  EXPECT_FALSE(mine->getChildByName("laAdCf"));
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 0), 1);
  EXPECT_EQ(st().getInt(keys::qTotalAdsWatched, 0), 0);
  // No point was granted, so the offer can be opened again.
  EXPECT_TRUE(button("rf")->isVisible());
}

// --- leaving ---

TEST_F(MineTest, BackKeyDoesNothingAndTheBackButtonSlidesToTheHub) {
  ASSERT_TRUE(openMine());
  // A run is started first, so that both the back key and the way out are tried in the middle of
  // one.
  press(kGemStart);
  keyBack();
  frames(1);
  EXPECT_EQ(sceneName(), "PlayGem");
  EXPECT_TRUE(running());
  press(kGemBack);
  EXPECT_TRUE(eng::director().isInTransition());
  seconds(0.9f);
  // Still sliding after 0.9 s and done by 1.1 s, which holds the length of the transition between
  // the two without depending on an exact frame.
  EXPECT_TRUE(eng::director().isInTransition());
  seconds(0.2f);
  EXPECT_FALSE(eng::director().isInTransition());
  EXPECT_EQ(sceneName(), "MainMenu");
  // The point spent on the abandoned run stays spent.
  EXPECT_EQ(st().getInt(keys::kCurEnergy, 3), 2);
}

}  // namespace
