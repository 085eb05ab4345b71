// The process-wide random engine: one 32-bit Mersenne Twister for the whole game.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The engine itself; seeded from std::random_device at first use unless seedRandom ran.
std::mt19937& randomEngine();
void seedRandom(uint32_t seed);

// Uniform integer in the closed range [lo, hi] (std::uniform_int_distribution).
int randomInt(int lo, int hi);
// Uniform real in the half-open range [lo, hi) (std::uniform_real_distribution<double>, which
// takes two 32-bit outputs per value on this engine).
double randomReal(double lo, double hi);

}  // namespace eng
