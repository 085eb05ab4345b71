// The fuzzer's mutations: a file changed the ways damage and hostile hands change files (bytes
// flipped, added, cut, repeated; a file cut short; words dropped from a line; lines repeated or
// swapped; a token of the format put anywhere). The same engine state gives the same result.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace fuzz {

// One to four mutations of `input`; `tokens` are words of its format worth putting in (quotes,
// keywords, numbers at their limits).
std::string mutate(const std::string& input, const std::vector<std::string>& tokens,
                   std::mt19937& rng);

}  // namespace fuzz
