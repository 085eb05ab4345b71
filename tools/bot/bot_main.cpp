// The player bot: a new player's first hours of Tessavor played through the real game, round
// after round. Each round the bot reads the save, decides in the hub what a diligent player
// would do next (planner), writes that as a scenario from the templates in tools/bot/scenes/,
// and plays it headless on the simulated clock with the same save, recording the economy. Play
// comes in daily sessions: between two, the wall clock moves on a day.
//
//   tessavor_bot --game build/release/tessavor --out build/bot (--hours 3 | --days 60) [--seed 1]
//                [--session-minutes 30] [--clock EPOCH] [--scenes DIR] [--assets DIR]
//
// It writes OUT/economy.csv (the curves) and OUT/summary.txt (also printed), keeps each round's
// scenario, CSV and output under OUT/rounds/, and the save under OUT/save/. Exit status 0 when
// every round played to its end, 1 when one did not (the summary lists them), 2 for bad options.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "economy.h"
#include "game_run.h"
#include "planner.h"
#include "round_script.h"
#include "store_dump.h"
#include "upgrades.h"

#ifndef TESSAVOR_BOT_SCENES
#define TESSAVOR_BOT_SCENES "tools/bot/scenes"
#endif

namespace fs = std::filesystem;

namespace {

// The income the planner weighs upgrades by: what the last hour of play earned.
constexpr double kIncomeMinutes = 60;

struct Options {
  std::string game, out, scenes = TESSAVOR_BOT_SCENES, assets;
  double minutes = 60;
  int days = 0;  // sessions to play; 0: play `minutes`
  double sessionMinutes = 30;
  int seed = 1;
  long long clock = 1767225600;  // 2026-01-01 00:00 UTC
  bool help = false;
};

const char* kUsage =
    "usage: tessavor_bot --game GAME --out DIR [--hours H | --minutes M | --days D] [--seed N]\n"
    "                    [--session-minutes M] [--clock EPOCH] [--scenes DIR] [--assets DIR]\n"
    "  --game GAME            the game binary to play\n"
    "  --out DIR              where the save, the rounds and the report go (its save/, rounds/,\n"
    "                         data/ and config/ are emptied first: a new player every run)\n"
    "  --hours H, --minutes M simulated play to reach (default 60 minutes)\n"
    "  --days D               D daily sessions instead (a session's rounds fit its minutes)\n"
    "  --seed N               the bot's and the game's random draws (default 1)\n"
    "  --session-minutes M    play a day before the clock moves on to the next (default 30)\n"
    "  --clock EPOCH          the wall clock of the first session (default 2026-01-01 00:00 UTC)\n"
    "  --scenes DIR           the scene templates (default the source tree's tools/bot/scenes)\n"
    "  --assets DIR           passed on to the game\n"
    "Writes DIR/economy.csv and DIR/summary.txt (also printed). Exit 0 when every round played\n"
    "to its end, 1 when one did not, 2 for bad options or a folder it cannot use.\n";

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      return true;
    }
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return false;
    }
    std::string v = argv[++i];
    char* end = nullptr;
    double n = std::strtod(v.c_str(), &end);
    bool isNumber = !v.empty() && *end == '\0' && std::isfinite(n);
    if (a == "--game") o.game = v;
    else if (a == "--out") o.out = v;
    else if (a == "--scenes") o.scenes = v;
    else if (a == "--assets") o.assets = v;
    else if ((a == "--hours" || a == "--minutes") && isNumber && n > 0 && n <= 1e4 * 60)
      o.minutes = a == "--hours" ? n * 60 : n;
    else if (a == "--days" && isNumber && n >= 1 && n <= 10000 && n == std::floor(n))
      o.days = static_cast<int>(n);
    else if (a == "--session-minutes" && isNumber && n >= 1) o.sessionMinutes = n;
    else if (a == "--seed" && isNumber && n >= 0 && n < 4294967296.0 && n == std::floor(n))
      o.seed = static_cast<int>(static_cast<long long>(n) & 0x7fffffff);
    else if (a == "--clock" && isNumber && n == std::floor(n)) o.clock = static_cast<long long>(n);
    else {
      error = "bad option " + a + " " + v;
      return false;
    }
  }
  if (o.game.empty() || o.out.empty()) {
    error = "--game and --out are needed";
    return false;
  }
  return true;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string lastLine(const std::string& text) {
  std::istringstream in(text);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '[') last = line;  // the game's log lines start with [module]
  return last;
}

// "live nodes N bodies M" lines of a round's output, in order.
std::vector<std::pair<long, long>> liveCounts(const std::string& output) {
  std::vector<std::pair<long, long>> counts;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    long nodes = 0, bodies = 0;
    if (std::sscanf(line.c_str(), "live nodes %ld bodies %ld", &nodes, &bodies) == 2)
      counts.emplace_back(nodes, bodies);
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::string error;
  if (!parseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "tessavor_bot: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (opt.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  bot::SceneBook book;
  if (!book.load(opt.scenes, error)) {
    std::fprintf(stderr, "tessavor_bot: %s\n", error.c_str());
    return 2;
  }
  const fs::path out = fs::absolute(opt.out);
  const fs::path rounds = out / "rounds", save = out / "save";
  // A new player every run: the bot's own folders start empty.
  std::error_code ec;
  for (const char* mine : {"rounds", "save", "data", "config"}) fs::remove_all(out / mine, ec);
  fs::create_directories(rounds, ec);
  fs::create_directories(save, ec);
  if (ec) {
    std::fprintf(stderr, "tessavor_bot: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 2;
  }

  eng::RandomEngine rng(static_cast<uint32_t>(opt.seed));
  bot::Policy policy;
  bot::StoreDump dump;  // a new player: nothing stored yet
  std::vector<bot::EconomyRow> economy;
  bot::SoakFigures soak;
  bot::RunFacts facts;
  facts.seed = opt.seed;
  facts.sessionMinutes = opt.sessionMinutes;
  const double target = opt.minutes * 60;
  double played = 0, playedToday = 0;
  long long dayStart = opt.clock;
  int day = 1, roundsWithoutProgress = 0;
  const double session = opt.sessionMinutes * 60;
  // A session ends once what is left of it would hold no round worth playing.
  const double kShortestRound = 90;

  const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                        "XDG_DATA_HOME=" + (out / "data").string(),
                                        "XDG_CONFIG_HOME=" + (out / "config").string()};
  auto gameArgs = [&](long long now, int round, const fs::path& script) {
    std::vector<std::string> args = {opt.game,   "--headless",
                                     "--seed",   std::to_string(opt.seed + round),
                                     "--lang",   "en",
                                     "--clock",  std::to_string(now),
                                     "--store",  (save / "store.sqlite").string(),
                                     "--script", script.string()};
    if (!opt.assets.empty()) args.insert(args.end(), {"--assets", opt.assets});
    return args;
  };

  for (int round = 1; opt.days > 0 || played < target; ++round) {
    if (playedToday > session - kShortestRound) {
      // The player comes back the next day, a little later than yesterday's first login.
      ++day;
      dayStart += 86400 + 120;
      playedToday = 0;
    }
    if (opt.days > 0 && day > opt.days) break;
    const long long now = dayStart + static_cast<long long>(playedToday);
    bot::Player player = bot::readPlayer(dump);
    const bot::Income income = bot::recentIncome(economy, kIncomeMinutes);
    const bot::RoundContext context{.now = now,
                                    .round = round,
                                    .secondsLeft = session - playedToday,
                                    .coinsAMinute = income.coins,
                                    .cashAMinute = income.cash,
                                    .forgesSinceRecord = bot::forgesSinceRecord(economy)};
    bot::RoundPlan plan = bot::planRound(player, bot::upgradeLevels(dump), context, policy, rng);
    bot::RoundScript script = bot::composeRound(plan, book, player.maxMaterials);
    if (!script.error.empty()) {
      std::fprintf(stderr, "tessavor_bot: round %d: %s\n", round, script.error.c_str());
      return 2;
    }
    char name[32];
    std::snprintf(name, sizeof name, "round-%04d", round);
    const fs::path scn = rounds / (std::string(name) + ".scn"),
                   csv = rounds / (std::string(name) + ".csv");
    std::ofstream(scn) << script.text;

    bot::GameRun run{gameArgs(now, round, scn), env,
                     (rounds / (std::string(name) + ".out")).string(),
                     (rounds / (std::string(name) + ".err")).string()};
    run.args.insert(run.args.end(), {"--record", csv.string()});
    bot::GameResult result = bot::runGame(run);
    facts.rounds = round;
    if (result.peakKiB > soak.peakKiB) soak.peakKiB = result.peakKiB, soak.peakRound = round;

    std::string output = readFile(run.stdoutPath);
    bot::StoreDump next = bot::StoreDump::parse(output);
    if (result.exitCode != 0) {
      std::string why = result.failure.empty() ? lastLine(readFile(run.stderrPath))
                                               : result.failure;
      facts.failures.push_back("round " + std::to_string(round) + ": " + why);
      std::fprintf(stderr, "tessavor_bot: round %d did not end well: %s\n", round, why.c_str());
    }
    if (next.size() == 0) {
      // The round stopped before its last line: the save says where the player stands.
      const fs::path only = rounds / (std::string(name) + "-dump.scn");
      std::ofstream(only) << "dump store\n";
      bot::GameRun look{gameArgs(now, round, only), env, run.stdoutPath + ".dump",
                        run.stderrPath + ".dump"};
      bot::runGame(look);
      next = bot::StoreDump::parse(readFile(look.stdoutPath));
    }
    if (next.size() > 0) dump = next;

    std::vector<bot::RecordTable> tables;
    double seconds = 0;
    if (bot::readRecordFile(csv.string(), tables, error)) {
      size_t before = economy.size();
      if (!bot::economyRows(tables, played, day, round, script.rowLabels, economy, error))
        facts.failures.push_back("round " + std::to_string(round) + ": " + error);
      if (economy.size() > before) seconds = economy.back().minute * 60 - played;
    } else {
      facts.failures.push_back("round " + std::to_string(round) + ": " + error);
    }

    auto live = liveCounts(output);
    if (live.size() >= 2 && economy.size() >= 2 && economy.back().round == round) {
      auto first = std::find_if(economy.begin(), economy.end(),
                                [&](const bot::EconomyRow& e) { return e.round == round; });
      bot::addRoundToSoak(soak, round, live.front(), *first, live.back(), economy.back());
    }

    played += seconds;
    playedToday += seconds;
    roundsWithoutProgress = seconds < 10 ? roundsWithoutProgress + 1 : 0;
    std::printf("round %d, day %d: %.1f min of play, %zu rows, %.0f MiB%s\n", round, day,
                played / 60, tables.empty() ? size_t{0} : tables.back().rows.size(),
                static_cast<double>(result.peakKiB) / 1024,
                result.exitCode == 0 ? "" : " (did not end well)");
    std::fflush(stdout);
    if (roundsWithoutProgress >= 3) {
      facts.failures.push_back("stopped: three rounds in a row made no progress");
      break;
    }
  }

  facts.hours = played / 3600;
  facts.days = day - (opt.days > 0 && day > opt.days ? 1 : 0);
  if (!bot::writeEconomyCsv((out / "economy.csv").string(), economy)) {
    std::fprintf(stderr, "tessavor_bot: cannot write %s\n", (out / "economy.csv").c_str());
    return 2;
  }
  std::string summary = bot::summaryText(economy, facts, soak);
  std::ofstream(out / "summary.txt") << summary;
  std::fputs(summary.c_str(), stdout);
  return facts.failures.empty() ? 0 : 1;
}
