// The pause and end panels of both battles at 10^7, 10^12 and 9.2 x 10^18 in all eight
// languages: every value (coins earned, the repair, the sale, the katana's HP and damage) in its
// language's compact form, on the screen and clear of its neighbours (the other labels, the
// buttons it does not belong to), with the top bar's balance and level over the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "battle_fixture.h"
#include "i18n/language_manager.h"
#include "screen_box.h"

namespace {

using battletest::BattleTest;
using screenbox::describe;
using screenbox::overlap;
using screenbox::screenBox;

enum class Battle { Gate, Tower };
enum class Mode { Pause, End };

struct Case {
  Battle battle;
  Mode mode;
  int language;
  int64_t value;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << (c.battle == Battle::Gate ? "gate" : "tower")
      << (c.mode == Mode::Pause ? " paused" : " ended") << " language " << c.language << " value "
      << c.value;
}

class BigBattleNumbers : public BattleTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The blade's middle: the gate's blade points left of its anchor, the tower's right.
  eng::Vec2 middle() {
    const bool gate = GetParam().battle == Battle::Gate;
    const eng::Vec2 anchor = stillKatana(gate ? 0 : 180);
    return {anchor.x + (gate ? -30.0f : 30.0f), anchor.y};
  }
  int slimeTag() const {
    return GetParam().battle == Battle::Gate ? PlayOut::kSlimeTag : PlayTower::kSlimeTag;
  }
  // A slime's record: the tower's keys begin with "cr".
  std::string slime(const std::string& fields) const {
    return (GetParam().battle == Battle::Gate ? "900|" : "cr900|") + fields;
  }
  // One kill that pays about `coins` (the coin upgrade at its top, a slime as strong as needed),
  // wearing the katana by the slime's power only.
  void earnAbout(int64_t coins) {
    const double factor = GetParam().battle == Battle::Gate ? 0.85 : 1.135;
    const int32_t drop = coins > 1000000000 ? INT32_MAX : static_cast<int32_t>(10 * (coins - 1));
    const double power = std::max(0.0,
                                  (static_cast<double>(coins) / (1 + 0.1 * drop) - 1) / factor);
    st().setInt(keys::KupCoinDrop, drop);
    strike(slime(kit::format("%lld|0|0", static_cast<long long>(power))), middle(), slimeTag());
    st().setInt(keys::KupCoinDrop, 0);
  }
  static void onScreen(const eng::Node& n, const std::string& what) {
    const eng::Rect r = screenBox(n);
    EXPECT_TRUE(r.minX() >= -0.5f && r.maxX() <= W + 0.5f && r.minY() >= -0.5f &&
                r.maxY() <= H + 0.5f)
        << what << " " << describe(r);
  }
};

TEST_P(BigBattleNumbers, ThePanelsValuesStayOnScreenAndClearOfTheirNeighbours) {
  const Case& c = GetParam();
  setLanguage(c.language);
  LanguageManager* lang = LanguageManager::getInstance();
  const std::string v = std::to_string(c.value);
  // Ended: one HP left of the full HP, broken by the next cut, so the repair costs about the
  // value; paused: at full HP, with about the value earned.
  const std::string hp = c.mode == Mode::End ? "1" : v;
  own("Kt1",
      "1|Katana of a long name here|img/kata/normal/5.png|" + v + "|" + hp + "|" + v + "|0|0");
  st().setInt(keys::kcoin, c.value);
  st().setInt(keys::lvOut, 9999);
  st().setInt(keys::lvTower, 9999);
  if (c.battle == Battle::Gate) open<PlayOut>();
  else open<PlayTower>();
  go();
  if (c.mode == Mode::End) {
    strike(slime("1|2000000000|2000000000"), middle(), slimeTag())->removeFromParent();
  } else {
    earnAbout(c.value);
    tap(*button("btBack"));
    frames(1);
  }
  ASSERT_TRUE(panelShown());
  eng::NodePtr panel = find(BattleLayer::kEndLayer);
  ASSERT_TRUE(panel);

  // The values show in the compact form: none falls back on a long row of digits.
  const std::string compactValue = lang->numberText(c.value);
  auto stats = label(BattleLayer::kEndStats);
  ASSERT_TRUE(stats);
  EXPECT_NE(stats->getString().find(compactValue), std::string::npos) << stats->getString();
  auto left = label(BattleLayer::kEndLeftValue);
  ASSERT_TRUE(left);
  // Coins earned ("+" and about the value), or the repair's cost (about the value, or 0.85 of it
  // in the tower): a few characters more than the value's form at most.
  EXPECT_LE(left->getString().size(), compactValue.size() + 8) << left->getString();
  EXPECT_EQ(label(BattleLayer::kEndMiddleValue)->isVisible(), c.mode == Mode::End);

  // Every label of the panel, and the top bar's balance and level drawn over it.
  std::vector<eng::LabelPtr> labels;
  std::vector<eng::NodePtr> buttons;
  for (const auto& n : eng::nodesTopMostFirst(*panel)) {
    if (auto l = std::dynamic_pointer_cast<eng::Label>(n)) labels.push_back(l);
    else if (std::dynamic_pointer_cast<eng::Button>(n) && n->getName() != "") buttons.push_back(n);
  }
  for (const char* top : {BattleLayer::kCoinLabel, BattleLayer::kLevelLabel})
    if (auto l = label(top)) labels.push_back(l);
  ASSERT_GE(labels.size(), 8u)
      << "the title, three captions, the values, the stats, the balance and the level";
  for (const auto& l : labels) onScreen(*l, "\"" + l->getString() + "\"");
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(overlap(screenBox(*labels[i]), screenBox(*labels[j])))
          << "\"" << labels[i]->getString() << "\" " << describe(screenBox(*labels[i])) << " and \""
          << labels[j]->getString() << "\" " << describe(screenBox(*labels[j]));
  // The values hang under their buttons and the stats under the picture: clear of every button.
  for (const char* name :
       {BattleLayer::kEndLeftValue, BattleLayer::kEndMiddleValue, BattleLayer::kEndStats}) {
    auto l = label(name);
    if (!l || !l->isVisible()) continue;
    for (const auto& b : buttons)
      EXPECT_FALSE(overlap(screenBox(*l), screenBox(*b)))
          << "\"" << l->getString() << "\" " << describe(screenBox(*l)) << " and the button "
          << b->getName() << " " << describe(screenBox(*b));
  }
}

std::vector<Case> cases() {
  std::vector<Case> out;
  for (Battle b : {Battle::Gate, Battle::Tower})
    for (Mode m : {Mode::Pause, Mode::End})
      for (int language : {0, 2, 4, 5, 7, 9, 20, 21})
        for (int64_t value :
             {int64_t{10000000}, int64_t{1000000000000}, int64_t{9200000000000000000}})
          out.push_back({b, m, language, value});
  return out;
}

INSTANTIATE_TEST_SUITE_P(BothBattles, BigBattleNumbers, ::testing::ValuesIn(cases()));

}  // namespace
