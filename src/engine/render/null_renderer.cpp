/*
 * Implements the renderer interface without drawing: textures carry only a size, and draw calls
 * only change counters. beginFrame resets the counters, the open batch and the clip depth, and the
 * calls after it add up what frameStats reports. Textures loaded by path are shared with the
 * cache, while created ones are handed to the caller alone.
 */
#include "engine/render/null_renderer.h"

#include <SDL_image.h>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/picture_file.h"

namespace eng {
namespace {
class NullTexture final : public Texture {
 public:
  NullTexture(int w, int h) : w_(w), h_(h) {}
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }

 private:
  int w_, h_;
};
}  // namespace

NullRenderer::NullRenderer(int outputWidth, int outputHeight)
    : width_(outputWidth), height_(outputHeight) {}

void NullRenderer::setOutputSize(int width, int height) {
  width_ = width;
  height_ = height;
}

TexturePtr NullRenderer::texture(const std::string& assetPath) {
  auto it = cache_.find(assetPath);
  if (it != cache_.end()) return it->second;
  TexturePtr result;
  SDL_Surface* surface = loadPictureSurface(assetPath);  // logs its own failure
  if (surface) {
    result = std::make_shared<NullTexture>(surface->w, surface->h);
    SDL_FreeSurface(surface);
  }
  // A failed load is stored as null too, so later requests neither open the file nor log again
  // while the entry stays.
  cache_.emplace(assetPath, result);
  return result;
}

TexturePtr NullRenderer::createTexture(const Image& image) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  return std::make_shared<NullTexture>(image.width, image.height);
}

void NullRenderer::trimCache() {
  // A count of 1 means that only the cache holds the texture. A stored failure counts 0 and goes
  // as well, so its next request tries the file again.
  std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

void NullRenderer::beginFrame(Color3) {
  stats_ = {};
  batchOpen_ = false;
  clipDepth_ = 0;
}

void NullRenderer::drawTriangles(const Texture* tex, const Vertex*, int count, BlendMode blend) {
  // Vertices that do not fill a triangle are left out: 8 become 6, counted as 2 triangles.
  count -= count % 3;
  if (count <= 0) return;
  stats_.drawCalls++;
  stats_.triangles += count / 3;
  // Counted as the SDL backend batches, so tests of draw order can use either.
  if (!batchOpen_ || tex != lastTexture_ || blend != lastBlend_) stats_.batches++;
  batchOpen_ = true;
  // Only its address is compared, so the texture need not outlive the call.
  lastTexture_ = tex;
  lastBlend_ = blend;
}

void NullRenderer::pushClip(const Rect&) {
  clipDepth_++;
  // A clip change ends the batch, even when the next draw has the same texture and blend mode.
  batchOpen_ = false;
}

void NullRenderer::popClip() {
  // A pop without a push leaves the depth at 0.
  if (clipDepth_ > 0) clipDepth_--;
  batchOpen_ = false;
}

void NullRenderer::endFrame() { batchOpen_ = false; }

}  // namespace eng
