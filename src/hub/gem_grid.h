// What the two gem panels (choice and combining) share: free gems grouped by picture, and the
// layers that pop up from the middle of the screen.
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

// A layer named `name` the size of the screen that grows from `fromScale` to 1 in `seconds`
// around the screen's centre; its children use screen units. The caller adds it.
eng::NodePtr makePopLayer(const std::string& name, eng::Size visible, float fromScale, float seconds);

}  // namespace hub
