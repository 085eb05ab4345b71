/*
 * Works out the data and settings folders, creates them on disk and moves files from one folder to
 * another. Each folder's path sits in a function-local static string that stays empty until a
 * setter or the first getter call fills it, so a setter has to run before the first getter if the
 * default folder is not to be created. Folder making reports failure by a log line and a false
 * result, which the getters and setters ignore: the path stands even when the folder could not be
 * made.
 */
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

// $VAR/tessavor when VAR holds an absolute path, else ~/<fallback>/tessavor: the XDG rules say
// a relative one is to be ignored (it would name a folder that moves with the working folder).
std::string xdgFolder(const char* var, const char* fallback) {
  const char* xdg = std::getenv(var);
  if (xdg && *xdg == '/') return std::string(xdg) + "/tessavor";
  if (xdg && *xdg)
    logOnce(LogLevel::Warning, "paths",
            std::string(var) + " is not an absolute path (\"" + xdg + "\"); it is ignored");
  const char* home = std::getenv("HOME");
  // With HOME=/home/ann and fallback ".config" this gives /home/ann/.config/tessavor; with HOME
  // unset or empty it gives ./.config/tessavor, under the working folder.
  return std::string(home && *home ? home : ".") + "/" + fallback + "/tessavor";
}
}  // namespace

std::string defaultDataDir() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

bool makeDirIfMissing(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  std::filesystem::path path(dir);
  // Parents get the default rights, not 0700. An error here is not checked, since the mkdir below
  // then fails too and reports it.
  if (path.has_parent_path() && path.parent_path() != path)
    std::filesystem::create_directories(path.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0) {
    // Saved at once, because the is_directory call below may overwrite errno.
    int err = errno;
    if (std::filesystem::is_directory(dir, ec)) return true;  // made meanwhile
    logError("paths", "cannot create folder \"" + dir +
                          "\": " + std::error_code(err, std::generic_category()).message());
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

// --- the settings folder ---

namespace {
std::string& currentConfig() {
  static std::string dir;
  return dir;
}

// A rename, else (another file system) a copy that replaces nothing, then the old one removed.
bool moveFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::error_code& ec) {
  std::filesystem::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  ec.clear();
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) return false;
  // The copy is complete by now, so a failed removal still counts as moved and both files remain.
  std::filesystem::remove(from, ec);
  if (ec) {
    logWarn("paths", "copied \"" + from.string() + "\" but cannot remove it: " + ec.message());
    ec.clear();
  }
  return true;
}
}  // namespace

const std::string& configDir() {
  if (currentConfig().empty()) {
    currentConfig() = xdgFolder("XDG_CONFIG_HOME", ".config");
    makePrivateDir(currentConfig());
  }
  return currentConfig();
}

void setConfigDir(const std::string& dir) {
  currentConfig() = dir;
  makePrivateDir(dir);
}

std::vector<std::string> moveOldFiles(const std::vector<std::string>& names,
                                      const std::string& fromDir, const std::string& toDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> moved;
  std::error_code ec;
  if (fromDir.empty() || toDir.empty() || !fs::is_directory(fromDir, ec)) return moved;
  // Catches one folder reached by two paths, such as through a link; otherwise each file would be
  // reported as in use by itself.
  if (fs::exists(toDir, ec) && fs::equivalent(fromDir, toDir, ec)) return moved;
  for (const auto& name : names) {
    fs::path from = fs::path(fromDir) / name, to = fs::path(toDir) / name;
    if (!fs::is_regular_file(fs::status(from, ec))) continue;  // a link to a file moves as a link
    // symlink_status does not follow links, so even a dangling link at the target counts as taken
    // and is not replaced by the rename.
    if (fs::exists(fs::symlink_status(to, ec))) {
      logInfo("paths", "\"" + to.string() + "\" is in use; the older \"" + from.string() +
                           "\" is left as it is");
      continue;
    }
    // Made only once there is a file to move, so a run with nothing to move leaves no new folder.
    if (!makePrivateDir(toDir)) return moved;
    if (!moveFile(from, to, ec)) {
      logWarn("paths", "cannot move \"" + from.string() + "\" to \"" + to.string() +
                           "\": " + ec.message() + "; it stays where it was");
      continue;
    }
    logInfo("paths", "moved \"" + from.string() + "\" to \"" + to.string() + "\"");
    moved.push_back(name);
  }
  return moved;
}

}  // namespace eng
