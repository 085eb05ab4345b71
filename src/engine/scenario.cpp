/*
 * Turns script text into a tree of checked commands, and reads that text from a file.
 * loadScenarioFile gathers the bytes and hands them to parseScenario, which splits them into lines
 * and words and passes the words of a line to checkRepeat or checkCommand. Those return an error
 * text, or "" after filling in the count, pattern or condition that the words stand for. A stack
 * of pointers to command lists tracks the open repeat blocks. The first bad line ends the parse
 * with the commands cleared, so a caller gets either the whole script or an error.
 */
#include "engine/scenario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <regex>
#include <set>

#include "engine/gamepad.h"
#include "engine/platform.h"
#include "engine/scenario_condition.h"

namespace eng {
namespace {

// Splits one line into words; double-quoted strings are one word. Inside them \" \\ \n \t are
// escapes; any other backslash stays as written, so "\d+" reaches a regular expression intact.
// '#' outside quotes ends the line. False on an unterminated string.
bool tokenize(const std::string& line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    // A carriage return counts as a blank, so a file with CRLF line ends gives the same words as
    // one with plain newlines.
    if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
    } else if (ch == '#') {
      // This test is reached only where a new word would begin: in `a #b` the comment starts at
      // '#', while `a#b` is one word.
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
        // The bound on i keeps a backslash at the very end of the line from reading past it; it is
        // then added as itself and the string counts as unterminated.
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          if (e == 'n') word += '\n';
          else if (e == 't') word += '\t';
          else if (e == '"' || e == '\\') word += e;
          else word += {'\\', e};
        } else {
          word += c;
        }
      }
      if (!closed) return false;
      // An empty pair of quotes still adds a word, so `type ""` has the two words its check asks
      // for.
      words.push_back(word);
    } else {
      // A bare word runs to the next blank and takes quotes and backslashes as they are: `a"b c"`
      // gives the two words `a"b` and `c"`.
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      words.push_back(line.substr(start, i - start));
    }
  }
  return true;
}

bool isNumber(const std::string& s) {
  double v = 0;
  return readNumber(s, v);
}

// Both ends are included. A number too long for 64 bits fails in readInteger, so it is refused
// like one outside the range.
bool isIntegerIn(const std::string& s, int64_t lo, int64_t hi) {
  int64_t v = 0;
  return readInteger(s, v) && v >= lo && v <= hi;
}

// A length of simulated time: a number from 0 up to the limit.
bool isSeconds(const std::string& s) {
  double v = 0;
  return readNumber(s, v) && v >= 0 && v <= kScenarioMaxSeconds;
}

const std::string kSecondsRange = "a number of seconds from 0 to 1000000";

// "usage: node NAME ..." from a condition becomes "usage: expect node NAME ...".
std::string withVerb(const std::string& why, const std::string& verb) {
  // rfind with position 0 is a prefix test. Text that is no usage line, or that already names the
  // verb, comes back unchanged, so the verb is not written twice.
  const std::string usage = "usage: ";
  if (why.rfind(usage, 0) != 0 || why.rfind(usage + verb, 0) == 0) return why;
  return usage + verb + " " + why.substr(usage.size());
}

// Expects the caller to have matched the first two words. In `wait until node Menu visible within
// 5` there are seven words: the last two set within to 5, end becomes 5, and words 2 to 4 go to
// parseCondition.
std::string checkWaitUntil(const std::vector<std::string>& w, ScenarioCommand& cmd) {
  size_t n = w.size();
  size_t end = n;
  cmd.within = 30;
  // At least four words are needed so that end stays at 2 or more and the range below is never
  // reversed. `wait until within 5` leaves an empty range, which parseCondition answers with its
  // usage text.
  if (n >= 4 && w[n - 2] == "within") {
    double s = 0;
    if (!readNumber(w[n - 1], s) || s < 0 || s > kScenarioMaxSeconds)
      return "within takes " + kSecondsRange;
    cmd.within = s;
    end = n - 2;
  }
  // Filled while still mutable and shared as const only once it has parsed, so a refused line
  // leaves cmd.condition unset.
  auto condition = std::make_shared<ScenarioCondition>();
  std::string why = parseCondition({w.begin() + 2, w.begin() + static_cast<long>(end)}, true,
                                   *condition);
  if (!why.empty()) return withVerb(why, "wait until");
  cmd.condition = std::move(condition);
  return "";
}

// A node-name pattern, compiled when the script is read so that a bad one is refused then.
std::string compilePattern(const std::string& text, ScenarioCommand& cmd) {
  return compileScenarioPattern(text, cmd.pattern);
}

// repeat N [until CONDITION]: the count, and the condition that ends the block early.
std::string checkRepeat(const std::vector<std::string>& w, ScenarioCommand& cmd) {
  // The range is tested in two steps so the message fits: `repeat x` gets the usage line, while
  // `repeat 2000000` passes here and is told the limit further down.
  if (w.size() < 2 || !isIntegerIn(w[1], 0, INT64_MAX)) return "usage: repeat N";
  if (w.size() > 2 && (w[2] != "until" || w.size() == 3)) return "usage: repeat N until CONDITION";
  if (!isIntegerIn(w[1], 0, kScenarioMaxRepeat))
    return "repeat takes at most " + std::to_string(kScenarioMaxRepeat);
  // The conversion cannot throw or overflow an int, since the word has just been checked to lie
  // between 0 and kScenarioMaxRepeat.
  cmd.count = static_cast<int>(std::stol(w[1]));
  if (w.size() == 2) return "";
  auto condition = std::make_shared<ScenarioCondition>();
  std::string why = parseCondition({w.begin() + 3, w.end()}, false, *condition);
  const std::string expectUsage = "usage: expect ";  // the conditions of expect, named for repeat
  // The general usage text comes back as "usage: expect store|...". Dropping "expect" first lets
  // withVerb produce "usage: repeat N until store|..." rather than a line with both verbs.
  if (why.rfind(expectUsage, 0) == 0) why = "usage: " + why.substr(expectUsage.size());
  if (!why.empty()) return withVerb(why, "repeat N until");
  cmd.condition = std::move(condition);
  return "";
}

// Checks the words of one command and fills what the runner needs; returns an error text or "".
std::string checkCommand(const std::vector<std::string>& w, ScenarioCommand& cmd) {
  // There must be at least one word; parseScenario skips blank lines before it calls. It also
  // handles `repeat` and `end` itself, so neither is known here.
  const std::string& verb = w[0];
  size_t n = w.size();
  // The count includes the verb, so `type "TEXT"` needs 2.
  auto need = [&](size_t count, const char* usage) -> std::string {
    return n == count ? "" : std::string("usage: ") + usage;
  };
  if (verb == "wait?") {
    if (n >= 2 && w[1] == "until") return checkWaitUntil(w, cmd);
    return "usage: wait? until CONDITION [within SECONDS]";
  }
  if (verb == "wait") {
    if (n >= 2 && w[1] == "until") return checkWaitUntil(w, cmd);
    if (n != 2) return "usage: wait SECONDS | wait until CONDITION [within SECONDS]";
    return isSeconds(w[1]) ? "" : "wait takes " + kSecondsRange;
  }
  if (verb == "tap" || verb == "tap?") {
    // The word count separates the forms: `tap name ~` has three words and means a node called
    // "~", while a fourth word after the ~ is a pattern.
    if (n == 3 && w[1] == "tag")
      return isIntegerIn(w[2], INT32_MIN, INT32_MAX) ? "" : "tap tag needs a whole number";
    if (n == 3 && w[1] == "name") return "";
    if (n == 4 && w[1] == "at")
      return isNumber(w[2]) && isNumber(w[3]) ? "" : "usage: tap at FX FY";
    if (n == 4 && w[1] == "name" && w[2] == "~") return compilePattern(w[3], cmd);
    if (n >= 2 && w[1] == "nearest") {
      // tap nearest name ~ "RE" to name REF | to tag N
      if (n != 8 || w[2] != "name" || w[3] != "~" || w[5] != "to" ||
          (w[6] != "name" && w[6] != "tag"))
        return "usage: " + verb + " nearest name ~ \"RE\" to name REF | to tag N";
      if (w[6] == "tag" && !isIntegerIn(w[7], INT32_MIN, INT32_MAX))
        return verb + " nearest ... to tag needs a whole number";
      return compilePattern(w[4], cmd);
    }
    return "usage: " + verb + " tag N | " + verb + " name NAME | " + verb + " at FX FY";
  }
  if (verb == "press") {
    if (n == 4 && w[1] == "at" && isNumber(w[2]) && isNumber(w[3])) return "";
    return "usage: press at FX FY";
  }
  if (verb == "release") return need(1, "release");
  if (verb == "drag" || verb == "drag?") {
    // Reads the word after i, so n must be known to be 6 before the call. The && chains below keep
    // that order.
    auto nodeRef = [&](size_t i) {
      return w[i] == "name" || (w[i] == "tag" && isIntegerIn(w[i + 1], INT32_MIN, INT32_MAX));
    };
    if (n == 6 && nodeRef(1) && nodeRef(3))
      return isSeconds(w[5]) ? "" : "drag takes " + kSecondsRange;
    // Only plain `drag` may take coordinates; `drag?` falls through to a usage line that lists the
    // node form.
    if (verb == "drag" && n == 6 && isNumber(w[1]) && isNumber(w[2]) && isNumber(w[3]) &&
        isNumber(w[4]))
      return isSeconds(w[5]) ? "" : "drag takes " + kSecondsRange;
    if (verb == "drag?") return "usage: drag? name A name B SECONDS";
    return "usage: drag X1 Y1 X2 Y2 SECONDS | drag name A name B SECONDS";
  }
  if (verb == "key") {
    if (n == 2 && keyNamed(w[1])) return "";
    // `back` can only be pressed as a whole: the hooks give it a single keyBack call, and
    // keyChange, which reports down and up, excludes it.
    bool held = n >= 3 && w[2] != "back" && keyNamed(w[2]);
    if (n == 3 && held && (w[1] == "press" || w[1] == "release")) return "";
    if (n == 4 && held && w[1] == "hold")
      return isSeconds(w[3]) ? "" : "key hold takes " + kSecondsRange;
    return "usage: key up|down|left|right|tab|backtab|enter|space|back|pause | key press|release NAME | "
           "key hold NAME SECONDS";
  }
  if (verb == "pad") {
    if (n == 2 && padButtonNamed(w[1])) return "";
    bool held = n >= 3 && padButtonNamed(w[2]);
    if (n == 3 && held && (w[1] == "press" || w[1] == "release")) return "";
    if (n == 4 && held && w[1] == "hold")
      return isSeconds(w[3]) ? "" : "pad hold takes " + kSecondsRange;
    if (n == 5 && w[1] == "stick") {
      // The axes are limited one by one, ends included, so a full diagonal such as 1 1 is
      // accepted.
      double x = 0, y = 0;
      if (!readNumber(w[2], x) || !readNumber(w[3], y) || x < -1 || x > 1 || y < -1 || y > 1)
        return "pad stick takes X and Y from -1 to 1";
      return isSeconds(w[4]) ? "" : "pad stick takes " + kSecondsRange;
    }
    return "usage: pad a|b|x|y|start|back|lb|rb|up|down|left|right | pad press|release BUTTON | "
           "pad hold BUTTON SECONDS | pad stick X Y SECONDS";
  }
  if (verb == "type") return need(2, "type \"TEXT\"");
  if (verb == "store") {
    if (n == 5 && w[1] == "set") {
      static const std::set<std::string> kinds{"int", "bool", "double", "string"};
      if (!kinds.count(w[3])) return "store set: kind must be int, bool, double or string";
      int64_t v = 0;
      if (w[3] == "int" && !readInteger(w[4], v)) {
        // Digits too many for 64 bits are a range problem, anything else no whole number.
        const bool digits = std::regex_match(w[4], std::regex("[+-]?[0-9]+"));
        // `9223372036854775808`, one past the top, is all digits and gets the range message; `12a`
        // gets the other.
        return digits
                   ? "store set: " + w[4] +
                         " is outside the int range (-9223372036854775808 to 9223372036854775807)"
                   : "store set: not a whole number: " + w[4];
      }
      if (w[3] == "double" && !isNumber(w[4])) return "store set: not a number: " + w[4];
      if (w[3] == "bool" && w[4] != "true" && w[4] != "false" && w[4] != "0" && w[4] != "1")
        return "store set: bool is true or false";
      return "";
    }
    return "usage: store set KEY KIND VALUE";
  }
  if (verb == "print") {
    if ((n == 3 && w[1] == "store") || (n == 2 && w[1] == "live")) return "";
    return "usage: print store KEY | print live";
  }
  if (verb == "dump") return n == 2 && w[1] == "store" ? "" : "usage: dump store";
  if (verb == "expect") {
    auto condition = std::make_shared<ScenarioCondition>();
    std::string why = parseCondition({w.begin() + 1, w.end()}, false, *condition);
    if (!why.empty()) return withVerb(why, "expect");
    cmd.condition = std::move(condition);
    return "";
  }
  if (verb == "clock") {
    // Any 64-bit value passes, negative ones too, which is what lets parseScenario call std::stoll
    // on the word without a further check.
    if (n == 3 && (w[1] == "set" || w[1] == "advance") && isIntegerIn(w[2], INT64_MIN, INT64_MAX))
      return "";
    return "usage: clock set EPOCH | clock advance SECONDS";
  }
  if (verb == "network")
    return n == 2 && (w[1] == "on" || w[1] == "off") ? "" : "usage: network on|off";
  if (verb == "pointer")
    return n == 2 && (w[1] == "touch" || w[1] == "mouse") ? "" : "usage: pointer touch|mouse";
  // The upper limit keeps the later cast to uint32_t exact.
  if (verb == "seed")
    return n == 2 && isIntegerIn(w[1], 0, UINT32_MAX) ? "" : "usage: seed N (0 to 4294967295)";
  if (verb == "lang")
    return n == 2 && std::regex_match(w[1], std::regex("[a-z]{2}")) ? "" : "usage: lang CODE";
  if (verb == "screenshot") return need(2, "screenshot FILE");
  if (verb == "record") return n >= 2 ? "" : "usage: record KEY...";
  return "unknown command \"" + verb + "\"";
}

}  // namespace

// Works byte by byte on ASCII and sequence by sequence above it. Backslashes already in the text
// are not escaped, so the result is for reading by people and cannot be turned back into the
// original.
std::string printableText(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  auto escapeByte = [&](unsigned char b) {
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 15];
  };
  size_t i = 0, n = text.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b == '\n') out += "\\n";
      else if (b == '\t') out += "\\t";
      else if (b == '\r') out += "\\r";
      else if (b < 0x20 || b == 0x7f) escapeByte(b);
      else out += static_cast<char>(b);
      ++i;
      continue;
    }
    // A whole UTF-8 sequence passes unless it is a C1 control; anything else byte by byte.
    int len = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b < 0xe0 ? 2 : 0;
    // The expression above yields 3 for bytes from 0xf5 up, which cannot begin a UTF-8 sequence,
    // so they are set to 0 here.
    if (b >= 0xf5) len = 0;
    // Keeps the payload bits of the lead byte; the loop appends six from each following byte. For
    // e2 82 ac: 0x02, then 0x82, then 0x20ac.
    uint32_t cp = len == 2 ? b & 0x1f : len == 3 ? b & 0x0f : b & 0x07;
    bool valid = len > 0 && i + len <= n;
    for (int k = 1; valid && k < len; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xc0) != 0x80) valid = false;
      cp = (cp << 6) | (c & 0x3f);
    }
    if (valid) {
      // Overlong forms spell a small code point with too many bytes: e0 80 af decodes to 0x2f.
      // Two-byte ones need no test, because leads 0xc0 and 0xc1 already have length 0.
      bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
      bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
      valid = !overlong && !surrogate && cp <= 0x10ffff && !(cp >= 0x80 && cp <= 0x9f);
    }
    if (!valid) {
      // Only the lead byte is escaped and the next one is judged afresh, so c3 41 becomes \xc3
      // followed by a normal A.
      escapeByte(b);
      ++i;
      continue;
    }
    out.append(text, i, len);
    i += len;
  }
  return out;
}

ScenarioScript parseScenario(const std::string& text) {
  ScenarioScript script;
  // A stack of open blocks: the outermost is the script itself.
  std::vector<std::vector<ScenarioCommand>*> stack{&script.commands};
  // Runs in step with the stack, without an entry for the script itself, so an unclosed block can
  // be reported by its line.
  std::vector<int> openLines;
  int lineNo = 0;
  bool head = true;  // no command yet but clock set, seed and lang: they choose the run's start
  size_t pos = 0;
  // Messages may quote words of the script, hence printableText. The script is returned by copy,
  // and start may keep what earlier lines set.
  auto fail = [&](int line, const std::string& why) {
    script.commands.clear();
    script.error = printableText("line " + std::to_string(line) + ": " + why);
    return script;
  };
  // The <= lets in an empty last line, as after a final newline or in an empty text; the breaks on
  // end == text.size() then stop the loop.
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
    const bool startLine = words[0] == "seed" || words[0] == "lang" ||
                           (words[0] == "clock" && words.size() > 1 && words[1] == "set");
    // Never set back to true. A `repeat` clears it too, so a seed inside a block is an ordinary
    // command and not a start setting.
    if (!startLine) head = false;
    if (words[0] == "lang" && !head)
      return fail(lineNo,
                  "lang goes before every command but clock set and seed: it chooses the run's "
                  "language as the game starts");
    if (words[0] == "repeat") {
      ScenarioCommand cmd;
      std::string why = checkRepeat(words, cmd);
      if (!why.empty()) return fail(lineNo, why);
      // The stack also holds the script's own list: with 63 blocks open its size is 64 and one
      // more is allowed, with 64 open it is 65 and the line is refused.
      if (static_cast<int>(stack.size()) > kScenarioMaxNesting)
        return fail(lineNo,
                    "repeat blocks nest at most " + std::to_string(kScenarioMaxNesting) + " deep");
      cmd.line = lineNo;
      cmd.words = words;
      stack.back()->push_back(std::move(cmd));
      // This pointer into the parent's vector stays valid because commands are added only to the
      // innermost list; the parent cannot grow, and so cannot move its elements, until `end` pops
      // this entry.
      stack.push_back(&stack.back()->back().body);
      openLines.push_back(lineNo);
    } else if (words[0] == "end") {
      if (words.size() != 1) return fail(lineNo, "usage: end");
      if (stack.size() == 1) return fail(lineNo, "end without repeat");
      stack.pop_back();
      openLines.pop_back();
    } else {
      ScenarioCommand cmd;
      std::string why = checkCommand(words, cmd);
      if (!why.empty()) return fail(lineNo, why);
      // Runs after checkCommand, so the conversions cannot fail, and before words is moved away
      // below. A repeated setting overwrites the earlier: `seed 1` then `seed 2` starts the run
      // with 2.
      if (head) {
        ScenarioStart& start = script.start;
        if (words[0] == "clock") {
          start.hasClock = true;
          start.clock = std::stoll(words[2]);
        } else if (words[0] == "seed") {
          start.hasSeed = true;
          start.seed = static_cast<uint32_t>(std::stoul(words[1]));
        } else {
          start.lang = words[1];
          start.langLine = lineNo;
        }
      }
      cmd.line = lineNo;
      cmd.words = std::move(words);
      stack.back()->push_back(std::move(cmd));
    }
    if (end == text.size()) break;
  }
  if (stack.size() > 1) return fail(openLines.back(), "repeat without end");
  return script;
}

ScenarioScript loadScenarioFile(const std::string& path) {
  ScenarioScript script;
  auto refuse = [&](const std::string& why) {
    script.error = "cannot read the script " + printableText(path) + ": " + why;
    return script;
  };
  // PATH_MAX counts the terminating zero, so the longest path is one byte shorter. The path itself
  // is left out of this message.
  if (path.size() >= PATH_MAX) {
    script.error = "cannot read the script: its path is longer than " +
                   std::to_string(PATH_MAX - 1) + " bytes";
    return script;
  }
  // Non-blocking, so that a pipe with no writer is refused rather than waited on for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refuse(std::strerror(errno));
  // Closes the descriptor on all the returns below; it is made only after open has succeeded.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Asks about the open descriptor and not the path, so the checks hold for the very file that is
  // read even if the path is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return refuse("it is a folder");
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  const std::string tooLarge = "it is larger than " + std::to_string(kScenarioMaxFileBytes >> 20) +
                               " MiB";
  if (static_cast<uint64_t>(st.st_size) > kScenarioMaxFileBytes) return refuse(tooLarge);
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return refuse(std::strerror(errno));
    if (got == 0) break;
    text.append(buf, static_cast<size_t>(got));
    if (text.size() > kScenarioMaxFileBytes) return refuse(tooLarge);  // it grew meanwhile
  }
  script = parseScenario(text);
  if (!script.error.empty()) script.error = printableText(path) + ": " + script.error;
  return script;
}

}  // namespace eng
