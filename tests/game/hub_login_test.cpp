// The daily reward is never lost and never paid twice: a start that offers it and is killed
// (SIGKILL, from a forked copy of the game on a real store file) offers the same reward at the
// next start, once; collecting pays what was offered, in one write with its end.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using hubtest::HubTest;
using hubtest::kNow;

// lvWood 3 + lvMine 2, the second day running: 2 x 5 x 3.
constexpr int kReward = 30;

class LoginRewardTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    dir_ = tmp_.path();
    file_ = (dir_ / "store.sqlite").string();
  }
  void TearDown() override {
    st().openInMemory();
    HubTest::TearDown();
  }
  // The player's file: yesterday's reward collected 30 hours ago, nothing due.
  void writePlayer() {
    ASSERT_TRUE(st().open({.path = file_, .takeBackups = false}));
    st().setInt(keys::kTotalKata, 1);
    st().setInt(keys::kUpdate21, 1);
    st().setInt(keys::lvWood, 3);
    st().setInt(keys::lvMine, 2);
    st().setInt(keys::kcash, 100);
    st().setInt(keys::ContinueLogin, 1);
    st().setDouble(keys::LastLogin, static_cast<double>(kNow - 30 * 3600));
    st().openInMemory();  // closes the file
  }
  // A start of the game on the player's file.
  void start() {
    ASSERT_TRUE(st().open({.path = file_, .takeBackups = false}));
    buildHub();
  }
  eng::NodePtr loginPanel() const { return hub->getChildByName("laLoginB"); }

  testsupport::TempFolder tmp_;
  fs::path dir_;
  std::string file_;
};

struct KillCase {
  const char* name;
  bool collectBeforeKill;
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledStart : public LoginRewardTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledStart, NextStartOffersWhatWasNotCollectedOnce) {
  const KillCase& c = GetParam();
  writePlayer();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The game: it starts, offers the day's reward, perhaps collects it, and is killed.
    close(ready[0]);
    if (!st().open({.path = file_, .takeBackups = false})) _exit(3);
    buildHub();
    if (!loginPanel()) _exit(4);
    if (c.collectBeforeKill) press(hub::kTagLoginCollect);
    char byte = 'r';
    if (write(ready[1], &byte, 1) != 1) _exit(5);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child died before offering the reward";
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  // The next start, a little later the same day.
  eng::setWallClock(kNow + 600);
  start();
  EXPECT_EQ(st().getInt(keys::ContinueLogin, 0), 2) << "the day was counted once";
  EXPECT_EQ(st().getInt(keys::kTotalDayLogin, 0), 1);
  if (c.collectBeforeKill) {
    EXPECT_FALSE(loginPanel()) << "collected before the kill: nothing more is due";
    EXPECT_EQ(st().getInt(keys::kcash, 0), 100 + kReward);
    return;
  }
  ASSERT_TRUE(loginPanel()) << "the reward offered before the kill is offered again";
  auto message = label(*loginPanel(), "lbLogin");
  ASSERT_TRUE(message);
  EXPECT_NE(message->getString().find(std::to_string(kReward) + " $"), std::string::npos)
      << message->getString();
  EXPECT_EQ(st().getInt(keys::kcash, 0), 100) << "not paid before it is collected";
  tapTag(hub::kTagLoginCollect);
  EXPECT_EQ(st().getInt(keys::kcash, 0), 100 + kReward);
  EXPECT_FALSE(loginPanel());

  // Once: the start after that offers nothing.
  start();
  EXPECT_FALSE(loginPanel());
  EXPECT_EQ(st().getInt(keys::kcash, 0), 100 + kReward);
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledStart,
                         ::testing::Values(KillCase{"killed_with_the_panel_open", false},
                                           KillCase{"killed_after_collecting", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second collect press (the panel's button reached twice in one frame) pays nothing more.
TEST_F(LoginRewardTest, CollectingTwicePaysOnce) {
  writePlayer();
  start();
  ASSERT_TRUE(loginPanel());
  press(hub::kTagLoginCollect);
  press(hub::kTagLoginCollect);
  EXPECT_EQ(st().getInt(keys::kcash, 0), 100 + kReward);
  EXPECT_EQ(st().getInt(keys::kLoginDue, -1), 0);
  // And the label follows the store.
  EXPECT_EQ(label(*hub, "lbCash")->getString(), std::to_string(100 + kReward) + " $");
}

// The offer waits for the player even past the next day: the due reward comes first, the new
// day is counted at the start after it is collected.
TEST_F(LoginRewardTest, AnUncollectedRewardIsOfferedBeforeTheNextDay) {
  writePlayer();
  start();
  ASSERT_TRUE(loginPanel());
  eng::setWallClock(kNow + 30 * 3600);
  start();
  ASSERT_TRUE(loginPanel());
  EXPECT_EQ(st().getInt(keys::ContinueLogin, 0), 2) << "no day counted over an uncollected one";
  tapTag(hub::kTagLoginCollect);
  EXPECT_EQ(st().getInt(keys::kcash, 0), 100 + kReward);
  start();
  ASSERT_TRUE(loginPanel()) << "the next day's reward";
  EXPECT_EQ(st().getInt(keys::ContinueLogin, 0), 3);
  tapTag(hub::kTagLoginCollect);
  EXPECT_EQ(st().getInt(keys::kcash, 0), 100 + kReward + 3 * 5 * 3);
}

}  // namespace
