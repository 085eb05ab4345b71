// The game's percentage roll, shared by FastCode (getranDom), GemDAO and MonsDAO.
#pragma once

// u in [0, 1) from two outputs of the process-wide Mersenne Twister by the engine's rule,
// u = (first + second * 2^32) * 2^-64 (eng::unitFromOutputs); r = 0.001 + u * 99.99900000001
// in double, then rounded to float; true when r < percent.
bool percentRoll(float percent);
// The same test for a given u (the roll without the draw).
bool percentRollWith(double u, float percent);
