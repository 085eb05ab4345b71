// tessavor_monkey: the game, headless on the simulated clock, played by the monkey from a
// prepared save. Exit 0 when the run passed, 1 when it failed (a slow frame, no way home, a mode
// never reached), 2 for a bad command line, 3 when a frame hung; a crash or a sanitizer report
// ends it with their own status.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_delegate.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/locale.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/scenario.h"
#include "engine/store.h"
#include "host/host.h"
#include "monkey/monkey.h"
#include "monkey/prepared_saves.h"

#ifndef TESSAVOR_ASSET_DIR
#define TESSAVOR_ASSET_DIR ""
#endif

namespace {

constexpr const char* kUsage =
    "usage: tessavor_monkey --store PATH [--save fresh|rich|huge|garbled] [--seed N] [--minutes M]\n"
    "                       [--slow-frame SECONDS] [--home-within SECONDS] [--every-scene]\n"
    "                       [--draw-every N] [--shots DIR] [--lang CODE] [--language N] [--clock EPOCH] [--assets DIR] [--quiet]\n"
    "  --store PATH       the save to play on; it is started afresh (its folder takes backups)\n"
    "  --save NAME        what the save holds at the start (default fresh)\n"
    "  --seed N           seeds the monkey and the game alike (default 1): a seed replays exactly\n"
    "  --minutes M        simulated minutes of play (default 2)\n"
    "  --draw-every N     draw one frame in N (default 4; 0 draws none)\n"
    "  --shots DIR        a screenshot at every scene change (at most 500)\n"
    "  --slow-frame S     a frame slower than S seconds of real time fails the run (default 2)\n"
    "  --home-within S    the simulated seconds the way back to the hub may take (default 60)\n"
    "  --every-scene      fail unless the hub and all five play modes were reached\n"
    "  --lang CODE        the device's language (default en)\n"
    "  --language N       the language chosen in the game's list (its number, as \"lcase\" keeps it)\n"
    "  --quiet            the summary only, no line per input\n";

// Doubles as the table of defaults: parse writes only the fields whose flags are given. The store
// path has no default, so a run must name one.
struct Args {
  std::string store, save = "fresh", lang = "en", assets = TESSAVOR_ASSET_DIR;
  std::optional<int32_t> language;  // --language N: the game's own choice, as the list stores it
  monkey::MonkeyOptions options;
  // Handed to eng::setWallClock, so without --clock each run starts at the same simulated time,
  // whatever the day; replaying a seed depends on that.
  int64_t clock = 1767225600;
};

// Succeeds only when from_chars reads the text to its end: "12" passes, while "12x", "" and " 12"
// fail. A value too large for T fails too, and so does a minus sign for the unsigned seed.
template <typename T>
bool number(const char* text, T& out) {
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end;
}

// Flags without a value must be tested before the hasValue check, or --quiet as the last argument
// would be refused. An unknown flag ends in false, and a flag given twice keeps its last value.
bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool hasValue = i + 1 < argc;
    // Moves i on to the value, so the loop's own ++i then steps past it to the next flag. Call it
    // once per flag, and only after hasValue was found true.
    auto value = [&] { return argv[++i]; };
    if (flag == "--every-scene") a.options.requireEveryScene = true;
    else if (flag == "--quiet") a.options.trace = false;
    else if (!hasValue) return false;
    else if (flag == "--store") a.store = value();
    else if (flag == "--save") a.save = value();
    else if (flag == "--lang") a.lang = value();
    else if (flag == "--shots") a.options.shotsDir = value();
    else if (flag == "--assets") a.assets = value();
    else if (flag == "--seed") {
      if (!number(value(), a.options.seed)) return false;
    } else if (flag == "--language") {
      int32_t n = 0;
      if (!number(value(), n)) return false;
      a.language = n;
    } else if (flag == "--clock") {
      if (!number(value(), a.clock)) return false;
    } else if (flag == "--minutes") {
      // Written as !(x > 0) rather than x <= 0 because from_chars accepts "nan", which compares
      // false either way and would slip through the second form.
      if (!number(value(), a.options.minutes) || !(a.options.minutes > 0)) return false;
    } else if (flag == "--draw-every") {
      if (!number(value(), a.options.drawEvery) || a.options.drawEvery < 0) return false;
    } else if (flag == "--slow-frame") {
      if (!number(value(), a.options.slowFrameSeconds) || !(a.options.slowFrameSeconds > 0))
        return false;
    } else if (flag == "--home-within") {
      if (!number(value(), a.options.homeWithinSeconds) || !(a.options.homeWithinSeconds > 0))
        return false;
    } else return false;
  }
  return !a.store.empty();
}

// main ignores what prepareSave returns, so this is the check that stops a misspelt save name,
// before any file is removed.
bool known(const std::string& save) {
  for (const auto& n : monkey::saveNames())
    if (n == save) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a) || !known(a.save)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Passed to the filesystem calls so that they report through it instead of throwing.
  std::error_code ec;
  if (!eng::useFirstAssetRoot({a.assets})) {
    std::fprintf(stderr, "tessavor_monkey: no asset tree at %s\n", a.assets.c_str());
    return 2;
  }
  if (!a.options.shotsDir.empty()) std::filesystem::create_directories(a.options.shotsDir, ec);
  eng::seedRandom(a.options.seed);
  // Must come before prepareSave: the rich and huge saves take their login and speed times from
  // eng::wallClockNow().
  eng::setWallClock(a.clock);
  eng::setLanguageOverride(a.lang);
  // Agrees with the monkey's own online_, which starts true; the two must start alike for its
  // network switching to match.
  host::setConnectivityOverride(true);

  // A run starts from the prepared save alone: no earlier run's save or backups.
  const std::filesystem::path store = std::filesystem::absolute(a.store);
  // Everything in the backups folder beside the store goes, so --store should name a folder kept
  // for these runs.
  std::filesystem::remove_all(store.parent_path() / "backups", ec);
  // The suffixes are those of SQLite's side files. A write-ahead log left from an earlier run
  // could otherwise be taken for part of the new database.
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(store.string() + suffix, ec);
  // With --store run/save.db the data folder is run and the config folder run/config, next to the
  // run/backups cleared above.
  eng::setDataDir(store.parent_path().string());
  eng::setConfigDir((store.parent_path() / "config").string());
  if (!eng::store().open({.path = store.string()})) {
    std::fprintf(stderr, "tessavor_monkey: %s\n", eng::store().lastError().c_str());
    return 1;
  }
  monkey::prepareSave(a.save);
  // After prepareSave, because the garbled save writes 99 under this same key and would otherwise
  // undo the choice made on the command line.
  if (a.language) eng::store().setInt(keys::lcase, *a.language);

  // Declared before the platform, whose callbacks hold it by reference: locals are destroyed in
  // reverse order, so the app outlives them.
  AppDelegate app;
  eng::Platform platform;
  eng::PlatformOptions platformOptions{
      .headless = true,
  };
  if (!platform.init(platformOptions,
                     {.onEnterBackground = [&] { app.applicationDidEnterBackground(); },
                      .onEnterForeground = [&] { app.applicationWillEnterForeground(); }})) {
    std::fprintf(stderr, "tessavor_monkey: no offscreen window (SDL_VIDEODRIVER=offscreen?)\n");
    return 1;
  }
  eng::setAudio(std::make_unique<eng::SdlMixerAudio>());
  app.applicationDidFinishLaunching({.exists = [] { return true; },
                                     .create = [](const std::string&) {},
                                     .frameSizePixels =
                                         [&] {
                                           return eng::Size{float(platform.framePixelWidth()),
                                                            float(platform.framePixelHeight())};
                                         }});

  std::printf("monkey: seed %u, save %s, %.1f simulated minutes\n", a.options.seed, a.save.c_str(),
              a.options.minutes);
  // Lives outside the block because the monkey does not: the block's end destroys the player, and
  // with it the watchdog and its thread, before the game is taken down.
  monkey::MonkeyReport report;
  {
    monkey::Monkey player(platform, a.options);
    report = player.run();
  }
  // Taken while the director still holds the scene and the window exists; after the teardown below
  // there would be nothing to capture.
  if (!report.failures.empty()) {
    const std::string shot = (store.parent_path() / "monkey-failure.png").string();
    if (platform.screenshot(shot))
      std::printf("monkey: the screen at the failure: %s\n", shot.c_str());
  }
  std::fputs(monkey::summaryText(report).c_str(), stdout);
  // Flushed before the teardown, so that a crash while shutting down cannot swallow a summary
  // still sitting in the buffer.
  std::fflush(stdout);

  // Teardown runs in the reverse order of the setup: scenes first, then audio, the platform, and
  // the store last, so that each part goes while those set up before it still stand.
  eng::director().reset();
  eng::setAudio(nullptr);
  platform.shutdown();
  eng::store().close();
  return report.failures.empty() ? 0 : 1;
}
