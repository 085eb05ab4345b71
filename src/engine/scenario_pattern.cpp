#include "engine/scenario_pattern.h"

#include <pthread.h>

#include <exception>

namespace eng {
namespace {

// The regular expression library recurses once per character it matches: a long stored list
// would overflow the main thread's stack. Long texts are matched on a thread with a deep stack,
// and texts too long even for that are not matched at all.
constexpr size_t kInlineMatchBytes = 2048;
constexpr size_t kMaxMatchBytes = 256 * 1024;
constexpr size_t kMatchStackBytes = size_t(1) << 29;  // address space; only what is used is paid

struct MatchJob {
  const std::regex* pattern;
  const std::string* text;
  bool matched = false;
  bool failed = false;
};

void* runMatch(void* arg) {
  auto* job = static_cast<MatchJob*>(arg);
  try {
    job->matched = std::regex_match(*job->text, *job->pattern);
  } catch (const std::exception&) {
    job->failed = true;
  }
  return nullptr;
}

}  // namespace

std::string matchWhole(const std::regex& pattern, const std::string& text, bool& matched) {
  MatchJob job{&pattern, &text};
  if (text.size() > kMaxMatchBytes)
    return "a text of " + std::to_string(text.size()) + " bytes, more than ~ matches (" +
           std::to_string(kMaxMatchBytes) + ")";
  if (text.size() <= kInlineMatchBytes) {
    runMatch(&job);
  } else {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kMatchStackBytes);
    pthread_t thread;
    int started = pthread_create(&thread, &attr, runMatch, &job);
    pthread_attr_destroy(&attr);
    if (started != 0)
      return "a text of " + std::to_string(text.size()) + " bytes and no stack to match it on";
    pthread_join(thread, nullptr);
  }
  if (job.failed) return "a text the pattern is too complex to match";
  matched = job.matched;
  return "";
}

}  // namespace eng
