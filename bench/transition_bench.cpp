// The longest frame of each scene change, as a player meets it: the game starts cold (no picture
// decoded yet) in a 960 x 640 offscreen window with the opengl renderer, and every frame is timed
// whole on the real clock: the work between frames that starts it (the start-up itself, or the
// press that opens a mode), the director's step, the drawing and one pixel read back before
// presenting (so the GPU's work is inside the time).
//   - BM_StartUp/katanas: from the application's launch through the loading scene and its fade
//     until the hub stands alone, for a player with that many katanas (and 1.5 gems a katana).
//   - BM_HubToMode/mode/katanas: from the hub (entered as after start-up) into a play mode and
//     back into a new hub, each leg until its transition is over; the first visit of the run,
//     so the mode's pictures are decoded then.
// Modes: 0 gathering, 1 forge, 2 gem mining, 3 gate defence, 4 tower.
// Counters: longest_ms (the longest frame), longest_at (its number in the change), frames, and
// over_budget (frames longer than 33 ms). Goal: no frame over 33 ms, at 0, 200 and 5,000
// katanas. The floor is the frame budget itself: budget_ratio = longest / 33 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/scenes.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/render/sdl_renderer.h"
#include "hub_fixture.h"
#include "offscreen_window.h"
#include "spread.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

using benchwindow::kHeight;
using benchwindow::kWidth;
constexpr double kBudgetMs = 33.0;
constexpr int kMaxFrames = 60 * 20;  // a change that takes longer has failed

// As the game's window makes its renderer: pictures decoded in the background.
bool openWindow(benchwindow::OffscreenWindow& w) {
  return w.open({.software = false, .vsync = false, .decodeInBackground = true});
}

// Frames of one scene change, timed whole.
struct Frames {
  double longestMs = 0;
  int longestAt = 0;
  int count = 0;
  int overBudget = 0;
  void add(double ms) {
    if (ms > longestMs) longestMs = ms, longestAt = count;
    overBudget += ms > kBudgetMs;
    ++count;
  }
};

// One frame as the desktop loop runs it, with `before` (the press or the launch) first.
template <class Before>
double frame(SdlRenderer& r, Before&& before) {
  auto t0 = Clock::now();
  before();
  director().stepFrame(1.0f / 60);
  r.beginFrame(director().getClearColor());
  director().drawScenes(r);
  benchmark::DoNotOptimize(r.readPixel(kWidth / 2, kHeight / 2));
  r.endFrame();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool showing(const char* layer) {
  Scene* s = director().getRunningScene();
  return s && !director().isInTransition() && s->layerTypeName() == layer;
}

// Frames from `start` until `layer` stands alone (and one more, its first frame alone).
template <class Start>
Frames change(SdlRenderer& r, const char* layer, Start&& start) {
  Frames f;
  f.add(frame(r, start));
  while (!showing(layer) && f.count < kMaxFrames) f.add(frame(r, [] {}));
  f.add(frame(r, [] {}));
  return f;
}

void report(benchmark::State& state, const Frames& f, const std::string& prefix = "") {
  state.counters[prefix + "longest_ms"] = f.longestMs;
  state.counters[prefix + "longest_at"] = f.longestAt;
  state.counters[prefix + "frames"] = f.count;
  state.counters[prefix + "over_budget"] = f.overBudget;
  state.counters[prefix + "budget_ratio"] = f.longestMs / kBudgetMs;
  state.SetIterationTime(f.longestMs / 1000);
}

// A cold start's setting: the game's assets and clock, no scene, the save of a player with that
// many katanas.
void startGame(benchwindow::OffscreenWindow& w, int katanas) {
  hubbench::setUpGame(*w.renderer);
  hubbench::resetDirector();
  hubbench::prepareStore(katanas, katanas * 3 / 2);
}

AppView viewOf(SdlRenderer& r) {
  return {.exists = [] { return true; },
          .create = [](const std::string&) {},
          .frameSizePixels =
              [&r] {
                return Size{float(r.outputWidth()), float(r.outputHeight())};
              }};
}

void BM_StartUp(benchmark::State& state) {
  const int katanas = int(state.range(0));
  for (auto _ : state) {
    benchwindow::OffscreenWindow w;
    if (!openWindow(w)) {
      state.SkipWithError("no offscreen opengl renderer");
      return;
    }
    startGame(w, katanas);
    AppDelegate app;
    Frames f = change(*w.renderer, "MainMenu",
                      [&] { app.applicationDidFinishLaunching(viewOf(*w.renderer)); });
    if (f.count >= kMaxFrames) state.SkipWithError("the hub never came");
    report(state, f);
  }
}

struct Mode {
  scenes::Id id;
  const char* layer;
  Transition in, out;
};
const Mode kModes[] = {
    {scenes::Id::Gathering, "PlayCollect", Transition::slideInLeft(1), Transition::slideInRight(1)},
    {scenes::Id::Forge, "PlayCraft", Transition::slideInRight(0.5f), Transition::slideInLeft(1)},
    {scenes::Id::GemMining, "PlayGem", Transition::slideInLeft(1), Transition::slideInRight(1)},
    {scenes::Id::GateDefence, "PlayOut", Transition::slideInRight(1), Transition::slideInRight(1)},
    {scenes::Id::Tower, "PlayTower", Transition::slideInRight(1), Transition::slideInRight(1)},
};

void BM_HubToMode(benchmark::State& state) {
  const Mode& mode = kModes[state.range(0)];
  const int katanas = int(state.range(1));
  for (auto _ : state) {
    benchwindow::OffscreenWindow w;
    if (!openWindow(w)) {
      state.SkipWithError("no offscreen opengl renderer");
      return;
    }
    startGame(w, katanas);
    AppDelegate app;
    change(*w.renderer, "MainMenu",
           [&] { app.applicationDidFinishLaunching(viewOf(*w.renderer)); });
    Frames in = change(*w.renderer, mode.layer, [&] { scenes::go(mode.id, mode.in); });
    Frames back = change(*w.renderer, "MainMenu", [&] { scenes::go(scenes::Id::Hub, mode.out); });
    if (in.count >= kMaxFrames || back.count >= kMaxFrames)
      state.SkipWithError("a change never ended");
    report(state, in.longestMs >= back.longestMs ? in : back);
    report(state, in, "in_");
    report(state, back, "back_");
    state.SetLabel(mode.layer);
  }
}

}  // namespace

BENCHMARK(BM_StartUp)
    ->Arg(0)
    ->Arg(200)
    ->Arg(5000)
    ->ArgName("katanas")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });
BENCHMARK(BM_HubToMode)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 200, 5000}})
    ->ArgNames({"mode", "katanas"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

int main(int argc, char** argv) {
  return benchspread::runWithSpread(argc, argv,
                                    {"longest_ms", "budget_ratio", "in_longest_ms",
                                     "back_longest_ms"});
}
