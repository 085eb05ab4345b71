// A frame as the SDL backend takes it down before drawing it: every draw call's vertices in
// output pixels, with what they are drawn with (texture, blend mode, clip). Two frames compared
// give the pixels that can differ between them, so a renderer that keeps its last picture draws
// only those again, and nothing at all for a frame like the last.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/render/dirty_region.h"
#include "engine/render/renderer.h"

namespace eng {

// What a run of triangles is drawn with. `textureId` names the texture's pixels for comparing
// frames (never reused, unlike an address); `texture` is what SDL draws with (null: flat colour).
struct DrawState {
  SDL_Texture* texture = nullptr;
  uint64_t textureId = 0;
  int textureWidth = 0, textureHeight = 0;
  BlendMode blend = BlendMode::Alpha;
  PixelBox clip;
  bool sameAs(const DrawState& o) const {
    return textureId == o.textureId && blend == o.blend && clip == o.clip;
  }
};

struct DrawCall {
  uint32_t state = 0;      // index into the frame's states
  uint64_t contentId = 0;  // the pixels it samples (an atlas region's own id; 0 for flat colour)
  uint32_t first = 0, count = 0;  // its vertices
  PixelBox bounds;                // every pixel it can touch (inside its clip)
};

class RecordedFrame {
 public:
  void reset(int width, int height, Color3 clear);
  // Appends a call; consecutive calls with the same state share one state entry (one batch).
  void add(const DrawState& state, uint64_t contentId, const SDL_Vertex* vertices, int count);

  int width() const { return width_; }
  int height() const { return height_; }
  Color3 clear() const { return clear_; }
  const std::vector<DrawCall>& calls() const { return calls_; }
  const std::vector<DrawState>& states() const { return states_; }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  // Whether any call draws with this SDL texture.
  bool uses(const SDL_Texture* texture) const;

 private:
  int width_ = 0, height_ = 0;
  Color3 clear_;
  std::vector<DrawState> states_;
  std::vector<DrawCall> calls_;
  std::vector<SDL_Vertex> vertices_;
};

// Adds to `changed` every pixel that may differ between the two frames drawn on the same
// output. False when the frames cannot be compared (another size or clear colour): draw it all.
bool changedPixels(const RecordedFrame& before, const RecordedFrame& now, DirtyRegion& changed);

}  // namespace eng
