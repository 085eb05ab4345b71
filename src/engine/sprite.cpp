/*
 * Turns a picture or a flat colour into six world-space vertices and hands them to the renderer.
 * Setting a picture derives the node's content size from its pixels, and drawing later stretches
 * the picture, or the chosen part of it, over whatever that size is by then. Setting a texture
 * also ends the flat colour mode.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/director.h"
#include "engine/log.h"

namespace eng {

void drawTexturedQuad(Renderer& r, const Texture* tex, const Affine& world, Size size,
                      const Color4& color, bool flipX, float u0, float v0, float u1, float v1,
                      BlendMode blend, bool onWholePixels) {
  if (color.a == 0 || size.width == 0 || size.height == 0) return;
  // Swapping only u mirrors the picture inside the same corners, so the quad itself does not move.
  if (flipX) std::swap(u0, u1);
  Vec2 bl = world.apply({0, 0}), br = world.apply({size.width, 0});
  Vec2 tr = world.apply({size.width, size.height}), tl = world.apply({0, size.height});
  // Local y is up and v = 0 is the picture's top row.
  Vertex v[6] = {{bl, color, u0, v1}, {br, color, u1, v1}, {tr, color, u1, v0},
                 {bl, color, u0, v1}, {tr, color, u1, v0}, {tl, color, u0, v0}};
  if (onWholePixels) r.drawTrianglesOnPixels(tex, v, 6, blend);
  else r.drawTriangles(tex, v, 6, blend);
}

SpritePtr Sprite::create(const std::string& assetPath) {
  auto s = std::make_shared<Sprite>();
  s->setTexture(assetPath);
  return s;
}

SpritePtr Sprite::createSolid(Size size, Color4 color) {
  auto s = std::make_shared<Sprite>();
  s->solid_ = true;
  s->solidColor_ = color;
  s->setContentSize(size);
  return s;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& assetPath) {
  path_ = assetPath;
  Renderer* r = currentRenderer();
  // Without a renderer the path is still kept, but the texture becomes null and the content size
  // 0.
  if (!r) logOnce(LogLevel::Warning, "sprite", "no renderer to load " + assetPath);
  setTexture(r ? r->texture(assetPath) : nullptr);
}

void Sprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  solid_ = false;
  // The old part belonged to the old picture, so setTextureRect has to be called after the texture
  // is set.
  texRect_ = {};
  float f = director().getContentScaleFactor();
  if (texture_) setContentSize({texture_->pixelWidth() / f, texture_->pixelHeight() / f});
  else setContentSize({0, 0});
}

void Sprite::setTextureRect(const Rect& pixelRect) {
  texRect_ = pixelRect;
  float f = director().getContentScaleFactor();
  setContentSize({pixelRect.size.width / f, pixelRect.size.height / f});
}

void Sprite::draw(Renderer& r, const Affine& world, const Color4& tint) {
  Size size = getContentSize();
  if (solid_) {
    // Each channel is scaled by tint / 255: 255 leaves it as it is, and 128 with a tint of 128
    // gives 16384 / 255 = 64.
    Color4 c{static_cast<uint8_t>(unsigned(solidColor_.r) * tint.r / 255),
             static_cast<uint8_t>(unsigned(solidColor_.g) * tint.g / 255),
             static_cast<uint8_t>(unsigned(solidColor_.b) * tint.b / 255),
             static_cast<uint8_t>(unsigned(solidColor_.a) * tint.a / 255)};
    drawTexturedQuad(r, nullptr, world, size, c, false, 0, 0, 1, 1, blend_);
    return;
  }
  if (!texture_) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // Pixels become fractions of the picture: x = 32 and width 64 in a picture 256 wide give u from
  // 0.125 to 0.375.
  if (texRect_.size.width > 0 && texRect_.size.height > 0) {
    float w = static_cast<float>(texture_->pixelWidth()),
          h = static_cast<float>(texture_->pixelHeight());
    u0 = texRect_.origin.x / w;
    v0 = texRect_.origin.y / h;
    u1 = (texRect_.origin.x + texRect_.size.width) / w;
    v1 = (texRect_.origin.y + texRect_.size.height) / h;
  }
  drawTexturedQuad(r, texture_.get(), world, size, tint, isFlippedX(), u0, v0, u1, v1, blend_,
                   onWholePixels_);
}

}  // namespace eng
