// Times as the game shows and compares them, in whole seconds.
#pragma once

#include <cstdint>
#include <string>

namespace time_text {

// "hh:mm:ss" (hours grow past two digits); a negative time shows as 00:00:00.
std::string hoursMinutesSeconds(int64_t seconds);
// True when more than `seconds` have passed since start (seconds since 1970) on the wall clock.
bool moreThanPassed(int64_t start, int64_t seconds);

}  // namespace time_text
