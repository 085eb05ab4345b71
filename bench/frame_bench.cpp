// Frame cost at 960 x 640 in SDL's offscreen video driver, for two scenes on both renderers
// (software, and opengl through Mesa):
//   - "synthetic": 300 sprites (nested, rotated, tinted), 50 labels and 150 running actions;
//   - "hub": the real hub of a player with 200 katanas and 300 gems (its first-run and daily
//     panels seen), as the game builds it.
// Update (the director's step) and render (the tree walk, our batching and SDL) are measured
// apart. The render floor is the same frame taken down once as pixels, in the same batches,
// clips and blend modes, and sent each iteration straight to SDL through the same submission
// our renderer uses (SDL_RenderGeometry; for the software renderer the same rectangle handling),
// with the same atlas pages and batches, so it costs what SDL costs and nothing of ours. Both frames end by reading one pixel back
// before presenting, so the GPU's work is inside the time (the offscreen driver would otherwise
// never wait for it). "ratio" = render / floor, goal at most 1.15 for both scenes on both
// renderers; min, median and max over the repetitions are printed at the end. Update goal:
// under 0.5 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sdl_software_batch.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "hub_fixture.h"
#include "offscreen_window.h"
#include "spread.h"

namespace fs = std::filesystem;
using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

using benchwindow::kHeight;
using benchwindow::kWidth;
enum SceneKind { kSynthetic = 0, kHub = 1 };
constexpr int kHubKatanas = 200, kHubGems = 300;

// Pictures drawn here, so the synthetic scene needs none of the game's assets.
fs::path makeAssets() {
  fs::path dir = fs::temp_directory_path() / ("frame_bench_" + std::to_string(getpid()));
  fs::create_directories(dir / "img");
  fs::create_directories(dir / "fonts");
  const uint8_t tints[3][3] = {{230, 80, 60}, {70, 200, 90}, {80, 120, 240}};
  for (int k = 0; k < 3; ++k) {
    Image img;
    img.width = img.height = 64;
    img.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float dx = x - 31.5f, dy = y - 31.5f;
        bool inside = dx * dx + dy * dy < 31 * 31;
        uint8_t* p = &img.rgba[(y * 64 + x) * 4];
        p[0] = uint8_t(tints[k][0] * (0.5f + x / 128.f));
        p[1] = uint8_t(tints[k][1] * (0.5f + y / 128.f));
        p[2] = tints[k][2];
        p[3] = inside ? 255 : 0;
      }
    writePng(img, (dir / ("img/p" + std::to_string(k) + ".png")).string());
  }
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "fonts/sans.ttf",
                fs::copy_options::overwrite_existing);
  return dir;
}

ScenePtr buildSyntheticScene() {
  auto scene = Scene::create();
  int actions = 0;
  // 30 groups of 10 nested sprites: a parent, 3 children, 2 grandchildren each.
  for (int g = 0; g < 30; ++g) {
    std::string pic = "img/p" + std::to_string(g % 3) + ".png";
    auto parent = Sprite::create(pic);
    parent->setPosition(40 + (g % 6) * 80, 40 + (g / 6) * 60);
    parent->setRotation(g * 12.f);
    parent->setColor({255, uint8_t(150 + g * 3), 200});
    scene->addChild(parent);
    std::vector<NodePtr> spinners{parent};
    for (int c = 0; c < 3; ++c) {
      auto child = Sprite::create(pic);
      child->setPosition(10 + c * 12, 30);
      child->setScale(0.6f, 0.5f);
      child->setRotation(-20.f * c);
      child->setColor({200, 255, uint8_t(120 + c * 40)});
      parent->addChild(child);
      if (c < 2) spinners.push_back(child);  // 3 actions a group
      for (int k = 0; k < 2; ++k) {
        auto leaf = Sprite::create(pic);
        leaf->setPosition(k * 30, 20);
        leaf->setScale(0.7f);
        leaf->setRotation(33.f * k);
        leaf->setOpacity(200);
        child->addChild(leaf);
      }
    }
    // 100 actions on sprites: 30 groups x 3, plus 10 on the first groups' last child.
    for (auto& s : spinners) {
      s->runAction(repeatForever(rotateBy(2.f + (actions % 5) * 0.3f, 360)));
      actions++;
    }
    if (g < 10) {
      parent->getChildren().back()->runAction(
          repeatForever(sequence(scaleTo(0.5f, 0.4f), scaleTo(0.5f, 0.6f))));
      actions++;
    }
  }
  // 50 labels, each with one action.
  for (int i = 0; i < 50; ++i) {
    auto label = Label::create("Label " + std::to_string(i) + "\nline two", "fonts/sans.ttf", 12,
                               i % 2 ? colors::yellow : colors::white);
    label->setPosition(30 + (i % 10) * 45, 20 + (i / 10) * 64);
    label->setRotation(i % 3 == 0 ? 15.f : 0.f);
    scene->addChild(label, 5);
    label->runAction(repeatForever(sequence(moveBy(1, {5, 0}), moveBy(1, {-5, 0}))));
    actions++;
  }
  if (actions != 150) std::fprintf(stderr, "frame_bench: %d actions, expected 150\n", actions);
  return scene;
}

// The floor's frame: the batches our renderer sent for the frame (its atlas pages, its text pages,
// its batches), sent again each iteration straight through the same SDL calls, so it costs what
// SDL costs for the same sprites with the same atlases and nothing of ours.
class Floor {
 public:
  Floor(SDL_Renderer* sdl, bool software, std::vector<SdlBatch> batches)
      : sdl_(sdl), software_(software), batches_(std::move(batches)) {}
  void frame() {
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (const auto& run : batches_) {
      SDL_RenderSetClipRect(sdl_, &run.clip);
      SDL_BlendMode mode = run.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                                            : SDL_BLENDMODE_BLEND;
      if (run.texture) SDL_SetTextureBlendMode(run.texture, mode);
      else SDL_SetRenderDrawBlendMode(sdl_, mode);
      if (software_ && run.texture)
        drawSoftwareBatch(sdl_, run.texture, run.textureWidth, run.textureHeight, run.vertices,
                          scratch_);
      else
        SDL_RenderGeometry(sdl_, run.texture, run.vertices.data(), int(run.vertices.size()),
                           nullptr, 0);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    uint8_t pixel[4];
    SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
    SDL_RenderReadPixels(sdl_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    benchmark::DoNotOptimize(pixel);
    SDL_RenderPresent(sdl_);
  }
  size_t batches() const { return batches_.size(); }

 private:
  SDL_Renderer* sdl_;
  bool software_;
  std::vector<SdlBatch> batches_;
  std::vector<SDL_Vertex> scratch_;
};

// Our frame, with the same pixel read before presenting.
void ourFrame(SdlRenderer& r) {
  r.beginFrame(director().getClearColor());
  director().drawScenes(r);
  benchmark::DoNotOptimize(r.readPixel(kWidth / 2, kHeight / 2));
  r.endFrame();
}

struct World : benchwindow::OffscreenWindow {
  fs::path assets;
  ~World() {
    if (!assets.empty()) fs::remove_all(assets);
  }
  bool open(bool software, SceneKind kind) {
    setLogQuiet(true);
    if (!OffscreenWindow::open({.software = software, .vsync = false})) return false;
    if (kind == kHub) {
      hubbench::setUpGame(*renderer);
      hubbench::resetDirector();
      hubbench::prepareStore(kHubKatanas, kHubGems);
      director().runWithScene(MainMenu::createScene());
    } else {
      assets = makeAssets();
      setAssetRoot(assets.string());
      setCurrentRenderer(renderer.get());
      director().setContentScaleFactor(1024.f / 480.f);  // a 640-pixel-high frame
      director().runWithScene(buildSyntheticScene());
    }
    // A second of frames: the hub's panels settle, effects fill up, labels make their textures.
    for (int i = 0; i < 60; ++i) {
      director().stepFrame(1.f / 60);
      director().render(*renderer);
    }
    return true;
  }
};

const char* sceneName(SceneKind k) { return k == kHub ? "hub" : "synthetic"; }

void BM_Update(benchmark::State& state) {
  const auto kind = SceneKind(state.range(0));
  World w;
  if (!w.open(true, kind)) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  for (auto _ : state) director().stepFrame(1.f / 60);
  state.SetLabel(sceneName(kind));
}

void BM_RenderAgainstFloor(benchmark::State& state) {
  const auto kind = SceneKind(state.range(0));
  const bool software = state.range(1) == 1;
  World w;
  if (!w.open(software, kind)) {
    state.SkipWithError(software ? "no software renderer" : "no offscreen opengl renderer");
    return;
  }
  ourFrame(*w.renderer);
  Floor floor(w.renderer->sdl(), software, w.renderer->frameBatches());
  for (int i = 0; i < 3; ++i) floor.frame(), ourFrame(*w.renderer);  // warm up

  double ours = 0, floorTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ourFrame(*w.renderer);
    auto t1 = Clock::now();
    floor.frame();
    auto t2 = Clock::now();
    double a = std::chrono::duration<double>(t1 - t0).count();
    ours += a;
    floorTime += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(a);
  }
  double n = double(state.iterations());
  state.counters["render_ms"] = ours / n * 1e3;
  state.counters["floor_ms"] = floorTime / n * 1e3;
  state.counters["ratio"] = floorTime > 0 ? ours / floorTime : 0;
  state.counters["batches"] = w.renderer->frameStats().batches;
  state.counters["floor_runs"] = double(floor.batches());
  state.counters["textures"] = w.renderer->frameStats().textures;
  state.counters["draws"] = w.renderer->frameStats().drawCalls;
  state.SetLabel(std::string(sceneName(kind)) + (software ? " software" : " opengl"));
}

// The hub's frame for a long-time player against a new one, in the same run: the hub of a
// player with `katanas` katanas and twice as many gems, and the hub of one with 20 katanas and 30
// gems, each built and warmed, then timed over the same frames: the director's step, and the
// drawing with one pixel read back, at 960 x 640 with the opengl renderer. With `scroll` the
// shelf moves every frame, as under a finger, so rows come and go. Goal: update and render
// within 1.3 x of the small hub's; a frame well under 16.7 ms (60 a second).
struct HubFrames {
  double updateMs = 0, renderMs = 0;
};

HubFrames timeHubFrames(SdlRenderer& r, int katanas, int gems, bool scroll, int frames) {
  hubbench::resetDirector();
  hubbench::prepareStore(katanas, gems);
  auto scene = MainMenu::createScene();
  director().runWithScene(scene);
  for (int i = 0; i < 60; ++i) director().stepFrame(1.f / 60), ourFrame(r);  // effects fill up
  ScrollView* shelf = nullptr;
  if (auto layer = scene->getChildren().empty() ? nullptr : scene->getChildren().front())
    shelf = dynamic_cast<ScrollView*>(layer->getChildByName("123").get());
  HubFrames out;
  float y = shelf ? shelf->getInnerContainerPosition().y : 0;
  for (int i = 0; i < frames; ++i) {
    if (scroll && shelf) {
      y += 3;  // down the shelf, back to the top at its end
      if (y > 0) y = shelf->getContentSize().height - shelf->getInnerContainerSize().height;
      shelf->setInnerContainerPosition({0, y});
    }
    auto t0 = Clock::now();
    director().stepFrame(1.f / 60);
    auto t1 = Clock::now();
    ourFrame(r);
    auto t2 = Clock::now();
    out.updateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    out.renderMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  out.updateMs /= frames;
  out.renderMs /= frames;
  director().reset();
  return out;
}

void BM_HubFrame(benchmark::State& state) {
  const int katanas = int(state.range(0));
  const bool scroll = state.range(1) != 0;
  World w;
  if (!w.open(false, kHub)) {
    state.SkipWithError("no offscreen opengl renderer");
    return;
  }
  constexpr int kFrames = 240;
  for (auto _ : state) {
    HubFrames base = timeHubFrames(*w.renderer, 20, 30, scroll, kFrames);
    HubFrames big = timeHubFrames(*w.renderer, katanas, 2 * katanas, scroll, kFrames);
    state.SetIterationTime((big.updateMs + big.renderMs) / 1000);
    state.counters["small_update_ms"] = base.updateMs;
    state.counters["small_render_ms"] = base.renderMs;
    state.counters["update_ms"] = big.updateMs;
    state.counters["render_ms"] = big.renderMs;
    state.counters["update_ratio"] = big.updateMs / base.updateMs;
    state.counters["render_ratio"] = big.renderMs / base.renderMs;
    state.counters["frame_ms"] = big.updateMs + big.renderMs;
  }
  state.SetLabel(scroll ? "scrolling" : "still");
}

}  // namespace

BENCHMARK(BM_HubFrame)
    ->ArgsProduct({{200, 5000}, {0, 1}})
    ->ArgNames({"katanas", "scroll"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });
BENCHMARK(BM_Update)
    ->Arg(kSynthetic)
    ->Arg(kHub)
    ->ArgName("scene")
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });
// Arguments: scene (0 synthetic, 1 hub), renderer (1 software, 0 opengl).
BENCHMARK(BM_RenderAgainstFloor)
    ->ArgsProduct({{kSynthetic, kHub}, {1, 0}})
    ->ArgNames({"scene", "software"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

int main(int argc, char** argv) {
  return benchspread::runWithSpread(argc, argv,
                                    {"ratio", "render_ms", "floor_ms", "batches", "update_ratio",
                                     "render_ratio", "update_ms", "frame_ms"});
}
