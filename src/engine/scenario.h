// Scenario files: recorded play driven through the real input dispatch on the simulated clock.
// One command a line, '#' comments, strings in double quotes, `repeat N` ... `end` blocks.
// See DESIGN.md for the language; `parseScenario` checks every line before anything runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

struct ScenarioCommand {
  int line = 0;                        // 1-based line in the file
  std::vector<std::string> words;      // the command and its arguments, quotes removed
  std::vector<ScenarioCommand> body;   // the lines of a repeat block
  int count = 0;                       // repeat count
};

struct ScenarioScript {
  std::vector<ScenarioCommand> commands;
  std::string error;  // "line N: ..." when the script cannot be parsed; commands empty then
};

// Parses a whole script. Never throws; on a bad line `error` names it.
ScenarioScript parseScenario(const std::string& text);

// What the runner needs from the running game beyond the engine's own singletons (director,
// store, clock, random): the desktop entry supplies these over the platform layer.
struct ScenarioHooks {
  std::function<void(double seconds)> advance;            // runs frames of 1/60 s
  std::function<void(int phase, Vec2 design)> touch;      // 0 began, 1 moved, 2 ended
  std::function<void()> keyBack;
  std::function<void(const std::string&)> typeText;       // into the focused text box
  std::function<bool(const std::string& path)> screenshot;
  std::function<void(bool online)> setNetwork;
  std::function<void(const std::string& line)> print;     // output of print/dump (stdout)
};

struct ScenarioResult {
  int exitCode = 0;     // 0 all held, 1 an expectation failed, 2 a bad script
  std::string message;  // "line N: expected ..., got ..." on failure
};

// Runs a parsed script to its end or to the first failed expectation.
ScenarioResult runScenario(const ScenarioScript& script, const ScenarioHooks& hooks);

}  // namespace eng
