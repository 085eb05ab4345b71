// Quests on the real (in-memory) store: targets, claims, rewards, the quest line and the
// one-time migration of older counters.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "data/quest_dao.h"
#include "data/store_keys.h"
#include "game_fixture.h"
#include "i18n/language_manager.h"

namespace {

using gametest::StoreTest;
// The largest 32-bit level. Levels stop here, while counters, targets and rewards may go beyond
// it.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Both members refer to process-wide objects, so a key set through st is what dao reads next, and
// a claim made through dao shows up in st.
class QuestDAOTest : public StoreTest {
 protected:
  QuestDAO& dao = *QuestDAO::getInstance();
  eng::Store& st = eng::store();
};

struct TargetCase {
  int id;
  int level;
  int64_t target;
};
// GoogleTest finds this by argument type and uses it to name the case in a failure instead of
// dumping its bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << "quest " << c.id << " level " << c.level;
}

class QuestTargetTest : public QuestDAOTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(QuestTargetTest, TargetGrowsWithTheLevel) {
  const auto& c = GetParam();
  // kQuestLevels and kQuestCounters are indexed by quest id without a check here, so a case's id
  // must be 0 to 9.
  st.setInt(keys::kQuestLevels[size_t(c.id)], c.level);
  st.setInt(keys::kQuestCounters[size_t(c.id)], 3);
  auto [count, target] = dao.getQuestCount(c.id);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(target, c.target);
}

// Quests 0 to 5 and 8 grow in a straight line, base x (level + 1): quest 0 at level 3 is 10 x 4 =
// 40. Quests 6 and 7 grow with the square: 25 x 3 x 3 = 225 for quest 6 at level 2. Quest 9 stays
// at 1 whatever its level.
INSTANTIATE_TEST_SUITE_P(Cases, QuestTargetTest, ::testing::Values(
    TargetCase{0, 0, 10}, TargetCase{0, 3, 40}, TargetCase{1, 0, 20}, TargetCase{1, 2, 60},
    TargetCase{2, 0, 5}, TargetCase{3, 1, 20}, TargetCase{4, 0, 25}, TargetCase{4, 3, 100},
    TargetCase{5, 1, 10}, TargetCase{6, 0, 25}, TargetCase{6, 2, 225}, TargetCase{7, 0, 850},
    TargetCase{7, 1, 3400}, TargetCase{8, 0, 5}, TargetCase{8, 2, 15},
    TargetCase{9, 0, 1}, TargetCase{9, 5, 1},
    // Exact in whole numbers where a float would round.
    TargetCase{7, 100000, int64_t{850} * 100001 * 100001}, TargetCase{6, 1000003, int64_t{25} * 1000004 * 1000004},
    // A level near the top must not overflow the square: it saturates.
    TargetCase{7, kMax - 1, std::numeric_limits<int64_t>::max()}));

// The coin quest goes on past 2^31: the counter and its target are 64-bit whole numbers, shown
// as stored (never a float-rounded copy).
TEST_F(QuestDAOTest, CoinQuestIsClaimedPastTwoToThe31) {
  st.setInt(keys::TotalCoin, 1600);  // target 850 x 1601^2 = 2,178,720,850
  st.setInt(keys::qTotalCoin, int64_t{2178720849});
  EXPECT_FALSE(dao.checkisFinnshed(7));
  st.setInt(keys::qTotalCoin, int64_t{2178720850});
  EXPECT_TRUE(dao.checkisFinnshed(7));
  // One coin apart at 2^31 + change: a float could not tell these two apart.
  st.setInt(keys::qTotalCoin, int64_t{2178728851});
  EXPECT_EQ(dao.getQuestCount(7), (std::pair<int64_t, int64_t>{2178728851, 2178720850}));
  LanguageManager& lang = *LanguageManager::getInstance();
  // The expected text goes through numberText too, so the check holds however the current language
  // writes large numbers.
  const std::string shown = "(" + lang.numberText(2178728851) + "/" + lang.numberText(2178720850) +
                            ")";
  EXPECT_NE(dao.getCaseString(7).find(shown), std::string::npos) << dao.getCaseString(7);
  // The claim lifts the level to 1601 and the target to 850 x 1602^2 = 2,181,443,400, which the
  // counter has not reached.
  dao.setQuestDone(7);
  EXPECT_FALSE(dao.checkisFinnshed(7));
}

TEST_F(QuestDAOTest, IdsOutsideTheTenGiveNothing) {
  for (int id : {-1, 10, 1000, std::numeric_limits<int>::min()}) {
    EXPECT_EQ(dao.getQuestCount(id), (std::pair<int64_t, int64_t>{0, 0})) << id;
    EXPECT_EQ(dao.calPrice(id), 0) << id;
    // A bare count >= target would call 0 of 0 finished, so an unknown id has to be refused in its
    // own right.
    EXPECT_FALSE(dao.checkisFinnshed(id)) << id;
    // The whole store is compared, so a claim on an unknown id may neither change a key nor create
    // one.
    auto before = st.all();
    dao.setQuestDone(id);
    EXPECT_EQ(st.all(), before) << id;
  }
}

// A claim raises the level but takes nothing from the counter. With 37 the targets 10, 20 and 30
// can be claimed in turn, and the fourth, 40, cannot.
TEST_F(QuestDAOTest, ClaimsRaiseTheTargetUntilTheCounterFallsShort) {
  st.setInt(keys::qTotalLever, 37);
  EXPECT_TRUE(dao.checkisFinnshed(0));
  dao.setQuestDone(0);
  EXPECT_EQ(dao.getQuestCount(0).second, 20);
  EXPECT_TRUE(dao.checkisFinnshed(0));
  dao.setQuestDone(0);
  dao.setQuestDone(0);
  // TotalLever holds the quest's level, here the number of claims; qTotalLever is its counter.
  EXPECT_EQ(st.getInt(keys::TotalLever), 3);
  EXPECT_EQ(dao.getQuestCount(0), (std::pair<int64_t, int64_t>{37, 40}));
  EXPECT_FALSE(dao.checkisFinnshed(0));
}

TEST_F(QuestDAOTest, ExactlyTheTargetIsFinished) {
  st.setInt(keys::qTotalKill, 25);
  EXPECT_TRUE(dao.checkisFinnshed(4));
  st.setInt(keys::qTotalKill, 24);
  EXPECT_FALSE(dao.checkisFinnshed(4));
}

// The target does not grow after the claim, so 1 of 1 still looks complete. The level must block a
// second claim, even when the counter rises to 5.
TEST_F(QuestDAOTest, RatingQuestCanBeClaimedOnce) {
  EXPECT_FALSE(dao.checkisFinnshed(9));
  st.setInt(keys::qRateGame, 1);
  EXPECT_TRUE(dao.checkisFinnshed(9));
  dao.setQuestDone(9);
  EXPECT_EQ(dao.getQuestCount(9), (std::pair<int64_t, int64_t>{1, 1}));
  EXPECT_FALSE(dao.checkisFinnshed(9));
  st.setInt(keys::qRateGame, 5);
  EXPECT_FALSE(dao.checkisFinnshed(9));
}

struct RewardCase {
  int id;
  int level;  // -1: never written
  int64_t cash;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << "quest " << c.id << " level " << c.level;
}

class QuestRewardTest : public QuestDAOTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(QuestRewardTest, PaysTheQuestsCash) {
  // A level of -1 leaves the key absent, so calPrice has to fall back on its own default.
  if (GetParam().level >= 0) st.setInt(keys::kQuestLevels[size_t(GetParam().id)], GetParam().level);
  EXPECT_EQ(dao.calPrice(GetParam().id), GetParam().cash);
}

// Rewards are flat except for quest 8, which pays 5 x its level: level 3 gives 15.
INSTANTIATE_TEST_SUITE_P(Cases, QuestRewardTest, ::testing::Values(
    RewardCase{0, -1, 3}, RewardCase{0, 7, 3}, RewardCase{1, -1, 5}, RewardCase{2, 2, 5},
    RewardCase{3, -1, 5}, RewardCase{4, -1, 3}, RewardCase{5, 3, 10}, RewardCase{6, -1, 3},
    RewardCase{7, 4, 3}, RewardCase{9, -1, 10},
    RewardCase{8, -1, 5},   // never claimed: read with 1
    RewardCase{8, 1, 5}, RewardCase{8, 2, 10}, RewardCase{8, 3, 15},
    RewardCase{8, kMax, 5 * int64_t{kMax}}));  // past 32 bits

// An absent level counts as 1 for the reward but as 0 for the claim. The first claim therefore
// writes 1 and the price stays at 5; the second writes 2 and it becomes 10.
TEST_F(QuestDAOTest, AdvertQuestRewardAfterClaims) {
  EXPECT_EQ(dao.calPrice(8), 5);
  dao.setQuestDone(8);
  EXPECT_EQ(dao.calPrice(8), 5);
  dao.setQuestDone(8);
  EXPECT_EQ(dao.calPrice(8), 10);
}

// One more claim at the top level must leave it there, since wrapping round would make the level
// negative.
TEST_F(QuestDAOTest, ClaimLevelSaturates) {
  st.setInt(keys::TotalKill, kMax);
  dao.setQuestDone(4);
  EXPECT_EQ(st.getInt(keys::TotalKill), kMax);
}

// --- migration ---

TEST_F(QuestDAOTest, NewStoreAfterTheFirstHubBuild) {
  dao.calUpdate();
  EXPECT_TRUE(st.getBool(keys::isupdate));
  // The migration starts the advert counter at 4 even on a new store, one short of the first
  // target.
  EXPECT_EQ(dao.getQuestCount(8), (std::pair<int64_t, int64_t>{4, 5}));
  for (int id = 0; id < 10; ++id)
    if (id != 8) {
      EXPECT_EQ(dao.getQuestCount(id).first, 0.0f) << id;
    }
  // Keys the migration does not fill stay absent rather than being written as zero.
  EXPECT_FALSE(st.has(keys::qTotalCash));
  for (const char* level : keys::kQuestLevels) EXPECT_FALSE(st.has(level)) << level;
}

TEST_F(QuestDAOTest, MigrationFillsCountersFromOlderKeysOnce) {
  st.setInt(keys::lvTower, 3);
  st.setInt(keys::lvOut, 5);
  st.setInt(keys::lvWood, 4);
  st.setInt(keys::lvMine, 2);
  st.setInt(keys::kTotalKata, 9);
  st.setInt(keys::kUpDame, 1);
  st.setInt(keys::kUpHp, 2);
  st.setInt(keys::KupMS, 3);
  st.setInt(keys::KKataSpeed, 4);
  st.setString(keys::kListUnlock,
               "img/kata/normal/1.png|img/kata/wood/2.png|img/kata/normal/5.png");
  st.setInt(keys::kcoin, 777);
  st.setInt(keys::showrate, 1);
  st.setInt(keys::qTotalCash, 12);

  dao.calUpdate();
  EXPECT_EQ(st.getInt(keys::qTotalLever), 8);
  // Fits 13 for each level of lvTower and lvOut together: 13 x (3 + 5) = 104.
  EXPECT_EQ(st.getInt(keys::qTotalKill), 104);
  // Fits 20 for each level of lvWood and 10 for each of lvMine: 20 x 4 + 10 x 2 = 100.
  EXPECT_EQ(st.getInt(keys::qTotalMaterial), 100);
  EXPECT_EQ(st.getInt(keys::qTotalKataCraft), 9);
  // The sum of the four upgrade levels, 1 + 2 + 3 + 4.
  EXPECT_EQ(st.getInt(keys::qTotalUpdate), 10);
  EXPECT_EQ(st.getInt(keys::qTotalKatanaUnlocked), 3);
  EXPECT_EQ(st.getInt(keys::qTotalCoin), 777);
  EXPECT_EQ(st.getInt(keys::qTotalAdsWatched), 4);
  EXPECT_EQ(st.getInt(keys::qRateGame), 1);
  EXPECT_EQ(st.getInt(keys::qTotalCash), 12);  // untouched

  // Older keys go on changing after the migration. A second pass would set the lever counter to 50
  // + 5 = 55 and overwrite the kills made since.
  st.setInt(keys::lvTower, 50);
  st.setInt(keys::qTotalKill, 110);
  dao.calUpdate();
  EXPECT_EQ(st.getInt(keys::qTotalLever), 8);
  EXPECT_EQ(st.getInt(keys::qTotalKill), 110);
}

// The counters are 64-bit: sums of 32-bit levels fit whole.
TEST_F(QuestDAOTest, MigrationSumsGoPast32Bits) {
  st.setInt(keys::lvTower, kMax);
  st.setInt(keys::lvOut, kMax);
  st.setInt(keys::lvWood, kMax);
  st.setInt(keys::kUpDame, kMax);
  st.setInt(keys::kUpHp, kMax);
  st.setInt(keys::kcoin, int64_t{5000000000});
  dao.calUpdate();
  // These totals exceed int32_t, so they are read with getInt64.
  EXPECT_EQ(st.getInt64(keys::qTotalLever), 2 * int64_t{kMax});
  EXPECT_EQ(st.getInt64(keys::qTotalKill), 26 * int64_t{kMax});
  EXPECT_EQ(st.getInt64(keys::qTotalMaterial), 20 * int64_t{kMax});
  EXPECT_EQ(st.getInt64(keys::qTotalUpdate), 2 * int64_t{kMax});
  EXPECT_EQ(st.getInt64(keys::qTotalCoin), int64_t{5000000000});
}

TEST_F(QuestDAOTest, MigrationCountsAnEmptyUnlockListAsZero) {
  st.setString(keys::kListUnlock, "");
  dao.calUpdate();
  // Splitting an empty string can yield one empty piece, which must not count as an unlock. The
  // default of -1 tells a written 0 from a key that was never written.
  EXPECT_EQ(st.getInt(keys::qTotalKatanaUnlocked, -1), 0);
}

// --- the quest line ---

class QuestTextTest : public QuestDAOTest {
 protected:
  // The language file, asset root and language choice must be in place before start() loads the
  // texts. The test's own file keeps the expected lines independent of the game's wording.
  void SetUp() override {
    QuestDAOTest::SetUp();
    writeFile("language/en.json", R"({"tLv": "Clear levels", "tAds": "Watch adverts"})");
    eng::setAssetRoot(scratch().string());
    st.setInt(keys::lcase, 0);
    LanguageManager::getInstance()->start();
  }
  void TearDown() override {
    // The asset root is process-wide; left on the scratch folder, it would mislead later tests.
    eng::setAssetRoot(gametest::sourceAssets());
    QuestDAOTest::TearDown();
  }
};

TEST_F(QuestTextTest, LineShowsTextCountAndTarget) {
  st.setInt(keys::qTotalLever, 37);
  EXPECT_EQ(dao.getCaseString(0), "Clear levels\n (37/10)");
  st.setInt(keys::qTotalAdsWatched, 4);
  EXPECT_EQ(dao.getCaseString(8), "Watch adverts\n (4/5)");
  // An id past the last quest gives an empty line, not a bare count.
  EXPECT_EQ(dao.getCaseString(10), "");
}

}  // namespace
