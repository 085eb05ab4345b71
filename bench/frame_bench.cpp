// Frame cost of a busy test scene at 960 x 640 in SDL's offscreen video driver: 300 sprites
// (nested, rotated, tinted), 50 labels and 150 running actions. Update (the director's step) and
// render (the tree walk, our batching and SDL) are measured apart. The render floor is the same
// quads, already in pixels and grouped as our batches are, sent by a bare SDL_RenderGeometry loop
// in the same run; the "ratio" counter is render / floor (goal: at most 1.15). Update goal: under
// 0.5 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace fs = std::filesystem;
using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 960, kHeight = 640;

// Pictures drawn here, so the benchmark needs none of the game's assets.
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

ScenePtr buildScene() {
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
      parent->getChildren().back()->runAction(repeatForever(
          sequence(scaleTo(0.5f, 0.4f), scaleTo(0.5f, 0.6f))));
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

// Takes down what the scene draws, as pixels, grouped into the same runs as our batches.
class Recorder final : public Renderer {
 public:
  struct Run {
    SDL_Texture* texture = nullptr;
    const Texture* key = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
  };
  explicit Recorder(SdlRenderer& real) : real_(real) {}
  TexturePtr texture(const std::string& p) override { return real_.texture(p); }
  TexturePtr createTexture(const Image& i) override {
    TexturePtr t = real_.createTexture(i);
    kept_.push_back(t);  // the floor draws with it after the labels made new ones
    return t;
  }
  void trimCache() override {}
  int outputWidth() const override { return real_.outputWidth(); }
  int outputHeight() const override { return real_.outputHeight(); }
  void beginFrame(Color3) override { runs.clear(); }
  void drawTriangles(const Texture* tex, const Vertex* v, int count, BlendMode blend) override {
    if (runs.empty() || runs.back().key != tex || runs.back().blend != blend)
      runs.push_back({SdlRenderer::sdlTextureOf(tex), tex, blend, {}});
    // The design area's place on the output, as the real backend maps it.
    Viewport vp = viewport();
    float s = vp.scale, x0 = vp.x, bottom = vp.y + vp.height;
    for (int i = 0; i < count; ++i)
      runs.back().vertices.push_back({{x0 + v[i].pos.x * s, bottom - v[i].pos.y * s},
                                      {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                      {v[i].u, v[i].v}});
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  Image readPixels() override { return {}; }

  std::vector<Run> runs;

 private:
  SdlRenderer& real_;
  std::vector<TexturePtr> kept_;
};

struct World {
  fs::path assets;
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  ~World() {
    director().reset();
    Label::closeFonts();
    setCurrentRenderer(nullptr);
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fs::remove_all(assets);
  }
  bool open(bool software) {
    setLogQuiet(true);
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    assets = makeAssets();
    setAssetRoot(assets.string());
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window) return false;
    renderer = SdlRenderer::create(window, {.software = software, .vsync = false});
    if (!renderer || renderer->isSoftware() != software) return false;
    setCurrentRenderer(renderer.get());
    director().setContentScaleFactor(1024.f / 480.f);  // a 640-pixel-high frame
    director().runWithScene(buildScene());
    director().stepFrame(1.f / 60);
    director().render(*renderer);  // labels make their textures
    return true;
  }
};

void BM_Update(benchmark::State& state) {
  World w;
  if (!w.open(true)) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  for (auto _ : state) director().stepFrame(1.f / 60);
}

void BM_RenderAgainstFloor(benchmark::State& state) {
  bool software = state.range(0) == 1;
  World w;
  if (!w.open(software)) {
    state.SkipWithError(software ? "no software renderer" : "no offscreen opengl renderer");
    return;
  }
  SDL_Renderer* sdl = w.renderer->sdl();
  Recorder rec(*w.renderer);
  rec.beginFrame(colors::black);
  director().drawScenes(rec);
  auto floorFrame = [&] {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (auto& run : rec.runs) {
      if (run.texture) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(sdl, run.texture, run.vertices.data(), int(run.vertices.size()),
                         nullptr, 0);
    }
    SDL_RenderPresent(sdl);
  };
  for (int i = 0; i < 3; ++i) floorFrame(), director().render(*w.renderer);  // warm up

  double ours = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    director().render(*w.renderer);
    auto t1 = Clock::now();
    floorFrame();
    auto t2 = Clock::now();
    double a = std::chrono::duration<double>(t1 - t0).count();
    ours += a;
    floor += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(a);
  }
  double n = double(state.iterations());
  state.counters["render_ms"] = ours / n * 1e3;
  state.counters["floor_ms"] = floor / n * 1e3;
  state.counters["ratio"] = floor > 0 ? ours / floor : 0;
  state.counters["batches"] = w.renderer->frameStats().batches;
  state.counters["draws"] = w.renderer->frameStats().drawCalls;
  state.SetLabel(software ? "software" : "opengl");
}

}  // namespace

BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderAgainstFloor)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
