// Gem records and the level draw on the real (in-memory) store, with the engine seeded where a
// draw matters. Distributions are checked by their rules (ranges, bounds), not by one seed.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <set>

#include "common/codec.h"
#include "data/gem_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "game_fixture.h"
#include "i18n/language_manager.h"

namespace {

using gametest::StoreTest;
using Fields = std::vector<std::string>;

// Base of the gem tests. The DAO is a singleton that remembers its last draw and combine bonus
// from test to test, while the store starts empty each time, so SetUp has to clear both.
class GemDAOTest : public StoreTest {
 protected:
  GemDAO& dao = *GemDAO::getInstance();
  eng::Store& st = eng::store();
  Fields record(const std::string& key) { return codec::splitString(st.getString(key), '|'); }
  // A gem written as the game writes it, and listed.
  void putGem(int n, int kind, int level) {
    // For example putGem(1, 0, 3) writes "Gem1|img/gem/red/r3.png|3|30|0|0": id, picture, level,
    // bonus of ten per level, spare field, kind.
    const std::string id = keys::gemKey(n);
    st.setString(id, id + "|" + GemDAO::picturePath(kind, level) + "|" + std::to_string(level) +
                         "|" + std::to_string(level * 10) + "|0|" + std::to_string(kind));
    const std::string list = st.getString(keys::kListGemID);
    st.setString(keys::kListGemID, list.empty() ? id : list + "|" + id);
    // The count is set to n, not raised by one, so gems must be put in rising order. The next gem
    // made takes number n + 1.
    st.setInt(keys::kTotalGem, n);
  }
  void SetUp() override {
    StoreTest::SetUp();
    // No combine bonus left over from another test.
    st.setBool(keys::kisCb, false);
    // A draw made while the combine flag is false drops the bonus held by the singleton. The draw
    // also writes to the store, so the store is opened anew after it, not before.
    dao.getNewGemeRare(0);
    eng::store().openInMemory();
  }
};

// The chance of a higher level is half the gem count, so it is 0 for a new player and the seed can
// only change the kind. The store is reopened for each seed, otherwise the second pass would make
// Gem2.
TEST_F(GemDAOTest, FirstGemOfANewPlayerIsLevelOneWhateverTheSeed) {
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    eng::store().openInMemory();
    eng::seedRandom(seed);
    ASSERT_EQ(dao.getNewGems(), "Gem1");
    Fields f = record("Gem1");
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[kGemId], "Gem1");
    EXPECT_EQ(f[kGemLevel], "1") << "seed " << seed;
    EXPECT_EQ(f[kGemBonus], "10");
    EXPECT_EQ(f[kGemSpare], "0");
    const int kind = codec::fieldToInt(f[kGemKind]);
    ASSERT_GE(kind, 0);
    ASSERT_LE(kind, 4);
    EXPECT_EQ(f[kGemPicture], GemDAO::picturePath(kind, 1));
    EXPECT_EQ(st.getString(keys::kListGemID), "Gem1");
    EXPECT_EQ(st.getInt(keys::kTotalGem), 1);
  }
}

TEST_F(GemDAOTest, SecondGemIsListedAfterTheFirst) {
  dao.getNewGems();
  EXPECT_EQ(dao.getNewGems(), "Gem2");
  EXPECT_EQ(st.getString(keys::kListGemID), "Gem1|Gem2");
  EXPECT_EQ(st.getInt(keys::kTotalGem), 2);
}

// A count of 120 starts the chance at 60, so the levels vary and a remembered level that was
// merely stuck at 1 would be noticed.
TEST_F(GemDAOTest, RecordMatchesTheRememberedDraw) {
  st.setInt(keys::kTotalGem, 120);
  for (int i = 0; i < 40; ++i) {
    std::string id = dao.getNewGems();
    Fields f = record(id);
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[kGemId], id);
    EXPECT_EQ(codec::fieldToInt(f[kGemLevel]), dao.lastLevel());
    EXPECT_EQ(codec::fieldToInt(f[kGemBonus]), dao.lastLevel() * 10);
    EXPECT_EQ(codec::fieldToInt(f[kGemKind]), dao.lastKind());
    EXPECT_EQ(f[kGemPicture], GemDAO::picturePath(dao.lastKind(), dao.lastLevel()));
  }
}

struct KindCase {
  int kind;
  int maxLevel;
  const char* levelThree;
  const char* effect;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind; }

class GemKindTest : public GemDAOTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(GemKindTest, HugeChanceStopsAtTheKindsMaximum) {
  const auto& c = GetParam();
  EXPECT_EQ(GemDAO::maxLevel(c.kind), c.maxLevel);
  EXPECT_EQ(GemDAO::picturePath(c.kind, 3), c.levelThree);
  EXPECT_EQ(GemDAO::effectFile(c.kind), c.effect);
  for (int i = 0; i < 20; ++i) {
    // Set again on each pass, because a draw resets it to 0. The largest int32 also shows that
    // adding the gem count's share to the bonus does not wrap to a negative chance.
    st.setInt(keys::kGemBonuss, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(dao.getNewGemeRare(c.kind), c.maxLevel);
  }
}

TEST_P(GemKindTest, LevelsStayWithinOneAndTheMaximum) {
  st.setInt(keys::kTotalGem, 400);  // chance 200: level 2 at least, practically always
  for (int i = 0; i < 300; ++i) {
    // Draws through the given kind without creating a gem. The lower bound rests on the chance of
    // 200, the upper one on the kind's own maximum of 8 or 10.
    int level = dao.getNewGemeRare(GetParam().kind);
    ASSERT_GE(level, 2);
    ASSERT_LE(level, GetParam().maxLevel);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GemKindTest, ::testing::Values(
    KindCase{0, 10, "img/gem/red/r3.png", "img/effect/fireS.plist"},
    KindCase{1, 8, "img/gem/blue/b3.png", "img/effect/waterS.plist"},
    KindCase{2, 8, "img/gem/diamond/d3.png", "img/effect/airS.plist"},
    KindCase{3, 10, "img/gem/orange/or3.png", "img/effect/earthS.plist"},
    KindCase{4, 8, "img/gem/pp/pp3.png", "img/effect/darkS.plist"}));

// If the five kinds are equally likely, 300 draws miss a given one with odds of 0.8^300, about
// 10^-29. Comparing whole sets also rejects a kind outside 0 to 4. How evenly they fall is not
// checked.
TEST_F(GemDAOTest, KindsAreDrawnFromAllFive) {
  std::set<int> kinds;
  for (int i = 0; i < 300; ++i) {
    dao.getRdGemSrc();
    kinds.insert(dao.lastKind());
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(GemDAOTest, LevelTwoFollowsTheChanceOfTheGemCount) {
  // kTotalGem 60: the first step has chance 30, the second 10.5.
  st.setInt(keys::kTotalGem, 60);
  int two = 0, more = 0;
  constexpr int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) {
    int level = dao.getNewGemeRare(0);
    // The counts are cumulative: a level 3 gem adds to both. About 900 of the 3000 draws should
    // reach level 2, with a standard deviation near 25, so the limits of 780 and 1020 lie almost
    // five deviations away.
    two += level >= 2;
    more += level >= 3;
  }
  // P(level >= 2) = (30 - 0.001) / 99.999 and P(level >= 3) about 0.3 x 0.105.
  EXPECT_GT(two, kDraws * 26 / 100);
  EXPECT_LT(two, kDraws * 34 / 100);
  // About 94 draws should reach level 3, with a deviation near 10. The limits are 30 and 180.
  EXPECT_GT(more, kDraws * 1 / 100);
  EXPECT_LT(more, kDraws * 6 / 100);
}

TEST_F(GemDAOTest, GemBonusIsResetByEveryDrawUsedOrNot) {
  for (int bonus : {0, 50, 1000}) {
    st.setInt(keys::kGemBonuss, bonus);
    dao.getNewGems();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(st.getInt(keys::kGemBonuss, -1), 0) << bonus;
  }
}

// Picks are named "lb" plus the picture path, so they identify a kind and level, not one
// particular gem. The two picks take Gem1 and Gem3. Gem4 has the same picture but comes later and
// stays. The bonus is 39 times the summed levels consumed: 39 x (2 + 2) = 156.
TEST_F(GemDAOTest, CombiningConsumesTheEarliestGemsOfThatPicture) {
  putGem(1, 0, 2);  // fire 2
  putGem(2, 1, 1);  // water 1
  putGem(3, 0, 2);  // fire 2
  putGem(4, 0, 2);  // fire 2
  const std::string fire2 = "lb" + GemDAO::picturePath(0, 2);
  std::string made = dao.combineGems({fire2, fire2});
  EXPECT_EQ(made, "Gem5");
  EXPECT_EQ(st.getString(keys::kListGemID), "Gem2|Gem4|Gem5");
  EXPECT_FALSE(st.getString("Gem1").empty());  // consumed records stay in the store
  EXPECT_FALSE(st.getString("Gem3").empty());
  EXPECT_FLOAT_EQ(dao.combineBonus(), 39.0f * 4);
}

TEST_F(GemDAOTest, CombiningLeavesSocketedGemsWithTheirKatanas) {
  putGem(1, 0, 2);  // fire 2, socketed below
  putGem(2, 0, 2);  // fire 2, free
  putGem(3, 0, 2);  // fire 2, free
  // The key lists the gems set in katanas. Gem1 would be the earliest match, so the result differs
  // if this list is ignored.
  st.setString(keys::klAddedGem, "Gem1");
  const std::string fire2 = "lb" + GemDAO::picturePath(0, 2);
  dao.combineGems({fire2, fire2});
  // The two free gems go; the socketed one stays listed (and hidden) as it was.
  EXPECT_EQ(st.getString(keys::kListGemID), "Gem1|Gem4");
  EXPECT_FLOAT_EQ(dao.combineBonus(), 39.0f * 4);
}

// Picks of mixed pictures in any order, some more than there are free gems of: each takes the
// earliest free gem of its picture still listed.
TEST_F(GemDAOTest, MixedPicksTakeTheEarliestFreeGemOfEachPicture) {
  // Gem1 fire 2, Gem2 water 3, Gem3 fire 2 (socketed), Gem4 fire 2, Gem5 water 3, Gem6 fire 2.
  const int kinds[] = {0, 1, 0, 0, 1, 0}, levels[] = {2, 3, 2, 2, 3, 2};
  for (int i = 0; i < 6; ++i) putGem(i + 1, kinds[i], levels[i]);
  st.setString(keys::klAddedGem, "Gem3");
  const std::string fire = "lb" + GemDAO::picturePath(0, 2),
                    water = "lb" + GemDAO::picturePath(1, 3);
  // Free fire gems are Gem1, Gem4 and Gem6, free water gems Gem2 and Gem5. The first case takes 1,
  // 2 and 4, levels 2 + 3 + 2 = 7. The second takes 2, 1 and 5, levels 3 + 2 + 3 = 8. In the third
  // the fourth pick finds nothing left and adds nothing: 1, 4 and 6 give 2 + 2 + 2 = 6.
  struct Case {
    const char* name;
    std::vector<std::string> picks;
    const char* left;  // the list after (the new gem, Gem7, last)
    float bonus;
  } cases[] = {
      {"fire, water, fire", {fire, water, fire}, "Gem3|Gem5|Gem6|Gem7", 39.0f * 7},
      {"water twice, fire", {water, fire, water}, "Gem3|Gem4|Gem6|Gem7", 39.0f * 8},
      {"more fire than is free", {fire, fire, fire, fire}, "Gem2|Gem3|Gem5|Gem7", 39.0f * 6},
  };
  const std::string listed = st.getString(keys::kListGemID);
  const int total = st.getInt(keys::kTotalGem);
  for (const Case& c : cases) {
    // Each case starts from the same list and count. Without the count the second case would make
    // Gem8. The consumed gems' records need no restoring, since combining leaves them in the
    // store.
    st.setString(keys::kListGemID, listed);
    st.setInt(keys::kTotalGem, total);
    dao.combineGems(c.picks);
    EXPECT_EQ(st.getString(keys::kListGemID), c.left) << c.name;
    EXPECT_FLOAT_EQ(dao.combineBonus(), c.bonus) << c.name;
  }
}

// One name is a picture no listed gem has, the other matches Gem1's picture but lacks the "lb"
// prefix. A new gem is still made, with a bonus of 0.
TEST_F(GemDAOTest, NameMatchingNoGemConsumesNothing) {
  putGem(1, 0, 2);
  putGem(2, 1, 1);
  dao.combineGems({"lb" + GemDAO::picturePath(4, 7), GemDAO::picturePath(0, 2)});
  EXPECT_EQ(st.getString(keys::kListGemID), "Gem1|Gem2|Gem3");
  EXPECT_FLOAT_EQ(dao.combineBonus(), 0.0f);
}

TEST_F(GemDAOTest, CombineBonusCountsForTheCombinedGemOnly) {
  putGem(1, 0, 2);
  putGem(2, 1, 3);
  // 39 x 5 = 195 on top of kTotalGem / 2 = 1: level 2 at least, practically always.
  std::string made = dao.combineGems(
      {"lb" + GemDAO::picturePath(0, 2), "lb" + GemDAO::picturePath(1, 3)});
  EXPECT_EQ(made, "Gem3");
  EXPECT_GE(codec::fieldToInt(record(made)[kGemLevel]), 2);
  // The default of true makes a missing key fail: the flag must have been written back as false.
  EXPECT_FALSE(st.getBool(keys::kisCb, true));
  EXPECT_EQ(st.getString(keys::kListGemID), "Gem3");

  // The next mined gem draws without it: with no gems counted its level is 1.
  st.setInt(keys::kTotalGem, 0);
  for (int i = 0; i < 30; ++i) {
    eng::store().setInt(keys::kTotalGem, 0);
    EXPECT_EQ(dao.getNewGemeRare(1), 1);
  }
  // The bonus stays readable right after combining, as the tests above rely on, and is cleared by
  // the next draw made without the flag.
  EXPECT_FLOAT_EQ(dao.combineBonus(), 0.0f);
}

// Gem9 stands first in the list, so the search has to get past it to reach Gem1. It stays listed,
// and the skip is logged once.
TEST_F(GemDAOTest, ListedGemWithoutARecordIsSkippedWhenCombining) {
  putGem(1, 0, 2);
  st.setString(keys::kListGemID, "Gem9|Gem1");
  dao.combineGems({"lb" + GemDAO::picturePath(0, 2)});
  EXPECT_EQ(st.getString(keys::kListGemID), "Gem9|Gem2");
  EXPECT_EQ(logsContaining("Gem9"), 1u);
}

// The lookup by id reads the bonus from the record, while the overload with kind and level
// computes ten per level, so 6 gives 60.
TEST_F(GemDAOTest, BonusAndEffectReadFromTheRecord) {
  putGem(1, 3, 7);
  EXPECT_EQ(dao.getBonusGem("Gem1"), 70);
  EXPECT_EQ(dao.getGemEffectSrc("Gem1"), "img/effect/earthS.plist");
  EXPECT_EQ(dao.getBonusGem(4, 6), 60);
  EXPECT_EQ(dao.getBonusGem(-1, 2), 20);  // the kind is ignored
}

struct BadGemCase {
  const char* record;  // nullptr = never written
};
void PrintTo(const BadGemCase& c, std::ostream* os) {
  // Null is tested first, since both reading through it and streaming it would be undefined.
  if (!c.record) *os << "never written";
  else if (!*c.record) *os << "empty";
  else *os << "record '" << c.record << "'";
}

class BadGemRecordTest : public GemDAOTest, public ::testing::WithParamInterface<BadGemCase> {};

// Each of the two readers logs once, and neither may repair or create a record: the whole store is
// compared with its earlier copy. The five-field case does hold a bonus of 30, yet the answer is
// 0, so a record short of its kind is refused as a whole.
TEST_P(BadGemRecordTest, ReadersAnswerZeroOrEmptyAndLog) {
  if (GetParam().record) st.setString("Gem1", GetParam().record);
  auto before = st.all();
  EXPECT_EQ(dao.getBonusGem("Gem1"), 0);
  EXPECT_EQ(dao.getGemEffectSrc("Gem1"), "");
  EXPECT_EQ(st.all(), before);
  EXPECT_EQ(logs.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadGemRecordTest, ::testing::Values(
    BadGemCase{nullptr}, BadGemCase{""}, BadGemCase{"Gem1|img/gem/red/r3.png|3|30|0"}));

TEST_F(GemDAOTest, EffectOfAnUnknownKindIsEmpty) {
  st.setString("Gem1", "Gem1|x.png|3|30|0|7");
  EXPECT_EQ(dao.getGemEffectSrc("Gem1"), "");
}

// An unknown kind returns before the store is touched, so the bonus of 50 survives here, unlike
// after a draw of a known kind.
TEST_F(GemDAOTest, UnknownKindDrawsLevelOneAndWritesNothing) {
  st.setInt(keys::kGemBonuss, 50);
  auto before = st.all();
  EXPECT_EQ(dao.getNewGemeRare(5), 1);
  EXPECT_EQ(st.all(), before);
}

// Replaces the language files with a small one in the scratch directory, so the expected texts do
// not depend on the real translations. The file must be written and the asset root moved before
// the language manager starts.
class GemTextTest : public GemDAOTest {
 protected:
  void SetUp() override {
    GemDAOTest::SetUp();
    writeFile("language/en.json",
              R"({"level": "Level", "fireG": "Fire gem", "fireD": "Fire damage",
                  "darkG": "Dark gem", "darkD": "Dark damage"})");
    eng::setAssetRoot(scratch().string());
    st.setInt(keys::lcase, 0);
    LanguageManager::getInstance()->start();
  }
  void TearDown() override {
    // The asset root outlives the test, so it is put back for the tests that follow.
    eng::setAssetRoot(gametest::sourceAssets());
    GemDAOTest::TearDown();
  }
};

TEST_F(GemTextTest, NamesAndDescriptionsComeFromTheLanguage) {
  EXPECT_EQ(dao.getGemName(0, 3), "Fire gem");
  EXPECT_EQ(dao.getGemName(4, 9), "Dark gem");
  EXPECT_EQ(dao.getGemString(0, 3), "Level: 3\nFire damage: 30 %");
  EXPECT_EQ(dao.getGemString(4, 8), "Level: 8\nDark damage: 80 %");
}

// -1 and 5 lie just outside the two ends of the valid kinds.
TEST_F(GemTextTest, UnknownKindsHaveNoText) {
  EXPECT_EQ(dao.getGemString(5, 3), "");
  EXPECT_EQ(dao.getGemName(-1, 1), "");
  EXPECT_EQ(dao.getGemName(5, 1), "");
  EXPECT_EQ(dao.getGemString(-1, 1), "");
}

}  // namespace
