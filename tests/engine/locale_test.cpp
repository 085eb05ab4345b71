// The device language: locale names to two-letter codes, SDL's preferred locales with LANG as the
// fallback, and the --lang override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/locale.h"
#include "engine/log.h"

using namespace eng;

namespace {

// The cases fix the rule: the part before the first separator must be exactly two letters, and it
// comes back in lower case, so HI_IN gives hi. Everything else gives an empty string, which is how
// fil_PH (three letters) and e1_US (a digit) end up without a language.
TEST(LocaleTest, LocaleNamesGiveTheirLanguage) {
  struct Case {
    const char* locale;
    const char* language;
  };
  const Case cases[] = {
      {"en_US.UTF-8", "en"}, {"pt_BR", "pt"},    {"de-AT", "de"}, {"ja", "ja"},  {"HI_IN", "hi"},
      {"vi.UTF-8", "vi"},    {"ru@latin", "ru"}, {"C", ""},       {"POSIX", ""}, {"", ""},
      {"english", ""},       {"e1_US", ""},      {"fil_PH", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.language) << c.locale;
}

// Saves and restores the environment variables the device language reads.
class LocaleEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVars) {
      // The value is copied into a string before unsetenv, because the pointer from getenv need
      // not stay valid once the environment changes. Unset is kept apart from empty, so TearDown
      // can put back either state.
      const char* value = std::getenv(v);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(v);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
      else unsetenv(kVars[i]);
    }
    // The override lives in the engine and not in the fixture, so it would carry over into later
    // tests.
    setLanguageOverride("");
  }
  static constexpr const char* kVars[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvTest, DeviceLanguageFollowsTheEnvironmentWithEnglishLast) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(deviceLanguageCode(), "fr");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(deviceLanguageCode(), "ja") << "read again on each call";
  // C names no language, so this ends at English just as an unset LANG does.
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(deviceLanguageCode(), "en");
  unsetenv("LANG");
  EXPECT_EQ(deviceLanguageCode(), "en");
  EXPECT_EQ(currentLanguageCode(), "en");
}

TEST_F(LocaleEnvTest, OverrideWinsUntilCleared) {
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_TRUE(setLanguageOverride("VI"));
  EXPECT_EQ(currentLanguageCode(), "vi");
  EXPECT_EQ(deviceLanguageCode(), "de");
  setLogQuiet(true);
  for (const char* bad : {"english", "e", "12", "de_DE", "../x"})
    EXPECT_FALSE(setLanguageOverride(bad)) << bad;
  setLogQuiet(false);
  EXPECT_EQ(currentLanguageCode(), "vi") << "a refused override keeps the last good one";
  EXPECT_TRUE(setLanguageOverride(""));
  EXPECT_EQ(currentLanguageCode(), "de");
}

}  // namespace
