// The atlas pages: the pictures of each family packed onto a few large pages, so that a screen
// draws from a handful of textures. Each picture keeps its own file too; the index names each
// by its asset path with its place on its page. Around every picture its edge pixels are
// repeated (kExtrude of them), so that filtering at its border reads its own edge, as it would
// from its own file. Pixels are copied as decoded from the picture's PNG, unchanged.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "assetgen.h"

namespace assetgen {
namespace {

constexpr int kPageSize = 2048;  // what every GLES2 and WebGL device can hold
constexpr int kExtrude = 2;
constexpr int kMaxSide = 1024;  // larger pictures (scene backgrounds) stay alone

struct Picture {
  std::string path;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  int page = -1, x = 0, y = 0;  // where its own pixels land
};

// Which pages a picture goes on: pictures drawn on the same screens share pages.
std::string familyOf(const std::string& path) {
  if (path.rfind("img/kata/", 0) == 0) return "kata";
  if (path.rfind("img/mons/", 0) == 0) return "mons";
  return "ui";
}

bool packable(const std::string& path) {
  if (path.rfind("img/", 0) != 0 || path.size() < 4 || path.substr(path.size() - 4) != ".png")
    return false;
  // The scene backgrounds and the loading screen are drawn alone, whole-screen.
  return path.rfind("img/bg/", 0) != 0 && path.rfind("img/load/", 0) != 0;
}

void pngWrite(void* ctx, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size);
}

// Bottom-left on a skyline, tallest pictures first: each goes where its top ends lowest (then
// leftmost), on the first page where it fits; a new page when none has room.
struct Skyline {
  struct Step {
    int x, y, w;
  };
  std::vector<Step> steps{{0, 0, kPageSize}};
  // The lowest top for a w x h box, and the x of it; false when it fits nowhere.
  bool find(int w, int h, int& bestX, int& bestY) const {
    bestY = kPageSize + 1;
    for (size_t i = 0; i < steps.size(); ++i) {
      const int x = steps[i].x;
      if (x + w > kPageSize) break;
      int y = 0;
      for (size_t j = i; j < steps.size() && steps[j].x < x + w; ++j) y = std::max(y, steps[j].y);
      if (y + h <= kPageSize && y < bestY) bestY = y, bestX = x;
    }
    return bestY <= kPageSize;
  }
  void place(int x, int y, int w, int h) {
    std::vector<Step> next;
    for (const Step& s : steps) {
      const int s1 = s.x + s.w;
      if (s1 <= x || s.x >= x + w) {
        next.push_back(s);
        continue;
      }
      if (s.x < x) next.push_back({s.x, s.y, x - s.x});
      if (s1 > x + w) next.push_back({x + w, s.y, s1 - x - w});
    }
    next.push_back({x, y + h, w});
    std::sort(next.begin(), next.end(), [](const Step& a, const Step& b) { return a.x < b.x; });
    steps.clear();
    for (const Step& s : next)  // neighbours at one height become one step
      if (!steps.empty() && steps.back().y == s.y && steps.back().x + steps.back().w == s.x)
        steps.back().w += s.w;
      else steps.push_back(s);
  }
};

void pack(std::vector<Picture*>& pics, int& pages) {
  std::sort(pics.begin(), pics.end(), [](const Picture* a, const Picture* b) {
    if (a->h != b->h) return a->h > b->h;
    if (a->w != b->w) return a->w > b->w;
    return a->path < b->path;
  });
  const int first = pages;
  std::vector<Skyline> sky;
  for (Picture* p : pics) {
    const int w = p->w + 2 * kExtrude, h = p->h + 2 * kExtrude;
    int x = 0, y = 0;
    size_t page = 0;
    while (page < sky.size() && !sky[page].find(w, h, x, y)) ++page;
    if (page == sky.size()) {
      sky.emplace_back();
      sky.back().find(w, h, x, y);
    }
    sky[page].place(x, y, w, h);
    p->page = first + int(page), p->x = x + kExtrude, p->y = y + kExtrude;
  }
  pages = first + int(sky.size());
}

}  // namespace

bool writeAtlases(AssetOut& out) {
  std::vector<Picture> pics;
  for (const std::string& path : out.pictures()) {
    if (!packable(path)) continue;
    int w = 0, h = 0, n = 0;
    const std::string file = out.root() + "/" + path;
    uint8_t* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
      std::fprintf(stderr, "assetgen: cannot read %s for the atlas\n", path.c_str());
      return false;
    }
    if (w <= kMaxSide && h <= kMaxSide)
      pics.push_back({path, w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 4)});
    stbi_image_free(data);
  }
  std::map<std::string, std::vector<Picture*>> families;
  for (Picture& p : pics) families[familyOf(p.path)].push_back(&p);
  std::string index =
      "# Packed pictures: \"page PATH\", then NAME x y width height (tab-separated)\n";
  int pages = 0;
  bool ok = true;
  for (auto& [family, list] : families) {
    const int first = pages;
    pack(list, pages);
    for (int page = first; page < pages; ++page) {
      // Only as tall as its pictures need (a power of two, as some devices still want).
      int used = 0;
      for (const Picture* p : list)
        if (p->page == page) used = std::max(used, p->y + p->h + kExtrude);
      int height = 64;
      while (height < used) height *= 2;
      std::vector<uint8_t> px(size_t(kPageSize) * height * 4, 0);
      const std::string name = "atlas/" + family + "-" + std::to_string(page - first) + ".png";
      index += "page " + name + "\n";
      std::vector<const Picture*> on;
      for (const Picture* p : list)
        if (p->page == page) on.push_back(p);
      std::sort(on.begin(), on.end(),
                [](const Picture* a, const Picture* b) { return a->path < b->path; });
      for (const Picture* p : on) {
        for (int y = -kExtrude; y < p->h + kExtrude; ++y) {
          const int sy = std::clamp(y, 0, p->h - 1);
          for (int x = -kExtrude; x < p->w + kExtrude; ++x) {
            const int sx = std::clamp(x, 0, p->w - 1);
            std::copy_n(&p->rgba[(size_t(sy) * p->w + sx) * 4], 4,
                        &px[(size_t(p->y + y) * kPageSize + p->x + x) * 4]);
          }
        }
        index += p->path + "\t" + std::to_string(p->x) + "\t" + std::to_string(p->y) + "\t" +
                 std::to_string(p->w) + "\t" + std::to_string(p->h) + "\n";
      }
      std::vector<uint8_t> bytes;
      if (!stbi_write_png_to_func(pngWrite, &bytes, kPageSize, height, 4, px.data(),
                                  kPageSize * 4)) {
        std::fprintf(stderr, "assetgen: cannot encode %s\n", name.c_str());
        ok = false;
        continue;
      }
      ok = out.saveBytes(name, bytes) && ok;
    }
  }
  ok = out.saveBytes("atlas/index.txt", std::vector<uint8_t>(index.begin(), index.end())) && ok;
  return ok;
}

}  // namespace assetgen
