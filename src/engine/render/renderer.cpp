#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
Renderer* gRenderer = nullptr;
}

Viewport fitViewport(float outputWidth, float outputHeight, Size design) {
  if (!(outputWidth > 0) || !(outputHeight > 0) || !(design.width > 0) || !(design.height > 0))
    return {};
  Viewport v;
  v.scale = std::min(outputWidth / design.width, outputHeight / design.height);
  v.width = design.width * v.scale;
  v.height = design.height * v.scale;
  // Whole pixels for the bars, so the picture's pixels line up with the output's.
  v.x = std::floor((outputWidth - v.width) / 2);
  v.y = std::floor((outputHeight - v.height) / 2);
  return v;
}

Renderer* currentRenderer() { return gRenderer; }
void setCurrentRenderer(Renderer* renderer) { gRenderer = renderer; }

}  // namespace eng
