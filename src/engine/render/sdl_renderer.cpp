/*
 * Draws the scene through SDL_Renderer, gathering triangles into a batch that goes out when the
 * texture, blend mode or clip changes, when pixels are read, or when the frame ends. beginFrame
 * fixes the design-to-pixel mapping that drawTriangles and pushClip use until the next frame.
 * Pictures may be decoded by workers: texture() hands out an object that has its size but no
 * pixels, and finishTextures, or the first flush that needs it, uploads the surface on the calling
 * thread. Textures may outlive the renderer, so both share a pointer cell that the renderer's
 * destructor clears.
 */
#include "engine/render/sdl_renderer.h"

#include "engine/render/sdl_software_batch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/picture_file.h"

namespace eng {

// Owns one SDL texture, or stands for one still being decoded. The size is known from the start,
// so layout need not wait for the pixels.
class SdlTexture final : public Texture {
 public:
  SdlTexture(std::shared_ptr<SdlRenderer*> owner, SDL_Texture* texture, int w, int h)
      : owner_(std::move(owner)), texture_(texture), w_(w), h_(h) {}
  ~SdlTexture() override {
    SdlRenderer* owner = *owner_;
    if (!owner) return;  // the renderer is gone and SDL freed the texture with it
    // A batch still waiting to be drawn with this texture goes out first.
    if (owner->batchTexture_ == this) owner->flush();
    if (texture_) SDL_DestroyTexture(texture_);
  }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }
  // Null while the picture is being decoded, or when it could not be.
  SDL_Texture* sdl() const { return texture_; }
  const SdlRenderer* owner() const { return *owner_; }
  bool isPending() const { return pending_; }

 private:
  friend class SdlRenderer;
  // One cell shared by the renderer and its textures: clearing it once tells every surviving
  // texture that the renderer is gone.
  std::shared_ptr<SdlRenderer*> owner_;
  SDL_Texture* texture_;
  int w_, h_;
  bool pending_ = false;
  std::shared_ptr<PictureDecoder::Job> job_;  // while pending
};

namespace {
SDL_BlendMode sdlBlend(BlendMode mode) {
  return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window,
                                                 const SdlRendererOptions& options) {
  // The software renderer draws into the window's surface; without this hint SDL would show that
  // surface through a hidden GL renderer (in the offscreen driver: a whole EGL stack per run).
  if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  // Index -1 lets SDL pick the first driver that supports the flags.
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
  // What SDL granted may differ from what was asked, as after the fallback above, so both flags
  // are taken from the renderer itself.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  bool vsync = options.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  logInfo("render", std::string("renderer \"") + (info.name ? info.name : "?") + "\"" +
                        (vsync ? " with vsync" : ""));
  return std::unique_ptr<SdlRenderer>(
      new SdlRenderer(r, software, vsync, options.decodeInBackground));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software, bool vsync, bool decodeInBackground)
    : renderer_(renderer),
      software_(software),
      vsync_(vsync),
      self_(std::make_shared<SdlRenderer*>(this)) {
  // hardware_concurrency may return 0 when the count is unknown. The clamp turns 0 into 1 worker,
  // 2 cores into 1, and 8 cores into 3.
  if (decodeInBackground) {
    // A worker or two, leaving a core to the frame loop.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    decoder_ = std::make_unique<PictureDecoder>(std::clamp(cores - 1, 1, 3));
  }
}

// The order matters: with the batch emptied and batchTexture_ null, textures freed by the cache do
// not try to flush. The shared cell is cleared before SDL destroys the renderer and its textures,
// so a texture released later does not destroy its handle a second time.
SdlRenderer::~SdlRenderer() {
  decoder_.reset();  // no worker is left holding a job
  pending_.clear();
  decoded_.clear();
  batch_.clear();
  batchTexture_ = nullptr;
  cache_.clear();  // frees the textures nobody else holds while the renderer still lives
  *self_ = nullptr;
  SDL_DestroyRenderer(renderer_);
}

// Null for another backend's texture, and for one that has no pixels yet.
SDL_Texture* SdlRenderer::sdlTextureOf(const Texture* texture) {
  auto* t = dynamic_cast<const SdlTexture*>(texture);
  return t ? t->sdl() : nullptr;
}

// Takes ownership of the SDL texture; the returned object destroys it.
TexturePtr SdlRenderer::wrap(SDL_Texture* texture, int w, int h) {
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(self_, texture, w, h);
}

// Decodes and uploads on the calling thread, which waits for both. Null on failure.
TexturePtr SdlRenderer::loadNow(const std::string& assetPath) {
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
  return result;
}

TexturePtr SdlRenderer::texture(const std::string& assetPath) {
  auto it = cache_.find(assetPath);
  // May be null: a failed load is remembered until trimCache drops it.
  if (it != cache_.end()) return it->second;
  TexturePtr result;
  const std::string full = assetFullPath(assetPath);
  int64_t w = 0, h = 0;
  // In the background only what the header promises to be a picture we take; anything else
  // (missing, refused, another format) goes the way that says why.
  if (decoder_ && !full.empty() && pictureHeaderSize(full, &w, &h) && w > 0 && h > 0 &&
      w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels) {
    auto t = std::make_shared<SdlTexture>(self_, nullptr, static_cast<int>(w), static_cast<int>(h));
    t->pending_ = true;
    t->job_ = decoder_->submit(assetPath, full);
    // The list does not keep the texture alive, so one that everybody has released can expire
    // before its decode ends.
    pending_.push_back({t->job_, t});
    result = t;
  } else {
    result = loadNow(assetPath);
  }
  cache_.emplace(assetPath, result);
  return result;
}

int SdlRenderer::pendingTextures() const {
  int n = 0;
  // Textures released meanwhile stay in the list until the next finishTextures, so they are left
  // out of the count here.
  for (const auto& [job, texture] : pending_) n += !texture.expired();
  return n;
}

// Turns a finished job into the texture's pixels. Both finishTextures and makeReady come here, and
// the entry in pending_ decides who is first: a job uploaded early by makeReady still arrives
// later through takeFinished, finds no entry and is ignored.
void SdlRenderer::upload(const std::shared_ptr<PictureDecoder::Job>& job) {
  auto entry = std::find_if(pending_.begin(), pending_.end(),
                            [&](const auto& p) { return p.first == job; });
  if (entry == pending_.end()) return;  // uploaded already (it was needed early)
  std::shared_ptr<SdlTexture> t = entry->second.lock();
  pending_.erase(entry);
  if (!t) return;  // nobody wants it any more
  // Cleared before the failure checks: a picture that cannot be decoded or uploaded ends up not
  // pending and without a handle, so flush skips it instead of waiting for it again.
  t->pending_ = false;
  t->job_.reset();
  if (!job->surface) {
    logOnce(LogLevel::Warning, "render", "cannot load picture \"" + job->assetPath + "\"");
    return;
  }
  SDL_Texture* sdl = SDL_CreateTextureFromSurface(renderer_, job->surface);
  if (!sdl) {
    logOnce(LogLevel::Warning, "render",
            "cannot make a texture of \"" + job->assetPath + "\": " + SDL_GetError());
    return;
  }
  SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  t->texture_ = sdl;
  // The job may still be referenced from a list of finished jobs, so the pixels are freed now; the
  // null keeps the job's destructor from freeing them twice.
  SDL_FreeSurface(job->surface);
  job->surface = nullptr;
}

void SdlRenderer::makeReady(SdlTexture& texture) {
  if (!texture.pending_ || !decoder_) return;
  // A copy, because upload resets texture.job_ while still using the job.
  std::shared_ptr<PictureDecoder::Job> job = texture.job_;
  decoder_->wait(job);
  upload(job);
}

// Uploads finished pictures in the order they were decoded. The budget is checked before each one,
// so the last may overrun it: with 2 ms and uploads of 1.5 ms, two are made in 3 ms. A budget of 0
// uploads none. What is left stays in decoded_ for the next call.
void SdlRenderer::finishTextures(double budgetSeconds) {
  if (!decoder_) return;
  for (auto& job : decoder_->takeFinished()) decoded_.push_back(std::move(job));
  std::erase_if(pending_, [](const auto& p) { return p.second.expired(); });
  const Uint64 start = SDL_GetPerformanceCounter();
  const double perSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  size_t done = 0;
  while (done < decoded_.size() &&
         static_cast<double>(SDL_GetPerformanceCounter() - start) / perSecond < budgetSeconds)
    upload(decoded_[done++]);
  decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(done));
}

TexturePtr SdlRenderer::createTexture(const Image& image) {
  // SDL_UpdateTexture reads width * 4 bytes for each row, so a shorter buffer would be read past
  // its end: 2 x 2 pixels need 16 bytes.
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
  // A count of 1 means only the cache holds it. Pending textures can go too; their jobs then find
  // nobody to upload for.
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
  // For a 1000 x 640 output and a 480 x 320 design, the scale is 2 and the area 960 x 640, leaving
  // a bar of 20 pixels on each side.
  Viewport v = fitViewport(float(w), float(h), {designWidth, designHeight});
  scale_ = v.scale;
  originX_ = v.x;
  // The bottom edge of the design area, since design y grows upwards and output y downwards.
  originY_ = v.y + v.height;
  frameRect_ = {int(v.x), int(v.y), int(std::lround(v.width)), int(std::lround(v.height))};
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The bars too: the whole output starts in the clear colour.
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
  applyClip();
  stats_ = {};
  batch_.clear();
  batchTexture_ = nullptr;
  inFrame_ = true;
}

void SdlRenderer::drawTriangles(const Texture* tex, const Vertex* vertices, int count,
                                BlendMode blend) {
  // Drops an incomplete last triangle: 7 vertices become 6.
  count -= count % 3;
  if (!inFrame_ || count <= 0) return;
  stats_.drawCalls++;
  stats_.triangles += count / 3;
  // Needed because applyClip leaves SDL's clip as it was for an empty rectangle; without this the
  // triangles would show under the outer clip. The call has already been counted in the
  // statistics.
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;  // clipped away
  if (!batch_.empty() && (tex != batchTexture_ || blend != batchBlend_)) flush();
  batchTexture_ = tex;
  batchBlend_ = blend;
  size_t base = batch_.size();
  batch_.resize(base + count);
  // Taken after the resize, which may move the vertices.
  SDL_Vertex* out = batch_.data() + base;
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    // With scale 2 and origin (20, 640), the design point (10, 20) lands on pixel (40, 600).
    out[i].position.x = originX_ + v.pos.x * scale_;
    out[i].position.y = originY_ - v.pos.y * scale_;  // y up in design units
    out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    out[i].tex_coord.x = v.u;
    out[i].tex_coord.y = v.v;
  }
}

// Sends the waiting triangles to SDL under the clip now set. A batch that is skipped is emptied
// all the same and not counted in stats_.batches.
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
    // Drawn before its picture arrived: it is needed now.
    if (st->isPending()) makeReady(const_cast<SdlTexture&>(*st));
    t = st->sdl();
    if (!t) {  // a picture that could not be decoded draws nothing
      batch_.clear();
      return;
    }
    // SDL keeps the blend mode with the texture, so it is set for each batch; an earlier one may
    // have used the other mode.
    SDL_SetTextureBlendMode(t, sdlBlend(batchBlend_));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(batchBlend_));
  }
  // Only textured batches take the software path; flat colour goes through SDL_RenderGeometry on
  // either renderer.
  if (software_ && t) {
    drawSoftware(t, batchTexture_->pixelWidth(), batchTexture_->pixelHeight());
  } else {
    SDL_RenderGeometry(renderer_, t, batch_.data(), int(batch_.size()), nullptr, 0);
  }
  stats_.batches++;
  batch_.clear();
}

void SdlRenderer::drawSoftware(SDL_Texture* t, int texW, int texH) {
  drawSoftwareBatch(renderer_, t, texW, texH, batch_, fixed_);
}

void SdlRenderer::applyClip() {
  // Without a clip of its own the frame is still clipped to the design area: a scene sliding in
  // or out never shows in the bars.
  const PixelRect& c = clips_.empty() ? frameRect_ : clips_.back();
  if (c.w <= 0 || c.h <= 0) return;  // nothing is drawn under an empty clip
  SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::pushClip(const Rect& designRect) {
  // What was gathered so far belongs to the clip in force until now.
  flush();
  // Edges are rounded, not the size, so two clips that share a design edge meet on the same pixel.
  // The design's maxY becomes the top row because y is flipped.
  int x0 = int(std::lround(originX_ + designRect.minX() * scale_));
  int x1 = int(std::lround(originX_ + designRect.maxX() * scale_));
  int y0 = int(std::lround(originY_ - designRect.maxY() * scale_));
  int y1 = int(std::lround(originY_ - designRect.minY() * scale_));
  // Intersects with the enclosing clip, or the design area for the outermost. A parent from 100 to
  // 300 and a child from 250 to 400 leave 250 to 300; without overlap the size becomes 0, not
  // negative.
  const PixelRect& p = clips_.empty() ? frameRect_ : clips_.back();
  x0 = std::max(x0, p.x);
  y0 = std::max(y0, p.y);
  x1 = std::min(x1, p.x + p.w);
  y1 = std::min(y1, p.y + p.h);
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyClip();
}

void SdlRenderer::popClip() {
  if (clips_.empty()) {
    logOnce(LogLevel::Error, "render", "popClip without pushClip");
    return;
  }
  // The batch was gathered under the clip about to go, so it is drawn first.
  flush();
  clips_.pop_back();
  applyClip();
}

// The innermost clip in output pixels. False, with the arguments untouched, when none is pushed.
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
  // Read before presenting, as the back buffer's contents are not defined afterwards, and while
  // inFrame_ is still set, since readPixels would otherwise return the older picture.
  if (captureNext_) {
    lastFrame_ = readPixels();
    captureNext_ = false;
  }
  inFrame_ = false;
  SDL_RenderPresent(renderer_);
}

// Within a frame, the pixels drawn so far; outside one, the last frame that was captured, which is
// empty if none was.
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

// One output pixel, counted from the top-left corner, with everything drawn so far included.
// Outside a frame it is opaque black.
Color4 SdlRenderer::readPixel(int x, int y) {
  if (!inFrame_) return {0, 0, 0, 255};
  flush();
  uint8_t p[4] = {0, 0, 0, 255};
  SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0)
    logOnce(LogLevel::Warning, "render", std::string("cannot read a pixel: ") + SDL_GetError());
  return {p[0], p[1], p[2], p[3]};
}

bool writePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < size_t(image.width) * image.height * 4) {
    logWarn("render", "no picture to write to \"" + path + "\"");
    return false;
  }
  // The surface borrows the image's pixels without copying, so the image must outlive it;
  // SDL_FreeSurface leaves them alone.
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
