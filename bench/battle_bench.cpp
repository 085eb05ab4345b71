// One frame of a crowded gate-defence battle: level 500, 200 (or 1,000) slimes alive across the
// field and the katana steered back and forth through them, so every frame runs their hops, the
// delayed steps, the contacts and the exchanges with their labels, kills and store writes. The
// floor is the same scene with the battle started and no slime, measured in the same run;
// "vs_empty" is the crowded frame over the empty one (it checks scaling; it is no floor). Goals:
// under 1 ms a frame of 200, under 0.5 ms a frame of 1,000. With --benchmark_repetitions the
// figures at the end are min / median / max over the repetitions, of real frames only.
//
// Headless: the real in-memory store, the real assets and fonts, the null renderer. Slimes are
// topped up (outside the timing) when kills thin them out, and the battle is continued (outside
// the timing) whenever the gate falls, so the crowd stays at about 200.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
#include "engine/physics.h"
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
    for (int i = 0; i < 4 * crowd && !panelOpen(*gate) && liveSlimes(*gate) < crowd; ++i)
      gate->spamCreep(0);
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
    else if (auto noAd = findNamed(*gate->getChildByName(BattleLayer::kEndLayer),
                                   BattleLayer::kNoAd))
      tapNode(*noAd);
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
  // Pairs of bodies touching in the last frame: what the contact search cannot do without.
  if (eng::PhysicsWorld* world = eng::physicsWorldOf(*battle.scene))
    state.counters["touching"] = static_cast<double>(world->touchingPairCount());
  state.counters["kills"] = benchmark::Counter(
      static_cast<double>(eng::store().getInt(keys::qTotalKill, 0) - killsBefore),
      benchmark::Counter::kIsRate);
  eng::director().reset();
}

void BM_GateFrame(benchmark::State& state) { runFrames(state, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(BM_GateFrame)
    ->Arg(0)
    ->Arg(kCrowd)
    ->Arg(1000)
    ->ArgName("slimes")
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2);

// Prints, per crowd, the time of a frame and its ratio to the empty battle's, as min / median /
// max over the repetitions. Only the runs of real frames count: the aggregates the library adds
// with repetitions (mean, median, deviation) are not frames.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      us_[r.run_name.args].push_back(r.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto spread = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return std::array<double, 3>{v.front(), v[v.size() / 2], v.back()};
    };
    const auto empty = us_.find("slimes:0");
    if (empty == us_.end() || empty->second.empty()) return;
    const auto e = spread(empty->second);
    std::printf("\nmin / median / max over the repetitions (%zu), real frames only\n",
                empty->second.size());
    std::printf("empty battle: %.1f / %.1f / %.1f us a frame\n", e[0], e[1], e[2]);
    for (const auto& [args, us] : us_) {
      if (args == "slimes:0" || us.empty()) continue;
      const auto c = spread(us);
      std::vector<double> ratios;
      for (size_t i = 0; i < us.size() && i < empty->second.size(); ++i)
        ratios.push_back(us[i] / empty->second[i]);
      const auto q = spread(ratios);
      std::printf("%s: %.1f / %.1f / %.1f us a frame, vs_empty %.2f / %.2f / %.2f\n", args.c_str(),
                  c[0], c[1], c[2], q[0], q[1], q[2]);
    }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, std::vector<double>> us_;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
