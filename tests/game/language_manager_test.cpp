// The language manager over small language files in a scratch asset folder: the language
// table, the device language, the stored choice and the failures.
#include <gtest/gtest.h>

#include <ostream>

#include "data/store_keys.h"
#include "engine/locale.h"
#include "game_fixture.h"
#include "i18n/language_manager.h"

namespace {

using gametest::StoreTest;

class LanguageTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    writeFile("language/en.json", R"({"back": "Back", "go": "Go", "only_en": "English only"})");
    writeFile("language/gr.json", R"({"back": "Zurück", "go": "Los", "back": "Doppelt"})");
    writeFile("language/fr.json", R"({"back": "Retour",})");  // trailing comma
    writeFile("language/es.json", "");
    writeFile("language/ru.json", R"(["back", "Назад"])");
    writeFile("language/jp.json", R"({"back": "戻る", "go": 5})");
    writeFile("language/vn.json", R"({"back": "Quay lại"} // end)");
    // no id.json
    eng::setAssetRoot(scratch().string());
    eng::setLanguageOverride("");
  }
  void TearDown() override {
    LanguageManager::setRunLanguage(-1);
    eng::setLanguageOverride("");
    eng::setAssetRoot(gametest::sourceAssets());
    StoreTest::TearDown();
  }
  LanguageManager& lm = *LanguageManager::getInstance();
};

// One row of the language table: the number asked for, with the font and picture it must give.
// Numbers outside the table expect the English pair.
struct RowCase {
  int number;
  const char *font, *picture;
};
// GoogleTest finds this by argument type and uses it to name the parameter in a failure. Without
// it the struct would be printed as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << "language " << c.number; }

class LanguageRowTest : public LanguageTest, public ::testing::WithParamInterface<RowCase> {};

// An unknown number must behave as English throughout. For 3, the font and picture are those of
// row 0, the stored number becomes 0 and one warning is logged. getImgLanguage gets the raw number
// again before the log is counted, so it must not add a second warning.
TEST_P(LanguageRowTest, NumberChoosesFontPictureAndStoredNumber) {
  const auto& c = GetParam();
  lm.setLanguage(c.number);
  EXPECT_EQ(lm.getFontPath(), c.font);
  EXPECT_EQ(lm.getImgLanguage(c.number), c.picture);
  // This list is kept by hand: a language added to the table has to be added here as well as to
  // the cases below.
  const bool known = c.number == 0 || c.number == 2 || c.number == 4 || c.number == 5 ||
                     c.number == 7 || c.number == 9 || c.number == 20 || c.number == 21;
  // The default of -1 tells a number that was never written from a stored 0, which is English.
  EXPECT_EQ(eng::store().getInt(keys::lcase, -1), known ? c.number : 0);
  EXPECT_EQ(logsContaining("Unknown language. Use english"), known ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageRowTest, ::testing::Values(
    RowCase{0, "fonts/Lora-BoldItalic.ttf", "language/langimg/eng.jpg"},
    RowCase{2, "fonts/Franc.ttf", "language/langimg/fra.jpg"},
    RowCase{4, "fonts/ger.ttf", "language/langimg/ger.jpg"},
    RowCase{5, "fonts/spain.ttf", "language/langimg/es.jpg"},
    RowCase{7, "fonts/rus.ttf", "language/langimg/rus.jpg"},
    RowCase{9, "fonts/jp.ttf", "language/langimg/jp.jpg"},
    RowCase{20, "fonts/Lora-BoldItalic.ttf", "language/langimg/vn.jpg"},
    RowCase{21, "fonts/Hindindi.ttf", "language/langimg/hindi.jpg"},
    RowCase{1, "fonts/Lora-BoldItalic.ttf", "language/langimg/eng.jpg"},
    RowCase{3, "fonts/Lora-BoldItalic.ttf", "language/langimg/eng.jpg"},
    RowCase{-1, "fonts/Lora-BoldItalic.ttf", "language/langimg/eng.jpg"},
    RowCase{22, "fonts/Lora-BoldItalic.ttf", "language/langimg/eng.jpg"}));

// A device code and the number it must map to, where -1 means the code has no mapping.
struct CodeCase {
  const char* code;
  int number;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << "device " << c.code; }

class DeviceLanguageTest : public LanguageTest, public ::testing::WithParamInterface<CodeCase> {};

// The same code is checked twice, first in the bare mapping and then through start, which stores
// the result. For "vi" the mapping gives -1, and start turns that into a stored 0 with one
// warning.
TEST_P(DeviceLanguageTest, FirstRunTakesTheDeviceLanguage) {
  ASSERT_TRUE(eng::setLanguageOverride(GetParam().code));
  EXPECT_EQ(LanguageManager::numberForLanguageCode(GetParam().code),
            GetParam().number < 0 ? -1 : GetParam().number);
  lm.start();  // "lcase" never written: the device decides
  EXPECT_EQ(eng::store().getInt(keys::lcase, -1), GetParam().number < 0 ? 0 : GetParam().number);
  EXPECT_EQ(logsContaining("Unknown language. Use english"), GetParam().number < 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceLanguageTest, ::testing::Values(
    CodeCase{"en", 0}, CodeCase{"fr", 2}, CodeCase{"de", 4}, CodeCase{"es", 5},
    CodeCase{"ru", 7}, CodeCase{"ja", 9},
    // not supported by a device: the game's own numbers and other languages
    CodeCase{"it", -1}, CodeCase{"vi", -1}, CodeCase{"hi", -1}, CodeCase{"gr", -1},
    CodeCase{"jp", -1}));

TEST_F(LanguageTest, FirstRunOnAGermanDevice) {
  eng::setLanguageOverride("de");
  lm.start();
  EXPECT_EQ(eng::store().getInt(keys::lcase, -1), 4);
  EXPECT_EQ(lm.getFontPath(), "fonts/ger.ttf");
  EXPECT_EQ(lm.getStringForKey("back"), "Zurück");  // the first occurrence wins
  EXPECT_EQ(lm.getStringForKey("go"), "Los");
}

TEST_F(LanguageTest, StoredChoiceWinsOverTheDevice) {
  // The number has to be in the store before start runs, because start reads it there. It asks for
  // 9 while the device would give 4, so the two sources cannot be confused.
  eng::store().setInt(keys::lcase, 9);
  eng::setLanguageOverride("de");
  lm.start();
  EXPECT_EQ(lm.currentLanguage(), 9);
  EXPECT_EQ(lm.getStringForKey("back"), "戻る");
}

// --lang: any of the eight languages for this run, over the stored choice and the device,
// which stay as they are; a choice in the game's list then outlasts it.
TEST_F(LanguageTest, RunLanguageWinsForThisRunOnly) {
  struct Case {
    const char* code;
    int number;
    const char* font;
    const char* back;  // the text of "back" from that language's file ("back": it is broken)
  };
  const Case cases[] = {{"en", 0, "fonts/Lora-BoldItalic.ttf", "Back"},
                        {"fr", 2, "fonts/Franc.ttf", "back"},
                        {"de", 4, "fonts/ger.ttf", "Zurück"},
                        {"es", 5, "fonts/spain.ttf", "back"},
                        {"ru", 7, "fonts/rus.ttf", "back"},
                        {"ja", 9, "fonts/jp.ttf", "戻る"},
                        {"vi", 20, "fonts/Lora-BoldItalic.ttf", "back"},
                        {"hi", 21, "fonts/Hindindi.ttf", "back"}};
  for (const Case& c : cases) {
    for (int stored : {-1, 7, 21}) {
      eng::store().setInt(keys::lcase, stored);  // -1: none chosen yet
      eng::setLanguageOverride("de");            // the device
      ASSERT_EQ(LanguageManager::numberForChosenCode(c.code), c.number) << c.code;
      LanguageManager::setRunLanguage(c.number);
      lm.start();
      EXPECT_EQ(lm.currentLanguage(), c.number) << c.code << " over " << stored;
      EXPECT_EQ(lm.getFontPath(), c.font) << c.code;
      EXPECT_EQ(lm.getStringForKey("back"), c.back) << c.code;
      EXPECT_EQ(eng::store().getInt(keys::lcase, -1), stored)
          << c.code << ": the stored choice stays";
      LanguageManager::setRunLanguage(-1);
    }
  }
  EXPECT_EQ(LanguageManager::numberForChosenCode("it"), -1);
  EXPECT_EQ(LanguageManager::numberForChosenCode("jp"), -1) << "a file's name is no code";

  // The player picks Japanese in the list during a --lang hi run: stored, and it stays.
  LanguageManager::setRunLanguage(21);
  lm.start();
  lm.setLanguage(9);
  EXPECT_EQ(eng::store().getInt(keys::lcase, -1), 9);
  lm.start();
  EXPECT_EQ(lm.currentLanguage(), 9);
}

TEST_F(LanguageTest, StoredNumberNotInTheTableIsRewrittenAsEnglish) {
  eng::store().setInt(keys::lcase, 3);
  lm.start();
  EXPECT_EQ(eng::store().getInt(keys::lcase, -1), 0);
  EXPECT_EQ(lm.getStringForKey("back"), "Back");
  EXPECT_EQ(logsContaining("Unknown language. Use english"), 1u);
}

struct BrokenFileCase {
  int number;
  const char* what;
};
void PrintTo(const BrokenFileCase& c, std::ostream* os) {
  *os << c.what << " in language " << c.number;
}

class BrokenFileTest : public LanguageTest, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenFileTest, EveryLookupReturnsItsKey) {
  lm.setLanguage(GetParam().number);
  EXPECT_TRUE(lm.parseFailed()) << GetParam().what;
  EXPECT_EQ(lm.getStringForKey("back"), "back");
  EXPECT_EQ(lm.getStringForKey("only_en"), "only_en");  // no English help either
  EXPECT_EQ(logsContaining("Language file parsing error!"), 1u);
  // The choice stays stored although its file cannot be used, unlike a number outside the table,
  // which is rewritten as 0.
  EXPECT_EQ(eng::store().getInt(keys::lcase, -1), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenFileTest, ::testing::Values(
    BrokenFileCase{2, "trailing comma"}, BrokenFileCase{5, "empty file"},
    BrokenFileCase{7, "not an object"}, BrokenFileCase{20, "comment"},
    BrokenFileCase{21, "missing file"}));

// A file nested 120,000 levels deep (as deep as fits the size a language file may have) is read
// without using the stack for each level: complete, its value is simply no text; cut short, it
// is a parsing error like any other.
TEST_F(LanguageTest, DeeplyNestedFileNeitherCrashesNorCounts) {
  const size_t depth = 120000;
  writeFile("language/id.json", "{\"back\": " + std::string(depth, '[') + std::string(depth, ']') +
                                    ", \"go\": \"Jao\"}");
  lm.setLanguage(21);
  EXPECT_FALSE(lm.parseFailed());
  EXPECT_EQ(lm.getStringForKey("go"), "Jao");
  EXPECT_EQ(lm.getStringForKey("back"), "Back");  // not a text: the English one
  writeFile("language/id.json", "{\"back\": " + std::string(depth, '{'));
  lm.setLanguage(21);
  EXPECT_TRUE(lm.parseFailed());
  EXPECT_EQ(logsContaining("Language file parsing error!"), 1u);
}

// The limits at their edges: a text of exactly the longest length is shown, one byte more is
// left out for English; a file of exactly the largest size is read, one byte more is not.
TEST_F(LanguageTest, TextAndFileLimitsHoldToTheByte) {
  const size_t most = LanguageManager::kMaxTextBytes;
  writeFile("language/gr.json", "{\"back\": \"" + std::string(most, 'z') + "\", \"go\": \"" +
                                    std::string(most + 1, 'z') + "\"}");
  lm.setLanguage(4);
  EXPECT_EQ(lm.getStringForKey("back"), std::string(most, 'z'));
  EXPECT_EQ(lm.getStringForKey("go"), "Go");
  EXPECT_EQ(logsContaining("gr.json: 1 text longer than"), 1u);
  EXPECT_EQ(logsContaining("no text for \"go\""), 0u);  // the file's one line says it

  auto fileOf = [](size_t size) {
    const std::string head = R"({"back": "Zurück", "pad": ")", tail = "\"}";
    return head + std::string(size - head.size() - tail.size(), ' ') + tail;
  };
  writeFile("language/gr.json", fileOf(LanguageManager::kMaxFileBytes));
  lm.setLanguage(4);
  EXPECT_EQ(lm.getStringForKey("back"), "Zurück");
  writeFile("language/gr.json", fileOf(LanguageManager::kMaxFileBytes + 1));
  lm.setLanguage(4);
  EXPECT_FALSE(lm.parseFailed());
  EXPECT_EQ(lm.getStringForKey("back"), "Back");
  EXPECT_EQ(logsContaining("gr.json is larger than 256 KiB"), 1u);
  EXPECT_EQ(logsContaining("Language file parsing error!"), 0u);
}

// The failure flag describes the latest load, so a good file must clear it and bring the lookups
// back.
TEST_F(LanguageTest, AGoodFileAfterABadOneWorksAgain) {
  lm.setLanguage(2);
  ASSERT_TRUE(lm.parseFailed());
  lm.setLanguage(4);
  EXPECT_FALSE(lm.parseFailed());
  EXPECT_EQ(lm.getStringForKey("go"), "Los");
}

TEST_F(LanguageTest, KeyMissingFromAGoodFileGivesTheEnglishTextLoggedOnce) {
  lm.setLanguage(4);
  EXPECT_EQ(lm.getStringForKey("only_en"), "English only");
  // The repeated lookup must give the same text without adding a second log line that names the
  // key.
  EXPECT_EQ(lm.getStringForKey("only_en"), "English only");
  EXPECT_EQ(logsContaining("only_en"), 1u);
}

// The value 5 is treated like a missing key and is not turned into the text "5".
TEST_F(LanguageTest, NonStringValueFallsBackToEnglish) {
  lm.setLanguage(9);
  EXPECT_EQ(lm.getStringForKey("go"), "Go");
}

TEST_F(LanguageTest, KeyMissingEverywhereGivesTheKey) {
  // In English there is no further language to try, while in German the fallback runs and finds
  // nothing. Both must end with the key itself.
  for (int number : {0, 4}) {
    lm.setLanguage(number);
    EXPECT_EQ(lm.getStringForKey("nowhere"), "nowhere");
  }
  EXPECT_EQ(lm.getStringForKey(""), "");
}

TEST_F(LanguageTest, KeysCompareByteForByte) {
  lm.setLanguage(0);
  EXPECT_EQ(lm.getStringForKey("Back"), "Back");  // the key itself: no such key
  // A trailing space makes a different key. This is the more telling check, since the result for
  // "Back" looks the same as the English text of "back".
  EXPECT_EQ(lm.getStringForKey("back "), "back ");
  EXPECT_EQ(lm.getStringForKey("back"), "Back");
}

TEST_F(LanguageTest, CustomLabelShowsTheTextInThatLanguagesFont) {
  lm.setLanguage(4);
  auto label = lm.getCustomLbLanguage(9, "back");
  EXPECT_EQ(label->getTag(), 9);
  EXPECT_EQ(label->getFontPath(), "fonts/jp.ttf");
  EXPECT_EQ(label->getString(), "Zurück");  // the current language's text
  EXPECT_EQ(label->getColor(), eng::colors::black);
  EXPECT_EQ(label->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));

  // The tag carries the number after the fallback, not the one asked for, so 3 becomes 0 along
  // with the English font.
  auto other = lm.getCustomLbLanguage(3, "go");
  EXPECT_EQ(other->getTag(), 0);
  EXPECT_EQ(other->getFontPath(), "fonts/Lora-BoldItalic.ttf");
}

}  // namespace
