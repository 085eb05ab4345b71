// The hub is rebuilt on every entry, so its build must stay quick for a player with a long
// history. One benchmark per store size: katanas and gems owned (1.5 gems a katana), the whole
// collection unlocked, every other katana with a socketed gem (its effect plays on the shelf) and
// every quest claimable. The floor is the build of an empty store's hub, measured in the same
// process before each size; "vs_empty" is the build time over that floor and "us_per_kata" the
// extra cost per katana (with its gems), which stays flat while the cost grows linearly. Goal:
// under 25 ms for 200 katanas and 300 gems. Each size is also measured with the hub's first frame
// drawn, where the labels are rasterised.
//
// Headless: the real in-memory store, the real assets and fonts, the null renderer (pictures are
// decoded for their sizes, labels are shaped and rasterised).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/render/null_renderer.h"
#include "hub_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using hubbench::countNodes;
using hubbench::prepareStore;
using hubbench::resetDirector;

// One hub build: the scene with its layer, entered as the running scene; with `draw`, also its
// first frame (labels are rasterised when first drawn).
size_t gLastNodes = 0;  // nodes of the last hub built, so the counters show what was measured

void build(bool draw, eng::Renderer& renderer) {
  auto scene = MainMenu::createScene();
  eng::director().runWithScene(scene);
  if (draw) {
    eng::director().stepFrame(1.0f / 60);
    eng::director().render(renderer);
  }
  gLastNodes = countNodes(*scene);
}

double buildOnceMs(bool draw, eng::Renderer& renderer) {
  auto start = Clock::now();
  build(draw, renderer);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  resetDirector();  // the release of the hub is not part of its build
  return ms;
}

double medianBuildMs(int runs, bool draw, eng::Renderer& renderer) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(buildOnceMs(draw, renderer));
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

void BM_HubBuild(benchmark::State& state) {
  const int katanas = static_cast<int>(state.range(0));
  const int gems = katanas * 3 / 2;
  const bool draw = state.range(1) != 0;
  eng::NullRenderer renderer;
  hubbench::setUpGame(renderer);
  resetDirector();

  // The floor: an empty store's hub, in the same run (pictures already decoded by a first build).
  prepareStore(0, 0);
  buildOnceMs(draw, renderer);
  const double emptyMs = medianBuildMs(15, draw, renderer);

  prepareStore(katanas, gems);
  buildOnceMs(draw, renderer);  // warm the picture cache like every later visit
  double totalMs = 0;
  for (auto _ : state) {
    double ms = buildOnceMs(draw, renderer);
    state.SetIterationTime(ms / 1000);
    totalMs += ms;
  }
  const double meanMs = totalMs / static_cast<double>(state.iterations());
  state.counters["katanas"] = katanas;
  state.counters["gems"] = gems;
  state.counters["empty_ms"] = emptyMs;
  state.counters["build_ms"] = meanMs;
  state.counters["vs_empty"] = meanMs / emptyMs;
  state.counters["nodes"] = static_cast<double>(gLastNodes);
  if (katanas > 0) state.counters["us_per_kata"] = (meanMs - emptyMs) * 1000 / katanas;
  eng::setCurrentRenderer(nullptr);
}

}  // namespace

// Arguments: katanas owned; 0 = the build alone, 1 = the build and its first frame.
BENCHMARK(BM_HubBuild)
    ->ArgsProduct({{0, 50, 100, 200, 400, 5000}, {0, 1}})
    ->ArgNames({"katanas", "frame"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);


// The gem panels' scans at a long player's size: grouping the free gems by picture (the choice
// and combine panels) and a combination of two gems (which finds the first free gem of each
// picture). The floor is what neither can avoid: reading every listed gem's record once from the
// store, in the same run. Goal: each scan a small multiple of the floor (one pass, socketed gems
// looked up in a hash set), not gems x socketed.
#include "common/codec.h"
#include "hub/gem_grid.h"

namespace {

void BM_GemScans(benchmark::State& state) {
  const int katanas = static_cast<int>(state.range(0)), gems = static_cast<int>(state.range(1));
  eng::NullRenderer renderer;
  hubbench::setUpGame(renderer);
  resetDirector();
  prepareStore(katanas, gems);
  eng::Store& st = eng::store();
  const GemDAO& dao = *GemDAO::getInstance();
  double floorMs = 0, groupMs = 0, combineMs = 0;
  size_t groups = 0;
  const std::string listed = st.getString(keys::kListGemID);
  for (auto _ : state) {
    st.setString(keys::kListGemID, listed);  // the gems the last combination took, back
    const auto ids = codec::splitString(st.getString(keys::kListGemID), '|');
    const auto socketed = codec::splitString(st.getString(keys::klAddedGem), '|');
    auto t0 = Clock::now();
    size_t bytes = 0;
    for (const std::string& id : ids) bytes += st.getString(id).size();
    benchmark::DoNotOptimize(bytes);
    auto t1 = Clock::now();
    const auto grouped = hub::groupFreeGems(dao, ids, socketed);
    auto t2 = Clock::now();
    // The picture first met last in the list, and the first: the combination looks for the
    // first free gem of each, far down the list for the one.
    GemDAO::getInstance()->combineGems(
        {"lb" + grouped.back().picture, "lb" + grouped.front().picture});
    auto t3 = Clock::now();
    groups = grouped.size();
    floorMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    groupMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    combineMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<double>(t3 - t1).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_all_ms"] = floorMs / n;
  state.counters["group_ms"] = groupMs / n;
  state.counters["combine_ms"] = combineMs / n;
  state.counters["group_over_floor"] = groupMs / floorMs;
  state.counters["combine_over_floor"] = combineMs / floorMs;
  state.counters["groups"] = static_cast<double>(groups);
  eng::setCurrentRenderer(nullptr);
}

}  // namespace

BENCHMARK(BM_GemScans)
    ->Args({200, 300})
    ->Args({5000, 10000})
    ->ArgNames({"katanas", "gems"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
