// How the SDL backend hands a batch of textured triangles to SDL's software renderer so that
// it draws them right (see the .cpp for the faults it avoids). Used by SdlRenderer, and by the
// frame benchmark's floor, which sends the same batches through the same calls.
#pragma once

#include <SDL.h>

#include <vector>

namespace eng {

// Draws `batch` (pixels, y down) with texture t (texW x texH pixels) on r: upright plain
// rectangles as rectangle copies, other upright rectangles as four triangles around their
// centre, everything else as it is. `scratch` is working space kept between calls.
void drawSoftwareBatch(SDL_Renderer* r, SDL_Texture* t, int texW, int texH,
                       const std::vector<SDL_Vertex>& batch, std::vector<SDL_Vertex>& scratch);

// True when drawSoftwareBatch would send some rectangle of these vertices (6 a rectangle, as
// drawn) as a scaled rectangle copy. SDL's scaled copy steps through the picture from the
// clipped rectangle, so such a copy cut by a clip does not give the pixels it gives whole.
bool hasScaledCopy(const SDL_Vertex* vertices, size_t count, int texW, int texH);

}  // namespace eng
