/*
 * Draws integers and reals from one process-wide generator, which seeds itself from
 * std::random_device at the first draw unless a fixed seed was set before.
 */
#include "engine/random.h"

namespace eng {
namespace {
bool gSeeded = false;
std::mt19937 gEngine;
}  // namespace

std::mt19937& randomEngine() {
  if (!gSeeded) {
    std::random_device rd;
    gEngine.seed(rd());
    gSeeded = true;
  }
  return gEngine;
}

void seedRandom(uint32_t seed) {
  gEngine.seed(seed);
  gSeeded = true;
}

int randomInt(int lo, int hi) {
  if (hi < lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(randomEngine());
}

double randomReal(double lo, double hi) {
  // Written this way round so a NaN bound also returns lo.
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<double>(lo, hi)(randomEngine());
}

}  // namespace eng
