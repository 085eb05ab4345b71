// The gathering screen of each ground, the help (by itself on the very first visit, then from the
// forest's help button), the ways in from the hub and the ways back.
#include <ostream>
#include <string>

#include "caption_check.h"
#include "engine/sprite.h"
#include "gathering_fixture.h"

namespace {

using gathertest::GatheringTest;
using gathertest::Ground;

// One row per ground. The level text is compared whole, so it also fixes the experience a fresh
// skill needs at level 1: 5 in the forest, 8 in the mine.
struct ScreenCase {
  const char* name;
  Ground ground;
  const char* background;
  const char* level;  // the level label on a new store
  bool helpButton;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GatheringScreen : public GatheringTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GatheringScreen, BuiltWhereItBelongs) {
  const ScreenCase& c = GetParam();
  PlayCollect* layer = openGround(c.ground);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(sceneName(), "PlayCollect");

  // The background fills the screen.
  auto bg = std::dynamic_pointer_cast<eng::Sprite>(layer->getChildren().front());
  // The first child of the layer has to be the background sprite. The cast gives null for another
  // node type, so the test stops here before it dereferences bg.
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->getTexturePath(), c.background);
  EXPECT_NEAR(shown(*bg).width, W, 0.01f);
  EXPECT_NEAR(shown(*bg).height, H, 0.01f);

  // Back: 12% of H tall, its top-left corner at (5, H - 5), with its black caption above it.
  auto back = button(PlayCollect::kBackButton);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getTag(), PlayCollect::kTagBack);
  EXPECT_EQ(back->getNormalPath(), "img/icon/btBack.png");
  EXPECT_NEAR(shown(*back).height, 0.12f * H, 0.01f);
  EXPECT_NEAR(back->getBoundingBox().minX(), 5, 0.01f);
  EXPECT_NEAR(back->getBoundingBox().maxY(), H - 5, 0.01f);
  // The caption is a sibling of the button, not its child, and is found by its translated text. It
  // is therefore placed in the same coordinates as the button's bounding box, and needs its own z
  // order to stay in front.
  eng::LabelPtr caption;
  for (const auto& n : layer->getChildren())
    if (auto l = std::dynamic_pointer_cast<eng::Label>(n); l && l->getString() == text("back"))
      caption = l;
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->getLocalZOrder(), 13);
  EXPECT_EQ(caption->getColor(), eng::colors::black);
  // The centre comes from the bounding box rather than from the button's position, so the check
  // holds whatever the button's anchor point is.
  const eng::Rect backBox = back->getBoundingBox();
  EXPECT_NEAR(caption->getPositionX(), 0.5f * (backBox.minX() + backBox.maxX()), 0.01f);
  EXPECT_NEAR(caption->getPositionY(), 0.5f * (backBox.minY() + backBox.maxY()), 0.01f);
  EXPECT_LE(shown(*caption).width, 0.85f * shown(*back).width + 0.01f);

  // The help button, in the forest only: 10% of W wide, top-right corner at (0.985W, 0.985H).
  auto help = button(PlayCollect::kHelpButton);
  // Both directions are checked: the button must exist in the forest and be absent in the mine.
  // The tag count also catches a second help button, or one added under another name. The null in
  // the mine is expected, hence the guard below.
  EXPECT_EQ(help != nullptr, c.helpButton);
  EXPECT_EQ(withTag(PlayCollect::kTagHelp).size(), c.helpButton ? 1u : 0u);
  if (help) {
    EXPECT_EQ(help->getNormalPath(), "img/icon/bthow.png");
    EXPECT_NEAR(shown(*help).width, 0.1f * W, 0.01f);
    EXPECT_NEAR(help->getBoundingBox().maxX(), 0.985f * W, 0.01f);
    EXPECT_NEAR(help->getBoundingBox().maxY(), 0.985f * H, 0.01f);
  }

  // The level label: yellow, size 30, centred at (0.5W, 0.93H), no wider than 35% of W.
  auto level = label(PlayCollect::kLevelLabel);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->getString(), c.level);
  EXPECT_EQ(level->getFontSize(), 30);
  EXPECT_EQ(level->getColor(), eng::colors::yellow);
  EXPECT_NEAR(level->getPositionX(), 0.5f * W, 0.01f);
  EXPECT_NEAR(level->getPositionY(), 0.93f * H, 0.01f);
  // An upper bound, not an exact width: a short text may stay at its natural size, while a long
  // one has to be scaled down. The 0.01 absorbs float rounding.
  EXPECT_LE(shown(*level).width, 0.35f * W + 0.01f);

  // The hint: bottom centre at (0.5W, 0.01H), 90% of W wide, above the materials.
  auto hint = label(PlayCollect::kHint);
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->getString(), text("SearchPop"));
  EXPECT_EQ(hint->getFontSize(), 20);
  EXPECT_NEAR(0.5f * (hint->getBoundingBox().minX() + hint->getBoundingBox().maxX()), 0.5f * W,
              0.01f);
  EXPECT_NEAR(hint->getBoundingBox().minY(), 0.01f * H, 0.01f);
  EXPECT_NEAR(shown(*hint).width, 0.9f * W, 0.01f);
  // The hint is fitted to its width, and equal scales on both axes prove that the letters are not
  // stretched to get there.
  EXPECT_NEAR(hint->getScaleX(), hint->getScaleY(), 1e-6f);
  EXPECT_EQ(hint->getColor(), eng::colors::yellow);
  EXPECT_EQ(hint->getLocalZOrder(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, GatheringScreen,
    ::testing::Values(ScreenCase{"forest", Ground::Forest, "img/bg/bg3.png", "Level: 1 (0/5)", true},
                      ScreenCase{"mine", Ground::Mine, "img/bg/bg4.png", "Level: 1 (0/8)", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The store holds level and experience, while the need is worked out from the level: 3 x 5 = 15 in
// the forest and 9 x 8 = 72 in the mine. The four values differ, so a ground reading the other's
// keys would show. They are stored before the ground opens, because the label is read straight
// after.
TEST_F(GatheringTest, TheStoredSkillIsShown) {
  st().setInt(keys::lvWood, 3);
  st().setInt(keys::lvWoodExp, 7);
  st().setInt(keys::lvMine, 9);
  st().setInt(keys::lvMineExp, 70);
  openGround(Ground::Forest);
  EXPECT_EQ(label(PlayCollect::kLevelLabel)->getString(), "Level: 3 (7/15)");
  openGround(Ground::Mine);
  EXPECT_EQ(label(PlayCollect::kLevelLabel)->getString(), "Level: 9 (70/72)");
}

// A six-digit level makes the text long enough to need shrinking. The need is 123456 x 5 = 617280,
// and the stored experience is one less, so the skill is a valid one just short of its next level.
TEST_F(GatheringTest, TheLevelLabelFitsInEveryLanguage) {
  st().setInt(keys::lvWood, 123456);
  st().setInt(keys::lvWoodExp, 617279);
  for (const auto& lang : LanguageManager::languages()) {
    SCOPED_TRACE(lang.file);
    // The language is set before the ground is opened anew, so that each pass measures a screen
    // built in that language.
    setLanguage(lang.number);
    openGround(Ground::Forest);
    auto level = label(PlayCollect::kLevelLabel);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getString(), text("level") + ": 123456 (617279/617280)");
    // Without this, a label scaled down to nothing would pass the width limit below.
    EXPECT_GT(shown(*level).width, 0);
    EXPECT_LE(shown(*level).width, 0.35f * W + 0.01f);
  }
}

TEST_F(GatheringTest, TheBackCaptionLiesOnItsButtonInEveryLanguage) {
  captiontest::Alphas alphas;
  for (const auto& lang : LanguageManager::languages()) {
    SCOPED_TRACE(lang.file);
    setLanguage(lang.number);
    auto* forest = openGround(Ground::Forest);
    auto fits = captiontest::captionsOn(*forest, alphas);
    // The count is asserted before fits[0] is read. The forest is the ground with two buttons, so
    // a count of one also says that no caption is found on the help button.
    ASSERT_EQ(fits.size(), 1u) << "the back button's caption";
    EXPECT_EQ(fits[0].text, text("back"));
    EXPECT_TRUE(fits[0].onFace) << fits[0].why;
  }
}

// --- the help ---

TEST_F(GatheringTest, TheHelpOpensByItselfOnlyOnTheVeryFirstVisit) {
  // Zero marks the help as not yet seen. It has to be written before the ground opens, since
  // opening is what reads it.
  st().setInt(keys::kfirstH1, 0);
  openGround(Ground::Mine);
  auto panel = find(PlayCollect::kHelpPanel);
  ASSERT_TRUE(panel) << "the first visit shows the help, in either ground";
  // The panel hangs from the scene, not from the game layer, so its z order of 999 ranks it
  // against the layer as a whole.
  EXPECT_EQ(panel->getParent(), &scene());
  EXPECT_EQ(panel->getLocalZOrder(), 999);
  // The flag is already set while the panel is still open, so leaving without closing the help
  // does not bring it back on the next visit.
  EXPECT_EQ(st().getInt(keys::kfirstH1, 0), 1);

  // The picture covers the screen and closes the help; the text sits on it.
  auto pages = withTag(PlayCollect::kTagHelpPicture);
  ASSERT_EQ(pages.size(), 1u);
  auto picture = std::dynamic_pointer_cast<eng::Button>(pages.front());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->getNormalPath(), "img/help/h2.jpg");
  EXPECT_EQ(picture->getLocalZOrder(), 2);
  EXPECT_NEAR(shown(*picture).width, W, 0.01f);
  EXPECT_NEAR(shown(*picture).height, H, 0.01f);
  eng::LabelPtr words;
  for (const auto& n : panel->getChildren())
    if (auto l = std::dynamic_pointer_cast<eng::Label>(n)) words = l;
  ASSERT_TRUE(words);
  EXPECT_EQ(words->getString(), text("collect1h") + "\n" + text("collect2h"));
  EXPECT_EQ(words->getLocalZOrder(), 3);
  EXPECT_EQ(words->getFontSize(), 35);
  EXPECT_NEAR(words->getPositionX(), 0.5f * W, 0.01f);
  EXPECT_NEAR(words->getPositionY(), 0.65f * H, 0.01f);
  EXPECT_LE(shown(*words).width, 0.85f * W + 0.01f);

  // Materials keep coming while the help is open.
  EXPECT_TRUE(waitFor(PlayCollect::kTagMate, 10)) << "the spawn timer runs under the help";
  // The tap follows the wait for a material, because it closes the panel and the wait is meant to
  // run beneath it.
  tap(*picture);
  EXPECT_FALSE(find(PlayCollect::kHelpPanel));

  // Later visits of either ground open without it.
  openGround(Ground::Forest);
  EXPECT_FALSE(find(PlayCollect::kHelpPanel));
  openGround(Ground::Mine);
  EXPECT_FALSE(find(PlayCollect::kHelpPanel));
}

TEST_F(GatheringTest, TheForestHelpButtonOpensTheHelpAgain) {
  openGround(Ground::Forest);
  // If the panel were already open, finding it after the tap would prove nothing about the button.
  ASSERT_FALSE(find(PlayCollect::kHelpPanel));
  auto help = button(PlayCollect::kHelpButton);
  ASSERT_TRUE(help);
  tap(*help);
  ASSERT_TRUE(find(PlayCollect::kHelpPanel));
  // The panel covers the screen: a tap anywhere lands on the picture and closes it.
  tapAt({0.9f * W, 0.1f * H});
  EXPECT_FALSE(find(PlayCollect::kHelpPanel));
  // The closing tap must end at the panel and not leave the ground.
  EXPECT_EQ(sceneName(), "PlayCollect");
}

// --- in and out ---

struct LeaveCase {
  const char* name;
  bool key;  // the back key, else the back button
  Ground ground;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class GatheringLeave : public GatheringTest, public ::testing::WithParamInterface<LeaveCase> {};

// Picks one material, leaves by the button or the key, and checks the slide's length and then the
// stored counts. A material's node name doubles as the store key of its count, which is how the
// pick is followed after the scene has gone.
TEST_P(GatheringLeave, BackToTheHubInOneSecondWithEverythingKept) {
  const LeaveCase& c = GetParam();
  openGround(c.ground);
  auto mate = grownMate();
  ASSERT_TRUE(mate);
  const std::string kind = mate->getName();
  tap(*mate);
  ASSERT_EQ(st().getInt(kind, 0), 1);

  if (c.key) {
    keyBack();
  } else {
    tap(*button(PlayCollect::kBackButton));
  }
  // The director already reports the incoming scene while the slide runs, so the scene name alone
  // does not show that the change is over.
  EXPECT_TRUE(eng::director().isInTransition());
  EXPECT_EQ(sceneName(), "MainMenu");
  seconds(0.95f);
  EXPECT_TRUE(eng::director().isInTransition()) << "the slide takes one second";
  // The two waits add up to 1.05 s and so bracket the one-second slide: still running at 0.95 s,
  // finished by 1.05 s.
  seconds(0.1f);
  EXPECT_FALSE(eng::director().isInTransition());
  EXPECT_EQ(sceneName(), "MainMenu");
  EXPECT_EQ(st().getInt(kind, 0), 1);
  EXPECT_EQ(st().getInt(keys::qTotalMaterial, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, GatheringLeave,
                         ::testing::Values(LeaveCase{"back_button_forest", false, Ground::Forest},
                                           LeaveCase{"back_key_forest", true, Ground::Forest},
                                           LeaveCase{"back_button_mine", false, Ground::Mine},
                                           LeaveCase{"back_key_mine", true, Ground::Mine}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatheringTest, TheHubsForestAndMineButtonsOpenTheirGround) {
  struct Door {
    const char* picture;
    const char* background;  // of the ground it opens
  } doors[] = {{"img/icon/btforest.png", "img/bg/bg3.png"},
               {"img/icon/btmine.png", "img/bg/bg4.png"}};
  st().setInt(keys::lvWood, 8);  // the mine opens from lumber level 8
  for (const Door& d : doors) {
    SCOPED_TRACE(d.picture);
    openScene(scenes::Id::Hub);
    // Declared inside the loop, so a button missing on the second pass is seen as null and not
    // hidden by the first pass's find.
    eng::ButtonPtr door;
    for (const auto& n : layer()->getChildren())
      if (auto b = std::dynamic_pointer_cast<eng::Button>(n); b && b->getNormalPath() == d.picture)
        door = b;
    ASSERT_TRUE(door);
    tap(*door);
    // Slightly longer than the one-second slide, so that layer() below is the opened ground's and
    // no longer the hub's.
    seconds(1.05f);
    ASSERT_FALSE(eng::director().isInTransition());
    ASSERT_EQ(sceneName(), "PlayCollect");
    auto bg = std::dynamic_pointer_cast<eng::Sprite>(layer()->getChildren().front());
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getTexturePath(), d.background);
  }
}

}  // namespace
