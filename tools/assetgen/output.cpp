/*
 * Writes generated pictures and raw bytes below a root directory and keeps a mutex-guarded tally
 * of the results. Each save method ends in record(), which either lists the path or counts a
 * failure, and the getters hand back sorted copies, so the order in which saves finish does not
 * show. writeManifest turns the list into a text file and has to run after the saves, since it
 * sees only what is recorded by then.
 */
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assetgen.h"

namespace assetgen {
namespace {
// create_directories returns false for a directory that already exists, so success is judged by
// the error code.
bool makeParent(const std::string& file) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  return !ec;
}

// stb hands over the encoded JPEG in pieces, so each call appends to the vector behind ctx.
void jpegWrite(void* ctx, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size);
}
}  // namespace

cairo_surface_t* newSurface(int w, int h) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

void AssetOut::record(const std::string& relPath, bool ok) {
  std::lock_guard lock(mutex_);
  if (!ok) {
    ++failures_;
    std::fprintf(stderr, "assetgen: cannot write %s\n", relPath.c_str());
    return;
  }
  files_.push_back(relPath);
  auto ext = std::filesystem::path(relPath).extension();
  if (ext == ".png" || ext == ".jpg") pictures_.push_back(relPath);
}

bool AssetOut::savePng(cairo_surface_t* surface, const std::string& relPath) {
  std::string file = root_ + "/" + relPath;
  cairo_surface_flush(surface);
  bool ok = makeParent(file) &&
            cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  record(relPath, ok);
  return ok;
}

bool AssetOut::saveJpeg(cairo_surface_t* surface, const std::string& relPath, int quality) {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // cairo ARGB32 is premultiplied, native-endian (BGRA in memory here); JPEG has no alpha,
      // so composite over black.
      const uint8_t* px = data + y * stride + x * 4;
      uint8_t* o = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // With B, G, R, A in memory, px[2] is red. White at half alpha is stored as 128 in all four
      // bytes and comes out as mid grey.
      o[0] = px[2];
      o[1] = px[1];
      o[2] = px[0];
    }
  }
  std::vector<uint8_t> bytes;
  bool ok = stbi_write_jpg_to_func(jpegWrite, &bytes, w, h, 3, rgb.data(), quality) != 0;
  if (!ok) {
    record(relPath, false);
    return false;
  }
  std::string file = root_ + "/" + relPath;
  std::ofstream f;
  if (makeParent(file)) f.open(file, std::ios::binary);
  ok = f && f.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
  record(relPath, ok);
  return ok;
}

bool AssetOut::saveBytes(const std::string& relPath, const std::vector<uint8_t>& bytes) {
  std::string file = root_ + "/" + relPath;
  std::ofstream f;
  if (makeParent(file)) f.open(file, std::ios::binary);
  bool ok = f && f.write(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<std::streamsize>(bytes.size()));
  record(relPath, ok);
  return ok;
}

std::vector<std::string> AssetOut::pictures() const {
  std::lock_guard lock(mutex_);
  auto list = pictures_;
  std::sort(list.begin(), list.end());
  return list;
}

std::vector<std::string> AssetOut::files() const {
  std::lock_guard lock(mutex_);
  auto list = files_;
  std::sort(list.begin(), list.end());
  // unique removes only neighbouring repeats, so it relies on the sort: b, a, b becomes a, b, b
  // and then a, b.
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

bool writeManifest(const AssetOut& out, const std::string& file) {
  std::string text;
  for (const auto& f : out.files()) text += f + "\n";
  {
    std::ifstream in(file, std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Testing the stream tells a missing manifest from an empty one; an identical file is left
    // alone and keeps its timestamp.
    if (in && old == text) return true;
  }
  // The new text goes to a sibling file that is then renamed over the old one, so a failed write
  // leaves the old manifest whole.
  std::string tmp = file + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    if (!(o << text) || !o.flush()) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec)
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", file.c_str(), ec.message().c_str());
  return !ec;
}

}  // namespace assetgen
