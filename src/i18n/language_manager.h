// The current language: its parsed text file (language/<file>.json), its font and its picture.
// Texts are looked up by key; the first occurrence of a key in the file wins. A key the file
// lacks gives the English text, else the key itself (logged once). A file that does not parse
// gives every key back unchanged. A file larger than kMaxFileBytes is not read (English stands
// in for it) and a text longer than kMaxTextBytes is left out (English for it), each with one
// log line: far above any language's own, so a damaged file cannot take the memory or the time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/compact_number.h"
#include "engine/label.h"

class LanguageManager {
 public:
  struct Language {
    int number;           // the platform's language number (20 and 21 are the game's own)
    const char* file;     // under "language/"
    const char* font;     // the labels' font
    const char* picture;  // the flag shown in the language panel
    const char* code;     // its two-letter code, as --lang takes it
  };
  // The shipped files are under 8 KiB, their longest text under 200 bytes.
  static constexpr size_t kMaxFileBytes = 256 * 1024;
  static constexpr size_t kMaxTextBytes = 1024;

  // The supported languages; the first row is English, used for every other number.
  static const std::vector<Language>& languages();
  // The row of that number, or English.
  static const Language& languageFor(int number);
  // The number of a two-letter device language code ("de" -> 4); -1 for one the device cannot
  // choose (the game's own languages are chosen only in its list).
  static int numberForLanguageCode(const std::string& code);
  // The number of any of the eight languages' codes (en fr de es ru ja vi hi); -1 otherwise.
  static int numberForChosenCode(const std::string& code);
  // Those codes, "en, fr, ...", for messages.
  static std::string chosenCodes();
  // A language chosen for this run only (--lang): start() takes it over "lcase" and leaves the
  // stored choice as it is. -1 clears it; so does the player's own choice (setLanguage).
  static void setRunLanguage(int number);

  // The one manager, made on first use (reads "lcase", else the device language), never
  // destroyed.
  static LanguageManager* getInstance();

  // Chooses the language as at first creation: this run's (setRunLanguage), else "lcase", else
  // (-1) the device's language (see eng::currentLanguageCode), stored. Also for tests that
  // change the store or the asset root.
  void start();
  // Makes that language current: font, "lcase" (0 for a number not supported) and its file.
  void setLanguage(int number);
  // The text of the key in the current language (see the header comment).
  std::string getStringForKey(const std::string& key);
  // An amount as the current language shows it: plain digits up to seven, above that its compact
  // form from the file's "numUnits" and "numDecimal" (common/compact_number.h).
  std::string numberText(int64_t value);
  // Every digit of the amount, grouped as the language writes them ("numGroupMark",
  // "numGroupSizes"): what a tooltip shows for a compact form.
  std::string exactNumberText(int64_t value);
  // A text holding amounts in both forms, built by one function that is handed the way to write
  // an amount: `shown` with numberText, `exact` with every shortened amount written out by
  // exactNumberText (the others as shown). Equal when no amount was shortened.
  struct NumberTexts {
    std::string shown, exact;
  };
  using AmountWriter = std::function<std::string(int64_t)>;
  NumberTexts numberTexts(const std::function<std::string(const AmountWriter& amount)>& build);
  // The language's units and grouping (for tests and tools).
  const compact::Units& numberUnits();

  // The picture of that language's row (English for a number not supported).
  std::string getImgLanguage(int number) const;
  // A black label, tag = the language number (0 if not supported), showing the key's text in
  // that language's font.
  eng::LabelPtr getCustomLbLanguage(int number, const std::string& key);

  // The current font, for every label made in the current language.
  const std::string& getFontPath() const { return font_; }
  int currentLanguage() const { return number_; }
  // Whether the current file failed to parse (lookups then return their keys).
  bool parseFailed() const { return failed_; }

  ~LanguageManager();
  struct Doc;  // a parsed file (defined with the code)

 private:
  LanguageManager();
  // Font, number and file of that number's row; `store` writes "lcase" too.
  void use(int number, bool store);
  std::unique_ptr<Doc> doc_;      // the current file
  std::unique_ptr<Doc> english_;  // en.json, read when a key is missing from another file
  bool unitsRead_ = false;        // numberUnits() read from the current file
  compact::Units units_;
  bool englishTried_ = false;
  bool failed_ = true;
  int number_ = 0;
  std::string font_;
};
