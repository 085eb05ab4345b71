/*
 * Reads the conditions a script can test and evaluates them against the running game.
 * parseCondition turns words into a ScenarioCondition, or returns a usage text; evaluateCondition
 * later looks up the live store, scene, focus or window and reports whether the condition holds,
 * what was expected and what was found. Operator comparisons meet in compare, which takes the
 * found value as an Operand: its text together with its number, if it has one. Patterns and counts
 * are checked while parsing, so a bad one is refused before the game is asked. Nodes are looked up
 * afresh at each evaluation. The number and pattern readers at the top also serve the command
 * checks.
 */
#include "engine/scenario_condition.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/button.h"
#include "engine/director.h"
#include "engine/edit_box.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/scenario.h"
#include "engine/scenario_pattern.h"
#include "engine/scenario_values.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/window_control.h"

namespace eng {

// The shape is checked by hand because strtod alone would also take hexadecimal, "inf", "nan" and
// leading blanks. `.5`, `5.` and `-1e3` pass; `1e` and an empty word do not. On failure out is
// left untouched.
bool readNumber(const std::string& word, double& out) {
  // Decimal notation only: [sign] digits [. digits] [e [sign] digits], at least one digit.
  size_t i = 0, n = word.size();
  if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(word[i]))) ++i, ++digits;
  if (i < n && word[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(word[i]))) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so a lone "." or "+" fails here.
  if (digits == 0) return false;
  if (i < n && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < n && (word[i] == '+' || word[i] == '-')) ++i;
    size_t exp = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(word[i]))) ++i, ++exp;
    if (exp == 0) return false;
  }
  if (i != n) return false;
  double v = std::strtod(word.c_str(), nullptr);
  // `1e999` has a valid shape but overflows to infinity, and is refused.
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

bool readInteger(const std::string& word, int64_t& out) {
  const char* b = word.data();
  const char* e = b + word.size();
  if (b != e && *b == '+') {  // from_chars takes no plus sign
    ++b;
    // Without this test "+-5" would be read as -5, since from_chars does accept a minus.
    if (b == e || *b == '-') return false;
  }
  int64_t v = 0;
  auto [end, ec] = std::from_chars(b, e, v);
  // from_chars stops at the first character it cannot use, so the end test is what refuses `12a`
  // and `1.5`; ec covers an empty word and values beyond 64 bits.
  if (ec != std::errc() || end != e) return false;
  out = v;
  return true;
}

// Scans the digits first and compiles second. On either failure the text says why and pattern
// keeps its former value.
std::string compileScenarioPattern(const std::string& text,
                                   std::shared_ptr<const std::regex>& pattern) {
  // The library reads a back-reference's or a repeat count's digits into a long without a check:
  // a run of them longer than any real count is refused before it gets there.
  auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  bool inCount = false;  // between { and }
  for (size_t i = 0; i < text.size(); ++i) {
    size_t digits = 0;
    if (text[i] == '\\') {
      while (isDigit(i + 1 + digits)) ++digits;
      // In `\12` both digits are skipped with the backslash. In `\{` the brace is skipped, so it
      // does not open a count.
      i += digits == 0 ? 1 : digits;  // an escaped character is passed over whole
    } else if (inCount || text[i] == '{') {
      // For `{12,345}` the scan finds 2 digits at the brace and 3 at the comma, and the closing
      // brace ends the count. Each number is measured by itself.
      inCount = text[i] != '}';
      while (inCount && isDigit(i + 1 + digits)) ++digits;
      i += digits;
    }
    // Nine digits reach at most 999999999, which fits even a 32-bit long.
    if (digits > 9)
      return "bad regular expression \"" + text + "\": a number in it has more than 9 digits";
  }
  try {
    pattern = std::make_shared<const std::regex>(text, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    return "bad regular expression \"" + text + "\": " + e.what();
  }
  return "";
}

namespace {

const char* opText(CompareOp op) {
  switch (op) {
    case CompareOp::Plain:
    // A plain comparison has no operator in the script, so messages show it as "=".
    case CompareOp::Equal: return "=";
    case CompareOp::NotEqual: return "!=";
    case CompareOp::Less: return "<";
    case CompareOp::LessEqual: return "<=";
    case CompareOp::Greater: return ">";
    case CompareOp::GreaterEqual: return ">=";
    case CompareOp::Matches: return "~";
  }
  return "?";
}

// Plain has no spelling here; it is the form without an operator word. An unknown word leaves op
// as it was.
bool readOp(const std::string& word, CompareOp& op) {
  static const std::pair<const char*, CompareOp> ops[] = {
      {"=", CompareOp::Equal},      {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
      {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
      {"~", CompareOp::Matches},
  };
  for (const auto& [text, value] : ops)
    if (word == text) {
      op = value;
      return true;
    }
  return false;
}

const char* kOps = "= != < <= > >= ~";

// Reads OP VALUE into the condition; a ~ pattern is compiled here so a bad one is refused now.
std::string readComparison(const std::string& opWord, const std::string& value,
                           ScenarioCondition& c) {
  // Sets the operator, value and pattern together, which compare relies on: it dereferences the
  // pattern whenever the operator is ~.
  if (!readOp(opWord, c.op)) return "unknown operator \"" + opWord + "\" (one of " + kOps + ")";
  c.value = value;
  if (c.op == CompareOp::Matches) return compileScenarioPattern(value, c.pattern);
  return "";
}

// One side of a comparison: its text, and its number when it reads as one.
struct Operand {
  std::string text;
  // The number below means something only when this is set; the same goes for integral and
  // integer.
  bool numeric = false;
  double number = 0;
  bool tolerant = false;  // a stored double: equal within a hair, as the plain form compares
  // A whole number in the int64 range: compared exactly with another, beyond a double's 2^53.
  bool integral = false;
  int64_t integer = 0;
};

// The two readings are independent: "5" sets both, "5.0" only the floating one, and "five"
// neither.
Operand textOperand(const std::string& text) {
  Operand o{.text = text};
  o.numeric = readNumber(text, o.number);
  o.integral = readInteger(text, o.integer);
  return o;
}

// The cases follow the order of the alternatives in StoreValue: int64_t, bool, double, then the
// rest as text. Reordering that variant would silently change the meaning of these numbers.
Operand storeOperand(const StoreValue& v) {
  Operand o{.text = storeValuePlain(v)};
  switch (v.index()) {
    case 0:
      o.numeric = o.integral = true, o.integer = std::get<int64_t>(v);
      o.number = static_cast<double>(o.integer);
      break;
    // Not marked integral, so `= 1` compares as doubles, while `= true` has no number on the
    // wanted side and falls back to the text.
    case 1: o.numeric = true, o.number = std::get<bool>(v) ? 1 : 0; break;
    case 2: o.numeric = true, o.number = std::get<double>(v), o.tolerant = true; break;
    // A stored string that looks like a number compares as one: "9" is less than "10" here, though
    // not as text.
    default: o.numeric = readNumber(o.text, o.number); break;
  }
  return o;
}

// Numbers compare as numbers when both sides read as numbers, else as text; ~ matches the
// whole text. A bool is 1 or 0 against a number, else "true" or "false". `problem` says why a
// ~ could not be decided.
bool compare(const ScenarioCondition& c, const Operand& got, std::string& problem) {
  if (c.op == CompareOp::Matches) {
    bool matched = false;
    problem = matchWhole(*c.pattern, got.text, matched);
    return matched;
  }
  Operand want = textOperand(c.value);
  int order = 0;  // got <=> want
  // 9007199254740993 and 9007199254740992 differ here but would be equal once both were turned
  // into doubles.
  if (got.integral && want.integral && !got.tolerant) {
    order = got.integer == want.integer ? 0 : got.integer < want.integer ? -1 : 1;
  } else if (got.numeric && want.numeric) {
    double a = got.number, b = want.number;
    // The margin grows with the wanted value above 1: about 1e-9 for 1000, and 1e-12 for 0.5.
    // Values within it get order 0, so `<` fails and `<=` holds for them.
    bool equal = got.tolerant ? std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)) : a == b;
    order = equal ? 0 : a < b ? -1 : 1;
  } else {
    int r = got.text.compare(want.text);
    // Text order goes by character codes, so "Z" comes before "a".
    order = r == 0 ? 0 : r < 0 ? -1 : 1;
  }
  switch (c.op) {
    case CompareOp::Plain:
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::Greater: return order > 0;
    case CompareOp::GreaterEqual: return order >= 0;
    case CompareOp::Matches: break;
  }
  return false;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// "OP VALUE" as the script wrote it, for messages.
std::string comparisonText(const ScenarioCondition& c, bool quoteValue) {
  return std::string(opText(c.op)) + " " + (quoteValue ? quoted(c.value) : c.value);
}

// Searches depth first, a child before its own children and those before the next sibling. With
// duplicate names the first in that order wins. The root itself is not tested.
NodePtr findByName(const Node& node, const std::string& name) {
  for (const auto& child : node.getChildren()) {
    if (child->getName() == name) return child;
    if (auto hit = findByName(*child, name)) return hit;
  }
  return nullptr;
}

// One hidden ancestor is enough to hide the node, whatever its own flag says.
bool effectivelyVisible(const Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// Every node under the root that carries the name or tag, shown or not.
int64_t countNodes(const Node& node, const ScenarioCondition& c) {
  // Counts without the root, as findByName searches, and adds up the subtrees by recursion.
  int64_t n = 0;
  for (const auto& child : node.getChildren()) {
    if (c.byTag ? child->getTag() == c.tag : child->getName() == c.name) ++n;
    n += countNodes(*child, c);
  }
  return n;
}

// Four significant digits, as printf's %.4g writes them.
std::string numberText(double v) {
  // 1234.56 is written as 1235. This is for messages only; the checks themselves use the unrounded
  // values.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

ConditionState storeState(const ScenarioCondition& c) {
  ConditionState s;
  auto v = store().raw(c.name);
  if (c.kind == ScenarioCondition::Kind::StoreAbsent) {
    s.expected = c.name + " absent";
    s.holds = !v;
    if (v) s.got = storeValueDescribed(*v);
    return s;
  }
  s.expected = c.name + " " + comparisonText(c, false);
  if (!v) {
    s.got = "a key never written";
    return s;
  }
  s.got = storeValueDescribed(*v);
  std::string problem;
  // `store KEY VALUE` is left to storeValueEquals, which knows the stored kind; the operator forms
  // go through compare.
  if (c.op == CompareOp::Plain) s.holds = storeValueEquals(*v, c.value);
  else s.holds = compare(c, storeOperand(*v), problem);
  // When a pattern could not be decided, the reason replaces the found value in the message.
  if (!problem.empty()) s.got = problem;
  return s;
}

// A null node means that no scene is running or that nothing in it has the name.
ConditionState textState(const ScenarioCondition& c, const Node* node) {
  ConditionState s;
  s.expected = c.name + (c.op == CompareOp::Plain ? " showing " + quoted(c.value)
                                                  : " " + comparisonText(c, true));
  if (!node) {
    s.got = "no such node";
    return s;
  }
  std::string text;
  if (auto* label = dynamic_cast<const Label*>(node)) text = label->getString();
  else if (auto* box = dynamic_cast<const EditBox*>(node)) text = box->getText();
  else {
    s.got = "a " + node->typeName() + ", not a label";
    return s;
  }
  s.got = quoted(text);
  std::string problem;
  // The plain form wants the exact text, while operators may compare numbers: a label showing
  // "5.0" fails `text NAME 5` but holds for `text NAME = 5`.
  s.holds = c.op == CompareOp::Plain ? text == c.value : compare(c, textOperand(text), problem);
  if (!problem.empty()) s.got = problem;
  return s;
}

ConditionState nodeState(const ScenarioCondition& c, const Node* node) {
  ConditionState s;
  s.expected = c.name + " " + c.state;
  // Must come before the null test below, because a missing node is success for this state and
  // failure for the others.
  if (c.state == "absent") {
    s.holds = !node;
    if (node) s.got = "it exists";
    return s;
  }
  if (!node) {
    s.got = "no such node";
    return s;
  }
  if (c.state == "exists") {
    s.holds = true;
  } else if (c.state == "visible" || c.state == "hidden") {
    // A missing node has already been turned away, so `hidden` holds only for a node that exists.
    bool visible = effectivelyVisible(node);
    s.holds = visible == (c.state == "visible");
    s.got = visible ? "visible" : "hidden";
  } else if (auto* button = dynamic_cast<const Button*>(node)) {
    // Only "enabled" and "disabled" get this far, as parseCondition admits no other states.
    bool enabled = button->isEnabled();
    s.holds = enabled == (c.state == "enabled");
    s.got = enabled ? "enabled" : "disabled";
  } else {
    s.got = "a " + node->typeName() + ", not a button";
  }
  return s;
}

ConditionState alignedState(const ScenarioCondition& c, const Node* root) {
  ConditionState s;
  s.expected = c.name + " aligned with " + c.other + " to " + numberText(c.factor) + " x its width";
  NodePtr a = root ? findByName(*root, c.name) : nullptr;
  NodePtr b = root ? findByName(*root, c.other) : nullptr;
  if (!a || !b) {
    // If both are missing, the first name is the one reported.
    s.got = "no such node " + (a ? c.other : c.name);
    return s;
  }
  auto anchorX = [](const Node& n) {
    Size size = n.getContentSize();
    Vec2 anchor = n.getAnchorPoint();
    // The anchor is a fraction of the content size: (0.5, 0.5) on a 100 by 40 node is the local
    // point (50, 20), which is then taken to world space.
    return n.convertToWorldSpace({anchor.x * size.width, anchor.y * size.height}).x;
  };
  double apart = std::fabs(double(anchorX(*a)) - double(anchorX(*b)));
  // The width is that of the second node, so swapping the names can change the result. With a
  // factor of 0.1 and a width of 200 the anchors may be up to 20 apart.
  double width = transformedBounds(b->nodeToWorldTransform(), b->getContentSize()).size.width;
  s.holds = apart <= c.factor * width;
  s.got = numberText(apart) + " apart, width " + numberText(width);
  return s;
}

// The first node's anchor point lies on the second's displayed rectangle.
ConditionState overState(const ScenarioCondition& c, const Node* root) {
  ConditionState s;
  s.expected = c.name + " over " + c.other;
  NodePtr a = root ? findByName(*root, c.name) : nullptr;
  NodePtr b = root ? findByName(*root, c.other) : nullptr;
  if (!a || !b) {
    s.got = "no such node " + (a ? c.other : c.name);
    return s;
  }
  Size size = a->getContentSize();
  Vec2 anchor = a->getAnchorPoint();
  Vec2 p = a->convertToWorldSpace({anchor.x * size.width, anchor.y * size.height});
  Rect r = transformedBounds(b->nodeToWorldTransform(), b->getContentSize());
  // The edges belong to the rectangle, so an anchor exactly on the border counts as over.
  s.holds = p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
  s.got = "at " + numberText(p.x) + ", " + numberText(p.y);
  return s;
}

}  // namespace

// Takes the words after the verb, with any `within SECONDS` already removed. Fields of c may be
// partly filled when an error is returned, so callers pass a new condition and drop it on failure.
std::string parseCondition(const std::vector<std::string>& w, bool allowAligned,
                           ScenarioCondition& c) {
  using Kind = ScenarioCondition::Kind;
  size_t n = w.size();
  // An empty list gives "", which matches no kind and ends at the general usage text.
  const std::string what = n ? w[0] : "";
  // store KEY VALUE | store KEY OP VALUE (| store KEY absent), and the same for text.
  auto valueForm = [&](Kind kind, const char* usage) -> std::string {
    c.kind = kind;
    if (n != 3 && n != 4) return usage;
    c.name = w[1];
    // In `store coins >= 10` the fourth word makes the third an operator. With three words the
    // third is the value and c.op is left alone.
    if (n == 4) return readComparison(w[2], w[3], c);
    c.value = w[2];
    return "";
  };
  if (what == "store") {
    // Taken before the value form, so comparing with the literal text "absent" needs an operator:
    // `store KEY = absent`.
    if (n == 3 && w[2] == "absent") {
      c.kind = Kind::StoreAbsent;
      c.name = w[1];
      return "";
    }
    return valueForm(Kind::Store, "usage: store KEY [OP] VALUE | store KEY absent");
  }
  if (what == "text") return valueForm(Kind::Text, "usage: text NAME [OP] \"TEXT\"");
  if (what == "node") {
    static const std::set<std::string> states{"visible", "hidden",  "exists",
                                              "absent",  "enabled", "disabled"};
    if (n != 3 || !states.count(w[2]))
      return "usage: node NAME visible|hidden|exists|absent|enabled|disabled";
    c.kind = Kind::Node;
    c.name = w[1];
    c.state = w[2];
    return "";
  }
  if (what == "scene") {
    if (n != 2) return "usage: scene NAME";
    c.kind = Kind::Scene;
    c.name = w[1];
    return "";
  }
  if (what == "count") {
    c.kind = Kind::Count;
    size_t at = 0;
    // `count tag 7 = 3` has its operator at word 3, `count Star >= 3` at word 2. With only four
    // words, `count tag = 3` counts nodes named "tag".
    if (n == 5 && w[1] == "tag") {
      int64_t tag = 0;
      if (!readInteger(w[2], tag) || tag < INT32_MIN || tag > INT32_MAX)
        return "count tag needs a whole number";
      c.byTag = true;
      c.tag = static_cast<int>(tag);
      // The digits are kept as the name too, because the messages print c.name for both forms.
      c.name = w[2];
      at = 3;
    } else if (n == 4) {
      c.name = w[1];
      at = 2;
    } else {
      return "usage: count NAME OP N | count tag N OP M";
    }
    std::string why = readComparison(w[at], w[at + 1], c);
    if (!why.empty()) return why;
    int64_t count = 0;
    if (c.op == CompareOp::Matches) return "count compares with = != < <= > >=, not ~";
    // The number is read only to check it; compare reads it again from c.value.
    if (!readInteger(c.value, count)) return "count compares with a whole number, not " + c.value;
    return "";
  }
  if (what == "focus") {
    c.kind = Kind::Focus;
    // Two words, `focus tag`, fall through and mean a node with the name "tag".
    if (n == 3 && w[1] == "tag") {
      int64_t tag = 0;
      if (!readInteger(w[2], tag) || tag < INT32_MIN || tag > INT32_MAX)
        return "focus tag needs a whole number";
      c.byTag = true;
      c.tag = static_cast<int>(tag);
      c.name = w[2];
      return "";
    }
    if (n != 2) return "usage: focus NAME | focus tag N";
    c.name = w[1];
    return "";
  }
  if (what == "over") {
    if (n != 3) return "usage: over NAME1 NAME2";
    c.kind = Kind::Over;
    c.name = w[1];
    c.other = w[2];
    return "";
  }
  if (what == "quit") {
    c.kind = Kind::Quit;
    return n == 1 ? "" : "usage: quit";
  }
  if (what == "window") {
    c.kind = Kind::Window;
    if (n != 2 || (w[1] != "fullscreen" && w[1] != "windowed"))
      return "usage: window fullscreen|windowed";
    c.state = w[1];
    return "";
  }
  // Where it is not allowed, `aligned` falls through to the usage text that leaves it out.
  if (what == "aligned" && allowAligned) {
    if (n != 4 || !readNumber(w[3], c.factor) || c.factor < 0)
      return "usage: aligned NAME1 NAME2 F (F a number from 0)";
    c.kind = Kind::Aligned;
    c.name = w[1];
    c.other = w[2];
    return "";
  }
  return allowAligned
             ? "usage: wait until store|text|node|scene|count|focus|quit|window|over|aligned ... [within SECONDS]"
             : "usage: expect store|text|node|scene|count|focus|quit|window|over ...";
}

// Reads the state of this moment and keeps nothing for the next call. With no running scene,
// lookups find no node and counts are 0, so `node X absent` and `count X = 0` hold.
ConditionState evaluateCondition(const ScenarioCondition& c) {
  using Kind = ScenarioCondition::Kind;
  Scene* scene = director().getRunningScene();
  switch (c.kind) {
    case Kind::Store:
    case Kind::StoreAbsent: return storeState(c);
    case Kind::Scene: {
      std::string got = scene ? scene->layerTypeName() : "no scene";
      return {got == c.name, "scene " + c.name, got};
    }
    // The temporary NodePtr lives until the whole return expression is done, so the raw pointer
    // stays valid throughout the call.
    case Kind::Text: return textState(c, scene ? findByName(*scene, c.name).get() : nullptr);
    case Kind::Node: return nodeState(c, scene ? findByName(*scene, c.name).get() : nullptr);
    case Kind::Count: {
      int64_t count = scene ? countNodes(*scene, c) : 0;
      ConditionState s;
      s.expected = std::string("count ") + (c.byTag ? "tag " : "") + c.name + " " +
                   comparisonText(c, false);
      s.got = std::to_string(count);
      std::string unused;  // counts never take ~
      // The count goes through its text, which reads back as a whole number, so both sides are
      // compared as exact integers.
      s.holds = compare(c, textOperand(s.got), unused);
      return s;
    }
    case Kind::Aligned: return alignedState(c, scene);
    case Kind::Over: return overState(c, scene);
    case Kind::Quit: {
      bool asked = quitRequested();
      return {asked, "the game asked to end", asked ? "asked" : "the game going on"};
    }
    case Kind::Window: {
      std::string got = isFullscreen() ? "fullscreen" : "windowed";
      return {got == c.state, "window " + c.state, "window " + got};
    }
    case Kind::Focus: {
      ConditionState s;
      s.expected = std::string("focus on ") + (c.byTag ? "tag " : "") + c.name;
      NodePtr now = scene ? focus().current() : nullptr;
      if (!now) {
        s.got = "no focus";
        return s;
      }
      s.holds = c.byTag ? now->getTag() == c.tag : now->getName() == c.name;
      // Gives both the name and the tag, whichever was asked for, so a failure shows where the
      // focus really was.
      s.got = "focus on " +
              (now->getName().empty() ? std::string("a node without a name") : now->getName()) +
              " (tag " + std::to_string(now->getTag()) + ")";
      return s;
    }
  }
  // The kinds that parseCondition sets have all returned by now; this covers a value outside them.
  return {};
}

}  // namespace eng
