/*
 * Reads the size a picture claims from the start of its file, and decodes the file only if that
 * size is within the limits. loadPictureSurface resolves the asset path, asks pictureHeaderSize,
 * then hands the file to SDL_image. A header that cannot be read is no refusal, since SDL_image
 * knows more formats than the two read here.
 */
#include "engine/render/picture_file.h"

#include <SDL_image.h>

#include <fstream>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"

namespace eng {
namespace {
// Both formats store numbers high byte first; the shifts give the same value on any host. The
// casts keep a top byte of 0x80 or more from shifting into the sign bit of an int.
uint32_t be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t be16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }
}  // namespace

bool pictureHeaderSize(const std::string& path, int64_t* width, int64_t* height) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b(64 * 1024);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // A file shorter than the buffer puts the stream in a failed state, but gcount still tells how
  // many bytes came. A file that did not open gives 0 and matches neither format.
  const size_t n = static_cast<size_t>(in.gcount());
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // After the 8-byte signature come a chunk's 4-byte length and 4-byte type, which puts IHDR at
  // 12, the width at 16 and the height at 20.
  if (n >= 24 && std::equal(kPng, kPng + 8, b.begin()) &&
      std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
    *width = be32(&b[16]);
    *height = be32(&b[20]);
    return true;
  }
  if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Walk the segments to the first start-of-frame marker (C0-CF but C4, C8, CC).
    for (size_t i = 2; i + 9 < n;) {
      if (b[i] != 0xFF) return false;
      unsigned char marker = b[i + 1];
      if (marker == 0xFF) {
        // Extra 0xFF bytes may pad the space before a marker, so step over one at a time.
        ++i;
        continue;
      }
      size_t length = be16(&b[i + 2]);
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        *height = be16(&b[i + 5]);
        *width = be16(&b[i + 7]);
        return true;
      }
      // The length counts its own two bytes but not the marker's two: a segment at 2 with length
      // 16 puts the next at 20.
      if (length < 2) return false;
      i += 2 + length;
    }
  }
  return false;
}

SDL_Surface* loadPictureSurface(const std::string& assetPath) {
  std::string full = assetFullPath(assetPath);
  if (full.empty()) {
    logOnce(LogLevel::Warning, "render", "cannot load picture \"" + assetPath + "\"");
    return nullptr;
  }
  int64_t w = 0, h = 0;
  // The sides are tested before the product, which could overflow 64 bits for two huge header
  // values. 8192 x 8192 passes the side limits but is refused for its 67108864 pixels.
  if (pictureHeaderSize(full, &w, &h) &&
      (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)) {
    logOnce(LogLevel::Warning, "render",
            "refusing picture \"" + assetPath + "\": its header claims " + std::to_string(w) +
                " x " + std::to_string(h) + " pixels, more than a picture may have");
    return nullptr;
  }
  SDL_Surface* surface = IMG_Load(full.c_str());
  if (!surface) logOnce(LogLevel::Warning, "render", "cannot load picture \"" + assetPath + "\"");
  return surface;
}

}  // namespace eng
