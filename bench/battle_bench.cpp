// One frame of a crowded gate-defence battle: level 500, 200 slimes alive across the field and
// the katana steered back and forth through them, so every frame runs their hops, the delayed
// steps, the contacts and the exchanges with their labels, kills and store writes. The floor is
// the same scene with the battle started and no slime, measured in the same run; "vs_empty" is
// the crowded frame over the empty one. Goal: under 1 ms a crowded frame.
//
// Headless: the real in-memory store, the real assets and fonts, the null renderer. Slimes are
// topped up (outside the timing) when kills thin them out, and the battle is continued (outside
// the timing) whenever the gate falls, so the crowd stays at about 200.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/app_delegate.h"
#include "app/scene_factory.h"
#include "app/scenes.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/button.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/null_renderer.h"
#include "engine/store.h"
#include "host/host.h"
#include "modes/gate/play_out.h"

namespace {

constexpr int64_t kNow = 1767225600;
constexpr int kCrowd = 200;

void setUpEngine(eng::NullRenderer& renderer) {
  static bool once = [] {
    eng::setLogQuiet(true);
    eng::setAssetRoot(TESSAVOR_ASSET_DIR);
    eng::setWallClock(kNow);
    host::setConnectivityOverride(true);
    return true;
  }();
  (void)once;
  eng::setCurrentRenderer(&renderer);
  eng::director().reset();
  eng::director().setDesignSize({480, 320});
  eng::director().setContentScaleFactor(contentScaleForFrameHeight(640));
}

eng::NodePtr findNamed(const eng::Node& root, const std::string& name) {
  for (const auto& c : root.getChildren()) {
    if (c->getName() == name) return c;
    if (auto hit = findNamed(*c, name)) return hit;
  }
  return nullptr;
}

void tapNode(const eng::Node& node) {
  eng::input().touchBegan(node.getWorldCenter());
  eng::input().touchEnded(node.getWorldCenter());
}

// The pause or end panel is up.
bool panelOpen(const PlayOut& gate) {
  auto panel = gate.getChildByName(BattleLayer::kEndLayer);
  return panel && panel->isVisible();
}

int liveSlimes(const PlayOut& gate) {
  int n = 0;
  for (const auto& c : gate.getChildren())
    if ((c->getTag() == PlayOut::kSlimeTag || c->getTag() == PlayOut::kBossTag) &&
        c->getName().find('|') != std::string::npos)
      ++n;
  return n;
}

// A gate-defence battle at level 500 on a katana that cuts but does not break.
struct Battle {
  eng::ScenePtr scene;
  PlayOut* gate = nullptr;
  long frames = 0;

  Battle() {
    eng::Store& st = eng::store();
    st.openInMemory();
    eng::seedRandom(9);
    st.setInt(keys::kfirstH2, 1);
    st.setInt(keys::lvOut, 500);
    st.setInt(keys::KKataSpeed, 100);  // 1100 units a second: across the field in a third of one
    st.setString(keys::kListID, "Kt1");
    // Damage enough to kill a level-500 slime in one to nine cuts; HP enough for any run.
    st.setString("Kt1", "1|Bench|img/kata/normal/5.png|1500000|2000000000|2000000000|0|0");
    scenes::installFactory();
    scene = scenes::create(scenes::Id::GateDefence);
    eng::director().runWithScene(scene);
    eng::director().stepFrame(1.0f / 60);
    gate = dynamic_cast<PlayOut*>(scene->getChildren().front().get());
    tapNode(*findNamed(*scene, BattleLayer::kGoButton));
    // The crowd is kept by hand: the timer would add slimes during the timing.
    gate->unschedule("spamCreep");
  }

  void topUp(int crowd) {
    // Spawning waits while the panel is open.
    for (int i = 0; i < 4 * crowd && !panelOpen(*gate) && liveSlimes(*gate) < crowd; ++i) gate->spamCreep(0);
  }
  // Every half second the finger moves to the other side of the field.
  void steer() {
    const float x = (frames / 30) % 2 ? 60.f : 420.f;
    const float y = 40.f + static_cast<float>((frames * 37) % 240);
    eng::input().touchBegan({x, y});
    eng::input().touchEnded({x, y});
  }
  // The gate fell (or the katana broke): go on after the advert.
  void keepGoing() {
    if (!panelOpen(*gate)) return;
    auto right = findNamed(*gate->getChildByName(BattleLayer::kEndLayer), BattleLayer::kEndRight);
    if (right) tapNode(*right);
    else if (auto noAd = findNamed(*gate->getChildByName(BattleLayer::kEndLayer), BattleLayer::kNoAd)) tapNode(*noAd);
  }
  void step() {
    eng::director().stepFrame(1.0f / 60);
    ++frames;
  }
};

void runFrames(benchmark::State& state, int crowd) {
  eng::NullRenderer renderer;
  setUpEngine(renderer);
  Battle battle;
  // Spread the crowd over the field before measuring.
  for (int i = 0; i < 600; ++i) {
    battle.keepGoing();
    if (crowd > 0 && i % 30 == 0) battle.topUp(crowd);
    if (i % 30 == 0) battle.steer();
    battle.step();
  }
  const long killsBefore = eng::store().getInt(keys::qTotalKill, 0);
  for (auto _ : state) {
    if (battle.frames % 30 == 0 || panelOpen(*battle.gate)) {
      state.PauseTiming();
      battle.keepGoing();
      if (crowd > 0) battle.topUp(crowd);
      battle.steer();
      state.ResumeTiming();
    }
    battle.step();
  }
  state.counters["slimes"] = liveSlimes(*battle.gate);
  state.counters["kills"] = benchmark::Counter(
      static_cast<double>(eng::store().getInt(keys::qTotalKill, 0) - killsBefore), benchmark::Counter::kIsRate);
  eng::director().reset();
}

void BM_GateFrameEmpty(benchmark::State& state) { runFrames(state, 0); }

void BM_GateFrameCrowd(benchmark::State& state) { runFrames(state, kCrowd); }

}  // namespace

BENCHMARK(BM_GateFrameEmpty)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_GateFrameCrowd)->Unit(benchmark::kMicrosecond)->MinTime(2);

// Prints each benchmark's time per frame and the crowd's ratio to the empty floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const double us = r.GetAdjustedRealTime();
      if (r.benchmark_name().find("Empty") != std::string::npos) empty_ = us;
      else if (empty_ > 0)
        std::printf("crowd of %d: %.1f us a frame, vs_empty %.2f (goal: under 1000 us)\n", kCrowd, us, us / empty_);
    }
  }

 private:
  double empty_ = 0;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
