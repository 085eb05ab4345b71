// Shared by the game-state tests: a fresh in-memory store, captured log lines, and a scratch
// asset folder for tests that need files of their own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"

namespace gametest {

// The source tree's hand-written assets (language files, data files).
inline std::string sourceAssets() { return TESSAVOR_SOURCE_ASSETS; }

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::store().openInMemory();
    eng::setLogQuiet(true);
    eng::setLogSink([this](eng::LogLevel, const std::string& module, const std::string& message) {
      logs.push_back("[" + module + "] " + message);
    });
    eng::seedRandom(20261223);
  }
  void TearDown() override {
    eng::setLogSink(nullptr);
    eng::setLogQuiet(false);
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
  }

  // A new empty folder for this test, removed after it.
  std::filesystem::path scratch() {
    if (scratch_.empty()) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      for (char& c : name)
        if (c == '/') c = '_';
      scratch_ = std::filesystem::temp_directory_path() /
                 ("tessavor-game-" + std::to_string(::getpid()) + "-" + name);
      std::filesystem::remove_all(scratch_);
      std::filesystem::create_directories(scratch_);
    }
    return scratch_;
  }
  void writeFile(const std::string& relative, const std::string& text) {
    auto path = scratch() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  size_t logsContaining(const std::string& part) const {
    size_t n = 0;
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }

  std::vector<std::string> logs;

 private:
  std::filesystem::path scratch_;
};

}  // namespace gametest
