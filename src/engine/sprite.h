// A picture node: a texture loaded by asset path, drawn as two textured triangles with the full
// world transform, tinted and faded per vertex. A missing picture leaves a valid node that draws
// nothing (content size 0); the renderer logs the path once.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/render/renderer.h"

namespace eng {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
 public:
  // Loads through currentRenderer(); content size = picture pixels / content-scale factor.
  static SpritePtr create(const std::string& assetPath);
  // A flat quad of the given size and colour (no picture); colour alpha multiplies opacity.
  static SpritePtr createSolid(Size size, Color4 color);
  Sprite();

  // Changes the picture; the content size follows it (0 when missing).
  void setTexture(const std::string& assetPath);
  void setTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return texture_; }
  const std::string& getTexturePath() const { return path_; }
  // Shows only part of the picture: pixels, origin at the picture's top-left, y down.
  void setTextureRect(const Rect& pixelRect);
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  BlendMode getBlendMode() const { return blend_; }
  // Drawn on whole output pixels (see Renderer::drawTrianglesOnPixels): for a picture that
  // drifts too slowly for its sub-pixel steps to be seen, such as a slowly scrolling background.
  void setOnWholePixels(bool on) { onWholePixels_ = on; }
  bool isOnWholePixels() const { return onWholePixels_; }

  void draw(Renderer& r, const Affine& world, const Color4& tint) override;
  std::string typeName() const override { return "Sprite"; }

 private:
  TexturePtr texture_;
  std::string path_;
  Rect texRect_;  // pixels; empty size = the whole picture
  bool solid_ = false;
  Color4 solidColor_;
  BlendMode blend_ = BlendMode::Alpha;
  bool onWholePixels_ = false;
};

// Draws a texture (or a flat quad when tex is null) over the rectangle (0,0)-(size) of `world`.
// uv covers [u0,u1] x [v0,v1] (v = 0 at the top row); flipX mirrors it. Shared by picture nodes.
void drawTexturedQuad(Renderer& r, const Texture* tex, const Affine& world, Size size,
                      const Color4& color, bool flipX, float u0 = 0, float v0 = 0, float u1 = 1,
                      float v1 = 1, BlendMode blend = BlendMode::Alpha, bool onWholePixels = false);

}  // namespace eng
