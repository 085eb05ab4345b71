// The built asset tree: every path the game names is there and loads the way the game loads it,
// every font has the glyphs of its languages' texts, and the generator makes the same bytes on
// every run.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/particles.h"
#include "temp_folder.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

const std::string kRoot = TESSAVOR_ASSET_DIR;

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> namedPaths() {
  std::vector<std::string> paths;
  std::ifstream f(TESSAVOR_ASSET_LIST);
  for (std::string line; std::getline(f, line);)
    if (!line.empty() && line[0] != '#') paths.push_back(line);
  return paths;
}

std::string extension(const std::string& p) { return fs::path(p).extension().string(); }

// Decodes UTF-8 into code points; a malformed sequence gives U+FFFD so it shows as missing.
std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

class AssetTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  static void TearDownTestSuite() {
    IMG_Quit();
    TTF_Quit();
  }
};

// A picture that decodes to one flat colour is a generator that forgot to draw; the veils are
// flat on purpose.
bool isVeil(const std::string& p) { return p == "img/bg/bg00.png" || p == "img/bg/bgB80.png" || p == "img/bg/bgW30.png"; }

std::string checkPicture(const std::string& rel) {
  SDL_Surface* s = IMG_Load((kRoot + "/" + rel).c_str());
  if (!s) return std::string("does not decode: ") + IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return "cannot convert";
  std::string problem;
  if (rgba->w < 8 || rgba->h < 8) problem = "is smaller than 8 x 8";
  const auto* px = static_cast<const uint32_t*>(rgba->pixels);
  int pitch = rgba->pitch / 4;
  bool varied = false, anyVisible = false;
  for (int y = 0; y < rgba->h && !(varied && anyVisible); ++y)
    for (int x = 0; x < rgba->w; ++x) {
      uint32_t v = px[y * pitch + x];
      if (v != px[0]) varied = true;
      if ((v >> 24) != 0) anyVisible = true;  // RGBA32 keeps alpha in the top byte here
    }
  if (problem.empty() && !anyVisible) problem = "is fully transparent";
  if (problem.empty() && !varied && !isVeil(rel)) problem = "is one flat colour";
  SDL_FreeSurface(rgba);
  return problem;
}

std::string checkParticles(const std::string& rel) {
  eng::EmitterSettings settings;
  std::string error;
  if (!eng::parseEmitterSettings(readFile(kRoot + "/" + rel), settings, error)) return "does not parse: " + error;
  if (settings.texture.empty()) return "names no texture";
  if (!fs::exists(kRoot + "/" + settings.texture)) return "names a missing texture " + settings.texture;
  std::string pic = checkPicture(settings.texture);
  return pic.empty() ? "" : "texture " + settings.texture + " " + pic;
}

std::string checkSound(const std::string& rel) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV((kRoot + "/" + rel).c_str(), &spec, &buf, &len)) return std::string("does not open: ") + SDL_GetError();
  SDL_FreeWAV(buf);
  if (spec.format != AUDIO_S16LSB) return "is not 16-bit PCM";
  double seconds = static_cast<double>(len) / (2.0 * spec.channels * spec.freq);
  if (seconds <= 0.05) return "is empty";
  // The background music loops: it must be long enough not to nag.
  if (rel == "sound/Eternal-Love.wav" && seconds < 60) return "lasts " + std::to_string(seconds) + " s, under a minute";
  return "";
}

std::string checkFont(const std::string& rel) {
  TTF_Font* f = TTF_OpenFont((kRoot + "/" + rel).c_str(), 24);
  if (!f) return std::string("does not open: ") + TTF_GetError();
  // Every label may show digits and these signs whatever the language.
  std::string missing;
  for (char c : std::string("0123456789$x+%:-. ABCXYZabcxyz"))
    if (!TTF_GlyphIsProvided32(f, static_cast<unsigned char>(c))) missing += c;
  TTF_CloseFont(f);
  return missing.empty() ? "" : "lacks ASCII \"" + missing + "\"";
}

std::string checkJson(const std::string& rel) {
  rapidjson::Document d;
  d.Parse(readFile(kRoot + "/" + rel).c_str());
  if (d.HasParseError() || !d.IsObject()) return "is not a JSON object";
  return "";
}

TEST_F(AssetTree, EveryNamedPathExistsAndLoads) {
  std::vector<std::string> paths = namedPaths();
  ASSERT_GT(paths.size(), 300u) << "the list of named paths did not load: " << TESSAVOR_ASSET_LIST;
  std::vector<std::string> failures;
  for (const std::string& rel : paths) {
    std::string problem;
    std::string ext = extension(rel);
    if (!fs::exists(kRoot + "/" + rel)) problem = "is missing";
    else if (ext == ".png" || ext == ".jpg") problem = checkPicture(rel);
    else if (ext == ".plist") problem = checkParticles(rel);
    else if (ext == ".wav") problem = checkSound(rel);
    else if (ext == ".ttf") problem = checkFont(rel);
    else if (ext == ".json") problem = checkJson(rel);
    else problem = "has a kind this test does not know";
    if (!problem.empty()) failures.push_back(rel + " " + problem);
  }
  std::string all;
  for (auto& f : failures) all += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " asset(s) fail:" << all;
}

TEST_F(AssetTree, OverlayPicturesHaveTransparentCorners) {
  // Buttons, blades, gems and faces are drawn over other things: a picture saved without its
  // transparent ground would show a box round it. Backdrops and stretched bands fill their frame.
  for (const std::string& rel : namedPaths()) {
    std::string ext = extension(rel);
    if (ext != ".png" || rel.rfind("img/bg/", 0) == 0 || rel == "img/load/bgB.png" || rel == "img/icon/bgLine.png") continue;
    SDL_Surface* s = IMG_Load((kRoot + "/" + rel).c_str());
    if (!s) continue;  // reported by the test above
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    const auto* px = static_cast<const uint32_t*>(rgba->pixels);
    int pitch = rgba->pitch / 4;
    // A corner pixel of an icon, a blade or a gem is background: transparent.
    uint32_t corner = px[0] >> 24, far = px[(rgba->h - 1) * pitch + rgba->w - 1] >> 24;
    EXPECT_TRUE(corner == 0 || far == 0) << rel << " has no transparent corner";
    SDL_FreeSurface(rgba);
  }
}

// The language table: each language file and the font it is shown in.
struct LanguageFont {
  const char* json;
  const char* font;
};
const LanguageFont kLanguages[] = {
    {"en.json", "Lora-BoldItalic.ttf"}, {"fr.json", "Franc.ttf"}, {"gr.json", "ger.ttf"},
    {"es.json", "spain.ttf"},           {"ru.json", "rus.ttf"},   {"jp.json", "jp.ttf"},
    {"vn.json", "Lora-BoldItalic.ttf"}, {"id.json", "Hindindi.ttf"},
};

TEST_F(AssetTree, EachFontHasEveryGlyphOfItsLanguageTexts) {
  for (const LanguageFont& lang : kLanguages) {
    SCOPED_TRACE(lang.json);
    rapidjson::Document d;
    d.Parse(readFile(kRoot + "/language/" + lang.json).c_str());
    ASSERT_TRUE(!d.HasParseError() && d.IsObject()) << "language/" << lang.json << " is not a JSON object";
    TTF_Font* f = TTF_OpenFont((kRoot + "/fonts/" + lang.font).c_str(), 24);
    ASSERT_NE(f, nullptr) << lang.font << ": " << TTF_GetError();
    std::map<uint32_t, std::string> missing;  // code point -> first key that uses it
    for (auto it = d.MemberBegin(); it != d.MemberEnd(); ++it) {
      ASSERT_TRUE(it->value.IsString()) << it->name.GetString() << " is not a text";
      for (uint32_t cp : codePoints(it->value.GetString())) {
        if (cp < 0x20 || cp == 0x200C || cp == 0x200D) continue;  // line breaks, joiners
        if (!TTF_GlyphIsProvided32(f, cp) && !missing.count(cp)) missing[cp] = it->name.GetString();
      }
    }
    std::string list;
    for (auto& [cp, key] : missing) {
      char buf[48];
      std::snprintf(buf, sizeof buf, " U+%04X (%s)", cp, key.c_str());
      list += buf;
    }
    EXPECT_TRUE(missing.empty()) << lang.font << " lacks" << list;
    TTF_CloseFont(f);
  }
}

// --- determinism ---------------------------------------------------------------------------------

int runGenerator(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string exe = TESSAVOR_ASSETGEN;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> treeBytes(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
  return files;
}

TEST(AssetGenerator, SameBytesOnEveryRun) {
  testsupport::TempFolder baseFolder;
  fs::path base = baseFolder.path();
  // Two families with text, gradients and both file kinds: badges (JPEG, shaped text) and the
  // interface icons (PNG).
  for (const char* family : {"badges", "icons"}) {
    SCOPED_TRACE(family);
    fs::path a = base / family / "a", b = base / family / "b";
    ASSERT_EQ(runGenerator({"--out", a.string(), "--only", family}), 0);
    ASSERT_EQ(runGenerator({"--out", b.string(), "--only", family}), 0);
    auto first = treeBytes(a), second = treeBytes(b);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    for (auto& [rel, bytes] : first) {
      auto it = second.find(rel);
      ASSERT_NE(it, second.end()) << rel << " made only once";
      EXPECT_TRUE(bytes == it->second) << rel << " differs between two runs";
      // And the build's own tree holds the very same file.
      EXPECT_TRUE(bytes == readFile(kRoot + "/" + rel)) << rel << " differs from the built tree";
    }
  }
}

TEST(AssetGenerator, WholeTreeRepeatsTheBuiltOne) {
  // Every family runs on its own thread: one full run must make the very bytes the build made,
  // whatever the order the threads finish in.
  testsupport::TempFolder outFolder;
  fs::path out = outFolder.path();
  ASSERT_EQ(runGenerator({"--out", out.string()}), 0);
  auto made = treeBytes(out);
  EXPECT_GT(made.size(), 300u);
  std::vector<std::string> differing;
  for (auto& [rel, bytes] : made)
    if (bytes != readFile(kRoot + "/" + rel)) differing.push_back(rel);
  std::string list;
  for (size_t i = 0; i < differing.size() && i < 20; ++i) list += "\n  " + differing[i];
  EXPECT_TRUE(differing.empty()) << differing.size() << " file(s) differ from the built tree:" << list;
}

}  // namespace
