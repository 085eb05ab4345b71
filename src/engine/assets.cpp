#include "engine/assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

#ifndef TESSAVOR_DEFAULT_ASSET_DIR
#define TESSAVOR_DEFAULT_ASSET_DIR "assets"
#endif

namespace eng {
namespace {
std::string& root() {
  static std::string r = TESSAVOR_DEFAULT_ASSET_DIR;
  return r;
}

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

}  // namespace eng
