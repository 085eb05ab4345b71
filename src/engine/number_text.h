// Numbers as text the same way on every platform's standard library (some lack std::to_chars
// for double).
#pragma once

#include <string>

namespace eng {

// The shortest text that reads back as exactly this double, as std::to_chars(first, last, v)
// writes it: the fewest significant digits that round-trip (the nearest such when two have as
// few), in fixed notation ("0.001", "1767225600") unless scientific is shorter ("1e-05",
// "1.2345678901234568e+30"); a whole number in fixed notation is written exactly. "inf", "-inf",
// "nan", "-nan", "-0" as the C library spells them.
std::string shortestNumberText(double v);

}  // namespace eng
