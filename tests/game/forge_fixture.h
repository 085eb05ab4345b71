// Shared by the forge's scene tests: opens the forge on a chosen list of units and plays the
// timing game as a player would, waiting frame by frame for the pointer to reach the mark (or to
// stay clear of it) and then tapping the bar through the real input.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/codec.h"
#include "modes/forge/forge_rules.h"
#include "modes/forge/play_craft.h"
#include "scene_fixture.h"

namespace forgetest {

namespace names = forge::names;
using forge::Judgement;

class ForgeTest : public scenetest::SceneTest {
 protected:
  // The forge on these units ("klistCraftMate"); nullptr leaves the list unset.
  PlayCraft* openForge(const char* list) {
    if (list) st().setString(keys::klistCraftMate, list);
    forge_ = dynamic_cast<PlayCraft*>(openScene(scenes::Id::Forge));
    return forge_;
  }
  // Opens the forge and waits until the first sweep runs.
  PlayCraft* openAndStart(const char* list) {
    if (!openForge(list)) return nullptr;
    seconds(2.6f);
    return forge_;
  }

  static eng::Node& bar() { return *find(names::kBar); }
  static eng::Node& pointer() { return *find(names::kPointer); }
  static eng::Node& mark() { return *find(names::kMark); }
  static float halfMark() { return 0.5f * shown(mark()).width; }
  // Pointer minus mark, in half widths of the mark.
  static float offset() { return (pointer().getPositionX() - mark().getPositionX()) / halfMark(); }
  static float barShownWidth() { return shown(bar()).width; }

  // Frames until the pointer's distance from the mark lies in [lo, hi] half widths.
  static bool waitForOffset(float lo, float hi, float maxSeconds = 30) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      const float d = std::abs(offset());
      if (d >= lo && d <= hi) return true;
      frames(1);
    }
    return false;
  }
  // Waits for a moment that gives this judgement, then taps the bar.
  static void hit(Judgement j) {
    switch (j) {
      case Judgement::Perfect: ASSERT_TRUE(waitForOffset(0, 0.2f)); break;
      case Judgement::Good: ASSERT_TRUE(waitForOffset(0.45f, 0.85f)); break;
      case Judgement::Miss: ASSERT_TRUE(waitForOffset(1.5f, 1e9f)); break;
    }
    tap(bar());
  }
  static void hits(Judgement j, int n) {
    for (int i = 0; i < n; ++i) hit(j);
  }
  // Perfect hits until the forge ends (at most 11 from the starting bar).
  void finishWithPerfects() {
    for (int i = 0; i < 30 && !find(names::kResult); ++i) hit(Judgement::Perfect);
    ASSERT_TRUE(find(names::kResult)) << "the forge did not end";
  }
  static void pressSpace() { eng::input().keyPressed(eng::kKeySpace); }

  // The pointer's pace in units a second, from single frames (the median leaves out a turn at
  // an end of the bar).
  static float sweepSpeed() {
    std::vector<float> steps;
    for (int i = 0; i < 11; ++i) {
      const float x = pointer().getPositionX();
      frames(1);
      steps.push_back(std::abs(pointer().getPositionX() - x) * 60);
    }
    std::nth_element(steps.begin(), steps.begin() + 5, steps.end());
    return steps[5];
  }

  static std::vector<std::string> record(const std::string& key) {
    return codec::splitString(st().getString(key, ""), '|');
  }
  int effectCount(const std::string& path) const {
    auto e = audio().effects();
    return static_cast<int>(std::count(e.begin(), e.end(), path));
  }
  // Taps judged so far: every judgement rings the anvil once.
  int judged() const { return effectCount("sound/hitMetal.wav"); }
  // What the status line says: the opening hint, or the last judgement and its count.
  static std::string status() { return label(names::kStatus)->getString(); }
  static std::string statusFor(Judgement j, int count) {
    const char* key = j == Judgement::Perfect ? "perfect" : j == Judgement::Good ? "good" : "miss";
    return text(key) + " x" + std::to_string(count);
  }

  PlayCraft* forge_ = nullptr;
};

}  // namespace forgetest
