/*
 * Resolves a language by trying sources in order and stopping at the first usable one: the stored
 * override, SDL's preferred locales, three environment variables, then "en". Overrides and locale
 * names go through the same parser, so a result is two lower-case letters.
 */
#include "engine/locale.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "engine/log.h"

namespace eng {
namespace {
std::string& override_() {
  static std::string code;
  return code;
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string languageOfLocale(const std::string& locale) {
  // The language is the part before the territory, encoding or modifier.
  size_t end = locale.find_first_of("_-.@");
  // With no separator `end` is npos and the whole name is kept, so "english" fails the length test
  // below.
  std::string lang = locale.substr(0, end);
  if (lang.size() != 2 || !isLetter(lang[0]) || !isLetter(lang[1])) return {};
  for (char& c : lang) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lang;
}

std::string deviceLanguageCode() {
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    std::string found;
    // SDL ends the list with an entry whose language is null.
    for (SDL_Locale* l = list; l->language && found.empty(); ++l)
      found = languageOfLocale(l->language);
    SDL_free(list);
    if (!found.empty()) return found;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) {
      std::string lang = languageOfLocale(value);
      if (!lang.empty()) return lang;
    }
  }
  return "en";
}

std::string currentLanguageCode() {
  return override_().empty() ? deviceLanguageCode() : override_();
}

bool setLanguageOverride(const std::string& code) {
  if (code.empty()) {
    override_().clear();
    return true;
  }
  // The length is tested first because the parser alone would accept "pt_BR" as "pt".
  std::string lang = code.size() == 2 ? languageOfLocale(code) : std::string();
  if (lang.empty()) {
    logWarn("locale", "ignoring language override \"" + code + "\": not a two-letter code");
    return false;
  }
  override_() = lang;
  return true;
}

}  // namespace eng
