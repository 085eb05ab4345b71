#include "engine/render/sdl_renderer.h"

#include "engine/render/sdl_software_batch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/picture_file.h"

namespace eng {

namespace {
// Every texture's pixels get a number of their own, never reused: frames compare by it.
uint64_t gNextTextureId = 1;
// Labels' text pages: their size, and the largest text placed on one (bigger ones stand alone).
constexpr int kTextPageSize = 1024;
constexpr int kMaxPackedSide = 256;
// The edge pixels repeated around a packed picture, so that filtering near its border reads
// what the picture alone would (its own edge), never a neighbour's pixels.
constexpr int kExtrude = 2;
}  // namespace

class SdlTexture final : public Texture {
 public:
  SdlTexture(std::shared_ptr<SdlRenderer*> owner, SDL_Texture* texture, int w, int h)
      : owner_(std::move(owner)), texture_(texture), w_(w), h_(h), id_(gNextTextureId++) {}
  ~SdlTexture() override {
    SdlRenderer* owner = *owner_;
    if (!owner) return;  // the renderer is gone and SDL freed the texture with it
    if (textPage_) owner->placesToFree_.push_back({textPage_, box_});
    if (owner->placesToFree_.size() && !owner->inFrame_) owner->releaseDoomed();
    // A frame still to be drawn with it keeps it until the frame is out.
    if (texture_) owner->forgetTexture(texture_);
  }
  int pixelWidth() const override { return w_; }
  int pixelHeight() const override { return h_; }
  // Null while the picture is being decoded, or when it could not be. A region's is its page's.
  SDL_Texture* sdl() const { return page_ ? page_->sdl() : texture_; }
  const SdlRenderer* owner() const { return *owner_; }
  bool isPending() const { return page_ ? page_->pending_ : pending_; }
  // The texture SDL draws (its page for a region), and where its pixels are on it, in uv.
  const SdlTexture& drawn() const { return page_ ? *page_ : *this; }
  void uvRect(float uv[4]) const {
    if (!page_) {
      uv[0] = 0, uv[1] = 0, uv[2] = 1, uv[3] = 1;
      return;
    }
    const float pw = float(page_->w_), ph = float(page_->h_);
    uv[0] = float(box_.x0) / pw, uv[1] = float(box_.y0) / ph;
    uv[2] = float(box_.x1) / pw, uv[3] = float(box_.y1) / ph;
  }
  uint64_t id() const { return id_; }

 private:
  friend class SdlRenderer;
  std::shared_ptr<SdlRenderer*> owner_;
  SDL_Texture* texture_;
  int w_, h_;
  uint64_t id_;
  bool pending_ = false;
  std::shared_ptr<PictureDecoder::Job> job_;  // while pending
  // A region of a page: an atlas picture or a text on a shared page (textPage_ set).
  std::shared_ptr<SdlTexture> page_;
  PixelBox box_;
  SdlRenderer::TextPage* textPage_ = nullptr;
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
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_TARGETTEXTURE);
  if (!r) r = SDL_CreateRenderer(window, -1, flags);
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
  SdlRendererOptions used = options;
  if (used.keepFrames && !SDL_RenderTargetSupported(r)) {
    logInfo("render", "no render targets here: every frame is drawn whole");
    used.keepFrames = false;
  }
  logInfo("render", std::string("renderer \"") + (info.name ? info.name : "?") + "\"" +
                        (vsync ? " with vsync" : "") +
                        (used.keepFrames ? ", drawing only what changes" : ""));
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, software, used, vsync));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software, const SdlRendererOptions& options,
                         bool vsync)
    : renderer_(renderer),
      software_(software),
      vsync_(vsync),
      self_(std::make_shared<SdlRenderer*>(this)),
      keepFrames_(options.keepFrames),
      presentStill_(options.presentStillFrames),
      drawIntoOutput_(options.drawChangesIntoOutput) {
  if (options.decodeInBackground) {
    // A worker or two, leaving a core to the frame loop.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    decoder_ = std::make_unique<PictureDecoder>(std::clamp(cores - 1, 1, 3));
  }
}

SdlRenderer::~SdlRenderer() {
  decoder_.reset();  // no worker is left holding a job
  pending_.clear();
  decoded_.clear();
  frame_.reset(0, 0, {});
  last_.reset(0, 0, {});
  inFrame_ = false;
  cache_.clear();  // frees the textures nobody else holds while the renderer still lives
  textPages_.clear();
  releaseDoomed();
  placesToFree_.clear();
  *self_ = nullptr;
  if (target_) SDL_DestroyTexture(target_);
  SDL_DestroyRenderer(renderer_);
}

// Null for another backend's texture, and for one that has no pixels yet.
SDL_Texture* SdlRenderer::sdlTextureOf(const Texture* texture) {
  auto* t = dynamic_cast<const SdlTexture*>(texture);
  return t ? t->sdl() : nullptr;
}

bool SdlRenderer::resolve(const Texture* texture, SDL_Texture*& sdlTexture, float uv[4], int& width,
                          int& height) {
  auto* t = dynamic_cast<const SdlTexture*>(texture);
  if (!t || !t->sdl()) return false;
  sdlTexture = t->sdl();
  t->uvRect(uv);
  width = t->drawn().w_;
  height = t->drawn().h_;
  return true;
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

TexturePtr SdlRenderer::loadRegion(const std::string& assetPath, const AtlasRegion& region) {
  auto page = std::dynamic_pointer_cast<SdlTexture>(texture(region.page));
  if (!page || region.box.x1 > page->w_ || region.box.y1 > page->h_) {
    // A page that is missing or smaller than its index says: the picture's own file still serves.
    logOnce(LogLevel::Warning, "render",
            "atlas page \"" + region.page + "\" cannot hold \"" + assetPath + "\": loaded alone");
    return nullptr;
  }
  auto t = std::make_shared<SdlTexture>(self_, nullptr, region.box.x1 - region.box.x0,
                                        region.box.y1 - region.box.y0);
  t->page_ = page;
  t->box_ = region.box;
  return t;
}

TexturePtr SdlRenderer::texture(const std::string& assetPath) {
  auto it = cache_.find(assetPath);
  if (it != cache_.end()) return it->second;
  if (!atlasRead_) {
    atlasRead_ = true;
    if (assetExists(AtlasIndex::kPath))
      if (auto text = readAsset(AtlasIndex::kPath)) atlas_.parse(*text);
  }
  TexturePtr result;
  if (const AtlasRegion* region = atlas_.find(assetPath); region && region->page != assetPath)
    result = loadRegion(assetPath, *region);
  if (result) {
    cache_.emplace(assetPath, result);
    return result;
  }
  const std::string full = assetFullPath(assetPath);
  int64_t w = 0, h = 0;
  // In the background only what the header promises to be a picture we take; anything else
  // (missing, refused, another format) goes the way that says why.
  if (decoder_ && !full.empty() && pictureHeaderSize(full, &w, &h) && w > 0 && h > 0 &&
      w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels) {
    auto t = std::make_shared<SdlTexture>(self_, nullptr, static_cast<int>(w), static_cast<int>(h));
    t->pending_ = true;
    t->job_ = decoder_->submit(assetPath, full);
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
  SdlTexture& t = texture.page_ ? *texture.page_ : texture;
  if (!t.pending_ || !decoder_) return;
  std::shared_ptr<PictureDecoder::Job> job = t.job_;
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

TexturePtr SdlRenderer::createPackedTexture(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < size_t(image.width) * image.height * 4) {
    logWarn("render", "createPackedTexture: empty or short image");
    return nullptr;
  }
  if (image.width > kMaxPackedSide || image.height > kMaxPackedSide) return createTexture(image);
  const int w = image.width + 2 * kExtrude, h = image.height + 2 * kExtrude;
  TextPage* page = nullptr;
  std::optional<PixelBox> place;
  for (auto& p : textPages_)
    if ((place = p->packer.allocate(w, h))) {
      page = p.get();
      break;
    }
  if (!place) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       kTextPageSize, kTextPageSize);
    if (!t) return createTexture(image);
    auto tex = std::dynamic_pointer_cast<SdlTexture>(wrap(t, kTextPageSize, kTextPageSize));
    textPages_.push_back(
        std::make_unique<TextPage>(TextPage{tex, ShelfPacker(kTextPageSize, kTextPageSize)}));
    page = textPages_.back().get();
    place = page->packer.allocate(w, h);
    if (!place) return createTexture(image);
  }
  // The picture with its edge pixels repeated around it.
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const int sy = std::clamp(y - kExtrude, 0, image.height - 1);
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x - kExtrude, 0, image.width - 1);
      std::memcpy(&px[(size_t(y) * w + x) * 4], &image.rgba[(size_t(sy) * image.width + sx) * 4],
                  4);
    }
  }
  SDL_Rect r{place->x0, place->y0, w, h};
  SDL_UpdateTexture(page->texture->texture_, &r, px.data(), w * 4);
  auto t = std::make_shared<SdlTexture>(self_, nullptr, image.width, image.height);
  t->page_ = page->texture;
  t->box_ = {place->x0 + kExtrude, place->y0 + kExtrude, place->x0 + kExtrude + image.width,
             place->y0 + kExtrude + image.height};
  t->textPage_ = page;
  return t;
}

void SdlRenderer::trimCache() {
  // An atlas page is held by its pictures' entries: it goes in the round after the last of them.
  for (size_t before = cache_.size() + 1; cache_.size() < before;) {
    before = cache_.size();
    std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() <= 1; });
  }
}

void SdlRenderer::forgetTexture(SDL_Texture* texture) {
  // The frame being taken down still draws with it: it goes once the frame is out. (The frame
  // before only compares by texture id, so its stale pointer is never used.)
  if (inFrame_ && frame_.uses(texture)) doomed_.push_back(texture);
  else SDL_DestroyTexture(texture);
}

void SdlRenderer::releaseDoomed() {
  for (SDL_Texture* t : doomed_) SDL_DestroyTexture(t);
  doomed_.clear();
  for (auto& [page, box] : placesToFree_) {
    if (!page) continue;
    const PixelBox place{box.x0 - kExtrude, box.y0 - kExtrude, box.x1 + kExtrude,
                         box.y1 + kExtrude};
    for (auto& p : textPages_)
      if (p.get() == page) p->packer.release(place);
  }
  placesToFree_.clear();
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
  Viewport v = fitViewport(float(w), float(h), {designWidth, designHeight});
  scale_ = v.scale;
  originX_ = v.x;
  originY_ = v.y + v.height;
  frameRect_ = {int(v.x), int(v.y), int(std::lround(v.width)), int(std::lround(v.height))};
  clips_.clear();
  std::swap(frame_, last_);
  frame_.reset(w, h, clear);
  drawnCalls_ = 0;
  stats_ = {};
  inFrame_ = true;
}

PixelBox SdlRenderer::currentClip() const {
  // Without a clip of its own the frame is still clipped to the design area: a scene sliding in
  // or out never shows in the bars.
  const PixelRect& c = clips_.empty() ? frameRect_ : clips_.back();
  return {c.x, c.y, c.x + std::max(0, c.w), c.y + std::max(0, c.h)};
}

void SdlRenderer::drawTriangles(const Texture* tex, const Vertex* vertices, int count,
                                BlendMode blend) {
  addTriangles(tex, vertices, count, blend, false);
}

void SdlRenderer::drawTrianglesOnPixels(const Texture* tex, const Vertex* vertices, int count,
                                        BlendMode blend) {
  // The software renderer puts an upright picture on whole pixels itself (its corner truncated):
  // what it is handed stays as it was, so its pictures are the pixels they always were.
  addTriangles(tex, vertices, count, blend, !software_);
}

void SdlRenderer::addTriangles(const Texture* tex, const Vertex* vertices, int count,
                               BlendMode blend, bool onWholePixels) {
  count -= count % 3;
  if (!inFrame_ || count <= 0) return;
  stats_.drawCalls++;
  stats_.triangles += count / 3;
  DrawState state;
  state.blend = blend;
  state.clip = currentClip();
  if (state.clip.empty()) return;  // clipped away
  float uv[4] = {0, 0, 1, 1};
  uint64_t content = 0;
  if (tex) {
    auto* st = dynamic_cast<const SdlTexture*>(tex);
    if (!st || st->owner() != this) {
      logOnce(LogLevel::Error, "render", "a texture of another renderer was drawn: skipped");
      return;
    }
    // Drawn before its picture arrived: it is needed now.
    if (st->isPending()) makeReady(const_cast<SdlTexture&>(*st));
    state.texture = st->sdl();
    if (!state.texture) return;  // a picture that could not be decoded draws nothing
    state.textureId = st->drawn().id_;
    state.textureWidth = st->drawn().w_;
    state.textureHeight = st->drawn().h_;
    st->uvRect(uv);
    content = st->id_;
  }
  size_t base = batch_.size();
  batch_.resize(base + count);
  SDL_Vertex* out = batch_.data() + base;
  const float su = uv[2] - uv[0], sv = uv[3] - uv[1];
  const bool whole = uv[0] == 0 && uv[1] == 0 && uv[2] == 1 && uv[3] == 1;
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    out[i].position.x = originX_ + v.pos.x * scale_;
    out[i].position.y = originY_ - v.pos.y * scale_;  // y up in design units
    out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    out[i].tex_coord.x = whole ? v.u : uv[0] + v.u * su;
    out[i].tex_coord.y = whole ? v.v : uv[1] + v.v * sv;
  }
  if (onWholePixels) {
    // As the software renderer places a rectangle copy: its top-left corner truncated toward
    // zero.
    float left = out[0].position.x, top = out[0].position.y;
    for (int i = 1; i < count; ++i) {
      left = std::min(left, out[i].position.x);
      top = std::min(top, out[i].position.y);
    }
    // The other corners follow on a grid of 1/256 pixel, so that rounding noise in the drift
    // leaves the vertices, and the frame, the same from one whole pixel to the next.
    const float dx = std::trunc(left) - left, dy = std::trunc(top) - top;
    for (int i = 0; i < count; ++i) {
      out[i].position.x = std::round((out[i].position.x + dx) * 256.f) / 256.f;
      out[i].position.y = std::round((out[i].position.y + dy) * 256.f) / 256.f;
    }
  }
  frame_.add(state, content, out, count);
  batch_.resize(base);
}

namespace {
// How far back a call looks for a batch of its own texture to join.
constexpr int kLookBack = 24;

bool overlapsAny(const std::vector<uint32_t>& members, const std::vector<DrawCall>& calls,
                 const PixelBox& box) {
  for (uint32_t m : members)
    if (!intersect(calls[m].bounds, box).empty()) return true;
  return false;
}
}  // namespace

void SdlRenderer::groupCalls(const PixelBox* area, size_t from,
                             std::vector<CallGroup>& groups) const {
  const auto& calls = frame_.calls();
  const auto& states = frame_.states();
  groups.clear();
  for (size_t i = from; i < calls.size(); ++i) {
    const DrawCall& c = calls[i];
    if (area && intersect(c.bounds, *area).empty()) continue;
    const DrawState& st = states[c.state];
    // A call joins the latest batch drawn with what it is drawn with, over the batches after
    // that batch that it does not overlap: drawn earlier, it then changes no pixel.
    int join = -1;
    for (int g = int(groups.size()) - 1, depth = 0; g >= 0 && depth < kLookBack; --g, ++depth) {
      const DrawState& gs = states[groups[size_t(g)].state];
      if (gs.texture == st.texture && gs.sameAs(st)) {
        join = g;
        break;
      }
      if (!intersect(groups[size_t(g)].bounds, c.bounds).empty() &&
          overlapsAny(groups[size_t(g)].calls, calls, c.bounds))
        break;
    }
    if (join < 0) {
      groups.push_back({c.state, {}, {}});
      join = int(groups.size()) - 1;
    }
    CallGroup& g = groups[size_t(join)];
    g.calls.push_back(uint32_t(i));
    g.bounds = unite(g.bounds, c.bounds);
  }
}

std::vector<SdlBatch> SdlRenderer::frameBatches() const {
  std::vector<CallGroup> groups;
  groupCalls(nullptr, 0, groups);
  std::vector<SdlBatch> out;
  const auto& calls = frame_.calls();
  const auto& verts = frame_.vertices();
  for (const CallGroup& g : groups) {
    const DrawState& st = frame_.states()[g.state];
    SdlBatch b{st.texture,
               st.textureWidth,
               st.textureHeight,
               st.blend,
               {st.clip.x0, st.clip.y0, st.clip.x1 - st.clip.x0, st.clip.y1 - st.clip.y0},
               {}};
    for (uint32_t m : g.calls)
      b.vertices.insert(b.vertices.end(), verts.begin() + calls[m].first,
                        verts.begin() + calls[m].first + calls[m].count);
    out.push_back(std::move(b));
  }
  return out;
}

void SdlRenderer::replay(const PixelBox* area) {
  const auto& calls = frame_.calls();
  const auto& states = frame_.states();
  const auto& verts = frame_.vertices();
  groupCalls(area, size_t(drawnCalls_), groups_);
  std::vector<const SDL_Texture*> seen;
  for (const CallGroup& g : groups_) {
    const DrawState& st = states[g.state];
    const PixelBox clip = area ? intersect(st.clip, *area) : st.clip;
    if (clip.empty()) continue;
    batch_.clear();
    for (uint32_t m : g.calls)
      batch_.insert(batch_.end(), verts.begin() + calls[m].first,
                    verts.begin() + calls[m].first + calls[m].count);
    SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    if (st.texture) {
      SDL_SetTextureBlendMode(st.texture, sdlBlend(st.blend));
      if (std::find(seen.begin(), seen.end(), st.texture) == seen.end()) {
        seen.push_back(st.texture);
        stats_.textures++;
      }
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(st.blend));
    }
    if (software_ && st.texture)
      drawSoftwareBatch(renderer_, st.texture, st.textureWidth, st.textureHeight, batch_, fixed_);
    else SDL_RenderGeometry(renderer_, st.texture, batch_.data(), int(batch_.size()), nullptr, 0);
    stats_.batches++;
  }
  batch_.clear();
  drawnCalls_ = int(calls.size());
}

void SdlRenderer::drawWhole() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The bars too: the whole output starts in the clear colour.
  const Color3 c = frame_.clear();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  replay(nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderer::ensureTarget() {
  const int w = frame_.width(), h = frame_.height();
  if (target_ && targetW_ == w && targetH_ == h) return true;
  if (target_) SDL_DestroyTexture(target_);
  targetHoldsLast_ = false;
  // In the window's own pixel format: the software renderer then blends into it exactly as into
  // the window, so a pixel drawn again is the pixel drawn whole.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_); window && software_)
    if (Uint32 f = SDL_GetWindowPixelFormat(window); f != SDL_PIXELFORMAT_UNKNOWN) format = f;
  target_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target_) {
    logOnce(LogLevel::Warning, "render",
            std::string("cannot keep the last frame (") + SDL_GetError() +
                "): drawing every frame whole");
    keepFrames_ = false;
    return false;
  }
  targetW_ = w, targetH_ = h;
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
  return true;
}

void SdlRenderer::widenForScaledCopies(DirtyRegion& changed) const {
  // A scaled copy that a changed box would cut is drawn again whole: the box grows over it (and
  // may then cut another).
  const auto& states = frame_.states();
  const auto& verts = frame_.vertices();
  for (int pass = 0; pass < 8; ++pass) {
    bool grew = false;
    for (const DrawCall& c : frame_.calls()) {
      const DrawState& st = states[c.state];
      if (!st.texture) continue;
      bool cut = false, inside = false;
      for (const PixelBox& b : changed.boxes()) {
        const PixelBox common = intersect(b, c.bounds);
        if (common.empty()) continue;
        if (common == c.bounds) inside = true;
        else cut = true;
      }
      if (!cut || inside) continue;
      if (!hasScaledCopy(&verts[c.first], c.count, st.textureWidth, st.textureHeight)) continue;
      changed.add(c.bounds);
      grew = true;
    }
    if (!grew) return;
  }
}

void SdlRenderer::drawBoxes(const DirtyRegion& changed) {
  const Color3 c = frame_.clear();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  drawnPixels_ = 0;
  for (const PixelBox& box : changed.boxes()) {
    const PixelBox b = intersect(box, {0, 0, targetW_, targetH_});
    if (b.empty()) continue;
    SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &r);  // a clear that keeps to the box
    drawnCalls_ = 0;
    replay(&b);
    drawnPixels_ += b.area();
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawChanged(const DirtyRegion& changed, bool intoOutputToo) {
  SDL_SetRenderTarget(renderer_, target_);
  if (!targetHoldsLast_) {
    const Color3 c = frame_.clear();
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    replay(nullptr);
    drawnPixels_ = (long long)targetW_ * targetH_;
  } else {
    drawBoxes(changed);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  targetHoldsLast_ = true;
  if (intoOutputToo) drawBoxes(changed);
}

bool SdlRenderer::outputKeepsItsPixels(const DirtyRegion& changed) {
  // Once trusted, looked at again now and then (a driver may change its mind, say after a resize).
  if (outputKeeps_ == Keeps::No) return false;
  if (outputKeeps_ == Keeps::Yes && ++framesSinceCheck_ < kFramesBetweenChecks) return true;
  framesSinceCheck_ = 0;
  // Before anything is drawn the places about to change must still show the last frame, as the
  // kept picture does (a swapped or cleared buffer shows an older frame or nothing there).
  bool same = true;
  std::vector<uint8_t> a, b;
  long long budget = kMaxPixelsChecked;
  for (const PixelBox& box : changed.boxes()) {
    const PixelBox p = intersect(box, {0, 0, targetW_, targetH_});
    if (p.empty() || budget <= 0) continue;
    SDL_Rect r{p.x0, p.y0, p.x1 - p.x0,
               std::max(1, int(std::min<long long>(p.y1 - p.y0, budget / (p.x1 - p.x0))))};
    budget -= (long long)r.w * r.h;
    a.resize(size_t(r.w) * r.h * 4);
    b.resize(a.size());
    const bool readA = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, a.data(),
                                            r.w * 4) == 0;
    SDL_SetRenderTarget(renderer_, target_);
    const bool readB = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, b.data(),
                                            r.w * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    for (size_t i = 0; same && i < a.size(); i += 4)  // colour only: the output may have no alpha
      same = readA && readB && a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2];
  }
  if (!same) {
    outputKeeps_ = Keeps::No;
    logInfo("render",
            "the window does not keep its pixels between frames: the kept picture is "
            "copied to it whenever something changes");
    return false;
  }
  if (outputKeeps_ == Keeps::Unknown && ++checksPassed_ >= kChecksToTrust)
    outputKeeps_ = Keeps::Yes;
  return true;
}

void SdlRenderer::pushClip(const Rect& designRect) {
  int x0 = int(std::lround(originX_ + designRect.minX() * scale_));
  int x1 = int(std::lround(originX_ + designRect.maxX() * scale_));
  int y0 = int(std::lround(originY_ - designRect.maxY() * scale_));
  int y1 = int(std::lround(originY_ - designRect.minY() * scale_));
  const PixelRect& p = clips_.empty() ? frameRect_ : clips_.back();
  x0 = std::max(x0, p.x);
  y0 = std::max(y0, p.y);
  x1 = std::min(x1, p.x + p.w);
  y1 = std::min(y1, p.y + p.h);
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void SdlRenderer::popClip() {
  if (clips_.empty()) {
    logOnce(LogLevel::Error, "render", "popClip without pushClip");
    return;
  }
  clips_.pop_back();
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
  if (!clips_.empty()) {
    logOnce(LogLevel::Error, "render", "a frame ended with clips still pushed");
    clips_.clear();
  }
  const bool capture = captureNext_;
  captureNext_ = false;
  drewIntoOutput_ = false;
  DirtyRegion changed;
  const bool comparable = keepFrames_ && lastValid_ && !invalidated_ && drawnCalls_ == 0 &&
                          changedPixels(last_, frame_, changed);
  if (comparable && software_ && !changed.empty()) widenForScaledCopies(changed);
  const long long area = (long long)frame_.width() * frame_.height();
  bool present = true;
  // A frame like the last needs nothing drawn, unless it is to be read and only the output
  // (which a present may have spoilt) held it: then it is drawn whole.
  if (comparable && changed.empty() && (!capture || targetHoldsLast_)) {
    outcome_ = FrameOutcome::Unchanged;
    drawnPixels_ = 0;
    present = presentStill_ && targetHoldsLast_;
    if (present) {
      SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
      outputHoldsLast_ = true;
    }
    if (capture) {
      SDL_SetRenderTarget(renderer_, target_);
      lastFrame_ = readOutput();
      SDL_SetRenderTarget(renderer_, nullptr);
    }
  } else {
    if (comparable && !changed.empty() && changed.area() * 2 < area && ensureTarget()) {
      outcome_ = FrameOutcome::Partial;
      // Where the window still shows the last frame, the changed pixels are drawn into it too
      // and the kept picture need not be copied over it: a full-screen copy costs a software
      // rasteriser several times what presenting does. Once the window is trusted to keep its
      // pixels, it is drawn into alone (drawing into a second picture costs the rasteriser a
      // second pass): the kept picture is drawn again, whole, on the frame before each check,
      // which compares the two.
      bool direct;
      if (drawIntoOutput_ && outputHoldsLast_ && outputKeeps_ == Keeps::Yes && !presentStill_ &&
          framesSinceCheck_ + 1 < kFramesBetweenChecks) {
        direct = true;
        if (++framesSinceCheck_ + 1 < kFramesBetweenChecks) {
          drawBoxes(changed);
          targetHoldsLast_ = false;
        } else {
          drawChanged(changed, true);
        }
      } else {
        direct = drawIntoOutput_ && outputHoldsLast_ && targetHoldsLast_ &&
                 outputKeepsItsPixels(changed);
        drawChanged(changed, direct);
      }
      drewIntoOutput_ = direct;
      if (!direct) SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    } else {
      // Changed nearly everywhere (or not comparable): straight to the output.
      outcome_ = FrameOutcome::Whole;
      if (drawnCalls_ > 0) replay(nullptr);  // the rest, after a pixel read mid-frame
      else drawWhole();
      targetHoldsLast_ = false;
      drawnPixels_ = area;
    }
    outputHoldsLast_ = true;
    if (capture) lastFrame_ = readOutput();
  }
  inFrame_ = false;
  invalidated_ = false;
  lastValid_ = true;
  if (present) SDL_RenderPresent(renderer_);
  releaseDoomed();
}

Image SdlRenderer::readOutput() {
  Image img;
  // The kept picture is the output's size.
  if (SDL_GetRendererOutputSize(renderer_, &img.width, &img.height) != 0) return {};
  img.rgba.resize(size_t(img.width) * img.height * 4);
  if (img.rgba.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                               img.rgba.data(), img.width * 4) != 0) {
    logOnce(LogLevel::Warning, "render", std::string("cannot read pixels: ") + SDL_GetError());
    return {};
  }
  return img;
}

Image SdlRenderer::readPixels() {
  if (!inFrame_) return lastFrame_;
  if (drawnCalls_ == 0) drawWhole();
  else replay(nullptr);
  return readOutput();
}

Color4 SdlRenderer::readPixel(int x, int y) {
  if (!inFrame_) return {0, 0, 0, 255};
  if (drawnCalls_ == 0) drawWhole();
  else replay(nullptr);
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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                      image.width, image.height, 32,
                                                      image.width * 4, SDL_PIXELFORMAT_RGBA32);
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
