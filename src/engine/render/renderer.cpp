#include "engine/render/renderer.h"

namespace eng {
namespace {
Renderer* gRenderer = nullptr;
}

Renderer* currentRenderer() { return gRenderer; }
void setCurrentRenderer(Renderer* renderer) { gRenderer = renderer; }

}  // namespace eng
