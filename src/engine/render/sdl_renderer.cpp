#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/picture_file.h"

namespace eng {

class SdlTexture final : public Texture {
 public:
  SdlTexture(std::shared_ptr<SdlRenderer*> owner, SDL_Texture* texture, int w, int h)
      : owner_(std::move(owner)), texture_(texture), w_(w), h_(h) {}
  ~SdlTexture() override {
    SdlRenderer* owner = *owner_;
    if (!owner) return;  // the renderer is gone and SDL freed the texture with it
    // A batch still waiting to be drawn with this texture goes out first.
    if (owner->batchTexture_ == this) owner->flush();
    SDL_DestroyTexture(texture_);
  }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }
  SDL_Texture* sdl() const { return texture_; }
  const SdlRenderer* owner() const { return *owner_; }

 private:
  std::shared_ptr<SdlRenderer*> owner_;
  SDL_Texture* texture_;
  int w_, h_;
};

namespace {
SDL_BlendMode sdlBlend(BlendMode mode) {
  return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// SDL's software renderer turns two triangles that form an axis-aligned rectangle into a
// rectangle copy of its own, and that conversion is wrong in two ways we met: a picture turned
// by 90 or 270 degrees came out mirrored across its diagonal, and some vertex orders made it read
// past the end of the picture's pixels (a crash on a full-window background). So in software
// mode we find those pairs first: a plain one becomes our own rectangle copy (fast, exact), any
// other (turned, or with colours differing per corner) four triangles around its centre, which
// take SDL's ordinary triangle path.
struct AxisRect {
  float x0, y0, x1, y1;          // pixels, y down
  SDL_FPoint uv[2][2];           // [x is x1][y is y1]
  bool plain;                    // u follows x alone and v follows y alone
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
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window,
                                                 const SdlRendererOptions& options) {
  // The software renderer draws into the window's surface; without this hint SDL would show that
  // surface through a hidden GL renderer (in the offscreen driver: a whole EGL stack per run).
  if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r && !options.software) {
    logWarn("render", std::string("no accelerated renderer (") + SDL_GetError() +
                          "), using the software one");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    logError("render", std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  bool vsync = options.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  logInfo("render", std::string("renderer \"") + (info.name ? info.name : "?") + "\"" +
                        (vsync ? " with vsync" : ""));
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, software, vsync));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software, bool vsync)
    : renderer_(renderer),
      software_(software),
      vsync_(vsync),
      self_(std::make_shared<SdlRenderer*>(this)) {}

SdlRenderer::~SdlRenderer() {
  batch_.clear();
  batchTexture_ = nullptr;
  cache_.clear();  // frees the textures nobody else holds while the renderer still lives
  *self_ = nullptr;
  SDL_DestroyRenderer(renderer_);
}

SDL_Texture* SdlRenderer::sdlTextureOf(const Texture* texture) {
  auto* t = dynamic_cast<const SdlTexture*>(texture);
  return t ? t->sdl() : nullptr;
}

TexturePtr SdlRenderer::wrap(SDL_Texture* texture, int w, int h) {
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(self_, texture, w, h);
}

TexturePtr SdlRenderer::texture(const std::string& assetPath) {
  auto it = cache_.find(assetPath);
  if (it != cache_.end()) return it->second;
  TexturePtr result;
  SDL_Surface* surface = loadPictureSurface(assetPath);  // logs its own failure
  if (surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (t) {
      result = wrap(t, surface->w, surface->h);
    } else {
      logOnce(LogLevel::Warning, "render",
              "cannot make a texture of \"" + assetPath + "\": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
  }
  cache_.emplace(assetPath, result);
  return result;
}

TexturePtr SdlRenderer::createTexture(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < size_t(image.width) * image.height * 4) {
    logWarn("render", "createTexture: empty or short image");
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
  if (!t) {
    logWarn("render", std::string("cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
  return wrap(t, image.width, image.height);
}

void SdlRenderer::trimCache() {
  std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

int SdlRenderer::outputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::outputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::beginFrame(Color3 clear) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  scaleX_ = w / designWidth;
  scaleY_ = h / designHeight;
  frameHeight_ = h;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
  stats_ = {};
  batch_.clear();
  batchTexture_ = nullptr;
  inFrame_ = true;
}

void SdlRenderer::drawTriangles(const Texture* tex, const Vertex* vertices, int count,
                                BlendMode blend) {
  count -= count % 3;
  if (!inFrame_ || count <= 0) return;
  stats_.drawCalls++;
  stats_.triangles += count / 3;
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;  // clipped away
  if (!batch_.empty() && (tex != batchTexture_ || blend != batchBlend_)) flush();
  batchTexture_ = tex;
  batchBlend_ = blend;
  size_t base = batch_.size();
  batch_.resize(base + count);
  SDL_Vertex* out = batch_.data() + base;
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    out[i].position.x = v.pos.x * scaleX_;
    out[i].position.y = frameHeight_ - v.pos.y * scaleY_;  // y up in design units
    out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    out[i].tex_coord.x = v.u;
    out[i].tex_coord.y = v.v;
  }
}

void SdlRenderer::flush() {
  if (batch_.empty()) return;
  SDL_Texture* t = nullptr;
  if (batchTexture_) {
    auto* st = dynamic_cast<const SdlTexture*>(batchTexture_);
    if (!st || st->owner() != this) {
      logOnce(LogLevel::Error, "render", "a texture of another renderer was drawn: skipped");
      batch_.clear();
      return;
    }
    t = st->sdl();
    SDL_SetTextureBlendMode(t, sdlBlend(batchBlend_));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batchBlend_));
  }
  if (software_ && t) {
    drawSoftware(t, batchTexture_->pixelWidth(), batchTexture_->pixelHeight());
  } else {
    SDL_RenderGeometry(renderer_, t, batch_.data(), int(batch_.size()), nullptr, 0);
  }
  stats_.batches++;
  batch_.clear();
}

void SdlRenderer::drawSoftware(SDL_Texture* t, int texW, int texH) {
  fixed_.clear();
  auto sendTriangles = [&] {
    if (!fixed_.empty()) SDL_RenderGeometry(renderer_, t, fixed_.data(), int(fixed_.size()), nullptr, 0);
    fixed_.clear();
  };
  size_t n = batch_.size();
  size_t i = 0;
  AxisRect r;
  while (i < n) {
    if (i + 6 <= n && axisAlignedPair(&batch_[i], r)) {
      if (r.plain && r.uniformColour) {
        sendTriangles();  // keep the drawing order
        float uL = r.uv[0][0].x, uR = r.uv[1][0].x, vT = r.uv[0][0].y, vB = r.uv[0][1].y;
        int sx0 = int(std::lround(std::min(uL, uR) * texW));
        int sx1 = int(std::lround(std::max(uL, uR) * texW));
        int sy0 = int(std::lround(std::min(vT, vB) * texH));
        int sy1 = int(std::lround(std::max(vT, vB) * texH));
        SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        SDL_FRect dst{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        int flip = (uL > uR ? SDL_FLIP_HORIZONTAL : 0) | (vT > vB ? SDL_FLIP_VERTICAL : 0);
        const SDL_Color& c = batch_[i].color;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        if (src.w > 0 && src.h > 0) {
          if (flip) SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
          else SDL_RenderCopyF(renderer_, t, &src, &dst);
        }
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
      } else {
        appendAroundCentre(r, &batch_[i], fixed_);
      }
      i += 6;
    } else {
      size_t end = std::min(n, i + 3);
      fixed_.insert(fixed_.end(), batch_.begin() + i, batch_.begin() + end);
      i = end;
    }
  }
  sendTriangles();
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const PixelRect& c = clips_.back();
  if (c.w <= 0 || c.h <= 0) return;  // nothing is drawn under an empty clip
  SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::pushClip(const Rect& designRect) {
  flush();
  int x0 = int(std::lround(designRect.minX() * scaleX_));
  int x1 = int(std::lround(designRect.maxX() * scaleX_));
  int y0 = int(std::lround(frameHeight_ - designRect.maxY() * scaleY_));
  int y1 = int(std::lround(frameHeight_ - designRect.minY() * scaleY_));
  if (!clips_.empty()) {
    const PixelRect& p = clips_.back();
    x0 = std::max(x0, p.x);
    y0 = std::max(y0, p.y);
    x1 = std::min(x1, p.x + p.w);
    y1 = std::min(y1, p.y + p.h);
  }
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyClip();
}

void SdlRenderer::popClip() {
  if (clips_.empty()) {
    logOnce(LogLevel::Error, "render", "popClip without pushClip");
    return;
  }
  flush();
  clips_.pop_back();
  applyClip();
}

bool SdlRenderer::clipPixels(int& x, int& y, int& w, int& h) const {
  if (clips_.empty()) return false;
  const PixelRect& c = clips_.back();
  x = c.x;
  y = c.y;
  w = c.w;
  h = c.h;
  return true;
}

void SdlRenderer::endFrame() {
  if (!inFrame_) return;
  flush();
  if (!clips_.empty()) {
    logOnce(LogLevel::Error, "render", "a frame ended with clips still pushed");
    clips_.clear();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (captureNext_) {
    lastFrame_ = readPixels();
    captureNext_ = false;
  }
  inFrame_ = false;
  SDL_RenderPresent(renderer_);
}

Image SdlRenderer::readPixels() {
  if (!inFrame_) return lastFrame_;
  flush();
  Image img;
  SDL_GetRendererOutputSize(renderer_, &img.width, &img.height);
  img.rgba.resize(size_t(img.width) * img.height * 4);
  if (img.rgba.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                               img.rgba.data(), img.width * 4) != 0) {
    logOnce(LogLevel::Warning, "render", std::string("cannot read pixels: ") + SDL_GetError());
    return {};
  }
  return img;
}

bool writePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < size_t(image.width) * image.height * 4) {
    logWarn("render", "no picture to write to \"" + path + "\"");
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    logWarn("render", std::string("cannot wrap pixels: ") + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) logWarn("render", "cannot write \"" + path + "\": " + IMG_GetError());
  return ok;
}

}  // namespace eng
