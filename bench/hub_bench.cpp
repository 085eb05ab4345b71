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

#include "app/app_delegate.h"
#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/null_renderer.h"
#include "engine/store.h"
#include "hub/main_menu.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kNow = 1767225600;

void setUpEngine(eng::NullRenderer& renderer) {
  static bool once = [] {
    eng::setLogQuiet(true);
    eng::setAssetRoot(TESSAVOR_ASSET_DIR);
    eng::setWallClock(kNow);
    return true;
  }();
  (void)once;
  eng::setCurrentRenderer(&renderer);
}

void resetDirector() {
  eng::director().reset();
  eng::director().setDesignSize({480, 320});
  eng::director().setContentScaleFactor(contentScaleForFrameHeight(640));
}

// A player who has seen the hub before and logged in today: no help, bonus or login panel.
void prepareStore(int katanas, int gems) {
  eng::Store& st = eng::store();
  st.openInMemory();
  eng::seedRandom(7);
  st.setInt(keys::kfirstH, 1);
  st.setInt(keys::kUpdate21, 1);
  st.setBool(keys::isupdate, true);
  st.setDouble(keys::LastLogin, static_cast<double>(kNow));
  st.setInt(keys::showrate, 1);
  st.setInt(keys::kcoin, 123456);
  st.setInt(keys::kcash, 7890);
  if (katanas == 0 && gems == 0) return;

  for (const auto& name : keys::kMaterialNames) st.setInt(name, 99);
  std::vector<std::string> kataKeys;
  for (int i = 0; i < katanas; ++i)
    kataKeys.push_back(KataDAO::getInstance()->AddKata(
        200 + i, "img/kata/normal/" + std::to_string(1 + i % 115) + ".png"));
  for (int i = 0; i < gems; ++i) {
    st.setInt(keys::kGemBonuss, 50);
    GemDAO::getInstance()->getNewGems();
  }
  // Every other katana carries a gem, whose effect plays on the shelf.
  const char* effects[] = {"img/effect/fireS.plist", "img/effect/waterS.plist",
                           "img/effect/airS.plist"};
  for (size_t i = 0; i < kataKeys.size(); i += 2) {
    KataDAO::getInstance()->addGemToKata(kataKeys[i], "Gem" + std::to_string(i + 1));
    KataDAO::getInstance()->addGemEffectToKata(kataKeys[i], effects[i / 2 % 3]);
  }
  // The whole collection.
  std::string unlocked;
  for (const std::string& path : MainMenu::libraryCatalogue())
    unlocked += (unlocked.empty() ? "" : "|") + path;
  st.setString(keys::kListUnlock, unlocked);
  // Every quest claimable.
  for (const char* counter : {keys::qTotalLever, keys::qTotalMaterial, keys::qTotalKataCraft,
                              keys::qTotalUpdate, keys::qTotalKill, keys::qTotalKatanaUnlocked,
                              keys::qTotalCash, keys::qTotalCoin, keys::qTotalAdsWatched})
    st.setInt(counter, 1000000);
  st.setInt(keys::qRateGame, 1);
}

// One hub build: the scene with its layer, entered as the running scene; with `draw`, also its
// first frame (labels are rasterised when first drawn).
size_t countNodes(const eng::Node& node) {
  size_t n = 1;
  for (const auto& child : node.getChildren()) n += countNodes(*child);
  return n;
}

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
  setUpEngine(renderer);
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
    ->ArgsProduct({{0, 50, 100, 200, 400}, {0, 1}})
    ->ArgNames({"katanas", "frame"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
