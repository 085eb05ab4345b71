// The back key acts on what the player sees: it closes the panel on top, slot or not (quests,
// help pages, combining, the full-size katana, the gem detail, the update bonus...), and never a
// panel under another one. Each case opens panels as a player does, by their buttons, then
// presses back until nothing is open, checking what is left open after every press.
#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;

// The hub's layers that are no slot, by name.
const char* const kLayers[] = {"laHelp", "laQuest", "laCombineGem", "laNewGem", "laGemDetail",
                               "laShow", "laBonus", "laLoginB",     "laNotice"};

class BackKeyTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    st().setString(keys::kListID, "Kt1");
    st().setString("Kt1", "1|Dawn|img/kata/normal/12.png|120|480|480|0|0");
    st().setString(keys::kListUnlock, "img/kata/normal/12.png");
    st().setString(keys::kListGemID, "Gem1|Gem2");
    st().setString("Gem1", "Gem1|img/gem/red/r1.png|1|10|0|0");
    st().setString("Gem2", "Gem2|img/gem/red/r1.png|1|10|0|0");
  }

 public:
  // What is open, top-most first: slot panels by their names in kPanelMarks, other layers by
  // their own.
  std::vector<std::string> open() const {
    std::vector<std::string> out;
    const auto& children = hub->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!(*it)->isVisible()) continue;
      for (const hubtest::PanelMark& mark : hubtest::kPanelMarks)
        if (panel(mark.panel) == *it) out.push_back(mark.panel);
      for (const char* layer : kLayers)
        if ((*it)->getName() == layer) out.push_back(layer);
    }
    return out;
  }
  void tapAndWait(int tag) {
    tapTag(tag);
    seconds(0.4f);
  }
};

struct BackCase {
  const char* name;
  std::function<void(BackKeyTest&)> build;  // builds the hub and opens the panels
  // What is open before the first press, then after each press, top-most first.
  std::vector<std::vector<std::string>> open;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

using Stack = std::vector<std::string>;

const BackCase kCases[] = {
    {"combining over the gem bag",
     [](BackKeyTest& t) {
       t.buildHub();
       t.tapAndWait(hub::kTagGemBag);
       t.tapAndWait(hub::kTagCombinePanel);
     },
     {Stack{"laCombineGem", "gem choice"}, Stack{"gem choice"}, Stack{}}},
    {"gem detail over the socket choice over the details",
     [](BackKeyTest& t) {
       t.buildHub();
       t.tapAndWait(hub::kTagKatana);
       t.tapAndWait(hub::kTagGemSlot);
       t.tapAndWait(hub::kTagGem);
     },
     {Stack{"laGemDetail", "gem choice", "details"}, Stack{"gem choice", "details"},
      Stack{"details"}, Stack{}}},
    {"quests",
     [](BackKeyTest& t) {
       t.buildHub();
       t.tapAndWait(hub::kTagQuests);
     },
     {Stack{"laQuest"}, Stack{}}},
    {"help pages over the settings",
     [](BackKeyTest& t) {
       t.buildHub();
       t.tapAndWait(hub::kTagSettings);
       t.tapAndWait(hub::kTagHowToPlay);
       t.tapAndWait(hub::kTagHelpPage);  // page 2
     },
     {Stack{"laHelp", "settings"}, Stack{"settings"}, Stack{}}},
    {"language list over the settings",
     [](BackKeyTest& t) {
       t.buildHub();
       t.tapAndWait(hub::kTagSettings);
       t.tapAndWait(hub::kTagLanguages);
     },
     {Stack{"languages", "settings"}, Stack{"settings"}, Stack{}}},
    {"gift code over the settings",
     [](BackKeyTest& t) {
       t.buildHub();
       t.tapAndWait(hub::kTagSettings);
       t.tapAndWait(hub::kTagGiftCode);
     },
     {Stack{"gift code", "settings"}, Stack{"settings"}, Stack{}}},
    {"the full-size katana over the collection",
     [](BackKeyTest& t) {
       t.buildHub();
       t.tapAndWait(hub::kTagLibrary);
       t.tapAndWait(hub::kTagDesign);
     },
     {Stack{"laShow", "collection"}, Stack{"collection"}, Stack{}}},
    {"the update bonus",
     [](BackKeyTest& t) {
       t.st().setInt(keys::kUpdate21, 0);
       t.buildHub();
     },
     {Stack{"laBonus"}, Stack{}}},
    {"a new player's first-run help over the login reward",
     [](BackKeyTest& t) {
       t.st().setInt(keys::kTotalKata, 0);
       t.st().setDouble(keys::LastLogin, 0);
       t.buildHub();
     },
     {Stack{"laHelp", "laLoginB"}, Stack{"laLoginB"}, Stack{}}},
    {"nothing open", [](BackKeyTest& t) { t.buildHub(); }, {Stack{}, Stack{}}},
};

class BackKey : public BackKeyTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, ClosesWhatIsOnTopFirst) {
  const BackCase& c = GetParam();
  c.build(*this);
  ASSERT_EQ(open(), c.open.front());
  for (size_t press = 1; press < c.open.size(); ++press) {
    keyBack();
    seconds(0.1f);
    EXPECT_EQ(open(), c.open[press]) << "after back key " << press;
    EXPECT_EQ(eng::director().getRunningScene(), hub->getScene()) << "the hub stays";
  }
}

INSTANTIATE_TEST_SUITE_P(Stacks, BackKey, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

// The back key on the login reward collects it, as the panel's one button does: the day's
// cash is paid once.
TEST_F(BackKeyTest, BackOnTheLoginRewardCollectsIt) {
  st().setDouble(keys::LastLogin, 0);
  st().setInt(keys::kcash, 7);
  buildHub();
  ASSERT_TRUE(hub->getChildByName("laLoginB"));
  keyBack();
  EXPECT_FALSE(hub->getChildByName("laLoginB"));
  EXPECT_EQ(st().getInt(keys::kcash, 0), 7 + 6) << "first login: (1 + 1) x 3";
  keyBack();
  EXPECT_EQ(st().getInt(keys::kcash, 0), 13);
}

// While the advert's overlay of a double sale shows, the back key does nothing: the overlay
// goes by itself and the details close with the sale.
TEST_F(BackKeyTest, TheAdvertsOverlayIsLeftToGoByItself) {
  buildHub();
  tapAndWait(hub::kTagKatana);
  tapTag(hub::kTagSellDouble);
  frames(1);
  ASSERT_TRUE(hub->getChildByName("laWaitAd"));
  keyBack();
  EXPECT_TRUE(hub->getChildByName("laWaitAd"));
  EXPECT_TRUE(isOpen("details")) << "nothing under the overlay closes";
  seconds(1.6f);
  EXPECT_FALSE(hub->getChildByName("laWaitAd"));
  EXPECT_FALSE(isOpen("details"));
}

}  // namespace
