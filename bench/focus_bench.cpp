// What the keyboard and pad focus costs a frame on a long player's hub (200 katanas on the
// shelf, 300 gems): with the ring shown, each frame brings the focus up to date with the tree
// (Focus::update) and scenarios check that a tap could press the focused node
// (Focus::pressFault); a key's move gathers every candidate and picks one. The floor is the
// hub's own frame (its step and its drawing on the null renderer, which submits every sprite but
// rasterises nothing), measured in the same run; "vs_frame" is each over that floor. Goal, at
// 200 katanas: the update and the check together under half of that frame, a key's move under
// ten of them (a move happens once a key press, not every frame).
//
// Headless: the real in-memory store, the real assets and fonts, the null renderer.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/director.h"
#include "engine/focus.h"
#include "engine/render/null_renderer.h"
#include "hub_fixture.h"
#include "spread.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void BM_FocusOnTheHub(benchmark::State& state) {
  const int katanas = static_cast<int>(state.range(0));
  eng::NullRenderer renderer;
  hubbench::setUpGame(renderer);
  hubbench::resetDirector();
  hubbench::prepareStore(katanas, katanas * 3 / 2);
  eng::director().runWithScene(MainMenu::createScene());
  eng::director().stepFrame(1.0f / 60);
  eng::focus().reset();
  eng::focus().move(eng::FocusMove::Next, eng::InputKind::Keyboard);  // the ring shows

  double frameMs = 0, updateMs = 0, checkMs = 0, moveMs = 0;
  bool forward = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    eng::director().stepFrame(1.0f / 60);
    eng::director().render(renderer);
    frameMs += ms(t0);
    auto t1 = Clock::now();
    eng::focus().update();
    updateMs += ms(t1);
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(eng::focus().pressFault());
    checkMs += ms(t2);
    auto t3 = Clock::now();
    eng::focus().move(forward ? eng::FocusMove::Next : eng::FocusMove::Previous,
                      eng::InputKind::Keyboard);
    moveMs += ms(t3);
    forward = !forward;  // back and forth between two buttons, the tree unchanged
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameMs / n;
  state.counters["update_vs_frame"] = updateMs / frameMs;
  state.counters["check_vs_frame"] = checkMs / frameMs;
  state.counters["move_vs_frame"] = moveMs / frameMs;
  eng::focus().reset();
  hubbench::resetDirector();
  eng::setCurrentRenderer(nullptr);
}

}  // namespace

BENCHMARK(BM_FocusOnTheHub)
    ->Arg(0)
    ->Arg(200)
    ->ArgName("katanas")
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

int main(int argc, char** argv) {
  return benchspread::runWithSpread(argc, argv,
                                    {"update_vs_frame", "check_vs_frame", "move_vs_frame",
                                     "frame_ms"});
}
