#include "engine/scenario.h"

#include <cstdlib>
#include <set>

namespace eng {
namespace {

// Splits one line into words; double-quoted strings are one word (\" and \\ and \n inside).
// '#' outside quotes ends the line. False on an unterminated string.
bool tokenize(const std::string& line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
    } else if (ch == '#') {
      break;
    } else if (ch == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          word += e == 'n' ? '\n' : e;
        } else {
          word += c;
        }
      }
      if (!closed) return false;
      words.push_back(word);
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      words.push_back(line.substr(start, i - start));
    }
  }
  return true;
}

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

bool isInteger(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

// Checks the words of one command; returns an error text or "".
std::string checkCommand(const std::vector<std::string>& w) {
  const std::string& verb = w[0];
  size_t n = w.size();
  auto need = [&](size_t count, const char* usage) -> std::string {
    return n == count ? "" : std::string("usage: ") + usage;
  };
  if (verb == "wait") {
    if (n != 2 || !isNumber(w[1]) || std::strtod(w[1].c_str(), nullptr) < 0)
      return "usage: wait SECONDS";
    return "";
  }
  if (verb == "tap" || verb == "tap?") {
    if (n == 3 && w[1] == "tag") return isInteger(w[2]) ? "" : "tap tag needs a whole number";
    if (n == 3 && w[1] == "name") return "";
    if (n == 4 && w[1] == "at") return isNumber(w[2]) && isNumber(w[3]) ? "" : "usage: tap at FX FY";
    return "usage: tap tag N | tap name NAME | tap at FX FY";
  }
  if (verb == "press") {
    if (n == 4 && w[1] == "at" && isNumber(w[2]) && isNumber(w[3])) return "";
    return "usage: press at FX FY";
  }
  if (verb == "release") return need(1, "release");
  if (verb == "drag") {
    if (n != 6) return "usage: drag X1 Y1 X2 Y2 SECONDS";
    for (size_t i = 1; i < 6; ++i)
      if (!isNumber(w[i])) return "usage: drag X1 Y1 X2 Y2 SECONDS";
    return "";
  }
  if (verb == "key") return n == 2 && w[1] == "back" ? "" : "usage: key back";
  if (verb == "type") return need(2, "type \"TEXT\"");
  if (verb == "store") {
    if (n == 5 && w[1] == "set") {
      static const std::set<std::string> kinds{"int", "bool", "double", "string"};
      if (!kinds.count(w[3])) return "store set: kind must be int, bool, double or string";
      if ((w[3] == "int") && !isInteger(w[4])) return "store set: not a whole number: " + w[4];
      if (w[3] == "double" && !isNumber(w[4])) return "store set: not a number: " + w[4];
      if (w[3] == "bool" && w[4] != "true" && w[4] != "false" && w[4] != "0" && w[4] != "1")
        return "store set: bool is true or false";
      return "";
    }
    return "usage: store set KEY KIND VALUE";
  }
  if (verb == "print") return n == 3 && w[1] == "store" ? "" : "usage: print store KEY";
  if (verb == "dump") return n == 2 && w[1] == "store" ? "" : "usage: dump store";
  if (verb == "expect") {
    if (n >= 2 && w[1] == "store") return need(4, "expect store KEY VALUE");
    if (n >= 2 && w[1] == "scene") return need(3, "expect scene NAME");
    if (n >= 2 && w[1] == "text") return need(4, "expect text NAME \"TEXT\"");
    if (n >= 2 && w[1] == "node") {
      static const std::set<std::string> states{"visible", "hidden", "exists",
                                                "absent",  "enabled", "disabled"};
      if (n != 4 || !states.count(w[3]))
        return "usage: expect node NAME visible|hidden|exists|absent|enabled|disabled";
      return "";
    }
    return "usage: expect store|scene|node|text ...";
  }
  if (verb == "clock") {
    if (n == 3 && (w[1] == "set" || w[1] == "advance") && isInteger(w[2])) return "";
    return "usage: clock set EPOCH | clock advance SECONDS";
  }
  if (verb == "network") return n == 2 && (w[1] == "on" || w[1] == "off") ? "" : "usage: network on|off";
  if (verb == "seed") return n == 2 && isInteger(w[1]) ? "" : "usage: seed N";
  if (verb == "screenshot") return need(2, "screenshot FILE");
  return "unknown command \"" + verb + "\"";
}

}  // namespace

ScenarioScript parseScenario(const std::string& text) {
  ScenarioScript script;
  // A stack of open blocks: the outermost is the script itself.
  std::vector<std::vector<ScenarioCommand>*> stack{&script.commands};
  std::vector<int> openLines;
  int lineNo = 0;
  size_t pos = 0;
  auto fail = [&](int line, const std::string& why) {
    script.commands.clear();
    script.error = "line " + std::to_string(line) + ": " + why;
    return script;
  };
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    std::vector<std::string> words;
    if (!tokenize(line, words)) return fail(lineNo, "unterminated string");
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    if (words[0] == "repeat") {
      if (words.size() != 2 || !isInteger(words[1]) || std::atoll(words[1].c_str()) < 0)
        return fail(lineNo, "usage: repeat N");
      ScenarioCommand cmd;
      cmd.line = lineNo;
      cmd.words = words;
      cmd.count = std::atoi(words[1].c_str());
      stack.back()->push_back(std::move(cmd));
      stack.push_back(&stack.back()->back().body);
      openLines.push_back(lineNo);
    } else if (words[0] == "end") {
      if (words.size() != 1) return fail(lineNo, "usage: end");
      if (stack.size() == 1) return fail(lineNo, "end without repeat");
      stack.pop_back();
      openLines.pop_back();
    } else {
      std::string why = checkCommand(words);
      if (!why.empty()) return fail(lineNo, why);
      ScenarioCommand cmd;
      cmd.line = lineNo;
      cmd.words = std::move(words);
      stack.back()->push_back(std::move(cmd));
    }
    if (end == text.size()) break;
  }
  if (stack.size() > 1) return fail(openLines.back(), "repeat without end");
  return script;
}

}  // namespace eng
