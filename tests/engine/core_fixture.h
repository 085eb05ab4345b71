// Shared by the engine core tests: a tiny renderer that hands out fixed-size pictures and records
// what is drawn, and a fixture that gives every test a fresh director, input and scene.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace coretest {

class FakeTexture : public eng::Texture {
 public:
  FakeTexture(int w, int h) : w_(w), h_(h) {}
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }

 private:
  int w_, h_;
};

// Pictures are named by their size: "img/100x50.png" is 100 x 50 pixels. Paths under
// "missing/" do not exist. Every drawTriangles call is recorded.
class FakeRenderer : public eng::Renderer {
 public:
  struct Draw {
    const eng::Texture* tex;
    std::vector<eng::Vertex> vertices;
    eng::BlendMode blend;
  };

  eng::TexturePtr texture(const std::string& path) override {
    if (path.rfind("missing/", 0) == 0) {
      eng::logOnce(eng::LogLevel::Warning, "fake", "missing picture " + path);
      return nullptr;
    }
    for (auto& [p, t] : cache)
      if (p == path) return t;
    int w = 64, h = 32;
    auto slash = path.find_last_of('/');
    std::sscanf(path.c_str() + (slash == std::string::npos ? 0 : slash + 1), "%dx%d", &w, &h);
    auto t = std::make_shared<FakeTexture>(w, h);
    cache.emplace_back(path, t);
    return t;
  }
  eng::TexturePtr createTexture(const eng::Image& img) override {
    return std::make_shared<FakeTexture>(img.width, img.height);
  }
  void trimCache() override {}
  int outputWidth() const override { return 960; }
  int outputHeight() const override { return 640; }
  void beginFrame(eng::Color3) override { draws.clear(); }
  void drawTriangles(const eng::Texture* tex, const eng::Vertex* v, int count,
                     eng::BlendMode blend) override {
    draws.push_back({tex, std::vector<eng::Vertex>(v, v + count), blend});
  }
  void pushClip(const eng::Rect&) override {}
  void popClip() override {}
  void endFrame() override {}
  eng::Image readPixels() override { return {}; }

  const eng::Texture* tex(const std::string& path) { return texture(path).get(); }
  // The draws that used this picture.
  std::vector<Draw> drawsOf(const std::string& path) {
    std::vector<Draw> out;
    const eng::Texture* t = tex(path);
    for (auto& d : draws)
      if (d.tex == t) out.push_back(d);
    return out;
  }

  std::vector<std::pair<std::string, eng::TexturePtr>> cache;
  std::vector<Draw> draws;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::director().reset();
    eng::setCurrentRenderer(&renderer);
    eng::setLogQuiet(true);
    scene = eng::Scene::create();
    eng::director().runWithScene(scene);
  }
  void TearDown() override {
    scene.reset();
    eng::director().reset();
    eng::setCurrentRenderer(nullptr);
    eng::setLogQuiet(false);
  }
  // Runs frames of dt seconds.
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) eng::director().stepFrame(dt);
  }
  void tap(eng::Vec2 p) {
    eng::input().touchBegan(p);
    eng::input().touchEnded(p);
  }

  FakeRenderer renderer;
  eng::ScenePtr scene;
};

}  // namespace coretest
