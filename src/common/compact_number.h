// Big numbers people can read: above seven digits an amount is shown in its language's compact
// form (12.3M, 1,23 Mio., 1234万, 1.23 करोड़), below that as its plain digits; where the compact
// form stands for a longer number, the exact one is at hand with the language's digit grouping
// (1,234,567,890, 1.234.567.890, 1,23,45,67,890). Each language file names its units
// ("numUnits"), its decimal mark ("numDecimal") and its grouping ("numGroupMark",
// "numGroupSizes"), so the rules cost a few bytes a language. Pure functions: no store, no state.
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
  // Digit groups from the right: the mark between them and their sizes, the last size repeating
  // ({3} for 1,234,567; {3, 2} for 12,34,567). No mark: no grouping.
  std::string groupMark;
  std::vector<int> groupSizes = {3};
};

// Units from a language file's texts: "6:M|9:B|12:T" and "." (see Units). A part that is no
// "power:text" pair, or a power outside 1 to 18, is left out; so is one not above the one before.
Units parseUnits(const std::string& units, const std::string& decimal);
// The same with the grouping: a mark ("," or a no-break space) and sizes such as "3" or "3|2";
// a size that is no digit from 1 to 9 is left out, and none left means groups of three.
Units parseUnits(const std::string& units, const std::string& decimal, const std::string& groupMark,
                 const std::string& groupSizes);

// From this amount on (more than seven digits) the compact form is used.
inline constexpr int64_t kFrom = 10000000;

// The amount as the language shows it: plain digits below kFrom (and when no unit fits),
// otherwise the largest unit it reaches with three significant digits, cut, never rounded up
// (so a balance never looks larger than it is): 12345678 -> "12.3M", 1234567890 -> "1.23B".
// Negative amounts keep their sign.
std::string format(int64_t value, const Units& units);

// Every digit of the amount, in groups as the language writes them (the sign kept):
// 1234567890 -> "1,234,567,890". What a tooltip shows for a compact form.
std::string exact(int64_t value, const Units& units);

}  // namespace compact
