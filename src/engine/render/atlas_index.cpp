/*
 * Reads the tab-separated index into a map from asset name to page region, which find then looks
 * up. A page line applies to the picture lines after it, so the order of the text matters. Parsing
 * adds to what the map already holds, and a repeated name takes the later entry.
 */
#include "engine/render/atlas_index.h"

#include <charconv>
#include <sstream>

#include "engine/log.h"

namespace eng {

namespace {
bool toInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character it cannot use, so the end check is what rejects
  // "12px".
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

void AtlasIndex::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line, page;
  int number = 0, bad = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("page ", 0) == 0) {
      page = line.substr(5);
      continue;
    }
    std::vector<std::string> f;
    std::string field;
    std::istringstream fields(line);
    while (std::getline(fields, field, '\t')) f.push_back(field);
    int x = 0, y = 0, w = 0, h = 0;
    if (page.empty() || f.size() != 5 || f[0].empty() || !toInt(f[1], x) || !toInt(f[2], y) ||
        !toInt(f[3], w) || !toInt(f[4], h) || x < 0 || y < 0 || w <= 0 || h <= 0) {
      // Only the first bad line of a parse is logged; the count keeps later ones quiet.
      if (bad++ == 0)
        logWarn("render",
                "atlas index line " + std::to_string(number) + " skipped: \"" + line + "\"");
      continue;
    }
    regions_[f[0]] = {page, {x, y, x + w, y + h}};
  }
}

const AtlasRegion* AtlasIndex::find(const std::string& assetPath) const {
  auto it = regions_.find(assetPath);
  return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace eng
