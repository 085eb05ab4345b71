#include "engine/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace eng {
namespace {

struct FontKey {
  std::string path;
  int pointSize;
  int hdpi, vdpi;  // 72 = one pixel per point; unequal under the exact fit's unequal factors
  bool devanagari;
  int outline;  // pixels of rim the font draws around its glyphs (0: the plain glyphs)
  // Spelled out: some standard libraries have no operator<=> for std::string to default from.
  bool operator<(const FontKey& o) const {
    return std::tie(path, pointSize, hdpi, vdpi, devanagari, outline) <
           std::tie(o.path, o.pointSize, o.hdpi, o.vdpi, o.devanagari, o.outline);
  }
};

// nullptr remembers a font that cannot be opened. Never destroyed: fonts still open at exit stay
// reachable (and are not closed after SDL_ttf may have shut down).
std::map<FontKey, TTF_Font*>& fonts() {
  static auto* cache = new std::map<FontKey, TTF_Font*>;
  return *cache;
}

// A font at a size and resolution, set up for the text's script.
TTF_Font* font(const std::string& assetPath, int pointSize, int hdpi, int vdpi, bool devanagari,
               int outline = 0) {
  FontKey key{assetPath, pointSize, hdpi, vdpi, devanagari, outline};
  auto it = fonts().find(key);
  if (it != fonts().end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logOnce(LogLevel::Error, "label", std::string("cannot start SDL_ttf: ") + TTF_GetError());
    return nullptr;
  }
  std::string full = assetFullPath(assetPath);
  TTF_Font* f = full.empty()
                    ? nullptr
                    : TTF_OpenFontDPI(full.c_str(), pointSize, unsigned(hdpi), unsigned(vdpi));
  if (!f) {
    logOnce(LogLevel::Warning, "label", "cannot open font \"" + assetPath + "\"");
  } else {
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    // HarfBuzz guesses most scripts, but forms Devanagari conjuncts only when told.
    if (devanagari) TTF_SetFontScriptName(f, "Deva");
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  fonts().emplace(key, f);
  return f;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

// Pixel size of the text block: widest line, and one line skip per line after the first.
// TTF_SizeUTF8 measures one line (it does not break at "\n"), hence line by line.
void measure(TTF_Font* f, const std::vector<std::string>& lines, int& width, int& height) {
  width = 0;
  for (const auto& line : lines) {
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) width = std::max(width, w);
  }
  height = width > 0 ? TTF_FontHeight(f) + int(lines.size() - 1) * TTF_FontLineSkip(f) : 0;
}

int roundedSize(float size) { return std::max(1, int(std::lround(size))); }


// Adds a rendered line's coverage into a plane of width w (keeping the larger value), its top-left
// at (x0, y0). The alpha is read straight from the line's 32-bit pixels: converting the surface
// first cost as much as the glyphs themselves.
void blitCoverage(SDL_Surface* line, std::vector<uint8_t>& plane, int w, int h, int x0, int y0) {
  if (line->format->BytesPerPixel != 4 || line->format->Amask == 0) {  // not what SDL_ttf gives
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(line);
    if (!(line = rgba)) return;
  }
  const SDL_PixelFormat* fmt = line->format;
  if (SDL_MUSTLOCK(line) && SDL_LockSurface(line) != 0) {
    SDL_FreeSurface(line);
    return;
  }
  const Uint32 amask = fmt->Amask;
  const int ashift = fmt->Ashift;
  const int xa = std::max(0, -x0), xb = std::min(line->w, w - x0);
  for (int y = std::max(0, -y0); y < line->h && y0 + y < h; ++y) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(line->pixels) +
                                                      y * line->pitch);
    uint8_t* row = plane.data() + size_t(y0 + y) * w;
    for (int x = xa; x < xb; ++x)
      row[x0 + x] = std::max(row[x0 + x], uint8_t((src[x] & amask) >> ashift));
  }
  if (SDL_MUSTLOCK(line)) SDL_UnlockSurface(line);
  SDL_FreeSurface(line);
}

// The fonts sized by their ink: the reference each matches and, once measured, the factor.
struct InkMatch {
  std::string reference;
  float factor = 0;  // 0: not measured yet
};
std::map<std::string, InkMatch>& inkMatches() {
  static auto* matches = new std::map<std::string, InkMatch>;
  return *matches;
}

// Height in pixels of the ink of a digit and a capital at a large size (0 when nothing draws).
int referenceInkHeight(const std::string& fontPath) {
  constexpr int kMeasureSize = 100;
  TTF_Font* f = font(fontPath, kMeasureSize, 72, 72, false);
  if (!f) return 0;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, "0H", SDL_Color{255, 255, 255, 255});
  if (!raw) return 0;
  std::vector<uint8_t> plane(size_t(raw->w) * raw->h, 0);
  const int w = raw->w, h = raw->h;
  blitCoverage(raw, plane, w, h, 0, 0);  // frees the surface
  int top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (plane[size_t(y) * w + x] >= 128) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        break;
      }
  return bottom < top ? 0 : bottom - top + 1;
}

// The resolution a font is opened at for `dpi`: an ink-matched font is scaled by its factor here
// rather than in its whole points, which would round its size by up to half a point.
int dpiFor(const std::string& fontPath, int dpi) {
  return std::max(1, int(std::lround(float(dpi) * Label::inkScale(fontPath))));
}

}  // namespace

bool hasDevanagari(const std::string& utf8) {
  // U+0900..U+097F is E0 A4 80 .. E0 A5 BF in UTF-8.
  for (size_t i = 0; i + 1 < utf8.size(); ++i) {
    if (uint8_t(utf8[i]) == 0xE0 && (uint8_t(utf8[i + 1]) == 0xA4 || uint8_t(utf8[i + 1]) == 0xA5))
      return true;
  }
  return false;
}

LabelPtr Label::create(const std::string& text, const std::string& fontPath, float fontSize,
                       Color3 color) {
  auto label = std::make_shared<Label>();
  label->text_ = text;
  label->fontPath_ = fontPath;
  label->fontSize_ = fontSize;
  label->setColor(color);
  label->remeasure();
  return label;
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  remeasure();
}

void Label::setFontPath(const std::string& fontPath) {
  if (fontPath == fontPath_) return;
  fontPath_ = fontPath;
  remeasure();
}

void Label::setFontSize(float fontSize) {
  if (fontSize == fontSize_) return;
  fontSize_ = fontSize;
  remeasure();
}

void Label::setOutline(Color3 color, float width) {
  width = std::max(0.0f, width);
  if (width == outlineWidth_ && color == outlineColor_) return;
  outlineWidth_ = width;
  outlineColor_ = color;
  dirty_ = true;
}

int Label::lineCount() const { return int(std::count(text_.begin(), text_.end(), '\n')) + 1; }

Size Label::measureText(const std::string& text, const std::string& fontPath, float fontSize) {
  int w = 0, h = 0;
  if (!text.empty() && !fontPath.empty()) {
    // One pixel per design unit: the size is the same whatever the window.
    const int dpi = dpiFor(fontPath, 72);
    if (TTF_Font* f = font(fontPath, roundedSize(fontSize), dpi, dpi, hasDevanagari(text)))
      measure(f, splitLines(text), w, h);
  }
  return {float(w), float(h)};
}

void Label::remeasure() {
  dirty_ = true;
  Node::setContentSize(measureText(text_, fontPath_, fontSize_));
}

bool Label::renderImage(int hdpi, int vdpi, int pad, Image& img) const {
  bool deva = hasDevanagari(text_);
  const int points = roundedSize(fontSize_);
  hdpi = dpiFor(fontPath_, hdpi), vdpi = dpiFor(fontPath_, vdpi);
  TTF_Font* f = font(fontPath_, points, hdpi, vdpi, deva);
  if (!f) return false;
  TTF_Font* rim = pad > 0 ? font(fontPath_, points, hdpi, vdpi, deva, pad) : nullptr;
  auto lines = splitLines(text_);
  int w = 0, h = 0;
  measure(f, lines, w, h);
  if (w <= 0 || h <= 0) return false;
  const int W = w + 2 * pad, H = h + 2 * pad;
  std::vector<uint8_t> ink(size_t(W) * H, 0), outline(rim ? ink.size() : 0, 0);
  const int skip = TTF_FontLineSkip(f);
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(f, lines[n].c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) continue;
    // Lines centred; the rim's bigger picture centred on the glyphs it surrounds.
    int x0 = pad + (w - line->w) / 2, y0 = pad + int(n) * skip, lw = line->w, lh = line->h;
    blitCoverage(line, ink, W, H, x0, y0);
    if (!rim) continue;
    if (SDL_Surface* r = TTF_RenderUTF8_Blended(rim, lines[n].c_str(),
                                                SDL_Color{255, 255, 255, 255}))
      blitCoverage(r, outline, W, H, x0 + (lw - r->w) / 2, y0 + (lh - r->h) / 2);
  }
  // White glyphs over the rim's colour; the vertex colour then tints both.
  img.width = W;
  img.height = H;
  img.rgba.assign(size_t(W) * H * 4, 255);
  const Color3 oc = outlineColor_;
  // Values are never negative, so adding a half and truncating rounds as lround does, without a
  // library call per channel (this loop ran longer than the glyphs' rendering).
  auto rounded = [](float v) { return uint8_t(v + 0.5f); };
  for (size_t i = 0; i < ink.size(); ++i) {
    uint8_t* p = &img.rgba[i * 4];
    if (outline.empty() || ink[i] == 255) {  // plain glyphs, or fully inked: white at that alpha
      p[3] = ink[i];
      continue;
    }
    if ((ink[i] | outline[i]) == 0) {
      p[3] = 0;
      continue;
    }
    float af = ink[i] / 255.0f, ao = std::max(af, outline[i] / 255.0f);
    float a = af + ao * (1 - af);
    p[3] = rounded(a * 255);
    float under = ao * (1 - af);
    p[0] = rounded((255 * af + oc.r * under) / a);
    p[1] = rounded((255 * af + oc.g * under) / a);
    p[2] = rounded((255 * af + oc.b * under) / a);
  }
  return true;
}

Rect Label::inkBounds(float pixelsPerUnit) const {
  Size size = getContentSize();
  int dpi = std::max(1, int(std::lround(72 * pixelsPerUnit)));
  Image img;
  if (size.width <= 0 || size.height <= 0 || !renderImage(dpi, dpi, 0, img)) return {};
  int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] >= 128) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // Pixels to content units (the texture covers the box; rows run downwards).
  float ux = size.width / img.width, uy = size.height / img.height;
  return {{x0 * ux, size.height - (y1 + 1) * uy}, {(x1 + 1 - x0) * ux, (y1 + 1 - y0) * uy}};
}

void Label::draw(Renderer& r, const Affine& world, const Color4& tint) {
  Size size = getContentSize();
  if (size.width <= 0 || size.height <= 0) return;
  // Glyphs drawn at the output's own resolution in x and in y, so they stay sharp at any window
  // size (the font's points become pixels at 72 dpi times the pixel scale).
  int hdpi = std::max(1, int(std::lround(72 * r.pixelsPerUnitX())));
  int vdpi = std::max(1, int(std::lround(72 * r.pixelsPerUnitY())));
  if (dirty_ || hdpi != texHdpi_ || vdpi != texVdpi_ || &r != texRenderer_) {
    dirty_ = false;
    texHdpi_ = hdpi;
    texVdpi_ = vdpi;
    texRenderer_ = &r;
    texture_.reset();
    int pad = outlineWidth_ > 0
                  ? std::max(1, int(std::lround(outlineWidth_ * std::max(hdpi, vdpi) / 72.0f)))
                  : 0;
    Image img;
    if (!renderImage(hdpi, vdpi, pad, img)) return;
    texPad_ = pad * 72.0f / std::max(hdpi, vdpi);
    texture_ = r.createPackedTexture(img);
    renders_++;
  }
  if (!texture_) return;
  if (texPad_ <= 0) {
    drawTexturedQuad(r, texture_.get(), world, size, tint, isFlippedX());
    return;
  }
  // The rim lies outside the box: the quad grows by it on every side.
  Affine out = world * Affine{1, 0, 0, 1, -texPad_, -texPad_};
  drawTexturedQuad(r, texture_.get(), out, {size.width + 2 * texPad_, size.height + 2 * texPad_},
                   tint, isFlippedX());
}

void Label::matchInkHeight(const std::string& fontPath, const std::string& referenceFont) {
  if (fontPath == referenceFont) return;
  inkMatches()[fontPath] = InkMatch{referenceFont, 0};
}

float Label::inkScale(const std::string& fontPath) {
  auto it = inkMatches().find(fontPath);
  if (it == inkMatches().end()) return 1;
  InkMatch& m = it->second;
  if (m.factor == 0) {
    const int own = referenceInkHeight(fontPath), reference = referenceInkHeight(m.reference);
    m.factor = own > 0 && reference > 0 ? float(reference) / float(own) : 1;
  }
  return m.factor;
}

void Label::closeFonts() {
  for (auto& [key, f] : fonts())
    if (f) TTF_CloseFont(f);
  fonts().clear();
}

}  // namespace eng
