// What `expect` and `wait until` check: the store, a label's text, a node's state, the running
// scene, how many nodes carry a name or tag, and (waits only) two nodes lined up on x. Parsed and
// checked when the script is read; evaluated against the running game when the line runs.
#pragma once

#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace eng {

// = != < <= > >= ~, and the plain equality of `expect store KEY VALUE` / `expect text NAME "T"`.
enum class CompareOp { Plain, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Matches };

struct ScenarioCondition {
  enum class Kind {
    Store,
    StoreAbsent,
    Text,
    Node,
    Scene,
    Count,
    Aligned,
    Focus,
    Quit,
    Window,
    Over
  };
  Kind kind = Kind::Store;
  std::string name;    // store key, node name, scene name; Aligned: the moving node
  std::string other;   // Aligned: the node it lines up with
  std::string state;   // Node: visible | hidden | exists | absent | enabled | disabled;
                       // Window: fullscreen | windowed
  bool byTag = false;  // Count: `count tag N ...`; Focus: `focus tag N`
  int tag = 0;
  CompareOp op = CompareOp::Plain;
  std::string value;  // what the value is compared with
  double factor = 0;  // Aligned: within factor x the other node's displayed width
  std::shared_ptr<const std::regex> pattern;  // op Matches
};

// Parses the words after `expect` or `wait until`, such as {"store", "kcoin", ">=", "500"}.
// Returns "" on success, else the reason. `aligned` is taken only when allowAligned.
// Compiles a ~ pattern (ECMAScript); "" when it compiled, else why not ("bad regular
// expression ..."), a back-reference or a repeat count of more than 9 digits included.
std::string compileScenarioPattern(const std::string& text,
                                   std::shared_ptr<const std::regex>& pattern);

std::string parseCondition(const std::vector<std::string>& words, bool allowAligned,
                           ScenarioCondition& out);

struct ConditionState {
  bool holds = false;
  std::string expected;  // "kcoin >= 500", for the failure message
  std::string got;       // "int 300", "no such node"...
};

// Evaluates the condition against the director's running scene and the store.
ConditionState evaluateCondition(const ScenarioCondition& condition);

// Strict readings of script words: a decimal number (finite; no hex, inf or nan) and a whole
// number within int64.
bool readNumber(const std::string& word, double& out);
bool readInteger(const std::string& word, int64_t& out);

}  // namespace eng
