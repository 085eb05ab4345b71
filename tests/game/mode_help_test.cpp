// Every play mode's help in every language: the panel carries its mode's words, and each of them
// reads where it lies, on the screen, either on a dark, calm place of the picture or on a dark
// plate of its own that covers its ink; nothing of the scene shows over the help, and what waited
// out of sight under it comes back when a tap closes it.
#include <gtest/gtest.h>

#include <tuple>

#include "data/store_keys.h"
#include "engine/sprite.h"
#include "help_picture.h"
#include "i18n/language_manager.h"
#include "modes/battle/battle_layer.h"
#include "scene_fixture.h"
#include "screen_box.h"

namespace {

using helptest::Picture;
using screenbox::describe;

struct Mode {
  const char* name;
  scenes::Id scene;
  int collectMode;         // gathering's ground (1 the forest, 0 the mine); -1 for other modes
  const char* helpButton;  // tapped to open the help; null: it opens by itself on a first visit
};
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

const Mode kModes[] = {
    {"forest", scenes::Id::Gathering, 1, nullptr},
    {"mine", scenes::Id::Gathering, 0, nullptr},
    {"forge", scenes::Id::Forge, -1, "btHelp"},
    {"gem_mining", scenes::Id::GemMining, -1, nullptr},
    {"gate", scenes::Id::GateDefence, -1, nullptr},
};

class ModeHelpTest : public scenetest::SceneTest,
                     public ::testing::WithParamInterface<std::tuple<Mode, int>> {
 protected:
  static eng::Rect onScreen(const eng::Node& n, const eng::Rect& local) {
    return eng::transformedBounds(n.nodeToWorldTransform(), local);
  }
  // The labels under `root` that show words.
  static void wordsUnder(const eng::Node& root, std::vector<eng::LabelPtr>& out) {
    for (const auto& child : root.getChildren()) {
      if (auto l = std::dynamic_pointer_cast<eng::Label>(child);
          l && l->isVisible() && l->getString().find_first_not_of(" \n") != std::string::npos)
        out.push_back(l);
      wordsUnder(*child, out);
    }
  }
};

TEST_P(ModeHelpTest, TheWordsReadWhereTheyLie) {
  const Mode& mode = std::get<0>(GetParam());
  setLanguage(std::get<1>(GetParam()));
  st().setInt(keys::kfirstH1, 0);
  st().setInt(keys::kfirstH2, 0);
  if (mode.collectMode >= 0) st().setInt(keys::CollectMode, mode.collectMode);
  st().setString(keys::klistCraftMate, "pine");
  st().setString(keys::kListID, "Kt1");
  st().setString("Kt1", "1|Katana 1|img/kata/normal/5.png|35|185|185|0|0");
  SceneLayer* scene = openScene(mode.scene);
  ASSERT_TRUE(scene);
  seconds(2.6f);
  if (mode.helpButton) {
    auto open = button(mode.helpButton);
    ASSERT_TRUE(open) << mode.helpButton;
    tap(*open);
    frames(1);
  }
  eng::NodePtr panel = scene->getChildByName("laHelp");
  ASSERT_TRUE(panel) << "no help panel";

  eng::ButtonPtr page;
  std::vector<eng::NodePtr> buttons;
  collect(
      *panel, [](const eng::Node& n) { return dynamic_cast<const eng::Button*>(&n); }, buttons);
  for (const auto& b : buttons)
    if (auto button = std::dynamic_pointer_cast<eng::Button>(b);
        button->getNormalPath().rfind("img/help/", 0) == 0)
      page = button;
  ASSERT_TRUE(page) << "no help picture";
  Picture picture(page->getNormalPath());
  ASSERT_TRUE(picture.loaded()) << page->getNormalPath();

  std::vector<eng::LabelPtr> words;
  wordsUnder(*panel, words);
  ASSERT_FALSE(words.empty()) << page->getNormalPath() << " is shown without words";

  // The help covers the whole screen: nothing of the scene shows over its picture.
  std::vector<eng::NodePtr> above;
  for (const auto& child : scene->getChildren())
    if (child != panel && child->getLocalZOrder() > panel->getLocalZOrder()) {
      above.push_back(child);
      collect(
          *child, [](const eng::Node&) { return true; }, above);
    }
  for (const eng::NodePtr& n : above) {
    if (!shownOnScreen(*n) || n->getDisplayedOpacity() == 0) continue;
    const auto* l = dynamic_cast<const eng::Label*>(n.get());
    const bool shows = l ? l->getString().find_first_not_of(" \n") != std::string::npos
                         : dynamic_cast<const eng::Sprite*>(n.get()) ||
                               dynamic_cast<const eng::Button*>(n.get());
    EXPECT_FALSE(shows) << "\"" << n->getName() << "\" shows over the help";
  }

  for (const eng::LabelPtr& w : words) {
    SCOPED_TRACE("\"" + w->getString() + "\"");
    const eng::Rect ink = onScreen(*w, w->inkBounds());
    EXPECT_GE(ink.minX(), 0) << describe(ink);
    EXPECT_LE(ink.maxX(), Picture::W) << describe(ink);
    EXPECT_GE(ink.minY(), 0) << describe(ink);
    EXPECT_LE(ink.maxY(), Picture::H) << describe(ink);
    eng::SpritePtr plate;
    for (const auto& child : w->getChildren())
      if (auto s = std::dynamic_pointer_cast<eng::Sprite>(child); s && s->getLocalZOrder() < 0)
        plate = s;
    if (plate) {
      const eng::Rect under = onScreen(*plate, {{0, 0}, plate->getContentSize()});
      EXPECT_GT(plate->getDisplayedOpacity(), 200);
      EXPECT_TRUE(under.minX() <= ink.minX() && under.maxX() >= ink.maxX() &&
                  under.minY() <= ink.minY() && under.maxY() >= ink.maxY())
          << "the plate " << describe(under) << " leaves the ink " << describe(ink);
    } else {
      EXPECT_LT(picture.brightestIn(ink), 60)
          << "the ink " << describe(ink) << " leaves the dark of " << page->getNormalPath();
    }
  }

  // A tap on the picture closes the help and brings back what waited out of sight under it.
  tap(*page);
  frames(1);
  EXPECT_FALSE(scene->getChildByName("laHelp"));
  if (mode.scene == scenes::Id::GateDefence) {
    auto coins = find(BattleLayer::kCoinLabel);
    ASSERT_TRUE(coins);
    EXPECT_TRUE(shownOnScreen(*coins)) << "the coin counter stays hidden";
  }
}

INSTANTIATE_TEST_SUITE_P(
    ModesAndLanguages, ModeHelpTest,
    ::testing::Combine(::testing::ValuesIn(kModes), ::testing::Values(0, 2, 4, 5, 7, 9, 20, 21)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" +
             std::to_string(std::get<1>(info.param));
    });

}  // namespace
