// Whole-text matching of the scenario's ~ patterns (ECMAScript regular expressions), safe for
// texts far longer than the main thread's stack would allow.
#pragma once

#include <regex>
#include <string>

namespace eng {

// Does the pattern match the whole text? "" with the answer in `matched`, else why it could
// not be decided (a text over 256 KiB, no thread to match on, a pattern too complex).
std::string matchWhole(const std::regex& pattern, const std::string& text, bool& matched);

}  // namespace eng
