// Stored values near the 32-bit limits in the daily login reward and the upgrades: sums and
// products are made in 64 bits and saturate, so a huge streak, level or balance never wraps
// into a negative reward (nor aborts the sanitizer build).
#include <climits>

#include "engine/scroll_view.h"
#include "hub_scene_fixture.h"

namespace {

using hubtest::HubTest;
using hubtest::kNow;

struct LoginCase {
  const char* name;
  int streak, wood, mine;
  int64_t cash;
  int days;
  int streakAfter;
  int64_t reward, cashAfter;
  int daysAfter;
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class LoginLargeValues : public HubTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginLargeValues, RewardAndCountersSaturate) {
  const LoginCase& c = GetParam();
  st().setInt(keys::ContinueLogin, c.streak);
  st().setInt(keys::lvWood, c.wood);
  st().setInt(keys::lvMine, c.mine);
  st().setInt(keys::kcash, c.cash);
  st().setInt(keys::kTotalDayLogin, c.days);
  st().setDouble(keys::LastLogin, static_cast<double>(kNow - 90000));  // yesterday
  buildHub();
  EXPECT_EQ(st().getInt(keys::ContinueLogin), c.streakAfter);
  EXPECT_EQ(st().getInt(keys::kTotalDayLogin), c.daysAfter);
  auto login = hub->getChildByName("laLoginB");
  ASSERT_NE(login, nullptr);
  auto message = label(*login, "lbLogin");
  ASSERT_NE(message, nullptr);
  LanguageManager& lang = *LanguageManager::getInstance();
  EXPECT_NE(message->getString().find(" " + lang.numberText(c.reward) + " $"), std::string::npos)
      << message->getString();
  EXPECT_EQ(message->getString().find("-"), std::string::npos) << message->getString();
  auto collect = withTag(*login, 23);
  ASSERT_FALSE(collect.empty());
  tap(*collect.front());
  EXPECT_EQ(st().getInt64(keys::kcash), c.cashAfter);
  EXPECT_EQ(label("lbCash")->getString(), lang.numberText(c.cashAfter) + " $");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginLargeValues,
    ::testing::Values(
        LoginCase{"ordinary", 3, 2, 3, 10, 5, 4, 60, 70, 6},
        LoginCase{"streakAtTheLimit", INT_MAX, 1, 1, 0, INT_MAX, INT_MAX, 60, 60, INT_MAX},
        // Past 32 bits the reward and the cash go on.
        LoginCase{"levelsAtTheLimit", 1, INT_MAX, INT_MAX, 5, 0, 2, int64_t{INT_MAX} * 12, int64_t{INT_MAX} * 12 + 5, 1},
        LoginCase{"cashPast32Bits", 9, 5, 5, INT_MAX - 100, 0, 10, 300, int64_t{INT_MAX} + 200, 1},
        LoginCase{"cashNearTheLimit", 9, 5, 5, INT64_MAX - 100, 0, 10, 300, INT64_MAX, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A purchase at a level (and a purchase count) at the limit stays there.
TEST_F(HubTest, UpgradeAtTheLimitSaturates) {
  st().setInt(keys::kcash, INT_MAX);
  st().setInt(keys::kUpCritDame, INT_MAX);
  st().setInt(keys::qTotalUpdate, INT_MAX);
  st().setBool(keys::isupdate, true);  // the quest counters' migration has run long ago
  buildHub();
  auto open = withTag(*hub, 15);
  ASSERT_FALSE(open.empty());
  tap(*open.front());
  eng::Button* buy = nullptr;
  for (const auto& n : withTag(*find("KTscrollView"), 5))
    if (n->getName() == "uppp") buy = static_cast<eng::Button*>(n.get());
  ASSERT_NE(buy, nullptr);
  hub->buttonPressed(buy, eng::TouchEventType::Ended);
  EXPECT_EQ(st().getInt(keys::kUpCritDame), INT_MAX);
  EXPECT_EQ(st().getInt(keys::qTotalUpdate), INT_MAX);
}

// An old save whose counts are absurd (damaged, or edited) gets the update bonus without the
// hub hanging on hundreds of millions of gem draws: the gems stop at a cap.
TEST_F(HubTest, UpdateBonusOfHugeCountsDrawsAtMostTheCap) {
  st().setInt(keys::kUpdate21, 0);
  st().setInt(keys::kTotalKata, INT_MAX);
  st().setInt(keys::qTotalAdsWatched, INT_MAX);
  st().setBool(keys::isupdate, true);
  buildHub();
  EXPECT_NE(find("laBonus"), nullptr);
  EXPECT_EQ(st().getInt(keys::kTotalGem), 10000);
  EXPECT_EQ(st().getInt(keys::kUpdate21), 1);
}

}  // namespace
