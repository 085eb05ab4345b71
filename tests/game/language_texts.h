// The language files as the font checks read them: each file with the font it is shown in, its
// texts, and their code points.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace langtexts {

struct LanguageFont {
  const char* json;
  const char* font;
};
inline constexpr LanguageFont kLanguages[] = {
    {"en.json", "Lora-BoldItalic.ttf"}, {"fr.json", "Franc.ttf"},    {"gr.json", "ger.ttf"},
    {"es.json", "spain.ttf"},           {"ru.json", "rus.ttf"},      {"jp.json", "jp.ttf"},
    {"vn.json", "Lora-BoldItalic.ttf"}, {"id.json", "Hindindi.ttf"},
};

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every (key, text) of a language file; false when it is not one JSON object of texts.
inline bool readTexts(const std::string& file,
                      std::vector<std::pair<std::string, std::string>>& out) {
  rapidjson::Document d;
  const std::string bytes = readFile(file);
  d.Parse(bytes.c_str());
  if (d.HasParseError() || !d.IsObject()) return false;
  for (auto it = d.MemberBegin(); it != d.MemberEnd(); ++it) {
    if (!it->value.IsString()) return false;
    out.emplace_back(it->name.GetString(),
                     std::string(it->value.GetString(), it->value.GetStringLength()));
  }
  return true;
}

// Decodes UTF-8 into code points; a malformed sequence gives U+FFFD so it shows as missing.
inline std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + size_t(n) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(n);
  }
  return out;
}

// Characters that need no glyph of their own: line breaks and the other controls, the joiners.
inline bool needsNoGlyph(uint32_t cp) { return cp < 0x20 || cp == 0x200C || cp == 0x200D; }

}  // namespace langtexts
