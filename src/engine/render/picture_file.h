// Loading a picture file for either backend, refusing before decoding one whose header claims
// more pixels than any picture of the game has (a damaged or hostile file would take the memory).
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace eng {

constexpr int64_t kMaxPictureSide = 8192;               // what a texture can hold on most GPUs
constexpr int64_t kMaxPicturePixels = 4096LL * 4096LL;  // 64 MiB decoded

// The size a PNG or JPEG file's header states, without decoding; false for another format or a
// header that cannot be read.
bool pictureHeaderSize(const std::string& path, int64_t* width, int64_t* height);

// Decodes the picture at the asset path into a surface the caller frees; null with one log line
// (per path) when it is missing, cannot be decoded or claims too many pixels.
SDL_Surface* loadPictureSurface(const std::string& assetPath);

}  // namespace eng
