// The shipped language files: every file parses, holds every text key the game asks for, and
// only strings. Reads the source tree's assets/language folder.
#include <gtest/gtest.h>

#include <fstream>
#include <rapidjson/document.h>
#include <set>
#include <sstream>

#include "data/gem_dao.h"
#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "game_fixture.h"
#include "i18n/language_manager.h"

namespace {

// Every text key the screens use.
const std::vector<std::string> kKeys = {
    "back", "go", "level", "Hp", "Dame", "confirm", "sell", "Keep", "continue", "return", "gem",
    "addGem", "noGem", "maxSlot", "new", "oos", "editN", "Pause", "Max", "mater", "upd",
    "perfect", "good", "miss", "noGemC", "maxed", "gemcb", "energy", "cbs", "bCombo", "tCombo",
    "mCombo", "Name", "Kata No", "Collection", "tapS", "tapSHow", "start", "returnW", "repairs",
    "repair", "repairG", "gOver", "invalGC", "cUsed", "eGC", "get", "coin", "gem1h", "gMineTFG",
    "collect1h", "collect2h", "choseM", "choseMa", "cTimeEnd", "adFullE", "achv", "SearchPop",
    "rate", "rates", "nVerC", "tksPUp", "login", "dir", "HTP", "TTN", "1h", "2h", "3h",
    "fireG", "fireD", "waterG", "waterD", "airG", "airD", "earthG", "earthD", "darkG", "darkD",
    "tLv", "tCMate", "tKSm", "tUp", "tmKill", "tKUnlock", "tCash", "tcoin", "tAds", "rateG",
    "upMs", "upHp", "upDame", "upSp", "upCrit", "upCritD", "mrare", "msppe", "cfc", "cfcc",
    "pine", "oak", "mapple", "wallnut", "redwood", "copper", "iron", "sliver", "gold",
    "Titanium", "diamond", "mithirl", "Azurnium", "Lithium", "Plutonium"};

// The keys the game-state code itself looks up.
std::set<std::string> codeKeys() {
  std::set<std::string> keys = {"level"};
  for (int kind = 0; kind < GemDAO::kKinds; ++kind) {
    keys.insert(GemDAO::nameKey(kind));
    keys.insert(GemDAO::descKey(kind));
  }
  for (int id = 0; id < QuestDAO::kQuests; ++id) keys.insert(QuestDAO::textKey(id));
  for (const char* material : keys::kMaterialNames) keys.insert(material);
  return keys;
}

class LanguageFileTest : public ::testing::TestWithParam<LanguageManager::Language> {
 protected:
  void SetUp() override {
    path_ = gametest::sourceAssets() + "/language/" + GetParam().file;
    std::ifstream in(path_, std::ios::binary);
    ASSERT_TRUE(in) << path_ << " is missing";
    std::stringstream buf;
    buf << in.rdbuf();
    text_ = buf.str();
    doc_.Parse<rapidjson::kParseValidateEncodingFlag>(text_.data(), text_.size());
    ASSERT_FALSE(doc_.HasParseError()) << path_ << ": parse error at byte " << doc_.GetErrorOffset();
    ASSERT_TRUE(doc_.IsObject()) << path_;
  }
  std::string path_, text_;
  rapidjson::Document doc_;
};

TEST_P(LanguageFileTest, HoldsEveryKeyAsANonEmptyString) {
  std::set<std::string> wanted(kKeys.begin(), kKeys.end());
  for (const auto& k : codeKeys()) wanted.insert(k);
  for (const auto& key : wanted) {
    auto it = doc_.FindMember(rapidjson::Value(key.c_str(), rapidjson::SizeType(key.size())));
    if (it == doc_.MemberEnd()) {
      ADD_FAILURE() << path_ << " lacks \"" << key << "\"";
      continue;
    }
    ASSERT_TRUE(it->value.IsString()) << path_ << ": \"" << key << "\" is not a string";
    EXPECT_GT(it->value.GetStringLength(), 0u) << path_ << ": \"" << key << "\" is empty";
  }
}

TEST_P(LanguageFileTest, EveryValueIsAStringAndNoKeyRepeats) {
  std::set<std::string> seen;
  for (auto m = doc_.MemberBegin(); m != doc_.MemberEnd(); ++m) {
    const std::string name(m->name.GetString(), m->name.GetStringLength());
    EXPECT_TRUE(m->value.IsString()) << path_ << ": \"" << name << "\" is not a string";
    // A second occurrence would be silently ignored (the first wins).
    EXPECT_TRUE(seen.insert(name).second) << path_ << ": \"" << name << "\" occurs twice";
  }
}

TEST_P(LanguageFileTest, TheManagerReadsIt) {
  eng::store().openInMemory();
  eng::setAssetRoot(gametest::sourceAssets());
  auto* lm = LanguageManager::getInstance();
  lm->setLanguage(GetParam().number);
  ASSERT_FALSE(lm->parseFailed()) << path_;
  auto back = doc_.FindMember("back");
  ASSERT_TRUE(back != doc_.MemberEnd() && back->value.IsString()) << path_;
  EXPECT_EQ(lm->getStringForKey("back"),
            std::string(back->value.GetString(), back->value.GetStringLength()));
}

INSTANTIATE_TEST_SUITE_P(Files, LanguageFileTest,
                         ::testing::ValuesIn(LanguageManager::languages()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
