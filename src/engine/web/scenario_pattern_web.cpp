// The browser's ~ matching: no thread to give a deep stack, and none needed, since the
// browser's C++ library matches without recursing per character; texts keep the desktop's limit.
#include <exception>

#include "engine/scenario_pattern.h"

namespace eng {
namespace {
constexpr size_t kMaxMatchBytes = 256 * 1024;
}  // namespace

std::string matchWhole(const std::regex& pattern, const std::string& text, bool& matched) {
  if (text.size() > kMaxMatchBytes)
    return "a text of " + std::to_string(text.size()) + " bytes, more than ~ matches (" +
           std::to_string(kMaxMatchBytes) + ")";
  try {
    matched = std::regex_match(text, pattern);
  } catch (const std::exception&) {
    return "a text the pattern is too complex to match";
  }
  return "";
}

}  // namespace eng
