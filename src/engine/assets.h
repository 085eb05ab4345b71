// The packaged asset tree: every picture, sound, font and data file is named by a path relative
// to one root ("img/bg/bg1.png"). The root is found from the running executable, never from a
// path compiled in: "assets" beside it until set otherwise (a build tree and its tests).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Sets the asset root (a folder). Call before anything loads assets.
void setAssetRoot(const std::string& dir);
const std::string& assetRoot();

// The folder of the running executable, read from /proc/self/exe (links followed); empty when it
// cannot be read.
std::string executableDir();

// Where the asset tree is looked for, in order: `chosen` alone when it is not empty (the player
// named it), else "assets" beside the executable (a build tree), then "../share/<appName>" from
// the executable's folder (an installed game). No candidate when exeDir is empty too.
std::vector<std::string> assetRootCandidates(const std::string& chosen, const std::string& exeDir,
                                             const std::string& appName);

// Makes the first candidate that is a folder the asset root and returns it; nullopt, with one
// log line naming every place looked in, when none is (the root is then left as it was).
std::optional<std::string> useFirstAssetRoot(const std::vector<std::string>& candidates);

// Full file-system path of an asset path. Refuses (empty result) absolute paths and any ".."
// component, so a path never leaves the root.
std::string assetFullPath(const std::string& assetPath);

bool assetExists(const std::string& assetPath);

// The whole file; nullopt (and one log line naming the path) when it cannot be read.
std::optional<std::string> readAsset(const std::string& assetPath);
// At most maxBytes + 1 bytes of the file (a result longer than maxBytes means the file is too
// large), so that a huge file is never read whole; nullopt as readAsset.
std::optional<std::string> readAssetUpTo(const std::string& assetPath, size_t maxBytes);

}  // namespace eng
