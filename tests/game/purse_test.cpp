// The purse on the real (in-memory) store: earning, spending, refusing, the 64-bit limit, which
// reasons count for the quests; and a look through the game's sources that the purse alone
// writes the money and its counters.
#include "data/purse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "data/store_keys.h"
#include "game_fixture.h"

namespace {

using gametest::StoreTest;
// 9223372036854775807, where balances and counters stop instead of wrapping round to negative
// numbers.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The purse is built on the same store that the tests read and write directly, so a test can plant
// a raw value and see exactly what was written. The store must stay declared before the purse,
// because members are initialized in that order and the purse is made from it.
class PurseTest : public StoreTest {
 protected:
  eng::Store& st = eng::store();
  Purse purse{st};
};

// One row holds the stored state, one call to earn, and the state expected after it. Balance and
// counter are kept apart because a reason may raise the first and leave the second alone.
struct EarnCase {
  const char* what;
  Currency currency;
  int64_t before;        // stored balance, or a value that is no balance (see `garbled`)
  bool garbled;          // the balance is stored as a string
  int64_t earnedBefore;  // the quest counter
  int64_t amount;
  EarnReason why;
  int64_t after;        // the balance
  int64_t earnedAfter;  // the counter
};
// GoogleTest finds this by the type of its argument and prints the row's name in failures instead
// of raw bytes.
void PrintTo(const EarnCase& c, std::ostream* os) { *os << c.what; }

class PurseEarnTest : public PurseTest, public ::testing::WithParamInterface<EarnCase> {};

TEST_P(PurseEarnTest, AddsCountsAndSaturates) {
  const EarnCase& c = GetParam();
  // Each currency has its own balance and its own counter, and the two keys must be chosen
  // together.
  const char* balanceKey = c.currency == Currency::Coins ? keys::kcoin : keys::kcash;
  const char* counterKey = c.currency == Currency::Coins ? keys::qTotalCoin : keys::qTotalCash;
  if (c.garbled) st.setString(balanceKey, "lots");
  else st.setInt(balanceKey, c.before);
  st.setInt(counterKey, c.earnedBefore);
  // The returned balance, the stored one and the one read back must agree. A refused amount also
  // returns the balance, unchanged, so the result alone does not tell whether anything was paid.
  EXPECT_EQ(purse.earn(c.currency, c.amount, c.why), c.after);
  EXPECT_EQ(st.getInt64(balanceKey), c.after);
  EXPECT_EQ(purse.balance(c.currency), c.after);
  EXPECT_EQ(st.getInt64(counterKey), c.earnedAfter);
}

// Sale, Battle and Quest raise the counter; DailyLogin, UpdateBonus, GiftCode and Rating do not.
// The two numbers saturate separately: from kMax - 5, earning 212 stops the balance at kMax, while
// the counter still goes from 0 to the full 212. A stored balance that is negative or no number
// counts as 0 before adding, so -1000 and 25 give 25.
INSTANTIATE_TEST_SUITE_P(Cases, PurseEarnTest, ::testing::Values(
    // The sale that used to be cut at 2^31: paid in full.
    EarnCase{"sale past 2^31", Currency::Coins, 2000000000, false, 7, 241967458, EarnReason::Sale,
             2241967458, 241967465},
    EarnCase{"battle coins", Currency::Coins, 0, false, 0, 212, EarnReason::Battle, 212, 212},
    EarnCase{"battle cash", Currency::Cash, 5, false, 5, 3, EarnReason::Battle, 8, 8},
    EarnCase{"quest reward counts as cash earned", Currency::Cash, 90, false, 40, 10, EarnReason::Quest,
             100, 50},
    EarnCase{"daily reward not counted", Currency::Cash, 90, false, 40, 6, EarnReason::DailyLogin, 96, 40},
    EarnCase{"update bonus not counted", Currency::Coins, 1, false, 0, 2222222, EarnReason::UpdateBonus,
             2222223, 0},
    EarnCase{"gift code not counted", Currency::Coins, 0, false, 0, 3333333, EarnReason::GiftCode,
             3333333, 0},
    EarnCase{"rating not counted", Currency::Coins, 10, false, 0, 50000, EarnReason::Rating, 50010, 0},
    EarnCase{"balance saturates", Currency::Coins, kMax - 5, false, 0, 212, EarnReason::Sale, kMax, 212},
    EarnCase{"counter saturates", Currency::Cash, 0, false, kMax - 1, 3, EarnReason::Battle, 3, kMax},
    EarnCase{"at the limit stays there", Currency::Coins, kMax, false, kMax, kMax, EarnReason::Battle,
             kMax, kMax},
    EarnCase{"negative amount refused", Currency::Coins, 500, false, 9, -400, EarnReason::Sale, 500, 9},
    EarnCase{"negative balance reads 0", Currency::Coins, -1000, false, 0, 25, EarnReason::Battle, 25, 25},
    EarnCase{"garbled balance reads 0", Currency::Cash, 0, true, 0, 4, EarnReason::Battle, 4, 4},
    EarnCase{"nothing earned", Currency::Coins, 77, false, 3, 0, EarnReason::Sale, 77, 3}));

// The same flag is expected from canPay and from spend, so the two may not disagree about a price.
struct SpendCase {
  const char* what;
  int64_t before;
  int64_t amount;
  bool paid;
  int64_t after;
};
void PrintTo(const SpendCase& c, std::ostream* os) { *os << c.what; }

class PurseSpendTest : public PurseTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(PurseSpendTest, TakesOnlyWhatThereIs) {
  const SpendCase& c = GetParam();
  // Both currencies run through every row, and the counters get different values so that a mix-up
  // between them would show.
  for (Currency cur : {Currency::Coins, Currency::Cash}) {
    const char* key = cur == Currency::Coins ? keys::kcoin : keys::kcash;
    st.setInt(key, c.before);
    st.setInt(keys::qTotalCoin, 123);
    st.setInt(keys::qTotalCash, 456);
    // This has to come before spend, which changes the balance: after paying 15 out of 15, the
    // same question would be answered with no.
    EXPECT_EQ(purse.canPay(cur, c.amount), c.paid);
    EXPECT_EQ(purse.spend(cur, c.amount, SpendReason::Upgrade), c.paid);
    EXPECT_EQ(st.getInt64(key), c.after);
    // Spending never touches what was earned.
    EXPECT_EQ(st.getInt64(keys::qTotalCoin), 123);
    EXPECT_EQ(st.getInt64(keys::qTotalCash), 456);
  }
}

// The row past 2^53 guards against going through a double, which cannot hold 9007199254740993;
// rounded, both numbers would be equal and 0 would be left instead of 1. A price of 0 is paid even
// from an empty purse, while a negative price is refused, since taking it away would add money.
INSTANTIATE_TEST_SUITE_P(Cases, PurseSpendTest, ::testing::Values(
    SpendCase{"exactly the balance", 15, 15, true, 0},
    SpendCase{"one short", 14, 15, false, 14},
    SpendCase{"an upgrade with a 10^12 balance", 1000000000000, 9982500000, true, 990017500000},
    SpendCase{"past 2^53 exactly", 9007199254740993, 9007199254740992, true, 1},
    SpendCase{"the whole range", kMax, kMax, true, 0},
    SpendCase{"nothing", 0, 0, true, 0},
    SpendCase{"negative refused", 100, -5, false, 100},
    SpendCase{"from an empty purse", 0, 1, false, 0}));

TEST_F(PurseTest, NeverWrittenIsAnEmptyPurse) {
  EXPECT_EQ(purse.coins(), 0);
  EXPECT_EQ(purse.cash(), 0);
  EXPECT_EQ(purse.earned(Currency::Coins), 0);
  EXPECT_FALSE(purse.spend(Currency::Coins, 1, SpendReason::Repair));
  // Neither the reads nor the refused payment may create the key, so a missing balance stays
  // distinct from a stored 0.
  EXPECT_FALSE(st.has(keys::kcoin));
}

// The balance carries over from call to call: 212.75 pays 212, and 4503599627370496 more make
// 4503599627370708. Reordering the calls changes every expected value.
TEST_F(PurseTest, FloatingAmountsPayTheirWholePart) {
  EXPECT_EQ(purse.earn(Currency::Coins, 212.75, EarnReason::Sale), 212);
  // Below 2^53 every whole coin arrives.
  EXPECT_EQ(purse.earn(Currency::Coins, 4503599627370496.5, EarnReason::Sale), 4503599627370708);
  // A negative price (a garbled record) pays nothing and takes nothing.
  EXPECT_EQ(purse.earn(Currency::Coins, -9999.0, EarnReason::Sale), 4503599627370708);
  // NaN compares false with everything, so a test for a negative amount alone would not stop it.
  EXPECT_EQ(purse.earn(Currency::Coins, std::numeric_limits<double>::quiet_NaN(), EarnReason::Sale),
            4503599627370708);
  // 1e300 lies far outside int64_t, and converting it directly is undefined in C++. It must reach
  // the limit instead, in the balance and in the counter.
  EXPECT_EQ(purse.earn(Currency::Coins, 1e300, EarnReason::Sale), kMax);
  EXPECT_EQ(st.getInt64(keys::qTotalCoin), kMax);
}

TEST_F(PurseTest, TheLimitIsLoggedOnce) {
  // One below the limit, so the first 5 already runs into it and the second finds the balance
  // there. Both calls are cut short, but a single message is expected.
  st.setInt(keys::kcoin, kMax - 1);
  purse.earn(Currency::Coins, int64_t{5}, EarnReason::GiftCode);
  purse.earn(Currency::Coins, int64_t{5}, EarnReason::GiftCode);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("\"kcoin\" has reached 9223372036854775807"), std::string::npos)
      << logs[0];
}

// Costs round up where earnings round down: 22.25 costs 23, and 15.0 stays 15. Negative prices and
// NaN cost 0, and 1e20, above the 64-bit range, costs kMax.
TEST(PurseCost, FractionsCostTheirNextWholeNumber) {
  EXPECT_EQ(costOf(22.25), 23);
  EXPECT_EQ(costOf(11.5), 12);
  EXPECT_EQ(costOf(15.0), 15);
  EXPECT_EQ(costOf(0), 0);
  EXPECT_EQ(costOf(-3), 0);
  EXPECT_EQ(costOf(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(costOf(1e20), kMax);
}

// The money has one writer: no file of the game's sources but the purse names a money key in a
// write (a set, an add) or hands it to a helper. A new panel that pays by itself fails here.
TEST(PurseOwnership, NoOtherCodeWritesTheMoney) {
  namespace fs = std::filesystem;
  // Matches a key by its constant or by its quoted text. The \b keeps longer constants that merely
  // begin with one of these names from matching. The raw string needs its own delimiter, because
  // the pattern contains )" and would otherwise end there.
  const std::regex named(
      R"re(keys::(kcoin|kcash|qTotalCoin|qTotalCash)\b|"(kcoin|kcash|qTotalCoin|qTotalCash)")re");
  std::vector<std::string> offenders;
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(TESSAVOR_SOURCE_DIR)) {
    const fs::path& p = e.path();
    if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
    ++files;
    const std::string rel = fs::relative(p, TESSAVOR_SOURCE_DIR).string();
    // The purse itself and the header of the keys may name them. Their paths are relative to the
    // source folder, so moving or renaming either file means changing this line too.
    if (rel == "data/purse.cpp" || rel == "data/store_keys.h") continue;
    std::ifstream in(p);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      // The line is cut at its first "//", so a comment may mention a key freely.
      const auto comment = line.find("//");
      const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
      // Naming a key is enough to be listed, even for a read, because a single line does not show
      // what becomes of the key. The entry gives file, line number and the uncut line.
      if (std::regex_search(code, named))
        offenders.push_back(rel + ":" + std::to_string(n) + ": " + line);
    }
  }
  // A walk that found hardly any files would list no offenders and pass without having checked
  // anything, so a minimum number of sources is required.
  EXPECT_GT(files, 100u) << "the sources were not found at " << TESSAVOR_SOURCE_DIR;
  std::ostringstream all;
  for (const auto& o : offenders) all << o << "\n";
  EXPECT_TRUE(offenders.empty()) << "money keys named outside the purse (use data/purse.h):\n"
                                 << all.str();
}

}  // namespace
