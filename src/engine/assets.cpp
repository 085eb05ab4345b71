/*
 * Turns relative asset names into paths under one process-wide root folder, then tests or reads
 * the files there. The root is shared state: it starts from the executable's folder, and
 * setAssetRoot or a successful useFirstAssetRoot replaces it. The existence check and both readers
 * go through assetFullPath, where an empty result means the name was refused.
 */
#include "engine/assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace eng {
namespace {
// The default is worked out on the first call, even if that call comes from setAssetRoot, which
// then overwrites it. Paths are joined at each lookup, so a new root affects only later lookups.
std::string& root() {
  static std::string r = [] {
    std::string dir = executableDir();
    return dir.empty() ? std::string("assets") : dir + "/assets";
  }();
  return r;
}

// Compares whole path components: "img/a..b.png" passes, while "img/../b.png" is refused.
bool safeRelative(const std::string& p) {
  if (p.empty() || p.front() == '/') return false;
  for (const auto& part : std::filesystem::path(p)) {
    if (part == "..") return false;
  }
  return true;
}
}  // namespace

void setAssetRoot(const std::string& dir) { root() = dir; }
const std::string& assetRoot() { return root(); }

std::string executableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path().string();
}

std::vector<std::string> assetRootCandidates(const std::string& chosen, const std::string& exeDir,
                                             const std::string& appName) {
  if (!chosen.empty()) return {chosen};
  if (exeDir.empty()) return {};
  std::filesystem::path bin(exeDir);
  // With exeDir "/usr/bin" and appName "game" this gives "/usr/share/game".
  std::filesystem::path installed = (bin.parent_path() / "share" / appName).lexically_normal();
  return {(bin / "assets").string(), installed.string()};
}

std::optional<std::string> useFirstAssetRoot(const std::vector<std::string>& candidates) {
  std::string looked;
  for (const auto& dir : candidates) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) {
      setAssetRoot(dir);
      return dir;
    }
    looked += (looked.empty() ? "\"" : ", \"") + dir + "\"";
  }
  if (looked.empty()) looked = "no place";
  logError("assets", "no asset folder found (looked in " + looked + ")");
  return std::nullopt;
}

std::string assetFullPath(const std::string& assetPath) {
  if (!safeRelative(assetPath)) return {};
  return (std::filesystem::path(root()) / assetPath).string();
}

bool assetExists(const std::string& assetPath) {
  std::string full = assetFullPath(assetPath);
  std::error_code ec;
  return !full.empty() && std::filesystem::is_regular_file(full, ec);
}

std::optional<std::string> readAsset(const std::string& assetPath) {
  std::string full = assetFullPath(assetPath);
  std::ifstream in(full, std::ios::binary);
  if (full.empty() || !in) {
    logOnce(LogLevel::Warning, "assets", "cannot read \"" + assetPath + "\"");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::string> readAssetUpTo(const std::string& assetPath, size_t maxBytes) {
  std::string full = assetFullPath(assetPath);
  std::ifstream in(full, std::ios::binary);
  if (full.empty() || !in) {
    logOnce(LogLevel::Warning, "assets", "cannot read \"" + assetPath + "\"");
    return std::nullopt;
  }
  // The extra byte separates a file exactly at the limit from a larger one: with maxBytes 10, a
  // 10-byte file yields 10 bytes and a 5000-byte file yields 11. A shorter file ends the read
  // early, so gcount() gives the real length to trim to.
  std::string bytes(maxBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace eng
