// The process-wide random engine: one 32-bit Mersenne Twister for the whole game, and the rules
// that turn its outputs into numbers. The engine's outputs are fixed by the C++ standard, but the
// standard libraries' distributions are not (each library has its own), so every draw goes
// through the rules below: a seed then draws the same numbers on every platform and build.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>

namespace eng {

using RandomEngine = std::mt19937;

// The engine itself; seeded from std::random_device at first use unless seedRandom ran.
RandomEngine& randomEngine();
void seedRandom(uint32_t seed);

// Uniform integer in the closed range [lo, hi]; lo, with no draw, when hi < lo. Unbiased: one
// output x is scaled as (x * n) >> 32 for the n values of the range, and drawn again while the
// low 32 bits of that product fall below 2^32 mod n (so each value has the same share of
// outputs). The whole int range takes the output as it is.
int uniformInt(RandomEngine& engine, int lo, int hi);
// Uniform real in the half-open range [lo, hi) from two outputs (see unitFromOutputs), as
// u * (hi - lo) + lo; a result that rounds up to hi is the largest double below it. lo, with no
// draw, unless lo < hi.
double uniformReal(RandomEngine& engine, double lo, double hi);
// Uniform float in [lo, hi) from one output: its top 24 bits make u in [0, 1) exactly. For
// effects, where the second output buys nothing.
float uniformFloat(RandomEngine& engine, float lo, float hi);

// The items of [first, last) in a uniformly random order (Fisher-Yates over uniformInt), at most
// INT_MAX of them.
template <class It>
void shuffle(RandomEngine& engine, It first, It last) {
  for (auto n = last - first; n > 1; --n) {
    const auto j = uniformInt(engine, 0, static_cast<int>(n - 1));
    if (j != n - 1) std::iter_swap(first + j, first + (n - 1));
  }
}

// The same rules on the process-wide engine.
int randomInt(int lo, int hi);
double randomReal(double lo, double hi);

// The rules on outputs already drawn, for the game's percentage roll and for tests.
// u = (first + second * 2^32) * 2^-64, the sum rounded once to double; never 1 (a sum that
// rounds up to 2^64 gives the largest double below 1).
double unitFromOutputs(uint32_t first, uint32_t second);
// u * (hi - lo) + lo for u in [0, 1), kept below hi.
double realFromUnit(double u, double lo, double hi);

}  // namespace eng
