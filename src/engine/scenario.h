// Scenario files: recorded play driven through the real input dispatch on the simulated clock.
// One command a line, '#' comments, strings in double quotes, `repeat N` ... `end` blocks.
// See the README for the language; `parseScenario` checks every line before anything runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

// One headless frame: the runner steps `wait until` and drags a frame at a time with it.
inline constexpr double kScenarioFrameSeconds = 1.0 / 60.0;

// Limits a script is checked against when it is read.
inline constexpr int kScenarioMaxNesting = 64;             // repeat blocks inside each other
inline constexpr int64_t kScenarioMaxRepeat = 1000000;     // repeat N
inline constexpr double kScenarioMaxSeconds = 1000000;     // wait, within, drag
inline constexpr size_t kScenarioMaxFileBytes = 4u << 20;  // a script file

struct ScenarioCondition;  // what `expect` and `wait until` check (scenario_condition.h)

struct ScenarioCommand {
  int line = 0;                       // 1-based line in the file
  std::vector<std::string> words;     // the command and its arguments, quotes removed
  std::vector<ScenarioCommand> body;  // the lines of a repeat block
  int count = 0;                      // repeat count
  std::shared_ptr<const ScenarioCondition> condition;  // expect, wait until, repeat N until
  std::shared_ptr<const std::regex> pattern;           // tap name ~ "RE", tap nearest name ~ "RE"
  double within = 0;                                   // wait until: seconds before it fails
};

// What the script's first lines choose for the whole run (`clock set`, `seed` and `lang` before
// any other command): the game applies them as it starts, the clock and the seed as --clock and
// --seed would (and over them), the language as the device's, so that the file plays the same
// wherever it is run. The commands stay in the script too: clock set and seed run again where
// they stand (nothing has moved in between).
struct ScenarioStart {
  bool hasClock = false;
  int64_t clock = 0;
  bool hasSeed = false;
  uint32_t seed = 0;
  std::string lang;  // the device's language for the run, two letters ("" for the device's own)
  int langLine = 0;
};

struct ScenarioScript {
  std::vector<ScenarioCommand> commands;
  std::string error;  // "line N: ..." when the script cannot be parsed; commands empty then
  ScenarioStart start;
};

// Parses a whole script. Never throws; on a bad line `error` names it.
ScenarioScript parseScenario(const std::string& text);

// Reads and parses a script file: a regular file of at most kScenarioMaxFileBytes. On failure
// `error` says why ("cannot read the script ...: ..." or "line N: ..."), printable as it stands.
ScenarioScript loadScenarioFile(const std::string& path);

// The text with control bytes, C1 controls and bytes that are not UTF-8 written as escapes
// (\n, \t, \x1b...), so that a message never drives the terminal.
std::string printableText(const std::string& text);

// What the runner needs from the running game beyond the engine's own singletons (director,
// store, clock, random): the desktop entry supplies these over the platform layer.
struct ScenarioHooks {
  // Runs the frames that fit in `seconds` on the simulated clock (the remainder carries over);
  // advance(kScenarioFrameSeconds) runs exactly one frame.
  std::function<void(double seconds)> advance;
  std::function<void(int phase, Vec2 design)> touch;  // 0 began, 1 moved, 2 ended
  std::function<void()> keyBack;
  std::function<void(const std::string& key)> key;     // key NAME other than back
  std::function<void(const std::string& button)> pad;  // pad BUTTON
  std::function<void(Vec2 at)> padStick;               // the left stick, y up; (0, 0) rests
  // A key (not back) or a pad's button going down (true) or up alone: key/pad press, release, hold.
  std::function<void(const std::string& key, bool down)> keyChange;
  std::function<void(const std::string& button, bool down)> padChange;
  // Why the focused node could not be pressed by a tap on some frame since the last call (empty:
  // it always could); the runner fails the command during which it happened.
  std::function<std::string()> focusFault;
  std::function<void(const std::string&)> typeText;  // into the focused text box
  std::function<bool(const std::string& path)> screenshot;
  std::function<void(bool online)> setNetwork;
  std::function<void(const std::string& line)> print;  // output of print/dump (stdout)
  std::function<double()> now;  // simulated seconds since the game started (record's time)
  std::string recordPath;       // the CSV file `record` appends to; empty: record fails
};

struct ScenarioResult {
  int exitCode = 0;     // 0 all held, 1 an expectation failed, 2 a bad script
  std::string message;  // "line N: expected ..., got ..." on failure
};

// Runs a parsed script to its end or to the first failed expectation.
ScenarioResult runScenario(const ScenarioScript& script, const ScenarioHooks& hooks);

}  // namespace eng
