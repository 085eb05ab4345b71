#include "i18n/language_manager.h"

#include <string_view>

#include <rapidjson/document.h>
#include <unordered_map>
#include <unordered_set>

#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/locale.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {
constexpr const char* kLog = "lang";
constexpr const char* kEnglishFile = "en.json";
}  // namespace

// A language file read into a table: each key's first text, looked up in constant time (a file
// of many members must not cost a scan of them all for every label).
struct LanguageManager::Doc {
  std::unordered_map<std::string, std::string> texts;
  // Keys whose first text was longer than kMaxTextBytes: shown in English without a line each.
  std::unordered_set<std::string> overlong;
  const std::string* find(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
  }
};

namespace {

std::string kibText(size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

// Reads language/<file>: null when it is missing, empty, larger than kMaxFileBytes, not JSON or
// not one object (`tooLarge` tells the size apart from the rest). A text longer than
// kMaxTextBytes is left out, with one line for the file. Linear in the file's size.
std::unique_ptr<LanguageManager::Doc> loadFile(const std::string& file, bool* tooLarge = nullptr) {
  if (tooLarge) *tooLarge = false;
  const std::string path = "language/" + file;
  auto text = eng::readAssetUpTo(path, LanguageManager::kMaxFileBytes);
  if (!text || text->empty()) return nullptr;
  if (text->size() > LanguageManager::kMaxFileBytes) {
    if (tooLarge) *tooLarge = true;
    return nullptr;
  }
  rapidjson::Document json;
  // Iterative: a file nested a million levels deep must not take the stack with it.
  json.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
  if (json.HasParseError() || !json.IsObject()) return nullptr;
  auto doc = std::make_unique<LanguageManager::Doc>();
  std::unordered_set<std::string> seen;       // the first member of a name wins, whatever it holds
  const rapidjson::Document& members = json;  // read only (its const iterators compare cleanly)
  for (auto m = members.MemberBegin(); m != members.MemberEnd(); ++m) {
    std::string key(m->name.GetString(), m->name.GetStringLength());
    if (!seen.insert(key).second || !m->value.IsString()) continue;
    if (m->value.GetStringLength() > LanguageManager::kMaxTextBytes) {
      doc->overlong.insert(std::move(key));
      continue;
    }
    doc->texts.emplace(std::move(key),
                       std::string(m->value.GetString(), m->value.GetStringLength()));
  }
  if (!doc->overlong.empty())
    eng::logWarn(kLog, path + ": " + std::to_string(doc->overlong.size()) +
                           (doc->overlong.size() == 1 ? " text" : " texts") + " longer than " +
                           kibText(LanguageManager::kMaxTextBytes) +
                           " left out; English is shown for them");
  return doc;
}

}  // namespace

// Declared here so the header need not see RapidJSON.
LanguageManager::LanguageManager() {
  // The Japanese and Hindi fonts draw digits and capitals small for their size: their labels are
  // sized by ink to match the English font, so the coins read alike in every language.
  for (const Language& row : languages())
    if (std::string_view(row.code) == "ja" || std::string_view(row.code) == "hi")
      eng::Label::matchInkHeight(row.font, languages().front().font);
}
LanguageManager::~LanguageManager() = default;

const std::vector<LanguageManager::Language>& LanguageManager::languages() {
  static const std::vector<Language> table = {
      {0, "en.json", "fonts/Lora-BoldItalic.ttf", "language/langimg/eng.jpg", "en"},
      {2, "fr.json", "fonts/Franc.ttf", "language/langimg/fra.jpg", "fr"},
      {4, "gr.json", "fonts/ger.ttf", "language/langimg/ger.jpg", "de"},
      {5, "es.json", "fonts/spain.ttf", "language/langimg/es.jpg", "es"},
      {7, "ru.json", "fonts/rus.ttf", "language/langimg/rus.jpg", "ru"},
      {9, "jp.json", "fonts/jp.ttf", "language/langimg/jp.jpg", "ja"},
      {20, "vn.json", "fonts/Lora-BoldItalic.ttf", "language/langimg/vn.jpg", "vi"},
      {21, "id.json", "fonts/Hindindi.ttf", "language/langimg/hindi.jpg", "hi"},
  };
  return table;
}

const LanguageManager::Language& LanguageManager::languageFor(int number) {
  for (const auto& row : languages())
    if (row.number == number) return row;
  return languages().front();
}

int LanguageManager::numberForLanguageCode(const std::string& code) {
  // Numbers 20 and 21 have no code here, so the device's language cannot select them. The match is
  // exact: "DE" gives -1.
  static const struct {
    const char* code;
    int number;
  } map[] = {{"en", 0}, {"fr", 2}, {"de", 4}, {"es", 5}, {"ru", 7}, {"ja", 9}};
  for (const auto& m : map)
    if (code == m.code) return m.number;
  return -1;
}

int LanguageManager::numberForChosenCode(const std::string& code) {
  for (const auto& row : languages())
    if (code == row.code) return row.number;
  return -1;
}

std::string LanguageManager::chosenCodes() {
  std::string codes;
  for (const auto& row : languages()) codes += (codes.empty() ? "" : ", ") + std::string(row.code);
  return codes;
}

namespace {
int gRunLanguage = -1;
}  // namespace

void LanguageManager::setRunLanguage(int number) { gRunLanguage = number; }

LanguageManager* LanguageManager::getInstance() {
  // start runs inside the initializer of this static, so nothing it calls may call getInstance
  // again.
  static LanguageManager* instance = [] {
    auto* m = new LanguageManager();
    m->start();
    return m;
  }();
  return instance;
}

void LanguageManager::start() {
  if (gRunLanguage != -1) {
    eng::logInfo(kLog, std::string("this run is in ") + languageFor(gRunLanguage).code +
                           " (--lang); the stored choice stays as it is");
    use(gRunLanguage, false);
    return;
  }
  const int stored = eng::store().getInt(keys::lcase, -1);
  setLanguage(stored != -1 ? stored : numberForLanguageCode(eng::currentLanguageCode()));
}

void LanguageManager::setLanguage(int number) {
  gRunLanguage = -1;  // the player's own choice outlasts the run's
  use(number, true);
}

void LanguageManager::use(int number, bool store) {
  bool known = false;
  for (const auto& row : languages())
    if (row.number == number) known = true;
  if (!known) eng::logWarn(kLog, "Unknown language. Use english");
  const Language& row = languageFor(number);

  font_ = row.font;
  number_ = row.number;
  if (store) eng::store().setInt(keys::lcase, row.number);

  bool tooLarge = false;
  doc_ = loadFile(row.file, &tooLarge);
  english_.reset();  // read again on the next missing key (the asset root may have changed)
  unitsRead_ = false;
  englishTried_ = false;
  if (tooLarge) {
    // Far past any language's texts: not read at all, English stands in for every text.
    const bool english = row.number == 0;
    eng::logWarn(kLog, std::string("language/") + row.file + " is larger than " +
                           kibText(kMaxFileBytes) + "; it is not read and " +
                           (english ? "the texts' keys are shown" : "English is shown"));
    if (!english) doc_ = loadFile(kEnglishFile);
  }
  failed_ = doc_ == nullptr;
  if (failed_ && !tooLarge) eng::logWarn(kLog, "Language file parsing error!");
}

std::string LanguageManager::getStringForKey(const std::string& key) {
  if (failed_) return key;
  if (const std::string* v = doc_->find(key)) return *v;
  const bool overlong = doc_->overlong.count(key) > 0;  // already told in the file's one line

  // The file is good but lacks this text: English is better than the bare key.
  if (number_ != 0) {
    if (!englishTried_) {
      englishTried_ = true;
      english_ = loadFile(kEnglishFile);
    }
    if (english_) {
      if (const std::string* e = english_->find(key)) {
        if (!overlong)
          eng::logOnce(eng::LogLevel::Warning, kLog,
                       "no text for \"" + key + "\" in " + languageFor(number_).file +
                           "; the English text is shown");
        return *e;
      }
    }
  }
  eng::logOnce(eng::LogLevel::Warning, kLog,
               "no text for \"" + key + "\" in " + languageFor(number_).file +
                   "; the key is shown");
  return key;
}

const compact::Units& LanguageManager::numberUnits() {
  if (!unitsRead_) {
    unitsRead_ = true;
    units_ = compact::parseUnits(getStringForKey("numUnits"), getStringForKey("numDecimal"),
                                 getStringForKey("numGroupMark"), getStringForKey("numGroupSizes"));
  }
  return units_;
}

std::string LanguageManager::numberText(int64_t value) {
  return compact::format(value, numberUnits());
}

std::string LanguageManager::exactNumberText(int64_t value) {
  return compact::exact(value, numberUnits());
}

LanguageManager::NumberTexts LanguageManager::numberTexts(
    const std::function<std::string(const AmountWriter& amount)>& build) {
  // An amount shown as its digits stays so; one shortened is written out in full.
  auto full = [this](int64_t v) {
    std::string shown = numberText(v);
    return shown == std::to_string(v) ? shown : exactNumberText(v);
  };
  return {build([this](int64_t v) { return numberText(v); }), build(full)};
}

std::string LanguageManager::getImgLanguage(int number) const {
  return languageFor(number).picture;
}

eng::LabelPtr LanguageManager::getCustomLbLanguage(int number, const std::string& key) {
  auto label = eng::Label::create("lang", font_, 15, eng::colors::black);
  label->setAnchorPoint({0.5f, 0.5f});
  const Language& row = languageFor(number);
  label->setTag(row.number);
  label->setFontPath(row.font);
  // The text comes from the current language, whatever number was passed: with 0 current and 7
  // asked for, English text is shown in the Russian row's font.
  label->setString(getStringForKey(key));
  return label;
}
