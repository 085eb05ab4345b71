// Shared by the gem-mining scene tests: the mine opened from the store (its first-visit help
// already seen unless a test says otherwise), its buttons by tag, and swipes through the stars
// of the current row by their indices. What a run counts is read where the player reads it: the
// combo on its label while the run is on, the hits and the best combo on the end panel.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "modes/gem/gem_names.h"
#include "modes/gem/mine_bodies.h"
#include "modes/gem/play_gem.h"
#include "scene_fixture.h"

namespace gemtest {

class MineTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    st().setInt(keys::kfirstH2, 1);
  }

  PlayGem* openMine() {
    mine = dynamic_cast<PlayGem*>(openScene(scenes::Id::GemMining));
    return mine;
  }

  // The scene's own button with that tag (not one of its layers').
  eng::ButtonPtr own(int tag) const {
    for (const auto& child : mine->getChildren())
      if (child->getTag() == tag)
        if (auto b = std::dynamic_pointer_cast<eng::Button>(child)) return b;
    return nullptr;
  }
  void press(int tag) {
    auto b = own(tag);
    ASSERT_TRUE(b) << "no button with tag " << tag;
    tap(*b);
    frames(1);
  }
  // A run is on while its clock shows.
  static bool running() {
    auto timer = label(gemnames::kTimer);
    return timer && timer->isVisible();
  }
  // A start, then the 0.3 s until the first row is up.
  void startAndWaitForRow() {
    press(kGemStart);
    ASSERT_TRUE(running());
    seconds(0.3f);
    ASSERT_FALSE(row().empty());
  }

  // The stars of the current row still to be swiped, in index order: a star hit or dropped
  // stops touching anything at once, and a used-up row is taken away.
  static std::vector<eng::NodePtr> row() {
    std::vector<eng::NodePtr> out;
    for (const auto& star : withTag(minebody::kStarTag))
      if (star->getPhysicsBody() && star->getPhysicsBody()->isEnabled()) out.push_back(star);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return minebody::starIndex(*a) < minebody::starIndex(*b);
    });
    return out;
  }
  // Where each star of the current row is, by index.
  std::map<int, eng::Vec2> starCentres() const {
    std::map<int, eng::Vec2> out;
    for (const auto& star : row()) out[minebody::starIndex(*star)] = star->getWorldCenter();
    return out;
  }
  // A finger down on the first star named, moved onto each next one a frame apart, lifted on
  // the last at once, then the frames the lift takes to be judged. From a star to one that is
  // not its neighbour the finger goes round, clear of the row, so the stars between are
  // skipped (a path straight along the row would touch them).
  void swipe(const std::vector<int>& order) {
    const auto at = starCentres();
    ASSERT_FALSE(order.empty());
    for (int i : order) ASSERT_TRUE(at.count(i)) << "no star " << i << " in the row";
    // The row's normal, and a detour three star widths off the row.
    const eng::Vec2 a = at.begin()->second, b = at.rbegin()->second;
    const float len = std::max(1e-3f, std::hypot(b.x - a.x, b.y - a.y));
    const float off = 3 * 0.035f * W;  // a star is one step of the row wide
    const eng::Vec2 n{-(b.y - a.y) / len * off, (b.x - a.x) / len * off};
    auto moveTo = [this](eng::Vec2 p) {
      frames(1);
      eng::input().touchMoved(p);
    };
    eng::input().touchBegan(at.at(order.front()));
    for (size_t k = 1; k < order.size(); ++k) {
      const eng::Vec2 from = at.at(order[k - 1]), to = at.at(order[k]);
      if (std::abs(order[k] - order[k - 1]) > 1) {
        moveTo({from.x + n.x, from.y + n.y});
        moveTo({to.x + n.x, to.y + n.y});
      }
      moveTo(to);
    }
    eng::input().touchEnded(at.at(order.back()));
    frames(3);
  }
  // Every star left in the row, in order.
  void swipeRow() {
    std::vector<int> all;
    for (const auto& [index, at] : starCentres()) all.push_back(index);
    swipe(all);
  }
  // The row's stars as they are now (to tell a new row from the old one).
  std::vector<const eng::Node*> rowNodes() const {
    std::vector<const eng::Node*> out;
    for (const auto& s : row()) out.push_back(s.get());
    return out;
  }

  // The combo on its label ("cbs: n") once a star has been swiped in this run; -1 while it
  // shows anything else (the best combo ever, before the first star).
  int comboShown() {
    const std::string prefix = text("cbs") + ": ";
    const std::string shown = labelText(gemnames::kCombo);
    if (shown.rfind(prefix, 0) != 0) return -1;
    return std::stoi(shown.substr(prefix.size()));
  }
  // Spends the rest of the run without touching anything.
  void waitForTheEnd() {
    for (int i = 0; i < 40 * 60 && running(); ++i) frames(1);
    ASSERT_FALSE(running());
  }
  // The end panel's counts of the visit: its hits and its best combo, then the best ever.
  std::string endStats(int hits, int best, int bestEver) {
    return text("tCombo") + ": " + std::to_string(hits) + "  " + text("mCombo") + ": " +
           std::to_string(best) + "\n" + text("bCombo") + ": " + std::to_string(bestEver);
  }

  std::string labelText(const char* name) {
    auto l = label(name);
    return l ? l->getString() : "<no " + std::string(name) + ">";
  }
  std::string energyText(int cur, int max) {
    return text("energy") + ": " + std::to_string(cur) + "/" + std::to_string(max);
  }

  PlayGem* mine = nullptr;
  static constexpr int64_t kPeriod = 18000;
};

}  // namespace gemtest
