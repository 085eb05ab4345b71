#include "engine/render/sdl_software_batch.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// SDL's software renderer turns two triangles that form an axis-aligned rectangle into a
// rectangle copy of its own, and that conversion is wrong in two ways we met: a picture turned
// by 90 or 270 degrees came out mirrored across its diagonal, and some vertex orders made it read
// past the end of the picture's pixels (a crash on a full-window background). So in software
// mode we find those pairs first: a plain one becomes our own rectangle copy (fast, exact), any
// other (turned, or with colours differing per corner) four triangles around its centre, which
// take SDL's ordinary triangle path.
struct AxisRect {
  float x0, y0, x1, y1;  // pixels, y down
  SDL_FPoint uv[2][2];   // [x is x1][y is y1]
  bool plain;            // u follows x alone and v follows y alone
  bool uniformColour;
};

bool axisAlignedPair(const SDL_Vertex* v, AxisRect& r) {
  float xs[2] = {v[0].position.x, 0}, ys[2] = {v[0].position.y, 0};
  int nx = 1, ny = 1;
  for (int i = 1; i < 6; ++i) {
    float x = v[i].position.x, y = v[i].position.y;
    if (x != xs[0] && (nx == 1 || x != xs[1])) {
      if (nx == 2) return false;
      xs[nx++] = x;
    }
    if (y != ys[0] && (ny == 1 || y != ys[1])) {
      if (ny == 2) return false;
      ys[ny++] = y;
    }
  }
  if (nx != 2 || ny != 2) return false;
  r.x0 = std::min(xs[0], xs[1]), r.x1 = std::max(xs[0], xs[1]);
  r.y0 = std::min(ys[0], ys[1]), r.y1 = std::max(ys[0], ys[1]);
  bool seen[2][2] = {};
  r.uniformColour = true;
  for (int i = 0; i < 6; ++i) {
    int cx = v[i].position.x == r.x1, cy = v[i].position.y == r.y1;
    if (seen[cx][cy]) {
      if (r.uv[cx][cy].x != v[i].tex_coord.x || r.uv[cx][cy].y != v[i].tex_coord.y) return false;
    }
    seen[cx][cy] = true;
    r.uv[cx][cy] = v[i].tex_coord;
    const SDL_Color &a = v[i].color, &b = v[0].color;
    r.uniformColour = r.uniformColour && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
  }
  if (!(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1])) return false;
  r.plain = r.uv[0][0].x == r.uv[0][1].x && r.uv[1][0].x == r.uv[1][1].x &&
            r.uv[0][0].y == r.uv[1][0].y && r.uv[0][1].y == r.uv[1][1].y;
  return true;
}

// Appends the rectangle of the pair as four triangles meeting at its centre.
void appendAroundCentre(const AxisRect& r, const SDL_Vertex* v, std::vector<SDL_Vertex>& out) {
  SDL_Vertex corner[2][2];
  for (int i = 0; i < 6; ++i) corner[v[i].position.x == r.x1][v[i].position.y == r.y1] = v[i];
  SDL_Vertex c{};
  int sum[4] = {};
  for (auto& col : corner)
    for (const SDL_Vertex& k : col) {
      c.position.x += k.position.x / 4;
      c.position.y += k.position.y / 4;
      c.tex_coord.x += k.tex_coord.x / 4;
      c.tex_coord.y += k.tex_coord.y / 4;
      sum[0] += k.color.r, sum[1] += k.color.g, sum[2] += k.color.b, sum[3] += k.color.a;
    }
  c.color = SDL_Color{Uint8(sum[0] / 4), Uint8(sum[1] / 4), Uint8(sum[2] / 4), Uint8(sum[3] / 4)};
  const SDL_Vertex* ring[4] = {&corner[0][0], &corner[1][0], &corner[1][1], &corner[0][1]};
  for (int k = 0; k < 4; ++k) {
    out.push_back(*ring[k]);
    out.push_back(*ring[(k + 1) % 4]);
    out.push_back(c);
  }
}
// The picture's pixels a plain rectangle copies (as drawSoftwareBatch rounds them).
SDL_Rect sourceOf(const AxisRect& rect, int texW, int texH) {
  float uL = rect.uv[0][0].x, uR = rect.uv[1][0].x, vT = rect.uv[0][0].y, vB = rect.uv[0][1].y;
  int sx0 = int(std::lround(std::min(uL, uR) * texW));
  int sx1 = int(std::lround(std::max(uL, uR) * texW));
  int sy0 = int(std::lround(std::min(vT, vB) * texH));
  int sy1 = int(std::lround(std::max(vT, vB) * texH));
  return {sx0, sy0, sx1 - sx0, sy1 - sy0};
}
}  // namespace

bool hasScaledCopy(const SDL_Vertex* v, size_t count, int texW, int texH) {
  AxisRect rect;
  for (size_t i = 0; i + 6 <= count; i += 6) {
    if (!axisAlignedPair(&v[i], rect) || !rect.plain || !rect.uniformColour) continue;
    SDL_Rect src = sourceOf(rect, texW, texH);
    // SDL copies into whole pixels (the corner truncated): scaled when the sizes differ there.
    int w = int(rect.x1) - int(rect.x0), h = int(rect.y1) - int(rect.y0);
    if (src.w != int(rect.x1 - rect.x0) || src.h != int(rect.y1 - rect.y0) || src.w != w ||
        src.h != h)
      return true;
  }
  return false;
}

void drawSoftwareBatch(SDL_Renderer* r, SDL_Texture* t, int texW, int texH,
                       const std::vector<SDL_Vertex>& batch, std::vector<SDL_Vertex>& scratch) {
  scratch.clear();
  auto sendTriangles = [&] {
    if (!scratch.empty()) SDL_RenderGeometry(r, t, scratch.data(), int(scratch.size()), nullptr, 0);
    scratch.clear();
  };
  size_t n = batch.size();
  size_t i = 0;
  AxisRect rect;
  while (i < n) {
    if (i + 6 <= n && axisAlignedPair(&batch[i], rect)) {
      if (rect.plain && rect.uniformColour) {
        sendTriangles();  // keep the drawing order
        float uL = rect.uv[0][0].x, uR = rect.uv[1][0].x, vT = rect.uv[0][0].y,
              vB = rect.uv[0][1].y;
        SDL_Rect src = sourceOf(rect, texW, texH);
        SDL_FRect dst{rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0};
        int flip = (uL > uR ? SDL_FLIP_HORIZONTAL : 0) | (vT > vB ? SDL_FLIP_VERTICAL : 0);
        const SDL_Color& c = batch[i].color;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        if (src.w > 0 && src.h > 0) {
          if (flip) SDL_RenderCopyExF(r, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
          else SDL_RenderCopyF(r, t, &src, &dst);
        }
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
      } else {
        appendAroundCentre(rect, &batch[i], scratch);
      }
      i += 6;
    } else {
      size_t end = std::min(n, i + 3);
      scratch.insert(scratch.end(), batch.begin() + i, batch.begin() + end);
      i = end;
    }
  }
  sendTriangles();
}

}  // namespace eng
