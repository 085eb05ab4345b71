// The browser entry. The page (web/page.js) has already taken the save's lock, mounted the save
// and settings folders from the browser's storage and fetched the assets; it calls main with the
// same options as the desktop's command line: a scenario to play on the simulated clock, a save
// to export or import, or nothing, and the game runs in the canvas by the browser's animation
// frames.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "app/app_delegate.h"
#include "app/options.h"
#include "app/scenario_hooks.h"
#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/scenario.h"
#include "engine/store.h"
#include "engine/store_transfer.h"
#include "engine/web/web_loop.h"
#include "engine/web/web_storage.h"
#include "engine/web/web_text_field.h"
#include "host/host.h"
#include "i18n/language_manager.h"

#ifndef TESSAVOR_VERSION
#define TESSAVOR_VERSION "0.0.0"
#endif

namespace {

// The page's own folders (web/index.html mounts them from IndexedDB).
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kDataDir = "/data";
constexpr const char* kConfigDir = "/config";

// Tells the page how the run ended: it shows the message over the canvas, and the browser tests
// read the status.
// JavaScript inside: the C++ layout would break it ("!==" into "!= =").
// clang-format off
EM_JS(void, tellPageExit, (int code, const char* message), {
  if (Module.tessavorPage) Module.tessavorPage.exited(code, UTF8ToString(message));
});
// clang-format on

// A phone or tablet: its pointer cannot hover, so the settings caption their icons.
// clang-format off
EM_JS(int, deviceCannotHover, (), {
  return typeof matchMedia === "function" && matchMedia("(hover: none)").matches ? 1 : 0;
});
// clang-format on

int finish(int code, const std::string& message) {
  if (!message.empty())
    std::fprintf(code == 0 ? stdout : stderr, "tessavor: %s\n", message.c_str());
  tellPageExit(code, message.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  ParsedOptions parsed = parseOptions(argc, argv);
  if (!parsed.error.empty()) return finish(2, parsed.error);
  Options opt = parsed.options;
  if (std::string why = checkOptionPaths(opt); !why.empty()) return finish(2, why);
  if (!opt.script.empty()) opt.headless = true;

  if (!eng::useFirstAssetRoot({opt.assetDir.empty() ? kAssetRoot : opt.assetDir}))
    return finish(1, "the game's assets did not arrive");
  if (opt.seed) eng::seedRandom(*opt.seed);
  if (opt.clock) eng::setWallClock(*opt.clock);
  if (!opt.lang.empty())
    LanguageManager::setRunLanguage(LanguageManager::numberForChosenCode(opt.lang));

  eng::ScenarioScript script;
  if (!opt.script.empty()) {
    script = eng::loadScenarioFile(opt.script);
    if (!script.error.empty()) return finish(2, script.error);
    applyScenarioStart(script.start);
  }

  eng::setDataDir(kDataDir);
  eng::setConfigDir(kConfigDir);
  host::loadSettings(eng::configDir());
  eng::StoreOptions storeOptions;
  storeOptions.path = opt.storePath.empty() ? std::string(kDataDir) + "/store.sqlite"
                                            : opt.storePath;
  // Moving a save (index.html?export, ?import): as the desktop's --export and --import, with no
  // game running; an import reaches the browser's storage before the page hears how it went.
  if (!opt.exportPath.empty() || !opt.importPath.empty()) {
    eng::TransferResult done = opt.exportPath.empty()
                                   ? eng::importStore(storeOptions.path, opt.importPath,
                                                      eng::wallClockNow())
                                   : eng::exportStore(storeOptions.path, opt.exportPath);
    eng::web::syncNow([done] { tellPageExit(done.ok ? 0 : 1, done.message.c_str()); });
    return done.ok ? 0 : 1;
  }
  // Another tab holding the save is refused here, as a second copy is on the desktop.
  if (!eng::store().open(storeOptions)) return finish(1, eng::store().lastError());

  // Both live as long as the page: the frame loop below never returns to here.
  static AppDelegate app;
  static eng::Platform platform;
  eng::PlatformCallbacks callbacks{
      .beforeSurface = [](eng::SurfaceAttributes& attrs) { app.initGLContextAttrs(attrs); },
      .onEnterBackground = [] { app.applicationDidEnterBackground(); },
      .onEnterForeground = [] { app.applicationWillEnterForeground(); },
  };
  eng::PlatformOptions platformOptions{
      .headless = opt.headless,
      .windowWidth = opt.windowWidth,
      .windowHeight = opt.windowHeight,
      .rememberWindow = false,
  };
  if (!opt.headless) {
    // The canvas fills the page; the picture is letterboxed inside it.
    eng::web::preparePage(platformOptions.windowWidth, platformOptions.windowHeight);
  }
  if (!platform.init(platformOptions, callbacks)) return finish(1, "the canvas cannot be drawn on");
  if (!opt.headless && deviceCannotHover()) eng::input().setTouchScreen(true);
  eng::setAudio(std::make_unique<eng::SdlMixerAudio>());

  AppView view{
      .exists = [] { return true; },
      .create = [](const std::string&) {},
      .frameSizePixels =
          [] {
            return eng::Size{static_cast<float>(platform.framePixelWidth()),
                             static_cast<float>(platform.framePixelHeight())};
          },
  };
  app.applicationDidFinishLaunching(view);

  if (!opt.script.empty()) {
    eng::ScenarioHooks hooks = scenarioHooks(platform, opt.recordPath);
    hooks.setNetwork = [](bool online) { host::setConnectivityOverride(online); };
    eng::ScenarioResult result = eng::runScenario(script, hooks);
    if (result.exitCode != 0)
      std::fprintf(stderr, "%s: %s\n", opt.script.c_str(), result.message.c_str());
    eng::director().reset();
    eng::setAudio(nullptr);
    platform.shutdown();
    eng::store().close();
    // What the run wrote reaches the browser's storage before the page hears the end.
    eng::web::syncNow([result] { tellPageExit(result.exitCode, result.message.c_str()); });
    return result.exitCode;
  }
  eng::web::installTextField();
  eng::logInfo("web", std::string("Tessavor ") + TESSAVOR_VERSION + " in the browser");
  eng::web::runFrameLoop(platform);  // never returns
  return 0;
}
