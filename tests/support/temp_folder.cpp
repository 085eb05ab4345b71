/*
 * Makes one uniquely named folder per TempFolder and deletes it on destruction unless the test
 * around it failed. The name comes from a label or from googletest's current test or suite, and
 * mkdtemp picks the unique ending. An empty path_ marks a failed creation, which the destructor
 * skips. Failure is asked for at destruction, so the object should end within its test or suite.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

std::string runningTestName() {
  const auto* unit = ::testing::UnitTest::GetInstance();
  // No test is current while SetUpTestSuite runs, so a folder made there takes the suite's name.
  if (const auto* info = unit->current_test_info())
    return std::string(info->test_suite_name()) + "." + info->name();
  if (const auto* suite = unit->current_test_suite()) return suite->name();
  return "test";
}

// Only what every file system takes, and short enough to leave room for what the test adds.
std::string safeName(const std::string& text) {
  // Parameterised tests have slashes in their names: "Inst/Suite.Test/0" becomes
  // "Inst_Suite.Test_0", one path component instead of three.
  std::string out;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.substr(0, 100);
}

bool runningTestFailed() {
  if (::testing::Test::HasFailure()) return true;
  const auto* unit = ::testing::UnitTest::GetInstance();
  // A folder of a whole suite goes when the suite ends.
  return !unit->current_test_info() && unit->current_test_suite() &&
         unit->current_test_suite()->Failed();
}

}  // namespace

fs::path tempRoot() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? fs::path(dir) : fs::path("/tmp");
}

TempFolder::TempFolder(const std::string& label) {
  std::string pattern =
      (tempRoot() / ("tessavor-" + safeName(label.empty() ? runningTestName() : label) + "-XXXXXX"))
          .string();
  // mkdtemp overwrites the X's in place, so it gets a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    ADD_FAILURE() << "cannot make a temporary folder " << pattern << ": " << std::strerror(errno);
    return;
  }
  path_ = buffer.data();
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  if (runningTestFailed()) {
    std::cerr << "the test failed: its temporary folder stays, " << path_.string() << "\n";
    return;
  }
  std::error_code ec;
  if (fs::remove_all(path_, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
  // A test may have taken the rights to read or change a folder away: give them back.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // Rights must come back before the increment, which opens this folder to walk into it.
    if (it->is_directory(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
  if (ec)
    std::cerr << "cannot remove the temporary folder " << path_.string() << ": " << ec.message()
              << "\n";
}

}  // namespace testsupport
