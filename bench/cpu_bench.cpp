// What the game costs the machine in a real window, against the least an SDL program showing a
// window costs, in the same run: the game (an idle hub with a gem's flames on its shelf, the
// settings panel over a hub where nothing moves, a gate-defence battle) and
// the minimal SDL loop (min_sdl_loop: clear and present the same window at the same pacing) are
// started in turn, each left to settle, then sampled for a few seconds from /proc/<pid>/stat
// (user and system time of all its threads, the rasteriser's included). "ratio" = the game's
// cores over the loop's, with min / median / max over the repetitions. Goals: idle hub at most
// 3 x, a panel where nothing moves at most 1.5 x, a battle at most 4 x, at 960 x 640 and at
// 1920 x 1080.
//
// Needs an X server (run under xvfb-run with a 1920 x 1080 screen, as scripts/bench.sh does:
// Mesa's software OpenGL) and xdotool, which clicks the game to its panel or battle.
//   cpu_bench [--game=PATH] [benchmark options]    (--game: measure another build of the game)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "spread.h"

extern char** environ;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string gGame = TESSAVOR_GAME;
const std::string gLoop = TESSAVOR_MIN_LOOP;
constexpr double kSettleSeconds = 3, kSampleSeconds = 5;
constexpr int kSizes[][2] = {{960, 640}, {1920, 1080}};
enum Scene { kHub = 0, kPanel = 1, kBattle = 2 };
const char* kSceneNames[] = {"idle hub", "still panel", "gate battle"};

// A player past the first run, logged in today, with a strong katana whose gem's flames play on
// the shelf (the idle hub and the battle); for the still panel the same player without the gem,
// whose hub then has nothing moving under the settings panel.
const char* kPrepare = R"(store set kfirstH int 1
store set kUpdate21 int 1
store set isupdate bool true
store set LastLogin double 1767225600
store set kfirstH2 int 1
store set showrate int 1
store set kcoin int 1500
store set kTotalKata int 2
store set kListID string "Kt1|Kt2"
store set Kt1 string "1|Katana 1|img/kata/normal/12.png|2500|150000|150000|Gem1|img/effect/fireS.plist"
store set Kt2 string "2|Blade of dawn|img/kata/wood/3.png|50|300|300|0|0"
store set Gem1 string "1|img/gem/red/r5.png|5|50|0|0"
store set lvOut int 30
)";
const char* kWithoutGem =
    R"(store set Kt1 string "1|Katana 1|img/kata/normal/12.png|2500|150000|150000|0|0"
store set Gem1 string ""
)";

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            const fs::path& log) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  return rc == 0 ? pid : -1;
}

// CPU seconds (user + system, every thread) the process has used so far; -1 when it is gone.
double cpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(f, line)) return -1;
  // The fields after the command (which may hold spaces) in parentheses: utime is the 12th.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Cores used over the next `seconds` (CPU time over wall time).
double sampleCores(pid_t pid, double seconds) {
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = cpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double c1 = cpuSeconds(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return c0 < 0 || c1 < 0 ? -1 : (c1 - c0) / wall;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);  // SDL turns it into a quit: the game closes its save as usual
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(50ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::string output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// Clicks the game's window at a point of its 480 x 320 picture (y up), placed as the game
// places it: as large as fits, centred.
void click(const std::string& window, int w, int h, float x, float y) {
  const float s = std::min(w / 480.f, h / 320.f);
  const int px = int((w - 480 * s) / 2 + x * s), py = int((h - 320 * s) / 2 + (320 - y) * s);
  std::system(("xdotool mousemove --window " + window + " " + std::to_string(px) + " " +
               std::to_string(py) + " click 1 >/dev/null 2>&1")
                  .c_str());
  std::this_thread::sleep_for(100ms);
}

// Rests the pointer where a click reaches nothing and nothing lights up: off a smaller window,
// else on the hub's anvil.
void restPointer(const std::string& window, int w, int h) {
  if (w < 1920 || h < 1080) {
    std::system("xdotool mousemove 1 1 >/dev/null 2>&1");
    return;
  }
  const float s = std::min(w / 480.f, h / 320.f);
  std::system(("xdotool mousemove --window " + window + " " +
               std::to_string(int((w - 480 * s) / 2 + 470 * s)) + " " +
               std::to_string(int((h - 320 * s) / 2 + 315 * s)) + " >/dev/null 2>&1")
                  .c_str());
}

struct Sample {
  double cores = -1;
  std::string error;
};

Sample floorCores(int w, int h, const fs::path& dir) {
  pid_t pid = spawn({gLoop, std::to_string(w) + "x" + std::to_string(h)}, {}, dir / "floor.log");
  if (pid < 0) return {-1, "cannot start " + gLoop};
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
  Sample s{sampleCores(pid, kSampleSeconds), ""};
  stop(pid);
  if (s.cores < 0)
    s.error = "the minimal loop ended early (see " + (dir / "floor.log").string() + ")";
  return s;
}

Sample gameCores(Scene scene, int w, int h, const fs::path& dir) {
  const std::string store = (dir / "store.sqlite").string();
  const std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy",
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "XDG_DATA_HOME=" + (dir / "data").string()};
  {
    std::ofstream(dir / "prepare.scn") << kPrepare << (scene == kPanel ? kWithoutGem : "");
    pid_t prep = spawn({gGame, "--headless", "--store", store, "--clock", "1767225600", "--script",
                        (dir / "prepare.scn").string()},
                       {"SDL_VIDEODRIVER=offscreen", env[0], env[1], env[2]}, dir / "game.log");
    int status = 0;
    if (prep < 0 || waitpid(prep, &status, 0) != prep || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
      return {-1, "cannot prepare the save (see " + (dir / "game.log").string() + ")"};
  }
  pid_t pid = spawn({gGame, "--store", store, "--clock", "1767225600", "--seed", "1", "--window",
                     std::to_string(w) + "x" + std::to_string(h)},
                    env, dir / "game.log");
  if (pid < 0) return {-1, "cannot start " + gGame};
  std::string window = output("timeout 20 xdotool search --sync --onlyvisible --pid " +
                              std::to_string(pid) + " 2>/dev/null | head -1");
  while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
  if (window.empty()) {
    stop(pid);
    return {-1, "no game window appeared (is xdotool installed, and an X server running?)"};
  }
  restPointer(window, w, h);
  std::this_thread::sleep_for(4s);  // the loading scene and the fade into the hub
  if (scene == kPanel) click(window, w, h, 177, 295);  // the settings button
  if (scene == kBattle) {
    click(window, w, h, 455, 292);  // the gate
    std::this_thread::sleep_for(2s);
    click(window, w, h, 440, 296);    // "Go" with the first katana
    std::this_thread::sleep_for(3s);  // the slimes come
  }
  restPointer(window, w, h);
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
  Sample s{sampleCores(pid, kSampleSeconds), ""};
  stop(pid);
  if (s.cores < 0) s.error = "the game ended early (see " + (dir / "game.log").string() + ")";
  return s;
}

void BM_Cpu(benchmark::State& state) {
  const auto scene = Scene(state.range(0));
  const int w = kSizes[state.range(1)][0], h = kSizes[state.range(1)][1];
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X server: run under xvfb-run -s \"-screen 0 1920x1080x24\"");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("cpu_bench_" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    Sample floor = floorCores(w, h, dir);
    Sample game = floor.error.empty() ? gameCores(scene, w, h, dir) : Sample{};
    if (!floor.error.empty() || !game.error.empty()) {
      state.SkipWithError((floor.error + game.error).c_str());
      break;
    }
    state.SetIterationTime(kSampleSeconds);
    state.counters["game_cores"] = game.cores;
    state.counters["floor_cores"] = floor.cores;
    state.counters["ratio"] = game.cores / floor.cores;
  }
  fs::remove_all(dir);
  state.SetLabel(std::string(kSceneNames[scene]) + " " + std::to_string(w) + "x" +
                 std::to_string(h));
}

}  // namespace

// Arguments: scene (0 idle hub, 1 a panel, 2 a battle), size (0 960 x 640, 1 1920 x 1080).
BENCHMARK(BM_Cpu)
    ->ArgsProduct({{kHub, kPanel, kBattle}, {0, 1}})
    ->ArgNames({"scene", "size"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--game=", 0) == 0) gGame = a.substr(7);
    else rest.push_back(argv[i]);
  }
  int n = int(rest.size());
  return benchspread::runWithSpread(n, rest.data(), {"ratio", "game_cores", "floor_cores"});
}
