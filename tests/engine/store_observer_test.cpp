// The store's test hooks: the write observer (what it sees, and that a write it reports is on
// disk unless a batch still holds it) and the start-up notice handed out once. Real SQLite files
// in a temporary folder.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "disk_value.h"
#include "engine/log.h"
#include "engine/store.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using filetest::valueOnDisk;

// Each test gets a temporary folder of its own, so no store file exists until the test opens or
// writes one. The quiet flag belongs to the engine's log rather than to the fixture, so TearDown
// turns it back off for the tests that follow.
class StoreObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.str();
    file_ = dir_ + "/store.sqlite";
    eng::setLogQuiet(true);
  }
  void TearDown() override { eng::setLogQuiet(false); }
  eng::StoreOptions options() const { return {.path = file_, .takeBackups = false}; }

  testsupport::TempFolder tmp_;
  std::string dir_, file_;
};

TEST_F(StoreObserverTest, SeesEveryWriteInOrderWithWhatTheDiskHoldsThen) {
  eng::Store s;
  ASSERT_TRUE(s.open(options()));
  struct Seen {
    std::string key;
    std::optional<std::string> onDisk;
  };
  std::vector<Seen> seen;
  // The disk is read inside the callback because the moment matters: read after the run, kListID
  // and kcash would both be found, and the batch's delay would not show.
  s.setWriteObserver([&](const std::string& key) {
    seen.push_back({key, valueOnDisk(file_, key)});
  });

  s.setInt("kcoin", 5);
  s.batch([&] {
    s.setString("kListID", "Kt1");
    s.setInt("kcash", 7);
  });
  s.setBool("kisCb", true);
  // Removed before the last write, so setting kcoin to 6 must leave the list at four entries
  // instead of five.
  s.setWriteObserver(nullptr);
  s.setInt("kcoin", 6);

  // This one is an ASSERT because the checks below index seen[0] to seen[3].
  ASSERT_EQ(seen.size(), 4u) << "the write after the observer was removed is not seen";
  EXPECT_EQ(seen[0].key, "kcoin");
  EXPECT_EQ(seen[0].onDisk, "5") << "a plain write is on disk when it is reported";
  EXPECT_EQ(seen[1].key, "kListID");
  EXPECT_EQ(seen[1].onDisk, std::nullopt) << "a batch's write waits for the batch's end";
  EXPECT_EQ(seen[2].key, "kcash");
  EXPECT_EQ(seen[2].onDisk, std::nullopt);
  EXPECT_EQ(seen[3].key, "kisCb");
  EXPECT_EQ(seen[3].onDisk, "1");
  EXPECT_EQ(valueOnDisk(file_, "kcash"), "7") << "the batch reached the disk at its end";
}

TEST_F(StoreObserverTest, InMemoryStoreReportsItsWritesToo) {
  eng::Store s;
  s.openInMemory();
  std::vector<std::string> keys;
  s.setWriteObserver([&](const std::string& key) { keys.push_back(key); });
  s.setDouble("LastLogin", 1.5);
  s.batch([&] { s.setInt("ContinueLogin", 2); });
  EXPECT_EQ(keys, (std::vector<std::string>{"LastLogin", "ContinueLogin"}));
}

TEST_F(StoreObserverTest, StartupNoticeIsHandedOutOnce) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the store opens it.
  std::ofstream(file_, std::ios::binary) << "not a database at all, only text that fills a page";
  eng::Store s;
  ASSERT_TRUE(s.open(options()));
  // Copied before the first take, since taking empties what startupNotice() returns.
  const std::string notice = s.startupNotice();
  ASSERT_FALSE(notice.empty()) << "a damaged file gives a notice";
  EXPECT_EQ(s.takeStartupNotice(), notice);
  EXPECT_EQ(s.takeStartupNotice(), "") << "taken once";
  EXPECT_EQ(s.startupNotice(), "");

  // A clean start has none to hand out.
  s.close();
  // The first open already dealt with the damaged bytes, so the same object now finds a sound
  // file.
  ASSERT_TRUE(s.open(options()));
  EXPECT_EQ(s.takeStartupNotice(), "");
}

}  // namespace
