// What the scene graph draws through. Two backends: render/sdl (SDL_Renderer with
// SDL_RenderGeometry) and render/null (headless tests with no video at all). Scenes never see it;
// only node classes' draw() calls it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

// A picture in video memory (or its stand-in). Size in pixels. Shared: the cache keeps one per path.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
};
using TexturePtr = std::shared_ptr<Texture>;

enum class BlendMode { Alpha, Additive };

// What the last (or the running) frame cost the backend: draw calls received, batches sent.
struct RenderStats {
  int drawCalls = 0;  // drawTriangles calls
  int batches = 0;    // geometry submissions to the backend (flushes that drew something)
  int triangles = 0;
  int textures = 0;  // distinct textures (atlas pages count once) the frame drew with
};

// One vertex: position in design units (world space), colour multiplied with the texture, uv 0..1
// with v = 0 at the picture's top row.
struct Vertex {
  Vec2 pos;
  Color4 color;
  float u = 0, v = 0;
};

// RGBA pixels, row-major, top row first (as SDL surfaces are).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Where the design area lands on an output: the largest rectangle of the design's proportions,
// centred, in output pixels from the top-left corner. The two bars beside it (or above and below)
// stay the clear colour and show nothing of the scene. One scale for x and y: nothing is distorted.
struct Viewport {
  float x = 0, y = 0, width = 0, height = 0;
  float scale = 0;  // output pixels per design unit
};
Viewport fitViewport(float outputWidth, float outputHeight, Size design);

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Loads (once) and caches a picture by asset path. nullptr and one log line when missing.
  virtual TexturePtr texture(const std::string& assetPath) = 0;
  // A texture made from pixels (labels, generated pictures). Not cached.
  virtual TexturePtr createTexture(const Image& image) = 0;
  // The same, placed on a page shared with other small pictures made so (labels' texts), so they
  // draw in one batch; a backend without pages makes a texture of its own. Not cached.
  virtual TexturePtr createPackedTexture(const Image& image) { return createTexture(image); }
  // Frees cached textures nobody else holds (between scenes).
  virtual void trimCache() = 0;
  // Pictures asked for whose pixels are still being decoded in the background (a backend that
  // loads them at once has none). Such a texture has its size at once; drawing it before it is
  // ready waits for it.
  virtual int pendingTextures() const { return 0; }
  // Makes the pictures decoded meanwhile ready to draw, spending up to `budgetSeconds` of this
  // thread's time. The director calls it at the start of each frame.
  virtual void finishTextures(double budgetSeconds) { (void)budgetSeconds; }

  // Size of the output in pixels, where the design area lands on it and the design-to-pixel
  // factors (the same in x and y).
  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;
  Viewport viewport() const {
    return fitViewport(float(outputWidth()), float(outputHeight()), {designWidth, designHeight});
  }
  float pixelsPerUnitX() const { return viewport().scale; }
  float pixelsPerUnitY() const { return viewport().scale; }

  virtual void beginFrame(Color3 clear) = 0;
  // Triangles in design units: `count` vertices, 3 per triangle; tex may be null for flat colour.
  // Consecutive calls with the same texture and blend mode are batched. Call between beginFrame
  // and endFrame; the vertices are copied before the call returns.
  virtual void drawTriangles(const Texture* tex, const Vertex* vertices, int count,
                             BlendMode blend = BlendMode::Alpha) = 0;
  // The same, moved by less than a pixel so that the triangles' top-left corner lands on a whole
  // output pixel, where a software renderer puts an upright picture. A picture that drifts
  // slowly then changes the frame only when it has gone a whole pixel, and looks as it does on
  // the software renderer. Backends without pixels of their own draw it as drawTriangles.
  virtual void drawTrianglesOnPixels(const Texture* tex, const Vertex* vertices, int count,
                                     BlendMode blend = BlendMode::Alpha) {
    drawTriangles(tex, vertices, count, blend);
  }
  // Clipping in design units (scroll views); nested clips intersect.
  virtual void pushClip(const Rect& designRect) = 0;
  virtual void popClip() = 0;
  virtual void endFrame() = 0;  // flushes and presents

  // The last finished frame's pixels (screenshots). Empty image when the backend has none.
  virtual Image readPixels() = 0;
  // Asks the backend to keep the pixels of the next finished frame for readPixels (read before
  // presenting). Frames not asked for are not read back, as reading costs time.
  virtual void captureNextFrame() {}
  // Counts since the last beginFrame.
  virtual RenderStats frameStats() const { return {}; }

  float designWidth = 480, designHeight = 320;
};

// The renderer nodes load pictures from and draw with. Set by the desktop entry (SDL) or by tests
// (null backend); not owned.
Renderer* currentRenderer();
void setCurrentRenderer(Renderer* renderer);

// Writes RGBA pixels as a PNG file. False (and one log line) on failure.
bool writePng(const Image& image, const std::string& path);

}  // namespace eng
