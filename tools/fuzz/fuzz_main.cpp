// tessavor_fuzz: the readers of hostile files fed mutated copies of real ones, seeded and
// reproducible: scenario files (the parser), language files (the language manager, every text
// looked up) and saves (the store's start-up with its check and repair, and --import). A crash or
// a sanitizer report names the seed, the case and the file holding its input; a broken rule of
// the readers (below) fails the run with the same. Exit 0 when every case passed, 1 when one
// failed, 2 for a bad command line.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/scenario.h"
#include "engine/store.h"
#include "engine/store_transfer.h"
#include "fuzz/mutate.h"
#include "i18n/language_manager.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
// GCC announces the address sanitizer with a macro and Clang through __has_feature; both paths end
// in this one name, which main tests before it registers the death callback.
#define TESSAVOR_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define TESSAVOR_FUZZ_SANITIZED 1
#endif
#endif

#ifndef TESSAVOR_ASSET_DIR
#define TESSAVOR_ASSET_DIR ""
#endif
#ifndef TESSAVOR_SOURCE_DIR
#define TESSAVOR_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: tessavor_fuzz --work DIR [--seed N] [--cases N] [--only scenario|language|save]\n"
    "                     [--case K]\n"
    "  --work DIR     a folder of the fuzzer's own: new, empty or made by it (emptied first)\n"
    "  --seed N       the run's seed (default 1): the same seed plays the same cases\n"
    "  --cases N      cases of each reader (default 200)\n"
    "  --only READER  one reader alone\n"
    "  --case K       that one case alone (with --only: the replay a failure prints)\n";

// The position in this list is the t of main's loop: it picks the corpus, the tokens and the file
// extension, and it goes into each case's seed. Reordering the names changes which cases a seed
// plays.
const char* const kTargets[] = {"scenario", "language", "save"};

// What a crash report needs, kept where a signal handler can reach it.
char gReplay[1024] = "";

// Uses write and strlen on a buffer filled beforehand, because a signal handler must not allocate
// or enter stdio. Prints nothing while no case has been prepared.
void sayReplay() {
  if (gReplay[0]) {
    ssize_t ignored = ::write(2, gReplay, std::strlen(gReplay));
    (void)ignored;
  }
}

// After the replay line the default action is restored and the signal raised again, so the process
// still dies of the original signal and its parent sees a crash, not a normal exit.
void onSignal(int sig) {
  sayReplay();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns the contents of the matching files directly in the folder, without descending. Directory
// order is unspecified, so the contents are sorted; otherwise the same seed could pick another
// file on another machine. A folder that cannot be read gives an empty list through ec.
std::vector<std::string> filesIn(const fs::path& folder, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == extension) out.push_back(readFile(e.path()));
  std::sort(out.begin(), out.end());
  return out;
}

struct Run {
  fs::path work;
  uint32_t seed = 1;
  // Empty as long as the rules hold; both loops in main test it and stop at the first failure.
  std::string failure;  // the first broken rule, with its case
};

// The rules each reader keeps, whatever it is given; "" when they held.
std::string scenarioCase(const std::string& text) {
  eng::ScenarioScript s = eng::parseScenario(text);
  if (s.error.empty()) return "";
  // A refused script must be refused whole: no commands left to run, a message that starts with
  // "line ", and no characters in it that printableText would change.
  if (!s.commands.empty()) return "a refused script kept commands: " + s.error;
  if (s.error.rfind("line ", 0) != 0) return "a refusal without its line: " + s.error;
  if (eng::printableText(s.error) != s.error) return "a refusal with raw control bytes";
  return "";
}

std::string languageCase(const fs::path& assets, const std::string& text,
                         const std::vector<std::string>& keys) {
  writeFile(assets / "language" / "gr.json", text);
  LanguageManager& lm = *LanguageManager::getInstance();
  lm.setLanguage(4);
  for (const std::string& key : keys) {
    const std::string shown = lm.getStringForKey(key);
    // The size limit has one exception: a lookup that returns the key itself passes whatever its
    // length.
    if (shown.size() > LanguageManager::kMaxTextBytes && shown != key)
      return "\"" + key + "\" gave a text of " + std::to_string(shown.size()) + " bytes";
  }
  // The results are dropped on purpose. These calls format one positive and one negative number
  // under the mutated language, and only a crash or a sanitizer report would count.
  lm.numberText(1234567890123);
  lm.exactNumberText(-987654321);
  return "";
}

std::string saveCase(const fs::path& work, const std::string& bytes, int64_t now) {
  const fs::path folder = work / "save", importing = work / "import";
  // Both folders are rebuilt for each case, so nothing an earlier case left behind can affect the
  // outcome and a single replayed case starts from the same state as in the full run.
  fs::remove_all(folder);
  fs::remove_all(importing);
  fs::create_directories(folder / "backups");
  fs::create_directories(importing);
  // The start-up gets one intact backup beside the mutated save, so its repair has something to
  // restore from.
  fs::copy_file(work / "good.sqlite", folder / "backups" / "store-2026-01-01-000000.sqlite");
  const std::string path = (folder / "store.sqlite").string();
  writeFile(path, bytes);
  {
    eng::Store s;
    // Either outcome is acceptable, but each has a duty: an opened store must survive reading
    // every key, a write and a close, and a refused one must leave an error text.
    if (s.open({.path = path, .takeBackups = true, .busyTimeoutMs = 50})) {
      for (const auto& [key, value] : s.all()) (void)s.getString(key);
      s.setInt("kcoin", 5);
      s.close();
    } else if (s.lastError().empty()) {
      return "a refused start said nothing";
    }
  }
  // The same bytes now go through the import, into a folder of its own so that the store opened
  // above plays no part. The time comes from the caller instead of the clock, which keeps a replay
  // identical.
  const fs::path offered = work / "offered.sqlite";
  writeFile(offered, bytes);
  eng::TransferResult r = eng::importStore((importing / "store.sqlite").string(), offered.string(),
                                           now);
  if (r.message.empty()) return "an import said nothing";
  // A successful import promises a usable save, so the result is opened again. A refusal is fine
  // as long as it carried a message.
  if (r.ok) {
    eng::Store s;
    if (!s.open({.path = (importing / "store.sqlite").string(), .takeBackups = false}))
      return "an imported save does not open: " + s.lastError();
  }
  return "";
}

// A good save to start the mutations from, and to restore the damaged ones from.
void makeGoodSave(const fs::path& path) {
  eng::Store s;
  if (!s.open({.path = path.string(), .takeBackups = false})) return;
  // Writes values of several types and 700 katana entries, so mutations have a save of some size
  // to work on.
  s.batch([&] {
    s.setInt("kcoin", 4321);
    s.setBool("isupdate", true);
    s.setDouble("LastLogin", 1767200000);
    std::string list;
    for (int i = 1; i <= 700; ++i) {
      s.setString("Kt" + std::to_string(i), std::to_string(i) + "|Katana " + std::to_string(i) +
                                                "|img/kata/wood/3.png|17|89|89|0|0");
      list += (list.empty() ? "Kt" : "|Kt") + std::to_string(i);
    }
    s.setString("kListID", list);  // long enough to grow by a tail
  });
  // A second write, after the batch, lengthens the list that is already stored: 3392 bytes of
  // names and 699 separators make 4091, and "|Kt701" brings it to 4097.
  s.setString("kListID", s.getString("kListID") + "|Kt701");
  s.close();
}

}  // namespace

int main(int argc, char** argv) {
  Run run;
  int cases = 200;
  std::string only;
  // -1 means that no single case was asked for; zero is a valid case number.
  long long oneCase = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last, without its value, matches none of the branches below and ends in the
    // usage text with exit code 2.
    const bool more = i + 1 < argc;
    if (a == "--work" && more) run.work = argv[++i];
    else if (a == "--seed" && more) run.seed = static_cast<uint32_t>(std::stoul(argv[++i]));
    else if (a == "--cases" && more) cases = std::stoi(argv[++i]);
    else if (a == "--only" && more) only = argv[++i];
    else if (a == "--case" && more) oneCase = std::stoll(argv[++i]);
    else {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }
  if (run.work.empty() || cases < 0 ||
      (!only.empty() && only != "scenario" && only != "language" && only != "save")) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  std::signal(SIGSEGV, onSignal);
  std::signal(SIGABRT, onSignal);
  std::signal(SIGBUS, onSignal);
  std::signal(SIGFPE, onSignal);
#ifdef TESSAVOR_FUZZ_SANITIZED
  // A sanitizer can end the process without raising any of the signals above, so the replay line
  // is hooked to its death callback as well.
  __sanitizer_set_death_callback(sayReplay);
#endif

  // The folder is emptied: only one the fuzzer made (its mark inside), or a new or empty one.
  std::error_code ec;
  if (fs::exists(run.work, ec) && !fs::is_empty(run.work, ec) &&
      !fs::exists(run.work / ".tessavor-fuzz", ec)) {
    std::fprintf(stderr, "tessavor_fuzz: --work %s holds files that are not the fuzzer's\n",
                 run.work.c_str());
    return 2;
  }
  fs::remove_all(run.work, ec);
  fs::create_directories(run.work);
  // The mark is written straight after the folder is made, so a run that stops early leaves a
  // folder the next run will agree to empty.
  writeFile(run.work / ".tessavor-fuzz", "");
  // From here on the paths are absolute, so the input path in a replay message holds from any
  // working directory.
  run.work = fs::absolute(run.work);
  eng::setLogQuiet(true);
  eng::setDataDir(run.work.string());

  // The corpus: the project's own files.
  const fs::path source = TESSAVOR_SOURCE_DIR, assetDir = TESSAVOR_ASSET_DIR;
  std::vector<std::string> scenarios = filesIn(source / "tests/scenarios", ".scn");
  for (const std::string& s : filesIn(source / "tests/scenarios/runner", ".scn"))
    scenarios.push_back(s);
  const std::vector<std::string> languages = filesIn(assetDir / "language", ".json");
  makeGoodSave(run.work / "good.sqlite");
  // The generated save is always the first entry, which is why the check below wants at least two:
  // one alone means that no project save was found.
  std::vector<std::string> saves = {readFile(run.work / "good.sqlite")};
  for (const std::string& s : filesIn(source / "tests/scenarios/data", ".sqlite"))
    saves.push_back(s);
  if (scenarios.empty() || languages.empty() || saves.size() < 2) {
    std::fprintf(stderr, "tessavor_fuzz: the project's files are not where they were built from\n");
    return 2;
  }

  // The language manager reads a scratch asset folder: the real English, a German to mutate.
  const fs::path assets = run.work / "assets";
  fs::create_directories(assets / "language");
  fs::copy_file(assetDir / "language" / "en.json", assets / "language" / "en.json");
  // The asset root and the store are set up before languageCase first asks for the language
  // manager, so it works on the scratch folder and not on the project's assets.
  eng::setAssetRoot(assets.string());
  eng::store().open({.path = (run.work / "language-store.sqlite").string(), .takeBackups = false});
  std::vector<std::string> keys;
  {
    const std::string en = readFile(assetDir / "language" / "en.json");
    // The pattern is four characters long (newline, two spaces, quote), so a key starts at at + 4
    // and runs to the next quote: a line holding "back": "Back" yields back. The keys come from
    // the untouched English file, so the same ones are looked up however the mutated file is
    // damaged.
    for (size_t at = en.find("\n  \""); at != std::string::npos; at = en.find("\n  \"", at + 1)) {
      const size_t end = en.find('"', at + 4);
      if (end != std::string::npos) keys.push_back(en.substr(at + 4, end - at - 4));
    }
  }

  // Words of the scenario language mixed with awkward values: 9223372036854775808 is one more than
  // the largest int64, and (a*)* is a nested repetition. Changing a token list can change what a
  // seed produces.
  const std::vector<std::string> scenarioTokens = {"tap",
                                                   "tap?",
                                                   "nearest",
                                                   "name",
                                                   "tag",
                                                   "~",
                                                   "\"",
                                                   "\\",
                                                   "repeat 3\n",
                                                   "end\n",
                                                   "until",
                                                   "within",
                                                   "expect",
                                                   "store",
                                                   "set",
                                                   "int",
                                                   "9223372036854775808",
                                                   "-1",
                                                   "1e308",
                                                   "nan",
                                                   "wait",
                                                   "drag",
                                                   "key",
                                                   "pad",
                                                   "stick",
                                                   "\"[\"",
                                                   "(a*)*",
                                                   "clock set",
                                                   "seed",
                                                   "lang",
                                                   "#"};
  const std::vector<std::string> jsonTokens = {
      "{",     "}",    "[",    "]",         "\"",       "\\u0000",      "\\ud800",
      ":",     ",",    "null", "1e999",     "\"back\"", "\"numUnits\"", "\"9:B|6:M\"",
      "\"0\"", "\xff", "\xc3", "[[[[[[[[[["};
  // The run of zero bytes is built with a count because a string made from a plain literal would
  // stop at the first zero.
  const std::vector<std::string> saveTokens = {std::string(4096, '\0'), "SQLite format 3",
                                               std::string(100, '\xff'), "kv", "kcoin"};

  const fs::path caseFile = run.work / "case.txt";
  std::printf("tessavor_fuzz: seed %u; the case being played is named in %s\n", run.seed,
              caseFile.c_str());
  // Flushed at once, since a crash would lose buffered output and with it the name of the case
  // file.
  std::fflush(stdout);
  const auto started = std::chrono::steady_clock::now();
  int played[3] = {0, 0, 0};
  for (int t = 0; t < 3 && run.failure.empty(); ++t) {
    const std::string target = kTargets[t];
    if (!only.empty() && only != target) continue;
    const std::string extension = t == 0 ? ".scn" : t == 1 ? ".json" : ".sqlite";
    const fs::path input = run.work / ("input-" + target + extension);
    // With --case 37 the loop covers 37 alone and --cases is ignored, so a number beyond the
    // default 200 also works. Without --only, each reader plays that case.
    for (long long k = oneCase >= 0 ? oneCase : 0;
         k < (oneCase >= 0 ? oneCase + 1 : cases) && run.failure.empty(); ++k) {
      // Each case has its own engine, from the seed, the reader and its number alone.
      std::seed_seq seq{run.seed, static_cast<uint32_t>(t), static_cast<uint32_t>(k),
                        static_cast<uint32_t>(k >> 32)};
      std::mt19937 rng(seq);
      const auto& corpus = t == 0 ? scenarios : t == 1 ? languages : saves;
      const auto& tokens = t == 0 ? scenarioTokens : t == 1 ? jsonTokens : saveTokens;
      // The engine's first draw picks the corpus file and mutate takes the later ones, so the
      // bytes depend on the corpus as well as the seed: adding a project file can change what an
      // old replay line produces.
      const std::string bytes =
          fuzz::mutate(corpus[std::uniform_int_distribution<size_t>(0, corpus.size() - 1)(rng)],
                       tokens, rng);
      writeFile(input, bytes);  // there for a crash, whatever it takes with it
      // Filled after the input is on disk and before the reader runs, because the signal handler
      // can only print what is ready. snprintf cuts the text to the buffer and keeps it
      // terminated.
      std::snprintf(gReplay, sizeof gReplay,
                    "tessavor_fuzz: FAILED at seed %u, %s case %lld (input: %s)\n"
                    "  replay: tessavor_fuzz --work DIR --seed %u --only %s --case %lld\n",
                    run.seed, target.c_str(), k, input.c_str(), run.seed, target.c_str(), k);
      writeFile(caseFile, gReplay);  // a report that ends the process at once still leaves it
      // The case number shifts the import's time by k seconds, so the cases differ in it while a
      // replay gets the same one.
      std::string broken = t == 0   ? scenarioCase(bytes)
                           : t == 1 ? languageCase(assets, bytes, keys)
                                    : saveCase(run.work, bytes, 1767225600 + k);
      ++played[t];
      if (!broken.empty()) run.failure = broken;
    }
  }
  if (!run.failure.empty()) {
    // gReplay still describes the failing case, because the loops stop before another can
    // overwrite it. The case file and the input stay in the work folder.
    std::fprintf(stderr, "%s  %s\n", gReplay, run.failure.c_str());
    return 1;
  }
  // Cleared so that a crash while the process shuts down is not blamed on the last case, which
  // passed. The case file goes for the same reason.
  gReplay[0] = '\0';
  fs::remove(caseFile);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "tessavor_fuzz: passed: seed %u, %d scenario, %d language and %d save cases in %.1f s\n",
      run.seed, played[0], played[1], played[2], seconds);
  return 0;
}
