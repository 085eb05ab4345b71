// The device language as a two-letter code ("en", "ja", "hi"...), from SDL's preferred locales,
// then LANG, then "en"; tests and tools may stand in for the device (setLanguageOverride).
#pragma once

#include <string>

namespace eng {

// The language the game should use: the override when set, else the device's.
std::string currentLanguageCode();
// The device's first usable preferred language; "en" when it names none.
std::string deviceLanguageCode();
// Sets (or with "" clears) the override. Only a two-letter code is taken (case folded); anything
// else is refused with one log line and returns false.
bool setLanguageOverride(const std::string& code);

// The two-letter language of a locale name: "pt_BR.UTF-8" -> "pt", "de-AT" -> "de", "fr" -> "fr";
// "" for names that carry none ("C", "POSIX", "", "english").
std::string languageOfLocale(const std::string& locale);

}  // namespace eng
