#include "engine/paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log.h"

namespace eng {
namespace {
std::string& current() {
  static std::string dir;
  return dir;
}

std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/tessavor";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/tessavor";
}
}  // namespace

bool makePrivateDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    logError("paths", "cannot create folder \"" + dir + "\": " + ec.message());
    return false;
  }
  ::chmod(dir.c_str(), 0700);
  return true;
}

const std::string& dataDir() {
  if (current().empty()) {
    current() = defaultDataDir();
    makePrivateDir(current());
  }
  return current();
}

void setDataDir(const std::string& dir) {
  current() = dir;
  makePrivateDir(dir);
}

}  // namespace eng
