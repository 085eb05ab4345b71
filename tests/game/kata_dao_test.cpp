// Katana records on the real (in-memory) store: forging, fields, gems, selling, and the
// operations whose record is missing or short.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "common/codec.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "game_fixture.h"

namespace {

using gametest::StoreTest;
using Fields = std::vector<std::string>;

// Base of the cases that need a store. StoreTest supplies the store and the captured log lines in
// logs; this class adds short names for the DAO and the store, and a way to look at a record field
// by field.
class KataDAOTest : public StoreTest {
 protected:
  // Both references are bound when gtest constructs the fixture, before SetUp runs, so the objects
  // they name must stay in place for the whole test. The DAO is a singleton: the same instance
  // serves all the cases in the process.
  KataDAO& dao = *KataDAO::getInstance();
  eng::Store& st = eng::store();
  // Splits the stored text at the separator, so the result can be indexed with the kKata
  // constants. A separator that slipped into a name or a path shows up here as an extra field.
  Fields record(const std::string& key) { return codec::splitString(st.getString(key), '|'); }
};

// The damage is 100 x 0.35 = 35 and the HP 100 x 1.85 = 185. The HP is written twice, as current
// and as full HP, and the gem and effect fields start as "0". With no upgrade levels stored, no
// bonus is added.
TEST_F(KataDAOTest, FirstKatanaOnANewStore) {
  EXPECT_EQ(dao.AddKata(100, "img/kata/normal/3.png"), "Kt1");
  EXPECT_EQ(st.getString("Kt1"), "1|Katana 1|img/kata/normal/3.png|35|185|185|0|0");
  EXPECT_EQ(st.getInt(keys::kTotalKata), 1);
  EXPECT_EQ(st.getString(keys::kListID), "Kt1");
}

// The id appears three times and must agree: in the returned key, in the first field of the record
// and in the default name. The list keeps the order of forging.
TEST_F(KataDAOTest, LaterKatanasTakeTheNextIdsInForgingOrder) {
  dao.AddKata(10, "img/kata/wood/1.png");
  dao.AddKata(20, "img/kata/wood/2.png");
  EXPECT_EQ(dao.AddKata(30, "img/kata/wood/3.png"), "Kt3");
  EXPECT_EQ(st.getString(keys::kListID), "Kt1|Kt2|Kt3");
  EXPECT_EQ(record("Kt2")[kKataId], "2");
  EXPECT_EQ(record("Kt2")[kKataName], "Katana 2");
}

// The sale leaves the list empty, yet the next katana is Kt2. The number must therefore come from
// something a sale does not lower, not from the length of the list, or a new katana could take
// over an old key.
TEST_F(KataDAOTest, IdsAreNeverReusedAfterASale) {
  dao.AddKata(10, "a.png");
  dao.deleteKAta("Kt1", false);
  EXPECT_EQ(dao.AddKata(10, "b.png"), "Kt2");
  EXPECT_EQ(st.getString(keys::kListID), "Kt2");
}

// One forging: the power and the two stored upgrade levels go in, and the two numbers expected in
// the record come out. These are text, since the record is compared as stored.
struct ForgeCase {
  int power, dameLevel, hpLevel;
  const char *damage, *hp;
};
// gtest finds this overload by the type's namespace, so it has to stay beside the struct. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const ForgeCase& c, std::ostream* os) {
  *os << "power " << c.power << " damage level " << c.dameLevel << " hp level " << c.hpLevel;
}

class ForgeTest : public KataDAOTest, public ::testing::WithParamInterface<ForgeCase> {};

// Each upgrade level adds 5 % of the power, not 5 % of the base value: damage is 0.35 x power +
// 0.05 x power x level, and HP is 1.85 x power plus the same term with its own level. The sum is
// rounded to the nearest whole number.
TEST_P(ForgeTest, UpgradesRaiseDamageAndHp) {
  const auto& c = GetParam();
  // The levels must be in the store before AddKata, which works them into the record at forging.
  st.setInt(keys::kUpDame, c.dameLevel);
  st.setInt(keys::kUpHp, c.hpLevel);
  dao.AddKata(c.power, "img/kata/normal/1.png");
  Fields f = record("Kt1");
  // An ASSERT, because indexing past the end of a short vector below would be undefined behaviour
  // rather than a failed check.
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f[kKataDamage], c.damage);
  EXPECT_EQ(f[kKataHp], c.hp);
  EXPECT_EQ(f[kKataMaxHp], c.hp);  // full HP = HP at forging
}

INSTANTIATE_TEST_SUITE_P(Cases, ForgeTest, ::testing::Values(
    ForgeCase{100, 0, 0, "35", "185"},
    ForgeCase{100, 4, 0, "55", "185"},   // 35 + 400 x 0.05
    ForgeCase{100, 0, 2, "35", "195"},   // 185 + 200 x 0.05
    ForgeCase{7, 0, 0, "2", "13"},       // 2.45 and 12.95 rounded
    ForgeCase{0, 9, 9, "0", "0"},
    // power x level is 4e18 here: it must not wrap as a 32-bit product would.
    ForgeCase{2000000000, 2000000000, 0, "200000000700000000", "3700000000"}));

// The separator is dropped, not escaped or replaced, so the path still fills exactly one field and
// the fields after it keep their places.
TEST_F(KataDAOTest, PicturePathLosesItsSeparators) {
  dao.AddKata(100, "img/kata|x.png");
  Fields f = record("Kt1");
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f[kKataPicture], "img/katax.png");
}

// The record is rewritten as a whole string, so the other seven fields are compared with a copy
// taken before the edit.
TEST_F(KataDAOTest, RenameChangesOnlyTheName) {
  dao.AddKata(100, "img/kata/normal/3.png");
  Fields before = record("Kt1");
  dao.EditKAta("Kt1", "Blade of dawn", 1);
  Fields after = record("Kt1");
  ASSERT_EQ(after.size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    if (i != 1) {
      EXPECT_EQ(after[i], before[i]) << "field " << i;
    }
  EXPECT_EQ(after[1], "Blade of dawn");
}

// What the player types and what the name field must hold afterwards, after separators are removed
// and the length is cut.
struct NameCase {
  std::string typed, stored;
};
// Prints the length in bytes, not letters: the case of 25 three-byte letters shows as 75.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.typed.size() << " bytes typed"; }

class RenameTest : public KataDAOTest, public ::testing::WithParamInterface<NameCase> {};

// The limit is 24 letters, counted as characters and not as bytes: 25 letters of three bytes end
// as 72 bytes. A name made only of separators becomes empty, and the record must still split into
// eight fields. The damage check proves that the fields after the name did not shift.
TEST_P(RenameTest, NamesNeverSplitTheRecordAndStayShort) {
  dao.AddKata(100, "img/kata/normal/3.png");
  dao.EditKAta("Kt1", GetParam().typed, 1);
  Fields f = record("Kt1");
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f[kKataName], GetParam().stored);
  EXPECT_EQ(f[kKataDamage], "35");
}

INSTANTIATE_TEST_SUITE_P(Cases, RenameTest, ::testing::Values(
    NameCase{"Moon|light", "Moonlight"},
    NameCase{"|||", ""},
    NameCase{"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwx"},
    // 25 three-byte letters: 24 kept, none cut in half.
    NameCase{[] { std::string s; for (int i = 0; i < 25; ++i) s += "\xE5\x88\x80"; return s; }(),
             [] { std::string s; for (int i = 0; i < 24; ++i) s += "\xE5\x88\x80"; return s; }()}));

// This overload takes no key: it builds Kt4 from the id in the first field. Cleaning applies to
// the gem field too, not just to the name, so "Gem|2" is stored as "Gem2".
TEST_F(KataDAOTest, WholeRecordWritesUnderItsIdAndLosesSeparators) {
  dao.EditKAta(Fields{"4", "A|B", "img/kata/normal/1.png", "10", "20", "20", "Gem|2", "0"});
  EXPECT_EQ(st.getString("Kt4"), "4|AB|img/kata/normal/1.png|10|20|20|Gem2|0");
}

struct BadWholeCase {
  Fields fields;
};
// The empty case has no id to read, so the size is checked before the first field is touched.
void PrintTo(const BadWholeCase& c, std::ostream* os) {
  *os << c.fields.size() << " fields, id '" << (c.fields.empty() ? "" : c.fields[kKataId]) << "'";
}

class BadWholeRecordTest : public KataDAOTest,
                           public ::testing::WithParamInterface<BadWholeCase> {};

// The id becomes part of a store key, so it is refused unless it is all digits. "1|2" is refused
// as well, not cleaned to 12, which would write over another katana's record.
TEST_P(BadWholeRecordTest, WritesNothingWithoutADecimalId) {
  auto before = st.all();
  dao.EditKAta(GetParam().fields);
  // Comparing the whole store also catches a write under an unexpected key, which a look at one
  // record would miss.
  EXPECT_EQ(st.all(), before);
  EXPECT_EQ(logs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadWholeRecordTest, ::testing::Values(
    BadWholeCase{{}}, BadWholeCase{{""}}, BadWholeCase{{"x1", "n"}}, BadWholeCase{{"-1", "n"}},
    BadWholeCase{{"1|2", "n"}}));

// A record before socketing, then its full text after each of the two calls, which run in turn on
// the same record.
struct SocketCase {
  std::string record;  // the fields before
  std::string afterGem, afterEffect;
};
void PrintTo(const SocketCase& c, std::ostream* os) { *os << "record '" << c.record << "'"; }

class SocketTest : public KataDAOTest, public ::testing::WithParamInterface<SocketCase> {};

// The gem goes first because the effect's field sits behind it: a six-field record grows to seven
// with the gem and to eight with the effect. Where the fields exist they are overwritten, and
// setting the gem leaves the old effect standing until the second call.
TEST_P(SocketTest, GemAndEffectFillFieldsSixAndSeven) {
  st.setString("Kt1", GetParam().record);
  dao.addGemToKata("Kt1", "Gem3");
  EXPECT_EQ(st.getString("Kt1"), GetParam().afterGem);
  dao.addGemEffectToKata("Kt1", "img/effect/fireS.plist");
  EXPECT_EQ(st.getString("Kt1"), GetParam().afterEffect);
}

INSTANTIATE_TEST_SUITE_P(Cases, SocketTest, ::testing::Values(
    // six fields grow to eight
    SocketCase{"1|Katana 1|p.png|35|185|185", "1|Katana 1|p.png|35|185|185|Gem3",
               "1|Katana 1|p.png|35|185|185|Gem3|img/effect/fireS.plist"},
    // eight fields are replaced in place
    SocketCase{"1|Katana 1|p.png|35|185|185|0|0", "1|Katana 1|p.png|35|185|185|Gem3|0",
               "1|Katana 1|p.png|35|185|185|Gem3|img/effect/fireS.plist"},
    SocketCase{"1|Katana 1|p.png|35|185|185|Gem1|img/effect/waterS.plist",
               "1|Katana 1|p.png|35|185|185|Gem3|img/effect/waterS.plist",
               "1|Katana 1|p.png|35|185|185|Gem3|img/effect/fireS.plist"}));

// --- socketing ---

struct SocketDamageCase {
  const char* name;
  int64_t damage;
  int32_t bonus;
  int64_t raised;
};
void PrintTo(const SocketDamageCase& c, std::ostream* os) { *os << c.name; }

// Uses plain TestWithParam and no store, since socketedDamage is static and works on its arguments
// alone.
class SocketDamageTest : public ::testing::TestWithParam<SocketDamageCase> {};

// The bonus is a percentage, and the share is truncated before it is added: 10 % of 99 is 9.9, so
// 9 is added and 108 results. For -99 the share is -9, giving -108 where rounding down would give
// -109. Results beyond 64 bits stop at the limit.
TEST_P(SocketDamageTest, RaisesByTheBonusShareTruncatedTowardZero) {
  EXPECT_EQ(KataDAO::socketedDamage(GetParam().damage, GetParam().bonus), GetParam().raised);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max(),
                  kMin = std::numeric_limits<int32_t>::min();
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so that case fails if the share or the
// sum passes through floating point. Its 30 % is 2702159776422297.9, truncated before the
// addition.
INSTANTIATE_TEST_SUITE_P(Cases, SocketDamageTest, ::testing::Values(
    SocketDamageCase{"LevelThree", 150, 30, 195},
    SocketDamageCase{"SmallShareTruncates", 7, 10, 7},
    SocketDamageCase{"NinePointNineIsNine", 99, 10, 108},
    SocketDamageCase{"NoDamage", 0, 100, 0},
    SocketDamageCase{"NegativeTruncatesTowardZero", -99, 10, -108},
    SocketDamageCase{"Past32Bits", kMax, 100, 2 * int64_t{kMax}},
    SocketDamageCase{"Past2To53Exactly", 9007199254740993, 30, 11709359031163290},
    SocketDamageCase{"TopSaturates", INT64_MAX, 100, INT64_MAX},
    SocketDamageCase{"BottomSaturates", INT64_MIN, 100, INT64_MIN},
    SocketDamageCase{"LargeButFits", 1000000000, 100, 2000000000}),
    [](const auto& info) { return std::string(info.param.name); });

struct GemFieldCase {
  const char* name;
  Fields fields;
  bool hasGem;
};
void PrintTo(const GemFieldCase& c, std::ostream* os) { *os << c.name; }

class GemFieldTest : public ::testing::TestWithParam<GemFieldCase> {};

// Both forms of "no gem" count: a field holding "0", as a new katana has, and a record too short
// to have the field. An empty vector must be answered without reading it.
TEST_P(GemFieldTest, AGemIsSocketedWhenItsFieldIsThereAndNotZero) {
  EXPECT_EQ(KataDAO::hasGem(GetParam().fields), GetParam().hasGem);
}

INSTANTIATE_TEST_SUITE_P(Cases, GemFieldTest, ::testing::Values(
    GemFieldCase{"NewKatana", {"1", "K", "p.png", "35", "185", "185", "0", "0"}, false},
    GemFieldCase{"Socketed", {"1", "K", "p.png", "35", "185", "185", "Gem2", "img/effect/fireS.plist"}, true},
    GemFieldCase{"GemWithoutEffectField", {"1", "K", "p.png", "35", "185", "185", "Gem2"}, true},
    GemFieldCase{"SixFields", {"1", "K", "p.png", "35", "185", "185"}, false},
    GemFieldCase{"Empty", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one gem through everything socketing writes. The gem's record supplies the 30 % bonus,
// 150 + 45 = 195, and the effect file, while both HP fields stay as they were.
TEST_F(KataDAOTest, SocketingWritesGemDamageAndEffectAndListsTheGemOnce) {
  st.setString("Kt1", "1|Katana 1|p.png|150|500|500|0|0");
  st.setString("Kt2", "2|Katana 2|q.png|40|90|90|0|0");
  st.setString("Gem3", "Gem3|img/gem/blue/b3.png|3|30|0|1");
  st.setString(keys::klAddedGem, "Gem1");

  EXPECT_TRUE(dao.socketGem("Kt1", "Gem3"));
  EXPECT_EQ(st.getString("Kt1"), "1|Katana 1|p.png|195|500|500|Gem3|img/effect/waterS.plist");
  EXPECT_EQ(st.getString(keys::klAddedGem), "Gem1|Gem3");
  EXPECT_TRUE(KataDAO::hasGem(record("Kt1")));

  // A gem already listed is not listed twice.
  EXPECT_TRUE(dao.socketGem("Kt2", "Gem3"));
  EXPECT_EQ(st.getString(keys::klAddedGem), "Gem1|Gem3");
  // 40 + 30 % of 40 = 52. The gem being listed already does not keep the second katana from its
  // bonus.
  EXPECT_EQ(record("Kt2")[kKataDamage], "52");
  EXPECT_TRUE(logs.empty());
}

// A missing gem record is not a failure: the call returns true, the gem is written and listed, and
// the damage stays 150. The effect field is left empty but its separator remains, so the record
// keeps eight fields.
TEST_F(KataDAOTest, SocketingAGemWithoutARecordGivesNoBonusAndNoEffect) {
  st.setString("Kt1", "1|Katana 1|p.png|150|500|500|0|0");
  EXPECT_TRUE(dao.socketGem("Kt1", "Gem9"));
  EXPECT_EQ(st.getString("Kt1"), "1|Katana 1|p.png|150|500|500|Gem9|");
  EXPECT_EQ(st.getString(keys::klAddedGem), "Gem9");
}

// --- selling ---

struct SaleCase {
  const char* record;
  bool doubled;
  int32_t coins;
};
void PrintTo(const SaleCase& c, std::ostream* os) {
  *os << "record '" << c.record << "'" << (c.doubled ? " doubled" : "");
}

class SaleTest : public KataDAOTest, public ::testing::WithParamInterface<SaleCase> {};

// The price is 0.8 x HP + 1.85 x damage, truncated once at the end. For HP 185 and damage 35 that
// is 148 + 64.75 = 212.75, paid as 212. Doubling comes before the truncation: 425.5 pays 425, not
// 2 x 212 = 424. The HP is the current one, so a worn katana with 0 of 185 is paid for its damage
// only.
TEST_P(SaleTest, PaysEightTenthsOfHpAndDamageTimesOnePointEightFive) {
  st.setString("Kt1", GetParam().record);
  st.setString(keys::kListID, "Kt1");
  st.setInt(keys::kcoin, 100);
  // The purse and the running total start at different values, so a sale that wrote one sum to
  // both keys would be noticed.
  st.setInt(keys::qTotalCoin, 7);
  dao.deleteKAta("Kt1", GetParam().doubled);
  EXPECT_EQ(st.getInt(keys::kcoin), 100 + GetParam().coins);
  EXPECT_EQ(st.getInt(keys::qTotalCoin), 7 + GetParam().coins);
  EXPECT_EQ(st.getString("Kt1"), "");
  EXPECT_TRUE(st.has("Kt1"));  // the key stays, emptied
  EXPECT_EQ(st.getString(keys::kListID), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaleTest, ::testing::Values(
    SaleCase{"1|Katana 1|p.png|35|185|185|0|0", false, 212},  // 212.75
    SaleCase{"1|Katana 1|p.png|35|185|185|0|0", true, 425},   // 425.5
    SaleCase{"1|Katana 1|p.png|10|0|185|0|0", true, 37},      // 18.5 x 2
    SaleCase{"1|Katana 1|p.png|10|0|185", false, 18},         // six fields sell too
    SaleCase{"1|Katana 1|p.png|10|0", false, 18},             // five are enough
    SaleCase{"1|Katana 1|p.png|x|y|185|0|0", false, 0}));  // non-numbers read 0

// The doubled price is 2 x (1.6 + 3.7) thousand million, far beyond 32 bits by itself. So the
// price as well as both additions must be held at the limit, and the total must reach it even from
// 1000.
TEST_F(KataDAOTest, SaleTotalsSaturateInsteadOfWrapping) {
  st.setString("Kt1", "1|Katana 1|p.png|2000000000|2000000000|2000000000|0|0");
  st.setString(keys::kListID, "Kt1");
  st.setInt(keys::kcoin, std::numeric_limits<int32_t>::max() - 5);
  st.setInt(keys::qTotalCoin, 1000);
  dao.deleteKAta("Kt1", true);
  EXPECT_EQ(st.getInt(keys::kcoin), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(st.getInt(keys::qTotalCoin), std::numeric_limits<int32_t>::max());
}

struct RemovalCase {
  const char* list;
  const char* sold;
  const char* after;
};
void PrintTo(const RemovalCase& c, std::ostream* os) {
  *os << c.sold << " out of '" << c.list << "'";
}

class RemovalTest : public KataDAOTest, public ::testing::WithParamInterface<RemovalCase> {};

// All three records exist whatever the list says, so a case can sell a katana the list does not
// name. Removal must also take the separator along, leaving none doubled, leading or trailing.
TEST_P(RemovalTest, SaleTakesTheKeyOutOfTheList) {
  for (int id = 1; id <= 3; ++id)
    st.setString(keys::kataKey(id), std::to_string(id) + "|K|p.png|10|10|10|0|0");
  st.setString(keys::kListID, GetParam().list);
  dao.deleteKAta(GetParam().sold, false);
  EXPECT_EQ(st.getString(keys::kListID), GetParam().after);
  EXPECT_EQ(st.getString(GetParam().sold), "");
  EXPECT_EQ(st.getInt(keys::kcoin), 26);  // 8 + 18.5, paid even when the key is not listed
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalTest, ::testing::Values(
    RemovalCase{"Kt1|Kt2|Kt3", "Kt1", "Kt2|Kt3"},
    RemovalCase{"Kt1|Kt2|Kt3", "Kt2", "Kt1|Kt3"},
    RemovalCase{"Kt1|Kt2|Kt3", "Kt3", "Kt1|Kt2"},
    RemovalCase{"Kt2", "Kt2", ""},
    RemovalCase{"Kt1|Kt3", "Kt2", "Kt1|Kt3"},   // not listed: the list stays as it was
    RemovalCase{"Kt1|Kt1", "Kt1", "Kt1"}));  // only the first match leaves

// --- wear and repair after a battle ---

TEST_F(KataDAOTest, WearWritesTheBattlesHpAndNothingElse) {
  st.setString("Kt1", "1|Katana 1|p.png|35|185|185|Gem2|img/effect/fireS.plist");
  dao.wearKata("Kt1", "37");
  EXPECT_EQ(st.getString("Kt1"), "1|Katana 1|p.png|35|37|185|Gem2|img/effect/fireS.plist");
  // A garbled battle value is written as the number it reads as.
  dao.wearKata("Kt1", "12abc");
  EXPECT_EQ(record("Kt1")[4], "12");
}

// Copies the full HP over the current one. Six fields are enough, and the record is not padded to
// eight on the way.
TEST_F(KataDAOTest, RepairRestoresTheFullHpOfASixFieldRecord) {
  st.setString("Kt3", "3|Old|p.png|10|0|90");
  dao.repairKata("Kt3");
  EXPECT_EQ(st.getString("Kt3"), "3|Old|p.png|10|90|90");
}

// --- broken preconditions: nothing written, one log line ---

struct BrokenCase {
  const char* name;
  // An unwritten key and an empty value are separate cases: a sale leaves the record empty, so ""
  // stands for a katana already sold.
  const char* record;  // nullptr = key never written
  // Holds the whole operation, so that one test body can drive different DAO methods. The
  // socketing cases check the false return inside it.
  std::function<void(KataDAO&)> call;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenPreconditionTest : public KataDAOTest,
                               public ::testing::WithParamInterface<BrokenCase> {};

// Each operation must check the record before its first write. The key is listed and the purse
// filled, so a sale that paid or unlisted before finding the record short would change the store.
TEST_P(BrokenPreconditionTest, DoesNothingAndLogsOnce) {
  if (GetParam().record) st.setString("Kt1", GetParam().record);
  st.setString(keys::kListID, "Kt1");
  st.setInt(keys::kcoin, 50);
  // Taken after the setup writes, so that only what the call itself does can make a difference.
  auto before = st.all();
  GetParam().call(dao);
  EXPECT_EQ(st.all(), before);
  EXPECT_EQ(logs.size(), 1u);
}

// The short records show the least each call needs: a sale needs the HP field, wear, repair and a
// gem need the full HP behind it, and an effect needs the gem field to exist already. Index 8 is
// the first one past an eight-field record.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenPreconditionTest, ::testing::Values(
    BrokenCase{"SellMissing", nullptr, [](KataDAO& d) { d.deleteKAta("Kt1", false); }},
    BrokenCase{"SellEmpty", "", [](KataDAO& d) { d.deleteKAta("Kt1", true); }},
    BrokenCase{"SellShort", "1|Katana 1|p.png|35", [](KataDAO& d) { d.deleteKAta("Kt1", false); }},
    BrokenCase{"EditBeyond", "1|Katana 1|p.png|35|185|185|0|0",
               [](KataDAO& d) { d.EditKAta("Kt1", "x", 8); }},
    BrokenCase{"EditNegative", "1|Katana 1|p.png|35|185|185|0|0",
               [](KataDAO& d) { d.EditKAta("Kt1", "x", -1); }},
    BrokenCase{"EditMissing", nullptr, [](KataDAO& d) { d.EditKAta("Kt1", "x", 0); }},
    BrokenCase{"GemShort", "1|Katana 1|p.png|35|185",
               [](KataDAO& d) { d.addGemToKata("Kt1", "Gem1"); }},
    BrokenCase{"GemMissing", nullptr, [](KataDAO& d) { d.addGemToKata("Kt1", "Gem1"); }},
    BrokenCase{"EffectWithoutGemField", "1|Katana 1|p.png|35|185|185",
               [](KataDAO& d) { d.addGemEffectToKata("Kt1", "img/effect/fireS.plist"); }},
    BrokenCase{"SocketMissing", nullptr, [](KataDAO& d) { EXPECT_FALSE(d.socketGem("Kt1", "Gem1")); }},
    BrokenCase{"SocketWithoutDamage", "1|Katana 1|p.png",
               [](KataDAO& d) { EXPECT_FALSE(d.socketGem("Kt1", "Gem1")); }},
    BrokenCase{"WearShort", "1|Katana 1|p.png|35|185", [](KataDAO& d) { d.wearKata("Kt1", "20"); }},
    BrokenCase{"WearMissing", nullptr, [](KataDAO& d) { d.wearKata("Kt1", "20"); }},
    BrokenCase{"RepairShort", "1|Katana 1|p.png|35|185", [](KataDAO& d) { d.repairKata("Kt1"); }},
    BrokenCase{"RepairMissing", nullptr, [](KataDAO& d) { d.repairKata("Kt1"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
