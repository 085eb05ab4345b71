#include "hub/gem_grid.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "data/gem_dao.h"
#include "data/records.h"
#include "engine/log.h"

namespace hub {

std::vector<GemGroup> groupFreeGems(const GemDAO& gems, const std::vector<std::string>& ids,
                                    const std::vector<std::string>& socketed) {
  // One pass over the gems; the socketed ones and the groups so far are looked up by hash.
  const std::unordered_set<std::string> taken(socketed.begin(), socketed.end());
  std::unordered_map<std::string, size_t> groupOf;  // picture -> index in groups
  std::vector<GemGroup> groups;
  for (const std::string& id : ids) {
    const std::vector<std::string> f = gems.fields(id);
    if (f.size() < kGemFieldCount) {
      // The mine and the combiner always write whole records; a damaged one is left out.
      eng::logOnce(eng::LogLevel::Warning, "hub", "\"" + id + "\" holds no gem record");
      continue;
    }
    if (taken.count(f[kGemId])) continue;
    auto [at, fresh] = groupOf.try_emplace(f[kGemPicture], groups.size());
    if (fresh) groups.push_back({id, f[kGemPicture], 1});
    else ++groups[at->second].count;
  }
  return groups;
}

GemFace describeGem(const GemDAO& gems, const std::string& id) {
  std::vector<std::string> f = gems.fields(id);
  const bool whole = f.size() >= kGemFieldCount;
  f.resize(std::max<size_t>(f.size(), kGemFieldCount));
  const int kind = whole ? codec::fieldToInt(f[kGemKind]) : -1;
  const int level = codec::fieldToInt(f[kGemLevel]);
  return {f[kGemPicture], kit::format("%s\n%s", gems.getGemName(kind, level).c_str(),
                                      gems.getGemString(kind, level).c_str())};
}

}  // namespace hub
