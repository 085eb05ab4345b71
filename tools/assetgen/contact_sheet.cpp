// The contact sheet: every picture written this run on one labelled grid, over a checkerboard so
// transparent parts and light pictures show.
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "assetgen.h"
#include "paint.h"

namespace assetgen {
namespace {
constexpr int kCols = 14, kCellW = 150, kCellH = 140, kThumbH = 112, kPad = 6;
const char* kLabelFont = "DejaVu Sans:style=Bold";

// Loads a PNG or JPEG as a cairo surface; null when it cannot be read.
cairo_surface_t* loadPicture(const std::string& file) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) return nullptr;
  cairo_surface_t* s = newSurface(w, h);
  cairo_surface_flush(s);
  unsigned char* dst = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
      unsigned a = p[3];
      auto* o = reinterpret_cast<uint32_t*>(dst + y * stride) + x;
      // cairo wants premultiplied native-endian ARGB.
      *o = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
    }
  }
  cairo_surface_mark_dirty(s);
  stbi_image_free(px);
  return s;
}
}  // namespace

// A cell position on the grid; long pictures (blades) get a span of two cells to stay legible.
struct Cell {
  int col, row, span;
};

bool drawContactSheet(const AssetOut& out, const std::string& file) {
  using namespace paint;
  std::vector<std::string> pictures = out.pictures();
  std::vector<cairo_surface_t*> loaded;
  std::vector<Cell> cells;
  int col = 0, row = 0;
  for (const std::string& rel : pictures) {
    cairo_surface_t* pic = loadPicture(out.root() + "/" + rel);
    int span = 1;
    if (pic && cairo_image_surface_get_width(pic) > 3 * cairo_image_surface_get_height(pic))
      span = 2;
    if (col + span > kCols) {
      col = 0;
      ++row;
    }
    loaded.push_back(pic);
    cells.push_back({col, row, span});
    col += span;
  }
  int rows = row + 1;
  Canvas sheet(kCols * kCellW, rows * kCellH);
  cairo_t* cr = sheet.cr;
  setColor(cr, rgb(0x2a2420));
  cairo_paint(cr);
  int bad = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    double cx = static_cast<double>(cells[i].col) * kCellW,
           cy = static_cast<double>(cells[i].row) * kCellH;
    double cellW = static_cast<double>(cells[i].span) * kCellW;
    double bx = cx + kPad, by = cy + kPad, bw = cellW - 2 * kPad, bh = kThumbH - kPad;
    // Checkerboard behind the thumbnail.
    for (int ty = 0; ty * 8 < bh; ++ty)
      for (int tx = 0; tx * 8 < bw; ++tx) {
        setColor(cr, (tx + ty) % 2 ? rgb(0x9a9a9a) : rgb(0x6a6a6a));
        cairo_rectangle(cr, bx + tx * 8, by + ty * 8, std::min(8.0, bw - tx * 8),
                        std::min(8.0, bh - ty * 8));
        cairo_fill(cr);
      }
    cairo_surface_t* pic = loaded[i];
    if (pic) {
      double pw = cairo_image_surface_get_width(pic), ph = cairo_image_surface_get_height(pic);
      double k = std::min(bw / pw, bh / ph);
      cairo_save(cr);
      cairo_translate(cr, bx + (bw - pw * k) / 2, by + (bh - ph * k) / 2);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, pic, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(pic);
    } else {
      ++bad;
      std::fprintf(stderr, "assetgen: contact sheet cannot read %s\n", pictures[i].c_str());
      setColor(cr, rgb(0xff0000));
      cairo_rectangle(cr, bx, by, bw, bh);
      cairo_fill(cr);
    }
    // The path without "img/", shortened from the left to fit.
    std::string label = pictures[i].rfind("img/", 0) == 0 ? pictures[i].substr(4) : pictures[i];
    while (label.size() > 4 && textWidth(kLabelFont, 11, label) > bw) label = "…" + label.substr(4);
    textPath(cr, kLabelFont, 11, label, cx + cellW / 2, cy + kThumbH + 14, 0.5);
    setColor(cr, rgb(0xf2e6d0));
    cairo_fill(cr);
  }
  bool ok = cairo_surface_write_to_png(sheet.surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  if (!ok) std::fprintf(stderr, "assetgen: cannot write the contact sheet %s\n", file.c_str());
  return ok && bad == 0;
}

}  // namespace assetgen
