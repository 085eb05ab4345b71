// What a run's counts are worth: the chance of a gem and the bonus for that gem's level roll.
#pragma once

#include <cstdint>

namespace minereward {

struct Reward {
  float chance = 0;  // percent, for the percentage roll
  int32_t bonus = 0; // "kGemBonuss" for the gem's level roll, on success
};

// s = hits + 2 x best combo; the chance is s x 0.5 percent and the bonus s x 0.3 truncated.
// Counts below 0 count as 0.
Reward rewardFor(int hits, int bestCombo);

}  // namespace minereward
