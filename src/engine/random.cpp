/*
 * Turns raw 32-bit engine outputs into integers, doubles and floats by fixed arithmetic. The
 * functions that take an engine draw from the caller's, while randomInt and randomReal pass the
 * shared one, which seeds itself on first access unless a seed was given earlier. The shared
 * engine and its flag have no lock, so they are for one thread at a time.
 */
#include "engine/random.h"

#include <cmath>

namespace eng {
namespace {
bool gSeeded = false;
RandomEngine gEngine;

uint32_t output(RandomEngine& engine) { return static_cast<uint32_t>(engine()); }
}  // namespace

RandomEngine& randomEngine() {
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

int uniformInt(RandomEngine& engine, int lo, int hi) {
  if (hi < lo) return lo;
  // Unsigned arithmetic: the span of [INT_MIN, INT_MAX] fits, and the sum wraps back into range.
  const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
  // Adding 1 to this span would wrap n to 0, and every product with it, so the result would be lo
  // each time.
  if (span == UINT32_MAX) return static_cast<int>(static_cast<uint32_t>(lo) + output(engine));
  const uint32_t n = span + 1;
  uint64_t product = uint64_t{output(engine)} * n;
  uint32_t low = static_cast<uint32_t>(product);
  // 2^32 mod n is below n, so a low word of n or more needs no division. For n = 6 the threshold
  // is 4, and only low words 0 to 3 draw again.
  if (low < n) {
    const uint32_t threshold = (0u - n) %
                               n;  // 2^32 mod n: the outputs that would favour some values
    while (low < threshold) {
      product = uint64_t{output(engine)} * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<uint32_t>(lo) + static_cast<uint32_t>(product >> 32));
}

double unitFromOutputs(uint32_t first, uint32_t second) {
  const double u = (double(first) + double(second) * 4294967296.0) * 0x1p-64;
  return u < 1.0 ? u : std::nextafter(1.0, 0.0);
}

double realFromUnit(double u, double lo, double hi) {
  // Two statements, so no compiler fuses them into one multiply-add on one platform only.
  const double scaled = u * (hi - lo);
  const double r = scaled + lo;
  return r < hi ? r : std::nextafter(hi, lo);
}

double uniformReal(RandomEngine& engine, double lo, double hi) {
  if (!(lo < hi)) return lo;
  // Two statements fix which output comes first; as arguments of one call their order would be up
  // to the compiler.
  const uint32_t first = output(engine);
  const uint32_t second = output(engine);
  return realFromUnit(unitFromOutputs(first, second), lo, hi);
}

float uniformFloat(RandomEngine& engine, float lo, float hi) {
  if (!(lo < hi)) return lo;
  // The shift leaves at most 16777215, which a float holds exactly, so u peaks at 1 - 2^-24.
  const float u = static_cast<float>(output(engine) >> 8) * 0x1p-24f;
  const float scaled = u * (hi - lo);
  const float r = scaled + lo;
  return r < hi ? r : std::nextafter(hi, lo);
}

int randomInt(int lo, int hi) { return uniformInt(randomEngine(), lo, hi); }
double randomReal(double lo, double hi) { return uniformReal(randomEngine(), lo, hi); }

}  // namespace eng
