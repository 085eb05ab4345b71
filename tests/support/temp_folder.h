// A fresh folder for one test, in the system's temporary folder ($TMPDIR, else /tmp), named
// "tessavor-<suite>.<test>-XXXXXX" so that tests running side by side never share one. It is
// removed with everything in it when the TempFolder goes (even where a test took its own rights
// away), unless the running test has failed: then it stays for a look, and its path is printed.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  // Made at once; `label` names it in place of the running test's suite and name.
  explicit TempFolder(const std::string& label = "");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// $TMPDIR when it is set and not empty, else /tmp.
std::filesystem::path tempRoot();

}  // namespace testsupport
