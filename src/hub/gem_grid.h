// What the two gem panels (choice and combining) share: free gems grouped by picture.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace eng {
class Store;
}

namespace hub {

// All free gems of one picture (one kind and level): the first id in list order and how many.
struct GemGroup {
  std::string firstId;
  std::string picture;
  int count = 0;
};

// The gems of `ids` not in `socketed`, grouped by picture in order of first appearance. Ids
// without a whole record are left out (one log line).
std::vector<GemGroup> groupFreeGems(const eng::Store& store, const std::vector<std::string>& ids,
                                    const std::vector<std::string>& socketed);

}  // namespace hub
