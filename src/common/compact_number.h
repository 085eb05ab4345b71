// Big numbers people can read: above seven digits an amount is shown in its language's compact
// form (12.3M, 1,23 Mio., 1234万, 1.23 करोड़), below that as its plain digits. Each language file
// names its units ("numUnits") and its decimal mark ("numDecimal"), so the rules cost a few
// bytes a language. Pure functions: no store, no state.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace compact {

struct Units {
  // (power of ten, text put after the number), in rising order; the text carries its own space
  // where the language wants one ("6: Mio." -> "1,2 Mio.").
  std::vector<std::pair<int, std::string>> units;
  std::string decimal = ".";
};

// Units from a language file's texts: "6:M|9:B|12:T" and "." (see Units). A part that is no
// "power:text" pair, or a power outside 1 to 18, is left out; so is one not above the one before.
Units parseUnits(const std::string& units, const std::string& decimal);

// From this amount on (more than seven digits) the compact form is used.
inline constexpr int64_t kFrom = 10000000;

// The amount as the language shows it: plain digits below kFrom (and when no unit fits),
// otherwise the largest unit it reaches with three significant digits, cut, never rounded up
// (so a balance never looks larger than it is): 12345678 -> "12.3M", 1234567890 -> "1.23B".
// Negative amounts keep their sign.
std::string format(int64_t value, const Units& units);

}  // namespace compact
