// The SDL backend of Renderer: one SDL_Renderer, textured triangles through SDL_RenderGeometry,
// batched by texture and blend mode. Design units keep their proportions: the design area is
// the largest centred rectangle of its shape on the output (y up), bars beside it; nothing is
// drawn into the bars. With SDL's software renderer (headless runs) upright
// rectangles go out as rectangle copies of our own, as SDL's conversion of them is faulty.
//
// Pictures listed in the asset tree's atlas index are drawn from their atlas page, and labels'
// texts are placed in shared pages, so that a screen is a few batches. A frame is taken down
// first and drawn at endFrame: with `keepFrames` the renderer keeps its last picture in a render
// target, draws again only the pixels that differ from the last frame and presents nothing for
// a frame like the last; a frame that changes nearly everywhere is drawn straight to the output.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/atlas_index.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/recorded_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/shelf_packer.h"

#include <SDL.h>

namespace eng {

class SdlTexture;

// One batch as the backend hands it to SDL: the SDL texture (null: flat colour), its size, the
// blend mode, the clip in output pixels and the vertices in output pixels.
struct SdlBatch {
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  BlendMode blend = BlendMode::Alpha;
  SDL_Rect clip{};
  std::vector<SDL_Vertex> vertices;
};

struct SdlRendererOptions {
  bool software = false;  // SDL's software renderer: identical pixels everywhere (headless runs)
  bool vsync = true;      // ask for vsync (only where the renderer has it)
  // Decode pictures on worker threads: texture() hands out the texture at once with its size
  // (read from the file's header), and its pixels arrive a few frames later (see
  // Renderer::pendingTextures). Off: each picture is decoded inside texture().
  bool decodeInBackground = false;
  // Keep the last frame and draw only what changed (see above). Off: every frame is drawn whole.
  bool keepFrames = false;
  // With keepFrames: present a frame like the last anyway (from the kept picture), for a
  // platform that shows garbage when nothing is presented.
  bool presentStillFrames = false;
  // With keepFrames: where the output is found to keep its pixels from one present to the next
  // (checked against the kept picture before it is trusted, and now and then after), changed
  // pixels are drawn straight into it and the kept picture is not copied over it.
  bool drawChangesIntoOutput = true;
};

// How the last finished frame went out.
enum class FrameOutcome {
  Whole,      // drawn whole, straight to the output
  Partial,    // only the changed pixels drawn again, into the kept picture
  Unchanged,  // like the one before: nothing drawn (and nothing presented, unless asked)
};

class SdlRenderer final : public Renderer {
 public:
  // Creates an SDL_Renderer for the window (not owned; it must outlive this object).
  // Returns nullptr and logs one line when SDL cannot make one.
  static std::unique_ptr<SdlRenderer> create(SDL_Window* window, const SdlRendererOptions& options);
  ~SdlRenderer() override;

  TexturePtr texture(const std::string& assetPath) override;
  TexturePtr createTexture(const Image& image) override;
  TexturePtr createPackedTexture(const Image& image) override;
  void trimCache() override;
  int pendingTextures() const override;
  void finishTextures(double budgetSeconds) override;

  int outputWidth() const override;
  int outputHeight() const override;

  void beginFrame(Color3 clear) override;
  void drawTriangles(const Texture* tex, const Vertex* vertices, int count,
                     BlendMode blend = BlendMode::Alpha) override;
  void drawTrianglesOnPixels(const Texture* tex, const Vertex* vertices, int count,
                             BlendMode blend = BlendMode::Alpha) override;
  void pushClip(const Rect& designRect) override;
  void popClip() override;
  void endFrame() override;

  Image readPixels() override;
  // One pixel of the frame being drawn (output pixels from the top left), after everything drawn
  // so far has gone out: it waits for the GPU to finish the frame up to here (the frame is then
  // drawn whole). Black outside the output or between frames.
  Color4 readPixel(int x, int y);
  // The next frame is drawn whole (the window was uncovered or its contents were lost).
  void invalidateFrame() { invalidated_ = true; }
  FrameOutcome lastOutcome() const { return outcome_; }
  // The last frame drew its changes straight into the output (see drawChangesIntoOutput).
  bool lastDrewIntoOutput() const { return drewIntoOutput_; }
  // Pixels drawn again by the last frame (all of them for a whole one).
  long long lastDrawnPixels() const { return drawnPixels_; }
  // The last finished frame's batches, as it sent them (a benchmark's floor sends the same).
  std::vector<SdlBatch> frameBatches() const;
  // Where a texture's pixels are for SDL: the SDL texture (its atlas page for a packed picture),
  // the picture's uv rectangle on it and the texture's size in pixels. False for a texture of
  // another backend and for one that cannot be drawn.
  static bool resolve(const Texture* texture, SDL_Texture*& sdlTexture, float uv[4], int& width,
                      int& height);
  void captureNextFrame() override { captureNext_ = true; }
  RenderStats frameStats() const override { return stats_; }

  // The active clip in output pixels (x, y from the top left); false when none is set.
  bool clipPixels(int& x, int& y, int& w, int& h) const;
  // True when vsync was asked for and the renderer reports it (the frame loop then need not sleep).
  bool hasVsync() const { return vsync_; }
  bool isSoftware() const { return software_; }
  SDL_Renderer* sdl() const { return renderer_; }
  // The SDL texture behind a texture of this backend; nullptr for any other, and for one whose
  // picture is still being decoded.
  static SDL_Texture* sdlTextureOf(const Texture* texture);

 private:
  friend class SdlTexture;
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  SdlRenderer(SDL_Renderer* renderer, bool software, const SdlRendererOptions& options, bool vsync);
  struct CallGroup {
    uint32_t state;
    std::vector<uint32_t> calls;
    PixelBox bounds;
  };
  // The frame's calls from `from` on (those touching `area`, when given) in batches.
  void groupCalls(const PixelBox* area, size_t from, std::vector<CallGroup>& groups) const;
  void replay(const PixelBox* area);
  void drawWhole();
  void drawChanged(const DirtyRegion& changed, bool intoOutputToo);
  void drawBoxes(const DirtyRegion& changed);
  bool outputKeepsItsPixels(const DirtyRegion& changed);
  void widenForScaledCopies(DirtyRegion& changed) const;
  bool ensureTarget();
  void releaseDoomed();
  Image readOutput();  // the pixels of what SDL draws into now (the output or the kept picture)
  void forgetTexture(SDL_Texture* texture);
  TexturePtr loadNow(const std::string& assetPath);
  TexturePtr loadRegion(const std::string& assetPath, const struct AtlasRegion& region);
  // Makes the decoded job's texture (if it is still wanted) and forgets the job.
  void upload(const std::shared_ptr<PictureDecoder::Job>& job);
  void makeReady(SdlTexture& texture);
  PixelBox currentClip() const;
  void addTriangles(const Texture* tex, const Vertex* vertices, int count, BlendMode blend,
                    bool onWholePixels);
  TexturePtr wrap(SDL_Texture* texture, int w, int h);

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  bool vsync_ = false;
  // Textures reach their renderer through this; it reads nullptr once the renderer is gone.
  std::shared_ptr<SdlRenderer*> self_;
  std::map<std::string, TexturePtr> cache_;  // nullptr entries remember missing paths
  std::unique_ptr<PictureDecoder> decoder_;  // with decodeInBackground
  // Textures waiting for their pictures, by decoding job; and jobs finished, not yet uploaded.
  std::vector<std::pair<std::shared_ptr<PictureDecoder::Job>, std::weak_ptr<SdlTexture>>> pending_;
  std::vector<std::shared_ptr<PictureDecoder::Job>> decoded_;
  AtlasIndex atlas_;
  bool atlasRead_ = false;
  // Shared pages for labels' texts: a texture each, and what is taken on it.
  struct TextPage {
    std::shared_ptr<SdlTexture> texture;
    ShelfPacker packer;
  };
  std::vector<std::unique_ptr<TextPage>> textPages_;
  std::vector<std::pair<TextPage*, PixelBox>> placesToFree_;  // freed in a frame: after it

  RecordedFrame frame_, last_;  // the frame being taken down, and the one before
  bool lastValid_ = false;      // last_ is what the output (or the kept picture) shows
  bool invalidated_ = false;
  int drawnCalls_ = 0;             // calls already drawn straight out (a pixel read mid-frame)
  SDL_Texture* target_ = nullptr;  // the kept picture (keepFrames)
  int targetW_ = 0, targetH_ = 0;
  bool targetHoldsLast_ = false;  // the kept picture shows last_
  bool keepFrames_ = false, presentStill_ = false, drawIntoOutput_ = true;
  bool outputHoldsLast_ = false;  // the output (after its last present) shows last_
  bool drewIntoOutput_ = false;
  enum class Keeps { Unknown, Yes, No } outputKeeps_ = Keeps::Unknown;
  static constexpr int kChecksToTrust = 30, kFramesBetweenChecks = 60;
  static constexpr long long kMaxPixelsChecked = 64 * 1024;
  int checksPassed_ = 0, framesSinceCheck_ = 0;
  FrameOutcome outcome_ = FrameOutcome::Whole;
  long long drawnPixels_ = 0;
  std::vector<SDL_Texture*> doomed_;  // textures released during a frame: destroyed after it
  std::vector<CallGroup> groups_;
  std::vector<SDL_Vertex> batch_;
  std::vector<SDL_Vertex> fixed_;  // software renderer: the triangles between rectangle copies
  std::vector<PixelRect> clips_;
  float scale_ = 1;      // pixels per design unit for the running frame
  float originX_ = 0;    // output pixel of design x = 0
  float originY_ = 0;    // output pixel row of design y = 0 (the viewport's bottom)
  PixelRect frameRect_;  // the viewport in whole pixels: every clip stays inside it
  bool inFrame_ = false;
  bool captureNext_ = false;
  Image lastFrame_;
  RenderStats stats_;
};

}  // namespace eng
