#include "engine/paths.h"

#include <sys/stat.h>

#include <cerrno>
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

bool makeDirIfMissing(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  std::filesystem::path path(dir);
  if (path.has_parent_path() && path.parent_path() != path)
    std::filesystem::create_directories(path.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0) {
    int err = errno;
    if (std::filesystem::is_directory(dir, ec)) return true;  // made meanwhile
    logError("paths", "cannot create folder \"" + dir + "\": " +
                          std::error_code(err, std::generic_category()).message());
    return false;
  }
  return true;
}

bool makePrivateDir(const std::string& dir) {
  if (!makeDirIfMissing(dir)) return false;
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
  makeDirIfMissing(dir);
}

}  // namespace eng
