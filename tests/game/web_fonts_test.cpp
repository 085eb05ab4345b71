// The web build's subset fonts: each still has every character of every language file, and the
// typed-name alphabets, that its full font has; and the Japanese and Hindi labels come out of
// them pixel for pixel as out of the full fonts, Devanagari conjuncts included (so the layout
// tables survived the cut).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/label.h"
#include "engine/render/sdl_renderer.h"
#include "language_texts.h"

namespace {

namespace fs = std::filesystem;

const std::string kFull = TESSAVOR_ASSET_DIR;
const std::string kSubset = TESSAVOR_WEB_FONT_DIR;

// "20-7E,A0-17F,..." into code points.
std::vector<uint32_t> rangeCodePoints(const std::string& ranges) {
  std::vector<uint32_t> out;
  size_t at = 0;
  while (at < ranges.size()) {
    size_t comma = ranges.find(',', at);
    if (comma == std::string::npos) comma = ranges.size();
    const std::string part = ranges.substr(at, comma - at);
    const size_t dash = part.find('-');
    const uint32_t lo = uint32_t(std::strtoul(part.substr(0, dash).c_str(), nullptr, 16));
    const uint32_t hi = dash == std::string::npos
                            ? lo
                            : uint32_t(std::strtoul(part.substr(dash + 1).c_str(), nullptr, 16));
    for (uint32_t cp = lo; cp <= hi; ++cp) out.push_back(cp);
    at = comma + 1;
  }
  return out;
}

std::vector<std::string> fontNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kFull + "/fonts"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class WebFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_F(WebFonts, EachSubsetKeepsEveryCharacterItsFullFontHasOfTheTextsAndAlphabets) {
  // Every text of every language: a name typed in one language still shows after a switch.
  std::map<uint32_t, std::string> wanted;  // code point -> where it comes from
  for (const auto& lang : langtexts::kLanguages) {
    std::vector<std::pair<std::string, std::string>> texts;
    ASSERT_TRUE(langtexts::readTexts(kFull + "/language/" + lang.json, texts)) << lang.json;
    for (const auto& [key, text] : texts)
      for (uint32_t cp : langtexts::codePoints(text))
        if (!langtexts::needsNoGlyph(cp)) wanted.emplace(cp, std::string(lang.json) + " " + key);
  }
  for (uint32_t cp : rangeCodePoints(TESSAVOR_WEB_FONT_RANGES))
    wanted.emplace(cp, "a typed name's alphabet");
  const std::vector<std::string> names = fontNames();
  ASSERT_EQ(names.size(), 7u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TTF_Font* full = TTF_OpenFont((kFull + "/fonts/" + name).c_str(), 24);
    TTF_Font* subset = TTF_OpenFont((kSubset + "/fonts/" + name).c_str(), 24);
    ASSERT_NE(full, nullptr) << TTF_GetError();
    ASSERT_NE(subset, nullptr) << "no subset: " << TTF_GetError();
    std::string missing;
    int kept = 0;
    for (const auto& [cp, from] : wanted) {
      if (!TTF_GlyphIsProvided32(full, cp)) continue;
      ++kept;
      if (!TTF_GlyphIsProvided32(subset, cp) && missing.size() < 400) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " U+%04X (%s)", cp, from.c_str());
        missing += buf;
      }
    }
    EXPECT_GT(kept, 95) << "the full font has at least ASCII";
    EXPECT_TRUE(missing.empty()) << "the subset lacks" << missing;
    TTF_CloseFont(full);
    TTF_CloseFont(subset);
    EXPECT_LT(fs::file_size(kSubset + "/fonts/" + name), fs::file_size(kFull + "/fonts/" + name));
  }
  // The reason for all this: the Japanese font was 6 MB.
  EXPECT_LT(fs::file_size(kSubset + "/fonts/jp.ttf"), 300u * 1024);
}

// Every text of a language, and a few names typed in it, drawn by the game's labels through the
// offscreen renderer: once with the full font, once with the subset in its place.
struct LabelCase {
  const char* json;
  const char* font;
  std::vector<std::string> typed;  // names a player might type
};

class WebFontLabels : public WebFonts, public ::testing::WithParamInterface<LabelCase> {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("t", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr);
    renderer_ = eng::SdlRenderer::create(window_, {.software = true, .vsync = false});
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    eng::Label::closeFonts();
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The label drawn with the fonts of the asset root `root`.
  eng::Image draw(const std::string& root, const std::string& text, const std::string& font) {
    eng::Label::closeFonts();  // the cache knows fonts by their asset path alone
    eng::setAssetRoot(root);
    eng::LabelPtr l = eng::Label::create(text, "fonts/" + font, 18, eng::colors::white);
    l->setPosition(240, 160);
    renderer_->captureNextFrame();
    renderer_->beginFrame(eng::colors::black);
    l->draw(*renderer_, l->nodeToParentTransform(), eng::Color4{255, 255, 255, 255});
    renderer_->endFrame();
    return renderer_->readPixels();
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<eng::SdlRenderer> renderer_;
};

TEST_P(WebFontLabels, DrawTheSameWithTheSubset) {
  const LabelCase& c = GetParam();
  std::vector<std::pair<std::string, std::string>> texts;
  ASSERT_TRUE(langtexts::readTexts(kFull + "/language/" + c.json, texts));
  for (const std::string& name : c.typed) texts.emplace_back("typed", name);
  int drawn = 0;
  for (const auto& [key, text] : texts) {
    SCOPED_TRACE(key);
    const eng::Image full = draw(kFull, text, c.font);
    const eng::Image subset = draw(kSubset, text, c.font);
    ASSERT_EQ(full.width, subset.width);
    ASSERT_EQ(full.height, subset.height);
    size_t lit = 0, differ = 0;
    for (size_t i = 0; i < full.rgba.size(); i += 4) {
      lit += full.rgba[i] > 0;
      differ += full.rgba[i] != subset.rgba[i] || full.rgba[i + 1] != subset.rgba[i + 1] ||
                full.rgba[i + 2] != subset.rgba[i + 2];
    }
    if (text.find_first_not_of(" \n") == std::string::npos) continue;
    ASSERT_GT(lit, 0u) << "nothing drawn for \"" << text << "\"";
    EXPECT_EQ(differ, 0u) << "\"" << text << "\": " << differ << " of " << full.rgba.size() / 4
                          << " pixels differ";
    ++drawn;
  }
  EXPECT_GT(drawn, 60) << "the language's texts were drawn";
}

const std::string kKa = "\xE0\xA4\x95", kSsa = "\xE0\xA4\xB7", kVirama = "\xE0\xA5\x8D",
                  kRa = "\xE0\xA4\xB0";

INSTANTIATE_TEST_SUITE_P(Languages, WebFontLabels, ::testing::Values(
    LabelCase{"jp.json", "jp.ttf",
              {"\xE3\x82\xAB\xE3\x82\xBF\xE3\x83\x8A", "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89\xEF\xBC\x81",
               "\xD0\x9A\xD0\xB0\xD1\x82\xD0\xB0\xD0\xBD\xD0\xB0 Ng\xE1\xBB\x8D\x63"}},
    LabelCase{"id.json", "Hindindi.ttf",
              {kKa + kVirama + kSsa + "\xE0\xA4\xA4\xE0\xA5\x8D" + kRa + "\xE0\xA4\xBF\xE0\xA4\xAF",
               kRa + kVirama + kKa + " 12 $"}}),
    [](const auto& info) { return std::string(info.param.json).substr(0, 2); });

// The Hindi texts hold conjuncts (a consonant, the virama, a consonant), so the check above
// covers shaping through the subset's layout tables.
TEST(WebFontTexts, HindiTextsHoldConjuncts) {
  std::vector<std::pair<std::string, std::string>> texts;
  ASSERT_TRUE(langtexts::readTexts(kFull + "/language/id.json", texts));
  int conjuncts = 0;
  for (const auto& [key, text] : texts) {
    const std::vector<uint32_t> cps = langtexts::codePoints(text);
    for (size_t i = 1; i + 1 < cps.size(); ++i)
      conjuncts += cps[i] == 0x094D && cps[i - 1] >= 0x0915 && cps[i - 1] <= 0x0939 &&
                   cps[i + 1] >= 0x0915 && cps[i + 1] <= 0x0939;
  }
  EXPECT_GT(conjuncts, 5);
}

}  // namespace
