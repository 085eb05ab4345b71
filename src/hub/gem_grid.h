// What the two gem panels (choice and combining) share: free gems grouped by picture.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

class GemDAO;

namespace hub {

// All free gems of one picture (one kind and level): the first id in list order and how many.
struct GemGroup {
  std::string firstId;
  std::string picture;
  int count = 0;
};

// The gems of `ids` not in `socketed`, grouped by picture in order of first appearance. Ids
// without a whole record are left out (one log line).
std::vector<GemGroup> groupFreeGems(const GemDAO& gems, const std::vector<std::string>& ids,
                                    const std::vector<std::string>& socketed);

// One gem as its panels show it: its picture and "name\neffect" of its kind and level. A record
// that is not whole names no kind: its text lines stay empty.
struct GemFace {
  std::string picture;
  std::string text;
};
GemFace describeGem(const GemDAO& gems, const std::string& id);

}  // namespace hub
