// The game's percentage roll, shared by FastCode (getranDom), GemDAO and MonsDAO.
#pragma once

#include <cstdint>

// u in [0, 1) from two outputs of the process-wide Mersenne Twister, u = (first + second *
// 2^32) * 2^-64 (what std::uniform_real_distribution<double> makes of them); r = 0.001 + u *
// 99.99900000001 in double, then rounded to float; true when r < percent.
bool percentRoll(float percent);
// The same test for a given u (the roll without the draw).
bool percentRollWith(double u, float percent);
// u from two engine outputs, as above; never 1.
double unitFromTwoOutputs(uint32_t first, uint32_t second);
