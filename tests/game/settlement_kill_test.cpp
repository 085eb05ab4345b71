// Every action that writes several keys commits them whole or not at all. A forked child plays
// the action on a real save file, as the player would (through the hub where the hub settles it),
// and is killed with SIGKILL right after the k-th write the action makes, for every k; the parent
// then reopens the file and finds the action's keys either all as before or all as after an
// uncut run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/gem_dao.h"
#include "data/kata_dao.h"
#include "data/store_keys.h"
#include "engine/edit_box.h"
#include "engine/scroll_view.h"
#include "host/host.h"
#include "hub/hub_tags.h"
#include "hub_scene_fixture.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using State = std::map<std::string, eng::StoreValue>;

class SettlementKillTest;

// One settlement: the save it starts from, what the player does first (not cut), the action that
// is cut, and the keys that must agree afterwards (a name ending in '*' stands for every key
// beginning with what comes before it).
struct Settlement {
  const char* name;
  std::function<void(eng::Store&)> prepare;
  std::function<void(SettlementKillTest&)> setup;
  std::function<void(SettlementKillTest&)> act;
  std::vector<std::string> keys;
};
void PrintTo(const Settlement& s, std::ostream* os) { *os << s.name; }

std::string describe(const State& state) {
  std::ostringstream out;
  for (const auto& [key, value] : state) {
    out << key << "=";
    std::visit([&](const auto& v) { out << v; }, value);
    out << "; ";
  }
  return out.str();
}

// The settlement's keys as the file holds them.
State stateOf(const std::string& file, const std::vector<std::string>& keys) {
  eng::Store s;
  State state;
  if (!s.open({.path = file, .takeBackups = false})) {
    ADD_FAILURE() << "cannot reopen " << file << ": " << s.lastError();
    return state;
  }
  for (const auto& [key, value] : s.all())
    for (const std::string& k : keys) {
      const bool prefix = !k.empty() && k.back() == '*';
      if (prefix ? key.starts_with(k.substr(0, k.size() - 1)) : key == k) {
        state.emplace(key, value);
        break;
      }
    }
  return state;
}

class SettlementKillTest : public hubtest::HubTest {
 public:
  // --- what a child does, as the player would (besides buildHub and tapTag) ---
  void tapName(const std::string& name) {
    auto node = find(*hub, name);
    if (!node) return (void)(ADD_FAILURE() << "no node " << name);
    tap(*node);
  }
  void type(const std::string& text) { eng::input().textInput(text); }
  // The buy button of that upgrade row.
  void tapUpgrade(int tag) {
    auto list = std::dynamic_pointer_cast<eng::ScrollView>(find(*hub, "KTscrollView"));
    if (!list) return (void)(ADD_FAILURE() << "no upgrade list");
    for (const auto& n : withTag(*list->innerContainer(), tag))
      if (n->getName() == hub::kUpgradeButtonName) return tap(*n);
    ADD_FAILURE() << "no buy button with tag " << tag;
  }

 protected:
  void SetUp() override {
    HubTest::SetUp();
    // Rating opens a web page: not from a test.
    host::setUrlOpener([](const std::string&) { return true; });
    dir_ = tmp_.str();
  }
  void TearDown() override {
    host::setUrlOpener(nullptr);
    HubTest::TearDown();
  }

  // A save holding an older player's state (no first-run help, bonus or login panel due) and
  // what the settlement adds. Closed again, so no store thread runs when a child is forked.
  std::string makeSeed(const Settlement& c) {
    const std::string seed = dir_ + "/seed.sqlite";
    eng::Store s;
    EXPECT_TRUE(s.open({.path = seed, .takeBackups = false})) << s.lastError();
    s.setBool(keys::isupdate, true);
    s.setInt(keys::kfirstH, 1);
    s.setInt(keys::kTotalKata, 1);
    s.setInt(keys::kUpdate21, 1);
    s.setInt(keys::showrate, 1);
    s.setDouble(keys::LastLogin, static_cast<double>(hubtest::kNow));
    s.setString(keys::kListID, "Kt1");
    s.setString("Kt1", "1|Katana 1|img/kata/normal/5.png|100|500|500|0|0");
    c.prepare(s);
    return seed;
  }
  // A fresh copy of the seed for one run.
  std::string copyOf(const std::string& seed) {
    const std::string run = dir_ + "/run.sqlite";
    for (const char* tail : {"", "-wal", "-shm"}) fs::remove(run + tail);
    fs::copy_file(seed, run);
    return run;
  }

  struct ChildEnd {
    bool killed = false;
    int writes = 0;  // the action's writes (an uncut run)
  };
  // Plays the settlement in a forked child on `file`; killAt > 0 kills it with SIGKILL right
  // after the action's killAt-th write.
  ChildEnd runChild(const Settlement& c, const std::string& file, int killAt) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
      close(out[0]);
      if (!eng::store().open({.path = file, .takeBackups = false})) _exit(3);
      if (c.setup) c.setup(*this);
      int writes = 0;
      eng::store().setWriteObserver([&](const std::string&) {
        if (++writes == killAt) ::kill(getpid(), SIGKILL);
      });
      c.act(*this);
      eng::store().setWriteObserver(nullptr);
      if (write(out[1], &writes, sizeof writes) != sizeof writes) _exit(4);
      eng::store().close();
      _exit(0);
    }
    close(out[1]);
    ChildEnd end;
    int status = 0;
    if (read(out[0], &end.writes, sizeof end.writes) != sizeof end.writes) end.writes = 0;
    close(out[0]);
    waitpid(child, &status, 0);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (killAt == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    return end;
  }

  testsupport::TempFolder tmp_;
  std::string dir_;
};

class SettlementCut : public SettlementKillTest,
                      public ::testing::WithParamInterface<Settlement> {};

TEST_P(SettlementCut, AKillAfterAnyWriteLeavesAllOrNothing) {
  const Settlement& c = GetParam();
  const std::string seed = makeSeed(c);
  const State before = stateOf(seed, c.keys);

  const std::string whole = copyOf(seed);
  const ChildEnd uncut = runChild(c, whole, 0);
  ASSERT_FALSE(uncut.killed);
  ASSERT_GE(uncut.writes, 2) << "a settlement of one write needs no batch";
  const State after = stateOf(whole, c.keys);
  ASSERT_NE(after, before) << "the action changes its keys";

  int asBefore = 0;
  for (int k = 1; k <= uncut.writes; ++k) {
    const std::string run = copyOf(seed);
    ASSERT_TRUE(runChild(c, run, k).killed)
        << "the kill after write " << k << " of " << uncut.writes;
    const State got = stateOf(run, c.keys);
    if (got == before) ++asBefore;
    EXPECT_TRUE(got == before || got == after)
        << "killed after write " << k << " of " << uncut.writes << ":\n  got    " << describe(got)
        << "\n  before " << describe(before) << "\n  after  " << describe(after);
  }
  EXPECT_GE(asBefore, 1) << "a kill at the first write leaves the save as it was";
}

// Gem records of the seeds: free gems of two kinds and levels.
constexpr const char* kGem1 = "Gem1|img/gem/red/r2.png|2|20|0|0";
constexpr const char* kGem2 = "Gem2|img/gem/blue/b3.png|3|30|0|1";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettlementCut,
    ::testing::Values(
        Settlement{"Sale",
                   [](eng::Store& s) {
                     s.setString(keys::kListID, "Kt1|Kt2");
                     s.setString("Kt2", "2|Katana 2|img/kata/normal/6.png|40|90|90|0|0");
                     s.setInt(keys::kcoin, 10);
                     s.setInt(keys::qTotalCoin, 3);
                   },
                   nullptr, [](SettlementKillTest&) { KataDAO::getInstance()->deleteKAta("Kt1", false); },
                   {keys::kcoin, keys::qTotalCoin, "Kt1", keys::kListID}},
        Settlement{"SaleFromTheDetails",
                   [](eng::Store& s) { s.setInt(keys::kcoin, 10); },
                   [](SettlementKillTest& t) {
                     t.buildHub();
                     t.tapName("Kt1");
                   },
                   [](SettlementKillTest& t) { t.tapTag(hub::kTagSell); },
                   {keys::kcoin, keys::qTotalCoin, "Kt1", keys::kListID}},
        Settlement{"Forge",
                   [](eng::Store& s) { s.setInt(keys::kTotalKata, 4); },
                   nullptr, [](SettlementKillTest&) { KataDAO::getInstance()->AddKata(300, "img/kata/normal/9.png"); },
                   {keys::kTotalKata, keys::kListID, "Kt*"}},
        Settlement{"NewGem",
                   [](eng::Store& s) {
                     s.setString("Gem1", kGem1);
                     s.setString(keys::kListGemID, "Gem1");
                     s.setInt(keys::kTotalGem, 1);
                     s.setInt(keys::kGemBonuss, 20);
                   },
                   nullptr, [](SettlementKillTest&) { GemDAO::getInstance()->getNewGems(); },
                   {keys::kListGemID, keys::kTotalGem, keys::kGemBonuss, "Gem*"}},
        Settlement{"Socketing",
                   [](eng::Store& s) {
                     s.setString("Gem2", kGem2);
                     s.setString(keys::kListGemID, "Gem2");
                   },
                   nullptr, [](SettlementKillTest&) { KataDAO::getInstance()->socketGem("Kt1", "Gem2"); },
                   {"Kt1", keys::klAddedGem}},
        Settlement{"Combine",
                   [](eng::Store& s) {
                     s.setString("Gem1", kGem1);
                     s.setString("Gem2", kGem2);
                     s.setString(keys::kListGemID, "Gem1|Gem2");
                     s.setInt(keys::kTotalGem, 2);
                   },
                   nullptr,
                   [](SettlementKillTest&) {
                     GemDAO::getInstance()->combineGems({"lbimg/gem/red/r2.png", "lbimg/gem/blue/b3.png"});
                   },
                   {keys::kListGemID, keys::kTotalGem, keys::kisCb, keys::kGemBonuss, "Gem*"}},
        Settlement{"QuestClaim",
                   [](eng::Store& s) {
                     s.setInt(keys::qTotalLever, 10);  // the first quest's target
                     s.setInt(keys::kcash, 5);
                   },
                   [](SettlementKillTest& t) {
                     t.buildHub();
                     t.tapTag(hub::kTagQuests);
                   },
                   [](SettlementKillTest& t) { t.tapName("btQuest0"); },
                   {keys::kcash, keys::qTotalCash, keys::kQuestLevels[0]}},
        Settlement{"UpdateBonusAndItsFlag",
                   [](eng::Store& s) {
                     s.setInt(keys::kTotalKata, 6);
                     s.setInt(keys::kUpdate21, 0);
                     s.setInt(keys::kcash, 10);
                     s.setInt(keys::kcoin, 20);
                   },
                   nullptr, [](SettlementKillTest& t) { t.buildHub(); },
                   {keys::kcash, keys::kcoin, keys::kUpdate21, keys::kTotalGem, keys::kListGemID,
                    keys::kGemBonuss, "Gem*"}},
        Settlement{"FirstRunFlags",
                   [](eng::Store& s) {
                     s.setInt(keys::kTotalKata, 0);
                     s.setInt(keys::kfirstH, 0);
                     s.setInt(keys::kUpdate21, 0);
                   },
                   nullptr, [](SettlementKillTest& t) { t.buildHub(); }, {keys::kfirstH, keys::kUpdate21}},
        Settlement{"LoginDay",
                   [](eng::Store& s) {
                     s.setDouble(keys::LastLogin, static_cast<double>(hubtest::kNow - 30 * 3600));
                     s.setInt(keys::ContinueLogin, 3);
                     s.setInt(keys::kTotalDayLogin, 4);
                   },
                   nullptr, [](SettlementKillTest& t) { t.buildHub(); },
                   {keys::LastLogin, keys::ContinueLogin, keys::kTotalDayLogin}},
        Settlement{"FirstLogin",
                   [](eng::Store& s) {
                     s.setDouble(keys::LastLogin, 0);
                     s.setInt(keys::ContinueLogin, 4);
                   },
                   nullptr, [](SettlementKillTest& t) { t.buildHub(); },
                   {keys::LastLogin, keys::ContinueLogin, keys::kTotalDayLogin}},
        Settlement{"CoinUpgrade",
                   [](eng::Store& s) {
                     s.setInt(keys::kcoin, 1000);
                     s.setInt(keys::KKataSpeed, 1);
                   },
                   [](SettlementKillTest& t) {
                     t.buildHub();
                     t.tapTag(hub::kTagUpgrades);
                   },
                   // The list opens at its bottom: the speed row is the lowest coin row.
                   [](SettlementKillTest& t) { t.tapUpgrade(hub::kUpSpeed); },
                   {keys::kcoin, keys::KKataSpeed, keys::qTotalUpdate}},
        Settlement{"CashUpgrade",
                   [](eng::Store& s) { s.setInt(keys::kcash, 100); },
                   [](SettlementKillTest& t) {
                     t.buildHub();
                     t.tapTag(hub::kTagUpgrades);
                   },
                   [](SettlementKillTest& t) { t.tapUpgrade(hub::kUpCrit); },
                   {keys::kcash, keys::kUpCrit, keys::qTotalUpdate}},
        Settlement{"Rating",
                   [](eng::Store& s) {
                     s.setInt(keys::showrate, 0);
                     s.setInt(keys::kcoin, 7);
                   },
                   [](SettlementKillTest& t) {
                     t.buildHub();
                     t.tapTag(hub::kTagSettings);
                   },
                   [](SettlementKillTest& t) { t.tapName("btLike"); },
                   {keys::kcoin, keys::showrate, keys::qRateGame}},
        Settlement{"GiftCode",
                   [](eng::Store& s) { s.setInt(keys::kcoin, 500); },
                   [](SettlementKillTest& t) {
                     t.buildHub();
                     t.tapTag(hub::kTagSettings);
                     t.tapName("btGift");
                     t.tapName("ebGift");
                     t.type("PLUMB2741");
                   },
                   [](SettlementKillTest& t) { t.tapName("btGiftContinue"); }, {keys::kcoin, keys::reCode}}),
    [](const auto& info) { return std::string(info.param.name); });

// The update bonus is paid once for ever: a kill anywhere in the hub build that pays it, then a
// whole hub build, leaves exactly one payment and the flag set.
TEST_F(SettlementKillTest, UpdateBonusIsPaidOnceWhereverTheFirstBuildIsCut) {
  const Settlement bonus{"UpdateBonus",
                         [](eng::Store& s) {
                           s.setInt(keys::kTotalKata, 6);
                           s.setInt(keys::kUpdate21, 0);
                           s.setInt(keys::kcash, 10);
                           s.setInt(keys::kcoin, 20);
                         },
                         nullptr,
                         [](SettlementKillTest& t) { t.buildHub(); },
                         {}};
  const std::string seed = makeSeed(bonus);
  const int writes = runChild(bonus, copyOf(seed), 0).writes;
  ASSERT_GT(writes, 2);
  // Paid once: 333 cash, 2222222 coins, and 6 / 5 + 0 / 5 + 1 + 2 gems.
  const State once = {{keys::kcash, int32_t{10 + 333}},
                      {keys::kcoin, int32_t{20 + 2222222}},
                      {keys::kUpdate21, int32_t{1}},
                      {keys::kTotalGem, int32_t{6 / 5 + (0 / 5 + 1) + 2}}};
  const std::vector<std::string> money = {keys::kcash, keys::kcoin, keys::kUpdate21,
                                          keys::kTotalGem};
  for (int k = 1; k <= writes; ++k) {
    const std::string run = copyOf(seed);
    ASSERT_TRUE(runChild(bonus, run, k).killed);
    ASSERT_FALSE(runChild(bonus, run, 0).killed) << "the next start";
    const State got = stateOf(run, money);
    EXPECT_EQ(got, once) << "killed after write " << k << " of " << writes << ": " << describe(got);
  }
}

}  // namespace
