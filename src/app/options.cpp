/*
 * Turns the command line into an Options value and checks what the named files are. parseOptions
 * walks the words once, testing each value by itself as it is read, then tests the options
 * together; it stops at the first reason to refuse. It looks only at the form of a path.
 * checkOptionPaths takes the parsed result afterwards and asks the system about the files, without
 * opening one. Both hand their reason back as text, and an empty text means success.
 */
#include "app/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/scenario.h"
#include "i18n/language_manager.h"

namespace {

// Reads the whole of `s` as a decimal number: "12" gives 12, while "12x", "1.5" and an empty or
// null text are refused. `out` is written only on success. Leading blanks and a sign pass, as
// strtoll takes them, so the callers test the range themselves.
bool parseInt64(const char* s, int64_t& out) {
  if (!s || !*s) return false;
  // strtoll sets errno on overflow but never clears it, so a value left by an earlier call would
  // make a good number fail.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  // A number too big for 64 bits comes back clamped to the limit, and only errno tells. With no
  // digits at all `end` stays at the start, so "abc" fails on its first character.
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

// Splits at the first 'x' and needs a whole number on both sides: "960x640" gives 960 and 640,
// while "960", "x640" and "960x640x2" are refused, the last because "640x2" is not a number. `w`
// and `h` keep their old values on failure.
bool parseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  int64_t a = 0, b = 0;
  if (!parseInt64(s.substr(0, x).c_str(), a) || !parseInt64(s.substr(x + 1).c_str(), b))
    return false;
  // The range is tested on the 64-bit values, before the casts below, so a huge side cannot wrap
  // round into an accepted int.
  if (a < kWindowSideMin || b < kWindowSideMin || a > kWindowSideMax || b > kWindowSideMax)
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// A path the system can take: under PATH_MAX bytes, no name in it over NAME_MAX. "" when it is.
std::string pathTooLong(const std::string& option, const std::string& path) {
  // PATH_MAX counts the closing null byte, so the longest path accepted is one byte shorter, which
  // is the number the message gives.
  if (path.size() >= PATH_MAX)
    return option + ": the path is longer than " + std::to_string(PATH_MAX - 1) + " bytes";
  size_t start = 0;
  // Measures the names between the slashes. In "a/bc" they run from 0 to 1 and from 2 to 4; then
  // `start` becomes 5, past the size of 4, and the loop ends. A doubled or trailing slash gives a
  // name of length 0, which passes.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash - start > NAME_MAX)
      return option + ": a name in the path is longer than " + std::to_string(NAME_MAX) + " bytes";
    start = slash + 1;
  }
  return "";
}

}  // namespace

// Gives the first problem found as text. stat follows links, so a link to a folder or a file
// counts as what it points to.
std::string checkAssetDir(const std::string& dir) {
  struct stat st {};
  // For the messages only; the system calls get the path as it was given.
  std::string shown = eng::printableText(dir);
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "--assets " + shown + " is not a folder";
  // A few files every start needs: a folder without them is not the game's asset tree.
  for (const char* file : {"img/bg/bg1.png", "img/icon/btBack.png", "language/en.json"}) {
    std::string path = dir + "/" + file;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return "--assets " + shown + " is not the game's asset folder: it has no " + file;
  }
  return "";
}

// Returns at the first problem, in the order assets, store, record. An option that was not given
// has an empty path and is skipped, and a store that does not exist yet passes. One `st` serves
// all the calls, so a test of st_mode must follow its own successful stat.
std::string checkOptionPaths(const Options& o) {
  struct stat st {};
  if (!o.assetDir.empty()) {
    if (std::string why = checkAssetDir(o.assetDir); !why.empty()) return why;
  }
  // The store and the record are files the game writes: never a folder or a device, which the
  // store's rescue would otherwise move aside as a damaged save.
  if (!o.storePath.empty() && ::stat(o.storePath.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return "--store " + eng::printableText(o.storePath) + " is " +
           (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") + ", not a store file";
  // An existing record must be a regular file this process can write. For a new one the folder is
  // tested instead, because creating a file needs write access there.
  if (!o.recordPath.empty()) {
    std::string shown = eng::printableText(o.recordPath);
    if (::stat(o.recordPath.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode))
        return "--record " + shown + " is " +
               (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file");
      if (::access(o.recordPath.c_str(), W_OK) != 0)
        return "--record " + shown + " cannot be written: " + std::strerror(errno);
    } else {
      size_t slash = o.recordPath.find_last_of('/');
      // The slash is kept so that "/run.csv" gives "/" and not an empty name; a path without a
      // slash lies in the current folder.
      std::string folder = slash == std::string::npos ? "." : o.recordPath.substr(0, slash + 1);
      if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "--record " + shown + ": its folder does not exist";
      if (::access(folder.c_str(), W_OK) != 0)
        return "--record " + shown + ": its folder cannot be written: " + std::strerror(errno);
    }
  }
  return "";
}

// The window limits and the language codes are written out by hand here, so a change to
// kWindowSideMin, kWindowSideMax or the accepted codes has to be repeated in this text.
const char* usageText() {
  return "usage: tessavor [options]\n"
         "  --headless            run with no window, on the simulated clock\n"
         "  --script FILE         play a scenario file (with --headless), exit 0/1/2\n"
         "  --store PATH          the store file (default: the data folder's store.sqlite)\n"
         "  --assets DIR          the asset tree (default: assets/ beside the program, else\n"
         "                        ../share/tessavor from its folder)\n"
         "  --seed N              seed the random engine\n"
         "  --lang CODE           play this run in that language: en, fr, de, es, ru, ja, vi\n"
         "                        or hi (the language chosen in the game stays as it is)\n"
         "  --clock EPOCH         fix the wall clock (seconds since 1970)\n"
         "  --window WxH          window size in pixels, each side 100 to 16384 (a window is at\n"
         "                        least 480x320; default 960x640 or the remembered one)\n"
         "  --fullscreen          start in full screen\n"
         "  --screenshot FILE     write a PNG of the frame at --after SECONDS, then exit\n"
         "  --after SECONDS       when to take the screenshot (default 0)\n"
         "  --export FILE         write a copy of the save to FILE (a new file), then exit;\n"
         "                        refused while the game runs on the save\n"
         "  --import FILE         check FILE and make it the save (the current one is kept as a\n"
         "                        backup), then exit; refused while the game runs on the save\n"
         "  --record FILE         the CSV file the scenario command record appends to\n"
         "  --help, --version     show these options, or the version, and exit\n"
         "\n"
         "Scenario files: one command a line, # comments, \"strings\" (\\\" \\\\ \\n \\t inside).\n"
         "Exit 0 when all held; 1 with \"line N: expected ..., got ...\"; 2 for a bad script.\n"
         "After every frame and command the focus must be on what a tap could press, or the\n"
         "command fails.\n"
         "  wait SECONDS                      run the simulated clock (frames of 1/60 s)\n"
         "  wait until CONDITION [within S]   frames until CONDITION holds (checked before the\n"
         "                                    first and after each); fails after S (30) seconds;\n"
         "                                    the next command runs on the frame it held\n"
         "  wait? until CONDITION [within S]  the same, going on when S seconds are up\n"
         "  tap tag N | tap name X            the top-most visible such node that takes touches,\n"
         "                                    else the top-most: a tap at its centre (kept on screen)\n"
         "  tap at FX FY                      at fractions of the visible width and height\n"
         "  tap? tag N | tap? name X          taps when there is such a node, else goes on\n"
         "  tap name ~ \"RE\"                   a node whose whole name the pattern matches\n"
         "  tap nearest name ~ \"RE\" to name X  of the matching nodes, the one nearest X's centre\n"
         "                                    (or to tag N); tap? skips when either is missing\n"
         "  press at FX FY / release          touch began / ended alone\n"
         "  drag X1 Y1 X2 Y2 S                a finger from one point to the other over S seconds\n"
         "  drag name A name B S              press at A's centre, a move every frame to B's, release\n"
         "  drag? name A name B S             the same, skipped when either is missing (tag N too)\n"
         "  key back                          the back key\n"
         "  key up|down|left|right|tab|backtab|enter|space|pause   a key pressed and released\n"
         "                                    (the first key or pad press only shows the focus)\n"
         "  key press|release NAME            the key going down (held) or up alone\n"
         "  key hold NAME S                   held for S seconds of frames, then let go\n"
         "  pad a|b|x|y|start|back|lb|rb|up|down|left|right  a pad button pressed and released\n"
         "  pad press|release BUTTON / pad hold BUTTON S   the same for a pad's button\n"
         "  pad stick X Y S                   the left stick held at X, Y (-1 to 1, y up) for S s\n"
         "  type \"TEXT\"                       text into the focused text box\n"
         "  store set KEY int|bool|double|string VALUE\n"
         "  print store KEY / dump store      a value / every key, on standard output\n"
         "  print live                        the nodes and physics bodies alive in the process\n"
         "  expect CONDITION                  fails the script when it does not hold\n"
         "  clock set EPOCH / clock advance S the wall clock\n"
         "  network on|off                    what the connectivity check answers\n"
         "  pointer touch|mouse               a touch screen's finger (no hover) or a mouse\n"
         "  seed N                            reseed the random engine\n"
         "  screenshot FILE                   a PNG of the current frame\n"
         "  record KEY...                     a row of --record's CSV: the simulated time, then\n"
         "                                    each value (a header line whenever the keys change;\n"
         "                                    without --record the run fails at that line)\n"
         "  repeat N ... end                  N times (at most 1000000, nested 64 deep)\n"
         "  repeat N until CONDITION ... end  at most N times, ending before a pass when it holds\n"
         "Conditions (OP: = != < <= > >= ~; numbers compare as numbers, else as text;\n"
         "~ matches the whole text against an ECMAScript regular expression):\n"
         "  store KEY VALUE | store KEY OP VALUE | store KEY absent\n"
         "  text NAME \"TEXT\" | text NAME OP \"TEXT\"    a label's or text box's text\n"
         "  node NAME visible|hidden|exists|absent|enabled|disabled\n"
         "  scene NAME                        the class of the running scene's layer\n"
         "  count NAME OP N | count tag N OP M   nodes of the running scene, shown or not\n"
         "  focus NAME | focus tag N          the node the keys and the pad have focus on\n"
         "  over NAME1 NAME2                  NAME1's anchor point lies on NAME2\n"
         "  window fullscreen|windowed        the window's state\n"
         "  quit                              the game was asked to end (no frame runs after it)\n"
         "  aligned NAME1 NAME2 F             (wait until only) NAME1's anchor x within F x\n"
         "                                    NAME2's displayed width of NAME2's anchor x\n";
}

// Starts at index 1, past the program's own name. A repeated option overwrites the earlier value,
// so the last one wins. On an error the options read so far stay in the result beside the message,
// so a caller must look at `error` first.
ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions r;
  Options& o = r.options;
  // Returns a copy of the result with the reason set, so that "return fail(...)" leaves
  // parseOptions at once.
  auto fail = [&](const std::string& why) {
    r.error = why;
    return r;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // "--name=value" is "--name value" in one word.
    std::optional<std::string> given;
    // Only a word beginning with "--" is split, at its first '=': "--store=a=b" becomes "--store"
    // with the value "a=b". The value is copied out before the resize cuts it off.
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      given = a.substr(eq + 1);
      a.resize(eq);
    }
    // Gives the part after '=', or else consumes the next word, moving `i` on so that the loop
    // does not read that word as an option. Call it once per option: without '=', a second call
    // would swallow one word more. "--lang=" gives an empty value; nullopt means that the command
    // line ended.
    auto value = [&]() -> std::optional<std::string> {
      if (given) return given;
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    bool isFlag = a == "--help" || a == "-h" || a == "--version" || a == "--headless" ||
                  a == "--fullscreen";
    // Refused rather than ignored: "--headless=no" would otherwise turn headless on.
    if (isFlag && given) return fail(a + " takes no value");
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--script" || a == "--store" || a == "--assets" || a == "--lang" ||
               a == "--screenshot" || a == "--seed" || a == "--clock" || a == "--window" ||
               a == "--after" || a == "--record") {
      std::optional<std::string> got = value();
      if (!got) return fail(a + " needs a value");
      const std::string& v = *got;
      int64_t n = 0;
      bool isPath = a == "--script" || a == "--store" || a == "--assets" || a == "--screenshot" ||
                    a == "--record";
      if (isPath) {
        // An empty path in Options means "not given", so accepting one here would silently drop
        // the option.
        if (v.empty()) return fail(a + " needs a value");
        if (std::string why = pathTooLong(a, v); !why.empty()) return fail(why);
      }
      if (a == "--script") o.script = v;
      else if (a == "--record") o.recordPath = v;
      else if (a == "--store") o.storePath = v;
      else if (a == "--assets") o.assetDir = v;
      else if (a == "--screenshot") o.screenshot = v;
      else if (a == "--lang") {
        std::string code = v;
        // Lowered so that "EN" is stored as "en". tolower is defined only for unsigned char values
        // and EOF, so a byte above 127 must not reach it as a negative char.
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (LanguageManager::numberForChosenCode(code) < 0)
          return fail("--lang takes one of " + LanguageManager::chosenCodes());
        o.lang = code;
      } else if (a == "--seed") {
        // Tested in 64 bits before the cast: 4294967295 is the largest uint32_t, and 4294967296
        // would turn into seed 0.
        if (!parseInt64(v.c_str(), n) || n < 0 || n > 0xFFFFFFFFLL)
          return fail("--seed takes a whole number from 0 to 4294967295");
        o.seed = static_cast<uint32_t>(n);
      } else if (a == "--clock") {
        if (!parseInt64(v.c_str(), n) || n < 0) return fail("--clock takes seconds since 1970");
        o.clock = n;
      } else if (a == "--window") {
        if (!parseSize(v, o.windowWidth, o.windowHeight))
          return fail(std::string("--window takes WxH, each side from ") +
                      std::to_string(kWindowSideMin) + " to " + std::to_string(kWindowSideMax) +
                      " pixels, e.g. 960x640");
      } else if (a == "--after") {
        char* end = nullptr;
        double d = std::strtod(v.c_str(), &end);
        // The form !(d >= 0) also refuses NaN, which d < 0 would let through. isfinite stops "inf"
        // and numbers too large for a double, and the test of `end` stops "1.0s".
        if (v.empty() || !end || *end != '\0' || !(d >= 0) || !std::isfinite(d))
          return fail("--after takes seconds, e.g. 1.0");
        o.after = d;
      }
    } else if (a == "--export" || a == "--import") {
      std::optional<std::string> v = value();
      if (!v || v->empty()) return fail(a + " needs a file");
      if (std::string why = pathTooLong(a, *v); !why.empty()) return fail(why);
      (a == "--export" ? o.exportPath : o.importPath) = *v;
    } else {
      return fail("unknown option " + eng::printableText(a));
    }
  }
  // From here on the options are tested together, which has to wait for the end of the loop
  // because they may come in any order.
  if (!o.exportPath.empty() && !o.importPath.empty())
    return fail("--export and --import do not go together");
  if ((!o.exportPath.empty() || !o.importPath.empty()) &&
      (!o.script.empty() || !o.screenshot.empty()))
    return fail(
        "--export and --import run alone (with --store), not with --script or --screenshot");
  // The default of -1 means "not given". An accepted value is never negative, so an explicit 0
  // counts as given and needs --screenshot too.
  if (o.after >= 0 && o.screenshot.empty()) return fail("--after goes with --screenshot");
  if (!o.script.empty() && !o.screenshot.empty())
    return fail("--script and --screenshot do not go together");
  // --help and --version are let off this test and the one for --headless, so they work beside an
  // incomplete command line; the tests above still apply to them.
  if (!o.recordPath.empty() && o.script.empty() && !o.help && !o.version)
    return fail("--record goes with --script");
  // Checked here, before anything opens the store or a device.
  if (o.headless && o.script.empty() && o.screenshot.empty() && !o.help && !o.version)
    return fail("--headless needs --script or --screenshot");
  return r;
}
