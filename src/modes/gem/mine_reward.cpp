/*
 * Turns counts into gem odds: 21 hits and a combo of 10 give 20.5 percent, bonus 12.
 */
#include "modes/gem/mine_reward.h"

#include <algorithm>

#include "common/numbers.h"

namespace minereward {

Reward rewardFor(int hits, int bestCombo) {
  const int64_t s = std::max<int64_t>(0, hits) + 2 * std::max<int64_t>(0, bestCombo);
  return {static_cast<float>(s) * 0.5f, saturateToInt32(static_cast<double>(s) * 0.3)};
}

}  // namespace minereward
