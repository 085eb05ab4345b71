// Where packed pictures are: the index the asset generator writes beside its atlas pages, read
// once. A picture's asset name stays its key; the renderer draws it from its page's region. Any
// picture not listed loads from its own file as before.
//
// The file: one "page PATH" line per page (an asset path), then one line per picture on it:
// NAME, then the region's x, y, width and height in pixels, tab-separated.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/dirty_region.h"

namespace eng {

struct AtlasRegion {
  std::string page;  // asset path of the page picture
  PixelBox box;      // the picture's own pixels on it (the extruded edge lies around it)
};

class AtlasIndex {
 public:
  // The asset path the index is read from, relative to the asset root.
  static constexpr const char* kPath = "atlas/index.txt";
  // Reads the index text; a malformed line is skipped with one log line naming it.
  void parse(const std::string& text);
  const AtlasRegion* find(const std::string& assetPath) const;
  size_t size() const { return regions_.size(); }
  bool empty() const { return regions_.empty(); }

 private:
  std::map<std::string, AtlasRegion> regions_;
};

}  // namespace eng
