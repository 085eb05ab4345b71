// The packaged asset tree: every picture, sound, font and data file is named by a path relative
// to one root ("img/bg/bg1.png"). The root is the build's asset tree unless set otherwise.
#pragma once

#include <optional>
#include <string>

namespace eng {

// Sets the asset root (a folder). Call before anything loads assets.
void setAssetRoot(const std::string& dir);
const std::string& assetRoot();

// Full file-system path of an asset path. Refuses (empty result) absolute paths and any ".."
// component, so a path never leaves the root.
std::string assetFullPath(const std::string& assetPath);

bool assetExists(const std::string& assetPath);

// The whole file; nullopt (and one log line naming the path) when it cannot be read.
std::optional<std::string> readAsset(const std::string& assetPath);

}  // namespace eng
