// Shared by the game-state tests: a fresh in-memory store, captured log lines, and a scratch
// asset folder for tests that need files of their own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "temp_folder.h"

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
  }

  // A new empty folder for this test, made on first use and removed after it.
  std::filesystem::path scratch() {
    if (!scratch_) scratch_ = std::make_unique<testsupport::TempFolder>();
    return scratch_->path();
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
  std::unique_ptr<testsupport::TempFolder> scratch_;
};

}  // namespace gametest
