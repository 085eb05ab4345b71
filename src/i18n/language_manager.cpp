#include "i18n/language_manager.h"

#include <string_view>

#include <rapidjson/document.h>
#include <cstring>

#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/locale.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {
constexpr const char* kLog = "lang";
constexpr const char* kEnglishFile = "en.json";
}  // namespace

struct LanguageManager::Doc {
  rapidjson::Document json;
  // The string member named key (the first one of that name), or null.
  const rapidjson::Value* find(const std::string& key) const {
    for (auto m = json.MemberBegin(); m != json.MemberEnd(); ++m) {
      if (m->name.GetStringLength() == key.size() &&
          std::memcmp(m->name.GetString(), key.data(), key.size()) == 0)
        return &m->value;
    }
    return nullptr;
  }
};

namespace {

// Parses language/<file>; null when it is missing, empty, not JSON or not one object.
std::unique_ptr<LanguageManager::Doc> loadFile(const std::string& file) {
  auto text = eng::readAsset("language/" + file);
  if (!text || text->empty()) return nullptr;
  auto doc = std::make_unique<LanguageManager::Doc>();
  // Iterative: a file nested a million levels deep must not take the stack with it.
  doc->json.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
  if (doc->json.HasParseError() || !doc->json.IsObject()) return nullptr;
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

  doc_ = loadFile(row.file);
  english_.reset();  // read again on the next missing key (the asset root may have changed)
  unitsRead_ = false;
  englishTried_ = false;
  failed_ = doc_ == nullptr;
  if (failed_) eng::logWarn(kLog, "Language file parsing error!");
}

std::string LanguageManager::getStringForKey(const std::string& key) {
  if (failed_) return key;
  const rapidjson::Value* v = doc_->find(key);
  if (v && v->IsString()) return std::string(v->GetString(), v->GetStringLength());

  // The file is good but lacks this text: English is better than the bare key.
  if (number_ != 0) {
    if (!englishTried_) {
      englishTried_ = true;
      english_ = loadFile(kEnglishFile);
    }
    if (english_) {
      const rapidjson::Value* e = english_->find(key);
      if (e && e->IsString()) {
        eng::logOnce(eng::LogLevel::Warning, kLog,
                     "no text for \"" + key + "\" in " + languageFor(number_).file +
                         "; the English text is shown");
        return std::string(e->GetString(), e->GetStringLength());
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
  label->setString(getStringForKey(key));
  return label;
}
