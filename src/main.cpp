// The desktop entry: options, the store, the window (or the headless stand-in), the application
// object, then the frame loop, a scenario or a screenshot.
#include <cstdio>
#include <filesystem>

#include "app/app_delegate.h"
#include "app/options.h"
#include "app/run_records.h"
#include "app/scenario_hooks.h"
#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/scenario.h"
#include "engine/store.h"
#include "engine/store_transfer.h"
#include "host/host.h"
#include "i18n/language_manager.h"

#ifndef TESSAVOR_VERSION
#define TESSAVOR_VERSION "0.0.0"
#endif
#ifndef TESSAVOR_APP_ID
#define TESSAVOR_APP_ID "com.orvalle.tessavor"
#endif

namespace {

// The script, read and checked before anything opens: a bad one changes nothing. Exit 2 on failure.
bool loadScript(const std::string& file, eng::ScenarioScript& script) {
  script = eng::loadScenarioFile(file);
  if (script.error.empty()) return true;
  std::fprintf(stderr, "tessavor: %s\n", script.error.c_str());
  return false;
}

// The asset tree: --assets, else the one beside the executable (a build tree), else the
// installed one (../share/tessavor from the executable's folder). 0, or the exit status after
// saying where it looked: 2 for an --assets that names no folder, 1 when none is found.
int useAssetTree(const std::string& chosen) {
  std::string exeDir = eng::executableDir();
  if (eng::useFirstAssetRoot(eng::assetRootCandidates(chosen, exeDir, "tessavor"))) {
    eng::logInfo("assets", "asset tree \"" + eng::assetRoot() + "\"");
    return 0;
  }
  if (!chosen.empty()) {
    std::fprintf(stderr, "tessavor: --assets %s is not a folder\n",
                 eng::printableText(chosen).c_str());
    return 2;
  }
  if (exeDir.empty())
    std::fprintf(stderr,
                 "tessavor: cannot tell where the program is (/proc/self/exe); "
                 "name the asset folder with --assets DIR\n");
  else
    std::fprintf(stderr,
                 "tessavor: cannot find the game's assets in %s/assets or %s/../share/tessavor; "
                 "name the folder with --assets DIR\n",
                 exeDir.c_str(), exeDir.c_str());
  return 1;
}

int runScript(eng::Platform& platform, const Options& opt, const eng::ScenarioScript& script) {
  const std::string& file = opt.script;
  eng::ScenarioHooks hooks = scenarioHooks(platform, opt.recordPath);
  hooks.setNetwork = [](bool online) { host::setConnectivityOverride(online); };
  eng::ScenarioResult result = eng::runScenario(script, hooks);
  if (result.exitCode != 0)
    std::fprintf(stderr, "%s: %s\n", eng::printableText(file).c_str(), result.message.c_str());
  return result.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  ParsedOptions parsed = parseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tessavor: %s\nRun 'tessavor --help' to see the options.\n",
                 parsed.error.c_str());
    return 2;
  }
  Options opt = parsed.options;
  if (opt.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("tessavor %s\n", TESSAVOR_VERSION);
    return 0;
  }
  if (std::string why = checkOptionPaths(opt); !why.empty()) {
    std::fprintf(stderr, "tessavor: %s\n", why.c_str());
    return 2;
  }
  // A scenario always plays on the simulated clock.
  if (!opt.script.empty()) opt.headless = true;

  // Exporting or importing a save needs no pictures; everything else does.
  if (opt.exportPath.empty() && opt.importPath.empty()) {
    if (int code = useAssetTree(opt.assetDir)) return code;
  }
  if (opt.seed) eng::seedRandom(*opt.seed);
  if (opt.clock) eng::setWallClock(*opt.clock);
  if (!opt.lang.empty())
    LanguageManager::setRunLanguage(LanguageManager::numberForChosenCode(opt.lang));

  eng::ScenarioScript script;
  if (!opt.script.empty() && !loadScript(opt.script, script)) return 2;
  applyScenarioStart(script.start);

  // The store's folder holds this player's progress and its backups.
  std::string storePath = opt.storePath;
  if (!storePath.empty()) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::absolute(storePath, ec).parent_path();
    if (ec) {
      std::fprintf(stderr, "tessavor: --store %s: %s\n", eng::printableText(storePath).c_str(),
                   ec.message().c_str());
      return 2;
    }
    eng::setDataDir(
        parent.string());  // made when missing; a folder of the player's keeps its rights
  }
  // Settings live in the settings folder; earlier versions kept them in the data folder.
  eng::moveOldFiles({"settings.ini", "window.ini"}, eng::defaultDataDir(), eng::configDir());
  host::loadSettings(eng::configDir());
  eng::StoreOptions storeOptions;
  storeOptions.path = storePath.empty() ? eng::dataDir() + "/store.sqlite" : storePath;
  if (!opt.exportPath.empty() || !opt.importPath.empty()) {
    eng::TransferResult done = opt.exportPath.empty()
                                   ? eng::importStore(storeOptions.path, opt.importPath,
                                                      eng::wallClockNow())
                                   : eng::exportStore(storeOptions.path, opt.exportPath);
    std::fprintf(done.ok ? stdout : stderr, "tessavor: %s\n", done.message.c_str());
    return done.ok ? 0 : 1;
  }
  if (!eng::store().open(storeOptions)) {
    // Nothing was changed: say why and stop, in a box too when there is a screen to show it on.
    std::fprintf(stderr, "tessavor: %s\n", eng::store().lastError().c_str());
    if (!opt.headless) eng::showErrorMessage("Tessavor cannot start", eng::store().lastError());
    return 1;
  }

  // From here on the run has a log file and a crash leaves a report, both in the data folder.
  std::string lastCrash = runrecords::start(eng::dataDir(), TESSAVOR_VERSION);
  struct FinishRecords {
    ~FinishRecords() { runrecords::finish(); }
  } finishRecords;

  AppDelegate app;
  eng::Platform platform;
  eng::PlatformCallbacks callbacks{
      .beforeSurface = [&](eng::SurfaceAttributes& attrs) { app.initGLContextAttrs(attrs); },
      .onEnterBackground = [&] { app.applicationDidEnterBackground(); },
      .onEnterForeground = [&] { app.applicationWillEnterForeground(); },
      .screenshotNotice = screenshotNotice,
  };
  eng::PlatformOptions platformOptions{
      .headless = opt.headless,
      .windowWidth = opt.windowWidth,
      .windowHeight = opt.windowHeight,
      .fullscreen = opt.fullscreen,
      .appId = TESSAVOR_APP_ID,
      .iconPath = "img/icon/window.png",  // the desktop icon, drawn into the asset tree too
      // A player's own controller mappings, beside SDL's built-in ones.
      .gamepadMappingFiles = {eng::dataDir() + "/gamecontrollerdb.txt"},
  };
  if (!platform.init(platformOptions, callbacks)) {
    std::fprintf(stderr, "tessavor: cannot open a window (see the log above)\n");
    return 1;
  }
  eng::setAudio(std::make_unique<eng::SdlMixerAudio>());

  AppView view{
      .exists = [] { return true; },  // the desktop entry made the window titled "Tessavor"
      .create = [](const std::string&) {},
      .frameSizePixels =
          [&] {
            return eng::Size{static_cast<float>(platform.framePixelWidth()),
                             static_cast<float>(platform.framePixelHeight())};
          },
  };
  app.applicationDidFinishLaunching(view);
  if (!lastCrash.empty())
    platform.showNotice(runrecords::crashNotice(lastCrash), runrecords::kCrashNoticeSeconds);
  runrecords::crashIfAsked();

  int code = 0;
  if (!opt.script.empty()) {
    code = runScript(platform, opt, script);
  } else if (!opt.screenshot.empty()) {
    platform.advance(opt.after > 0 ? opt.after : 0);
    code = platform.screenshot(opt.screenshot) ? 0 : 1;
  } else {
    code = platform.run();
  }
  eng::director().reset();
  eng::setAudio(nullptr);
  platform.shutdown();
  eng::store().close();
  return code;
}
