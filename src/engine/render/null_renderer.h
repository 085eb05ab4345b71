// The headless stand-in for Renderer: no video at all. Pictures are still decoded (SDL_image
// needs no video) so their sizes are right; drawing only counts what it is given.
#pragma once

#include <map>
#include <string>

#include "engine/render/renderer.h"

namespace eng {

class NullRenderer final : public Renderer {
 public:
  // The output size the design area is mapped to (pixels); only the factors depend on it.
  explicit NullRenderer(int outputWidth = 960, int outputHeight = 640);

  // Decodes the picture once for its size; nullptr and one log line when it cannot be read.
  TexturePtr texture(const std::string& assetPath) override;
  TexturePtr createTexture(const Image& image) override;
  void trimCache() override;

  int outputWidth() const override { return width_; }
  int outputHeight() const override { return height_; }
  void setOutputSize(int width, int height);

  void beginFrame(Color3 clear) override;
  void drawTriangles(const Texture* tex, const Vertex* vertices, int count,
                     BlendMode blend = BlendMode::Alpha) override;
  void pushClip(const Rect& designRect) override;
  void popClip() override;
  void endFrame() override;

  Image readPixels() override { return {}; }
  RenderStats frameStats() const override { return stats_; }
  int clipDepth() const { return clipDepth_; }

 private:
  int width_, height_;
  std::map<std::string, TexturePtr> cache_;
  RenderStats stats_;
  const Texture* lastTexture_ = nullptr;
  BlendMode lastBlend_ = BlendMode::Alpha;
  bool batchOpen_ = false;
  int clipDepth_ = 0;
};

}  // namespace eng
