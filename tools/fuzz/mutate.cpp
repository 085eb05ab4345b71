#include "fuzz/mutate.h"

#include <algorithm>
#include <utility>

namespace fuzz {
namespace {

size_t below(std::mt19937& rng, size_t n) {
  return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng);
}

// The line around byte `at`: its first byte and the byte after it (its '\n' or the end).
std::pair<size_t, size_t> lineAround(const std::string& s, size_t at) {
  size_t begin = at == 0 ? std::string::npos : s.rfind('\n', at - 1);
  begin = begin == std::string::npos ? 0 : begin + 1;
  size_t end = s.find('\n', at);
  return {begin, end == std::string::npos ? s.size() : end};
}

// A run of bytes to cut or repeat: mostly short, now and then long.
size_t spanLength(std::mt19937& rng, size_t room) {
  if (room == 0) return 0;
  const size_t most = below(rng, 8) == 0 ? room : std::min<size_t>(room, 16);
  return 1 + below(rng, most);
}

void mutateOnce(std::string& s, const std::vector<std::string>& tokens, std::mt19937& rng) {
  const size_t at = below(rng, s.size() + 1);
  switch (below(rng, 10)) {
    case 0:  // a byte changed, or one bit of it
      if (!s.empty()) {
        const size_t i = below(rng, s.size());
        s[i] = below(rng, 2) ? char(below(rng, 256)) : char(s[i] ^ char(1u << below(rng, 8)));
      }
      break;
    case 1:  // a byte put in
      s.insert(at, 1, char(below(rng, 256)));
      break;
    case 2:  // a run cut out
      s.erase(at, spanLength(rng, s.size() - at));
      break;
    case 3: {  // a run repeated in place, up to a thousand times
      const std::string run = s.substr(at, spanLength(rng, s.size() - at));
      const size_t times = below(rng, 4) == 0 ? 1 + below(rng, 1000) : 1 + below(rng, 3);
      std::string more;
      for (size_t k = 0; k < times && more.size() < (1u << 20); ++k) more += run;
      s.insert(at, more);
      break;
    }
    case 4:  // cut short
      s.resize(at);
      break;
    case 5:  // a token of the format
      if (!tokens.empty()) s.insert(at, tokens[below(rng, tokens.size())]);
      break;
    case 6: {  // the line's last words dropped, down to its first (a command left too short)
      auto [begin, end] = lineAround(s, std::min(at, s.size()));
      std::vector<size_t> spaces;
      for (size_t i = begin; i < end; ++i)
        if (s[i] == ' ') spaces.push_back(i);
      if (!spaces.empty()) {
        const size_t cut = spaces[below(rng, spaces.size())];
        s.erase(cut, end - cut);
      }
      break;
    }
    case 7: {  // a line repeated
      auto [begin, end] = lineAround(s, std::min(at, s.size()));
      s.insert(end, "\n" + s.substr(begin, end - begin));
      break;
    }
    case 8: {  // two lines swapped
      auto a = lineAround(s, std::min(at, s.size()));
      auto b = lineAround(s, below(rng, s.size() + 1));
      if (a.first > b.first) std::swap(a, b);
      if (a.second <= b.first) {
        const std::string first = s.substr(a.first, a.second - a.first);
        const std::string second = s.substr(b.first, b.second - b.first);
        s.replace(b.first, second.size(), first);
        s.replace(a.first, first.size(), second);
      }
      break;
    }
    default: {  // a run copied from elsewhere in the file
      const size_t from = below(rng, s.size() + 1);
      s.insert(at, s.substr(from, spanLength(rng, s.size() - from)));
    }
  }
}

}  // namespace

std::string mutate(const std::string& input, const std::vector<std::string>& tokens,
                   std::mt19937& rng) {
  std::string s = input;
  const size_t count = 1 + below(rng, 4);
  for (size_t k = 0; k < count; ++k) mutateOnce(s, tokens, rng);
  return s;
}

}  // namespace fuzz
