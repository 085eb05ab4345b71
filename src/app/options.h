// The desktop entry's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Options {
  bool headless = false;
  std::string script;                     // --script FILE
  std::string storePath;                  // --store PATH
  std::string assetDir;                   // --assets DIR
  std::optional<uint32_t> seed;           // --seed N
  std::string lang;                       // --lang CODE: one of the eight languages, for this run
  std::optional<int64_t> clock;           // --clock EPOCH
  int windowWidth = 0, windowHeight = 0;  // --window WxH (0 = remembered or default)
  bool fullscreen = false;
  std::string screenshot;  // --screenshot FILE
  double after = -1;       // --after SECONDS
  std::string recordPath;  // --record FILE (the scenario's CSV)
  bool help = false, version = false;
  std::string exportPath;  // --export FILE: copy the save there, then exit
  std::string importPath;  // --import FILE: make that file the save, then exit
};

// What --window accepts for each side, in pixels (a desktop window is raised to 480 x 320).
inline constexpr int kWindowSideMin = 100, kWindowSideMax = 16384;

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(int argc, const char* const* argv);
// What the named files are, checked before anything opens: an --assets that is not the game's
// asset folder, a --store or --record that is a folder or a device, a --record that cannot be
// written. "" when all is well, else the reason.
std::string checkOptionPaths(const Options& options);
const char* usageText();
