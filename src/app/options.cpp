#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool parseInt64(const char* s, int64_t& out) {
  if (!s || !*s) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool parseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  int64_t a = 0, b = 0;
  if (!parseInt64(s.substr(0, x).c_str(), a) || !parseInt64(s.substr(x + 1).c_str(), b)) return false;
  if (a < 100 || b < 100 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

const char* usageText() {
  return "usage: tessavor [options]\n"
         "  --headless            run with no window, on the simulated clock\n"
         "  --script FILE         play a scenario file (with --headless), exit 0/1/2\n"
         "  --store PATH          the store file (default: the data folder's store.sqlite)\n"
         "  --assets DIR          the asset tree (default: assets/ beside the program, else\n"
         "                        ../share/tessavor from its folder)\n"
         "  --seed N              seed the random engine\n"
         "  --lang CODE           device language as a two-letter code (en, fr, de, es, ru, ja...)\n"
         "  --clock EPOCH         fix the wall clock (seconds since 1970)\n"
         "  --window WxH          window size in pixels (default 960x640 or the remembered one)\n"
         "  --fullscreen          start in full screen\n"
         "  --screenshot FILE     write a PNG of the frame at --after SECONDS, then exit\n"
         "  --after SECONDS       when to take the screenshot (default 0)\n"
         "  --help, --version\n";
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions r;
  Options& o = r.options;
  auto fail = [&](const std::string& why) {
    r.error = why;
    return r;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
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
               a == "--after") {
      const char* v = value(a.c_str());
      if (!v) return fail(a + " needs a value");
      int64_t n = 0;
      if (a == "--script") o.script = v;
      else if (a == "--store") o.storePath = v;
      else if (a == "--assets") o.assetDir = v;
      else if (a == "--screenshot") o.screenshot = v;
      else if (a == "--lang") {
        std::string code = v;
        if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
            !std::isalpha(static_cast<unsigned char>(code[1])))
          return fail("--lang takes a two-letter language code, e.g. en");
        code[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
        code[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])));
        o.lang = code;
      } else if (a == "--seed") {
        if (!parseInt64(v, n) || n < 0 || n > 0xFFFFFFFFLL) return fail("--seed takes a whole number from 0 to 4294967295");
        o.seed = static_cast<uint32_t>(n);
      } else if (a == "--clock") {
        if (!parseInt64(v, n) || n < 0) return fail("--clock takes seconds since 1970");
        o.clock = n;
      } else if (a == "--window") {
        if (!parseSize(v, o.windowWidth, o.windowHeight)) return fail("--window takes WxH, e.g. 960x640");
      } else if (a == "--after") {
        char* end = nullptr;
        double d = std::strtod(v, &end);
        if (!end || *end != '\0' || d < 0) return fail("--after takes seconds, e.g. 1.0");
        o.after = d;
      }
    } else {
      return fail("unknown option " + a);
    }
  }
  if (o.after >= 0 && o.screenshot.empty()) return fail("--after goes with --screenshot");
  if (!o.script.empty() && !o.screenshot.empty()) return fail("--script and --screenshot do not go together");
  // Checked here, before anything opens the store or a device.
  if (o.headless && o.script.empty() && o.screenshot.empty() && !o.help && !o.version)
    return fail("--headless needs --script or --screenshot");
  return r;
}
