// The player is told once, over the running scene, when progress stops being saved: a real hub
// on a real store file on a disk that the test makes full.
#include "app/save_warning.h"

#include <unistd.h>

#include <filesystem>

#include "failing_disk.h"
#include "scene_fixture.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

class SaveWarningTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    dir_ = tmp_.str();
    file_ = dir_ + "/store.sqlite";
    ASSERT_TRUE(st().open({.path = file_, .takeBackups = false}));
    // The fixture's older player, now on the file.
    st().setInt(keys::kTotalKata, 1);
    st().setInt(keys::kUpdate21, 1);
    st().setDouble(keys::LastLogin, static_cast<double>(scenetest::kNow));
    savewarning::reset();
    savewarning::install(st());
  }
  void TearDown() override {
    unblock();
    st().setWriteFailureHandler(nullptr);
    st().openInMemory();
    savewarning::reset();
    SceneTest::TearDown();
  }
  // The disk is full: every write of the game fails until unblock().
  void block() { disk_.setFull(true); }
  void unblock() { disk_.setFull(false); }
  bool loggedCause() const {
    for (const auto& line : logs)
      if (line.find("[store]") == 0 && line.find("disk is full") != std::string::npos) return true;
    return false;
  }

  filetest::FailingDisk disk_;  // made before the store opens, gone after it closes
  testsupport::TempFolder tmp_;
  std::string dir_, file_;
};

TEST_F(SaveWarningTest, FailingWritesDuringPlayAreToldOnceOverTheScene) {
  ASSERT_NE(openScene(scenes::Id::Hub), nullptr);
  frames(2);
  EXPECT_EQ(find(savewarning::kBannerName), nullptr);

  block();
  st().setInt(keys::kcoin, 5);  // as a sale would
  st().setInt(keys::kcash, 6);
  frames(1);
  auto text = label(savewarning::kTextName);
  ASSERT_NE(text, nullptr) << "no banner after a failed write";
  EXPECT_NE(text->getString().find("not being saved"), std::string::npos) << text->getString();
  EXPECT_NE(text->getString().find("disk is full"), std::string::npos) << text->getString();
  EXPECT_TRUE(shownOnScreen(*text));
  EXPECT_LE(shown(*text).width, W);
  EXPECT_TRUE(loggedCause());
  EXPECT_EQ(st().getInt(keys::kcoin), 5);  // the game goes on with the value in memory

  seconds(7);
  EXPECT_EQ(find(savewarning::kBannerName), nullptr) << "the banner stays for a few seconds only";

  // Writing works again, then fails again: the player was told already this run.
  unblock();
  st().setInt(keys::kcoin, 7);
  EXPECT_FALSE(st().writesFailing());
  block();
  st().setInt(keys::kcoin, 8);
  EXPECT_TRUE(st().writesFailing());
  frames(2);
  EXPECT_EQ(find(savewarning::kBannerName), nullptr);
}

// Writes that fail while a scene is being built (the hub writes as it opens) are told by that
// scene, not by the one it replaces.
TEST_F(SaveWarningTest, FailureWhileASceneIsBuiltIsShownByThatScene) {
  ASSERT_NE(openScene(scenes::Id::Hub), nullptr);
  block();
  st().setInt(keys::kcoin, 5);  // before the new scene runs
  ASSERT_NE(openScene(scenes::Id::Hub), nullptr);
  frames(1);
  ASSERT_NE(find(savewarning::kBannerName), nullptr);
  EXPECT_NE(label(savewarning::kTextName), nullptr);
}

TEST(SaveWarningText, SaysWhatAndWhy) {
  std::string text = savewarning::bannerText("disk I/O error (No space left on device)");
  EXPECT_NE(text.find("Progress is not being saved"), std::string::npos);
  EXPECT_NE(text.find("No space left on device"), std::string::npos);
}

}  // namespace
