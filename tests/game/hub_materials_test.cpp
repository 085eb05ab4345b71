// The material choice on a real hub: the grid of owned kinds, the limits, what closing resets,
// a list left from an earlier visit, and the messages fitted to the screen in every language.
#include <algorithm>
#include <ostream>
#include <utility>

#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

class MaterialChoiceTest : public HubTest {
 protected:
  void open() {
    auto forge = withTag(*hub, 8);
    ASSERT_FALSE(forge.empty());
    tap(*forge.front());
    ASSERT_TRUE(panel()) << "the choice is named once it is built";
    ASSERT_TRUE(panel()->isVisible());
  }
  eng::NodePtr panel() const { return hub->getChildByName("laChosemate"); }
  eng::NodePtr icon(int index) const { return panel()->getChildByName(std::to_string(index)); }
  std::string counter(int index) const {
    auto lb = label(*panel(), "lb" + std::to_string(index));
    return lb ? lb->getString() : "(none)";
  }
  void tapGo() {
    for (const auto& n : withTag(*panel(), 4)) tap(*n);
  }
  static std::string list() { return st().getString(keys::klistCraftMate, "(unset)"); }
};

struct GridCase {
  std::vector<int> owned;                        // material indices with stock 1
  std::vector<std::pair<int, eng::Vec2>> spots;  // some icons' corners, in shares of W and H
};
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.owned.size() << " kinds owned";
  for (int i : c.owned) *os << " " << i;
}

class MaterialGrid : public MaterialChoiceTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(MaterialGrid, OwnedKindsInTableOrderFiveToARow) {
  const GridCase& c = GetParam();
  for (int i : c.owned) st().setInt(keys::kMaterialNames[static_cast<size_t>(i)], 1);
  buildHub();
  open();
  EXPECT_EQ(withTag(*panel(), 9).size(), c.owned.size());
  for (const auto& [index, spot] : c.spots) {
    auto n = icon(index);
    ASSERT_TRUE(n) << "no icon for kind " << index;
    EXPECT_NEAR(n->getPositionX(), spot.x * W, 0.01f) << index;
    EXPECT_NEAR(n->getPositionY(), spot.y * H, 0.01f) << index;
    EXPECT_NEAR(shown(*n).width, 0.1f * W, 0.01f);
    auto lb = label(*panel(), "lb" + std::to_string(index));
    ASSERT_TRUE(lb);
    EXPECT_EQ(lb->getString(), "0");
    // On the icon's top-right corner.
    EXPECT_NEAR(lb->getPositionX(), n->getPositionX() + 0.1f * W, 0.01f);
    EXPECT_NEAR(lb->getPositionY(), n->getPositionY() + 0.8f * shown(*n).height, 0.01f);
  }
  for (int i = 0; i < 15; ++i) {
    bool owned = std::find(c.owned.begin(), c.owned.end(), i) != c.owned.end();
    EXPECT_EQ(icon(i) != nullptr, owned) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stock, MaterialGrid,
    ::testing::Values(
        GridCase{{1, 8}, {{1, {0.15f, 0.65f}}, {8, {0.30f, 0.65f}}}},
        // The sixth kind opens the second row.
        GridCase{{0, 2, 4, 6, 8, 10},
                 {{0, {0.15f, 0.65f}}, {2, {0.30f, 0.65f}}, {4, {0.45f, 0.65f}}, {6, {0.60f, 0.65f}},
                  {8, {0.75f, 0.65f}}, {10, {0.15f, 0.40f}}}},
        // Everything owned: three full rows, the last kind at the bottom right.
        GridCase{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                 {{0, {0.15f, 0.65f}}, {4, {0.75f, 0.65f}}, {5, {0.15f, 0.40f}}, {9, {0.75f, 0.40f}},
                  {10, {0.15f, 0.15f}}, {14, {0.75f, 0.15f}}}},
        GridCase{{}, {}}));

TEST_F(MaterialChoiceTest, NothingOwnedNothingChosenGoRefusesAndStays) {
  buildHub();
  open();
  tapGo();
  auto shownMessages = popups();
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0]->getString(), text("choseMa"));
  EXPECT_EQ(hub->getScene(), eng::director().getRunningScene());
  EXPECT_TRUE(panel()->isVisible());
  // It rises to 0.58 H in 1.5 s and is gone.
  seconds(1.0f);
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_GT(popups()[0]->getPositionY(), 0.5f * H);
  seconds(0.6f);
  EXPECT_TRUE(popups().empty());
}

TEST_F(MaterialChoiceTest, ClosingResetsCountersListAndCountButKeepsStock) {
  st().setInt("redwood", 3);
  st().setInt("gold", 2);
  st().setInt(keys::kMaxMate, 4);
  buildHub();
  open();
  tap(*icon(4));
  tap(*icon(4));
  tap(*icon(8));
  EXPECT_EQ(list(), "4|4|8");
  EXPECT_EQ(counter(4), "2");
  EXPECT_EQ(counter(8), "1");

  eng::input().keyReleased(eng::kKeyBack);
  EXPECT_FALSE(panel()->isVisible());
  EXPECT_EQ(list(), "");
  EXPECT_EQ(st().getInt("redwood", 0), 3);

  open();
  EXPECT_EQ(counter(4), "0");
  EXPECT_EQ(counter(8), "0");
  // The limit counts from zero again: four more units fit.
  for (int i = 0; i < 3; ++i) tap(*icon(4));
  tap(*icon(8));
  EXPECT_EQ(list(), "4|4|4|8");
  EXPECT_EQ(counter(4), "3");
}

TEST_F(MaterialChoiceTest, ListLeftByAnEarlierVisitIsNotAddedTo) {
  // Chosen in a hub that never reached the forge (the game was closed at once).
  st().setString(keys::klistCraftMate, "4|4");
  st().setInt("redwood", 2);
  buildHub();
  open();
  EXPECT_EQ(list(), "");
  tap(*icon(4));
  EXPECT_EQ(list(), "4") << "only what this panel shows is handed to the forge";
  EXPECT_EQ(counter(4), "1");
}

TEST_F(MaterialChoiceTest, GoWithAChoiceOpensTheForgeWhichTakesIt) {
  st().setInt("oak", 2);
  buildHub();
  open();
  tap(*icon(1));
  EXPECT_EQ(list(), "1");
  EXPECT_EQ(st().getInt("oak", 0), 2) << "choosing takes nothing from the stock";
  tapGo();
  EXPECT_TRUE(popups().empty()) << "no refusal";
  // The forge slides in from the right in 0.5 s and takes the chosen unit as it opens.
  ASSERT_TRUE(eng::director().isInTransition());
  EXPECT_EQ(eng::director().getRunningScene()->layerTypeName(), "PlayCraft");
  EXPECT_EQ(list(), "");
  EXPECT_EQ(st().getInt("oak", 0), 1);
  seconds(0.45f);
  EXPECT_TRUE(eng::director().isInTransition());
  seconds(0.1f);
  EXPECT_FALSE(eng::director().isInTransition());
}

// Every language's refusals fit 85% of the width.
class MaterialMessages : public MaterialChoiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(MaterialMessages, RefusalsFitTheScreen) {
  setLanguage(GetParam());
  st().setInt("oak", 1);
  st().setInt("gold", 1);
  buildHub();
  open();
  tapGo();  // nothing chosen
  tap(*icon(1));
  tap(*icon(8));  // over the limit of one
  st().setInt(keys::kMaxMate, 2);
  tap(*icon(1));  // out of stock
  auto messages = popups();
  ASSERT_EQ(messages.size(), 3u);
  const std::string expected[] = {text("choseMa"), text("Max") + " 1 " + text("mater") + "!!",
                                  text("oos")};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(messages[i]->getString(), expected[i]);
    EXPECT_GT(messages[i]->getContentSize().width, 0);
    EXPECT_LE(messages[i]->getContentSize().width * messages[i]->getScaleX(), 0.85f * W + 0.01f)
        << messages[i]->getString();
  }
}

std::vector<int> languageNumbers() {
  std::vector<int> out;
  for (const auto& row : LanguageManager::languages()) out.push_back(row.number);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, MaterialMessages, ::testing::ValuesIn(languageNumbers()));

}  // namespace
