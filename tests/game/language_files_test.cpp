// The shipped language files: every file parses, holds every text key the game asks for (the
// lists here and every lookup in the sources), and only strings; and the texts fit where they are
// shown, measured in their languages' fonts from the built asset tree. The files themselves are
// read from the source tree's assets/language folder.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "data/gem_dao.h"
#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/label.h"
#include "game_fixture.h"
#include "i18n/language_manager.h"

// Found by the printer through the type's own (global) namespace.
void PrintTo(const LanguageManager::Language& l, std::ostream* os) { *os << l.file; }

namespace {

// Every text key the screens use.
const std::vector<std::string> kKeys = {
    "back",     "go",        "level",     "Hp",       "Dame",    "confirm",  "sell",
    "Keep",     "continue",  "return",    "gem",      "addGem",  "noGem",    "maxSlot",
    "new",      "oos",       "editN",     "Pause",    "Max",     "mater",    "upd",
    "perfect",  "good",      "miss",      "noGemC",   "maxed",   "gemcb",    "energy",
    "cbs",      "bCombo",    "tCombo",    "mCombo",   "Name",    "Kata No",  "Collection",
    "tapS",     "tapSHow",   "start",     "returnW",  "repairs", "repair",   "repairG",
    "gOver",    "invalGC",   "cUsed",     "eGC",      "get",     "coin",     "gem1h",
    "gMineTFG", "collect1h", "collect2h", "choseM",   "choseMa", "cTimeEnd", "adFullE",
    "achv",     "SearchPop", "rate",      "rates",    "nVerC",   "tksPUp",   "login",
    "dir",      "HTP",       "TTN",       "1h",       "2h",      "3h",       "fireG",
    "fireD",    "waterG",    "waterD",    "airG",     "airD",    "earthG",   "earthD",
    "darkG",    "darkD",     "tLv",       "tCMate",   "tKSm",    "tUp",      "tmKill",
    "tKUnlock", "tCash",     "tcoin",     "tAds",     "rateG",   "upMs",     "upHp",
    "upDame",   "upSp",      "upCrit",    "upCritD",  "mrare",   "msppe",    "cfc",
    "cfcc",     "pine",      "oak",       "mapple",   "wallnut", "redwood",  "copper",
    "iron",     "sliver",    "gold",      "Titanium", "diamond", "mithirl",  "Azurnium",
    "Lithium",  "Plutonium"};

// Every key the game's sources name in a lookup: the string literals inside each
// getStringForKey(...) call of src/ (keys held in tables come from the lists here).
std::set<std::string> sourceKeys() {
  std::set<std::string> keys;
  // The argument list, with at most one level of parentheses inside it.
  const std::regex call(R"(getStringForKey\(((?:[^()]|\([^()]*\))*)\))");
  const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TESSAVOR_SOURCE_DIR)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    for (std::sregex_iterator c(text.begin(), text.end(), call), end; c != end; ++c) {
      const std::string args = (*c)[1];
      for (std::sregex_iterator l(args.begin(), args.end(), literal); l != end; ++l)
        keys.insert((*l)[1]);
    }
  }
  return keys;
}

TEST(LanguageSources, LookupsInTheSourcesAreFound) {
  // The scan itself must work, or the test below would pass on nothing.
  const auto keys = sourceKeys();
  for (const char* key : {"back", "confirm", "cUsed", "invalGC"})
    EXPECT_TRUE(keys.count(key)) << "no getStringForKey(\"" << key << "\") found under "
                                 << TESSAVOR_SOURCE_DIR;
}

// The keys the game-state code itself looks up.
std::set<std::string> codeKeys() {
  std::set<std::string> keys = {"level"};
  for (int kind = 0; kind < GemDAO::kKinds; ++kind) {
    keys.insert(GemDAO::nameKey(kind));
    keys.insert(GemDAO::descKey(kind));
  }
  for (int id = 0; id < QuestDAO::kQuests; ++id) keys.insert(QuestDAO::textKey(id));
  for (const char* material : keys::kMaterialNames) keys.insert(material);
  for (const auto& k : sourceKeys()) keys.insert(k);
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
    ASSERT_FALSE(doc_.HasParseError())
        << path_ << ": parse error at byte " << doc_.GetErrorOffset();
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

// Texts the game fills in: each keeps exactly its one placeholder (the game puts the number or
// the path in by hand), and no other '%' that could be taken for one.
TEST_P(LanguageFileTest, FilledInTextsKeepTheirOnePlaceholder) {
  struct Filled {
    const char* key;
    const char* placeholder;
  };
  for (const Filled& f :
       {Filled{"lvN", "%d"}, Filled{"shotSaved", "%s"}, Filled{"crashSaved", "%s"}}) {
    auto it = doc_.FindMember(f.key);
    ASSERT_TRUE(it != doc_.MemberEnd() && it->value.IsString()) << path_ << ": " << f.key;
    const std::string text(it->value.GetString(), it->value.GetStringLength());
    size_t at = text.find(f.placeholder);
    ASSERT_NE(at, std::string::npos) << path_ << ": \"" << f.key << "\" = \"" << text << "\"";
    EXPECT_EQ(text.find('%', at + 2), std::string::npos) << path_ << ": " << f.key;
    EXPECT_EQ(text.find('%'), at) << path_ << ": " << f.key;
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

// A text shown at `size` in a room `room` design units wide (the screen is 480 x 320).
struct Caption {
  const char* key;
  float size, room;
  const char* form = "%s";  // how the text is shown, as the screen formats it
  const char* key2 = "";    // a second text in the same line, for a second "%s"
};

// A button caption: shown at `size`, fitted to `share` of its button's width, the button being
// `picture` scaled to `height` of the screen height (its smallest use).
struct ButtonCaption {
  const char* key;
  float size, share, height;
  const char* picture;
};
constexpr const char* kBt1 = "img/icon/btBt1.png";
constexpr const char* kBack = "img/icon/btBack.png";
const ButtonCaption kCaptions[] = {
    {"back", 15, 0.85f, 0.12f, kBack},  // the forge's back button (the hub's is taller)
    {"go", 20, 0.95f, 0.15f, kBack},      {"Keep", 23, 0.95f, 0.15f, kBt1},
    {"sell", 20, 0.95f, 0.12f, kBt1},  // the end panel's (the shelf's is larger)
    {"continue", 20, 0.95f, 0.12f, kBt1}, {"return", 20, 0.95f, 0.12f, kBt1},
    {"repairs", 20, 0.95f, 0.12f, kBt1},  {"editN", 18, 0.95f, 0.085f, kBt1},
    {"confirm", 18, 0.95f, 0.085f, kBt1},  // the rename button's second caption
    {"addGem", 21, 0.9f, 0.185f, kBt1},
};
// Shrunk below this share of its size, a caption is squeezed past reading at a glance.
constexpr float kLeast = 0.6f;

// Width over height of a built PNG, from its header; 0 when it cannot be read.
float pictureAspect(const std::string& picture) {
  auto bytes = eng::readAsset(picture);
  if (!bytes || bytes->size() < 24) return 0;
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>((*bytes)[at + i]);
    return v;
  };
  const uint32_t width = be32(16), height = be32(20);
  return height ? float(width) / float(height) : 0;
}

TEST_P(LanguageFileTest, ButtonCaptionsStayReadable) {
  eng::setAssetRoot(TESSAVOR_BUILT_ASSETS);
  for (const ButtonCaption& c : kCaptions) {
    auto it = doc_.FindMember(c.key);
    ASSERT_TRUE(it != doc_.MemberEnd() && it->value.IsString()) << c.key;
    const std::string text(it->value.GetString(), it->value.GetStringLength());
    const float aspect = pictureAspect(c.picture);
    ASSERT_GT(aspect, 0) << c.picture << " cannot be read under " << TESSAVOR_BUILT_ASSETS;
    const float room = c.share * c.height * 320 * aspect;
    const eng::Size size = eng::Label::measureText(text, GetParam().font, c.size);
    ASSERT_GT(size.width, 0) << GetParam().font << " did not measure \"" << text << "\"";
    EXPECT_GE(room / size.width, kLeast)
        << path_ << ": \"" << c.key << "\" = \"" << text << "\" is " << size.width
        << " wide at size " << c.size << ", its button has room for " << room;
  }
}

// Texts shown at their size without being fitted: each must fit its room as it is. The room is
// the screen less a small margin, or what is left beside the label's anchor.
const Caption kUnfitted[] = {
    // gem mining's result, from 0.35 w to the right edge: no gem, or the new gem's lines
    {"noGemC", 23, 0.65f * 480 - 5},
    {"fireG", 23, 0.65f * 480 - 5},
    {"waterG", 23, 0.65f * 480 - 5},
    {"airG", 23, 0.65f * 480 - 5},
    {"earthG", 23, 0.65f * 480 - 5},
    {"darkG", 23, 0.65f * 480 - 5},
    {"level", 23, 0.65f * 480 - 5, "%s: 10"},
    {"fireD", 23, 0.65f * 480 - 5, "%s: 100 %%"},
    {"waterD", 23, 0.65f * 480 - 5, "%s: 80 %%"},
    {"airD", 23, 0.65f * 480 - 5, "%s: 80 %%"},
    {"earthD", 23, 0.65f * 480 - 5, "%s: 100 %%"},
    {"darkD", 23, 0.65f * 480 - 5, "%s: 80 %%"},
    {"repair", 15, 180},  // under the advert button at 0.8 w, clear of the middle one
    {"repairG", 15, 180},
    {"Pause", 30, 460},
    {"gOver", 30, 460},
    {"cTimeEnd", 23, 460},
    {"new", 30, 460},
    {"choseM", 30, 480 - 2 * (5 + 0.15f * 320 * 280 / 160) - 6},  // between back and go
    {"gemcb", 23, 460},
    {"achv", 20, 460},
    {"upd", 28, 2 * 0.4f * 480 - 10},  // centred at 0.4 w
    {"rate", 35, 460},
    {"rates", 25, 460},
    // the katana details' second line, left of the rename button (right edge at w - 10)
    {"Hp", 23, 2 * (480 - 10 - 0.085f * 320 * 360 / 130 - 240) - 6, "%s: 1850 %s: 350", "Dame"},
};

TEST_P(LanguageFileTest, UnfittedTextsFitTheScreen) {
  eng::setAssetRoot(TESSAVOR_BUILT_ASSETS);
  auto textOf = [&](const char* key) -> std::string {
    if (!*key) return "";
    auto it = doc_.FindMember(key);
    return it != doc_.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
  };
  for (const Caption& c : kUnfitted) {
    const std::string first = textOf(c.key), second = textOf(c.key2);
    ASSERT_FALSE(first.empty()) << c.key;
    char buf[512];
    std::snprintf(buf, sizeof buf, c.form, first.c_str(), second.c_str());
    const std::string text = buf;
    const eng::Size size = eng::Label::measureText(text, GetParam().font, c.size);
    ASSERT_GT(size.width, 0) << GetParam().font << " did not measure \"" << text << "\"";
    EXPECT_LE(size.width, c.room) << path_ << ": \"" << c.key << "\" = \"" << text << "\" is "
                                  << size.width << " wide at size " << c.size << ", room "
                                  << c.room;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LanguageFileTest,
                         ::testing::ValuesIn(LanguageManager::languages()),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
