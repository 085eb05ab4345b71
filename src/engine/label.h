// A text node: a TTF font by asset path, a size in design units, lines split at "\n" and centred.
// Shaped by SDL_ttf's HarfBuzz path (the script is chosen from the text). The content size is the
// measured text in design units, the same at every window size; the text is drawn from a texture
// rendered at the renderer's pixel scale in x and y, so it stays crisp. A missing font logs its path once,
// measures 0 x 0 and draws nothing. An outline (a dark rim around every glyph) lets white or
// coloured text read on any picture; it is drawn outside the box and never changes the layout.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/render/renderer.h"

namespace eng {

class Label;
using LabelPtr = std::shared_ptr<Label>;

class Label : public Node {
 public:
  // fontSize in design units (the line height a font of that size has at one pixel per unit).
  // Anchor (0.5, 0.5). The colour is the text colour (the node's tint: actions may change it).
  static LabelPtr create(const std::string& text, const std::string& fontPath, float fontSize,
                         Color3 color = colors::white);
  Label();

  // Each change re-measures at once (layout reads the size right after) and re-renders on the
  // next draw.
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setFontPath(const std::string& fontPath);
  const std::string& getFontPath() const { return fontPath_; }
  void setFontSize(float fontSize);
  float getFontSize() const { return fontSize_; }
  // A rim of `width` design units around every glyph, in `color` (multiplied by the label's
  // colour, so a dark rim stays dark). Width 0 removes it. The box stays the text's own.
  void setOutline(Color3 color, float width);
  float getOutlineWidth() const { return outlineWidth_; }
  Color3 getOutlineColor() const { return outlineColor_; }

  // Line count of the text (1 for an empty one).
  int lineCount() const;
  // The text texture's size in pixels after the last draw (0 before): the content size times
  // the renderer's pixels per unit in x and in y.
  int renderedPixelWidth() const { return texture_ ? texture_->pixelWidth() : 0; }
  int renderedPixelHeight() const { return texture_ ? texture_->pixelHeight() : 0; }
  // How many times the text texture was made (re-render checks in tests).
  int renderCount() const { return renders_; }

  void draw(Renderer& r, const Affine& world, const Color4& tint) override;
  std::string typeName() const override { return "Label"; }

  // The size a label with this text, font and size would have, without making one (0 x 0 for a
  // missing font or empty text).
  static Size measureText(const std::string& text, const std::string& fontPath, float fontSize);
  // Where ink falls: the tight bounds of the glyphs (outline left out) in content units, from
  // the text drawn at `pixelsPerUnit`. Empty for an empty text or a missing font.
  Rect inkBounds(float pixelsPerUnit = 4) const;

  // Sizes every label in `fontPath` by its ink: its point size is scaled so that digits and
  // capitals come out as tall as they do in `referenceFont` at the same size (many CJK and
  // Devanagari fonts draw them small for their size). The ratio is measured once, at the first
  // label in that font afterwards; fonts never named here, the reference among them, keep their
  // sizes. Call before labels in that font are made (those made earlier keep their size until
  // they change).
  static void matchInkHeight(const std::string& fontPath, const std::string& referenceFont);
  // The factor a label's size in that font is multiplied by (1 for a font never matched, or when
  // either font cannot be read).
  static float inkScale(const std::string& fontPath);

  // Closes every cached font (before TTF_Quit, and in tests).
  static void closeFonts();

 private:
  void remeasure();
  // The text's coverage (white, alpha = ink) at hdpi x vdpi, with `pad` pixels of outline room
  // on every side; false when nothing can be drawn.
  bool renderImage(int hdpi, int vdpi, int pad, Image& img) const;

  std::string text_;
  std::string fontPath_;
  float fontSize_ = 12;
  float outlineWidth_ = 0;
  Color3 outlineColor_ = colors::black;
  TexturePtr texture_;
  const Renderer* texRenderer_ = nullptr;
  int texHdpi_ = 0, texVdpi_ = 0;
  float texPad_ = 0;  // outline room around the box in the texture, in content units
  bool dirty_ = true;
  int renders_ = 0;
};

// True when the UTF-8 text holds a Devanagari letter (the shaper needs the script named then).
bool hasDevanagari(const std::string& utf8);

}  // namespace eng
