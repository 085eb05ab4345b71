// Store write latency against floors of the same durability, measured in the same run, on a
// realistic save of about 30 KB (a player some weeks in: katanas, gems, lists, counters).
//
// A floor is the plain way to keep such a save: the whole table as text, rewritten on every
// write to a temporary file that is renamed over the old one. Two pairs, each like for like:
//   - BM_WriteCrashSafe: the store as shipped (WAL, synchronous=NORMAL: a write survives the
//     game being killed, not a power cut) against the rewrite without fsync (the same promise:
//     the kernel has the new file, the rename is atomic).
//   - BM_WritePowerSafe: the store with syncEveryCommit (synchronous=FULL) against the rewrite
//     with fsync of the file and of its folder (without the folder's fsync a power cut may
//     undo the rename).
// The fair floor is SQLite itself, used plainly: the same table, the same upsert statement, the
// same settings (WAL, exclusive locking, 1 KB pages; synchronous=NORMAL, or FULL for the
// power-safe pair), one statement per write in autocommit and SQLite's own checkpoints, where
// the store folds its log in the background instead. sqlite_over_store = SQLite's median /
// the store's (goal at least 1.0), p999_over_sqlite = the store's p99.9 / SQLite's (goal at most
// a third). A second plain loop runs the store's own statements (an UPDATE by key for a key it
// wrote before, else the upsert): update_over_store = its median / the store's shows what the
// store costs over SQLite doing the same work. The rewrite floor stays as what keeping a save
// the plain way would cost.
// All begin from the same state: the save written in one transaction, then the file closed and
// opened again (the save in the database file and a new log, as at the start of a session). A
// log that grows costs a power-safe commit a journal commit of the file system besides its own
// sync, so a floor whose log was already grown (by writing the save as 530 commits) and a store
// whose log was new did not compare like for like: that was most of the power-safe gap.
// The writes go in blocks of 100, the store's and then the same to each floor, so all see the
// machine at about the same moment; the disk is settled (sync, untimed) after each block so that
// none is slowed by another's writing back. Counters: *_median_us, *_p99_us, *_p999_us, *_max_us
// per write, and floor_over_store = rewrite median / store median. Goals for the shipped store:
// 30 x the rewrite at the median, p99.9 under 2 ms. Reads: read_time per read, goal under 100 ns.
// The batch: four writes in one Store::batch against the same four as single writes, in the
// same run: batch4_median_us, single4_median_us, batch_cost_ratio = batch / singles (a sale, a
// claim or a combine writes about four keys). Goal: the batch no dearer than the singles.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "engine/log.h"
#include "engine/store.h"
#include "spread.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string makeTempDir() {
  char tmpl[] = "/tmp/tessavor-store-bench-XXXXXX";
  return mkdtemp(tmpl) ? tmpl : "/tmp";
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

// One value of the save: an int, or a string (records and lists).
struct Entry {
  std::string key;
  bool isString;
  int number;
  std::string text;
};

std::string katanaRecord(int id, int damage) {
  return std::to_string(id) + "|Blade " + std::to_string(id) + "|img/kata/normal/" +
         std::to_string(1 + id % 115) + ".png|" + std::to_string(damage) + "|" +
         std::to_string(300 + id % 200) + "|2|" + (id % 2 ? "Gem" + std::to_string(id) : "0") +
         "|" + (id % 2 ? "img/effect/fireS.plist" : "0");
}

std::string gemRecord(int id) {
  return "Gem" + std::to_string(id) + "|img/gem/" + std::to_string(1 + id % 9) + "_" +
         std::to_string(1 + id % 5) + ".png|" + std::to_string(1 + id % 5) + "|0|0|" +
         std::to_string(id % 9);
}

// About 30 KB of values: 200 katanas, 300 gems, their id lists, the collection, materials,
// quest counters, upgrade levels, money and times.
std::vector<Entry> realisticSave() {
  std::vector<Entry> save;
  std::string katanaIds, gemIds, unlocked;
  for (int i = 1; i <= 200; ++i) {
    save.push_back({"Kt" + std::to_string(i), true, 0, katanaRecord(i, 150 + i)});
    katanaIds += (i > 1 ? "|Kt" : "Kt") + std::to_string(i);
  }
  for (int i = 1; i <= 300; ++i) {
    save.push_back({"Gem" + std::to_string(i), true, 0, gemRecord(i)});
    gemIds += (i > 1 ? "|Gem" : "Gem") + std::to_string(i);
  }
  for (int i = 1; i <= 60; ++i)
    unlocked += (i > 1 ? "|" : "") + std::string("img/kata/normal/") + std::to_string(i) + ".png";
  save.push_back({"kListID", true, 0, katanaIds});
  save.push_back({"kListGemID", true, 0, gemIds});
  save.push_back({"kListUnlock", true, 0, unlocked});
  for (int i = 0; i < 15; ++i) save.push_back({"mat" + std::to_string(i), false, 40 + i, {}});
  for (int i = 0; i < 12; ++i) save.push_back({"q" + std::to_string(i), false, 1000 * i, {}});
  for (int i = 0; i < 10; ++i) save.push_back({"lv" + std::to_string(i), false, i % 9, {}});
  for (const char* k : {"kcoin", "kcash", "kEnergy", "kLastLogin", "kBoost"})
    save.push_back({k, false, 123456, {}});
  return save;
}

// The floor: the table as text, rewritten whole through a temporary file and a rename.
class RewriteFloor {
 public:
  RewriteFloor(std::string dir, bool sync) : dir_(std::move(dir)), sync_(sync) {}
  void set(const Entry& e) {
    values_[e.key] = e.isString ? "s\t" + e.text : "i\t" + std::to_string(e.number);
    text_.clear();
    for (const auto& [k, v] : values_) {
      text_ += k;
      text_ += '\t';
      text_ += v;
      text_ += '\n';
    }
    const std::string tmp = dir_ + "/floor.tmp", path = dir_ + "/floor.txt";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    ssize_t w = ::write(fd, text_.data(), text_.size());
    benchmark::DoNotOptimize(w);
    if (sync_) ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
    bytes_ = text_.size();
    if (sync_) {
      int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
      if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
      }
    }
  }

 private:
  std::string dir_;
  bool sync_;
  std::map<std::string, std::string> values_;
  std::string text_;
  size_t bytes_ = 0;

 public:
  size_t bytes() const { return bytes_; }  // the file as last written
};

// The floor a reviewer would take: a plain SQLite upsert loop with the store's table, statement
// and settings. With byKey, a key written before is updated by its key instead (as the store
// does), the upsert following when that changed no row.
class SqliteFloor {
 public:
  SqliteFloor(const std::string& file, bool powerSafe, bool byKey = false) : byKey_(byKey) {
    sqlite3_open_v2(file.c_str(), &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string setup =
        std::string(
            "PRAGMA locking_mode=EXCLUSIVE;"
            "PRAGMA page_size=1024;"
            "PRAGMA journal_mode=WAL;") +
        (powerSafe ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;") +
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " value) WITHOUT ROWID;";
    ok_ = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v3(db_,
                             "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key)"
                             " DO UPDATE SET kind = excluded.kind, value = excluded.value",
                             -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v3(db_, "UPDATE kv SET kind = ?2, value = ?3 WHERE key = ?1", -1,
                             SQLITE_PREPARE_PERSISTENT, &update_, nullptr) == SQLITE_OK;
  }
  ~SqliteFloor() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(update_);
    sqlite3_close(db_);
  }
  bool ok() const { return ok_; }
  // Keys in the file already.
  void holds(const std::vector<Entry>& save) {
    for (const Entry& e : save) known_.insert(e.key);
  }
  // The save in one transaction.
  void setAll(const std::vector<Entry>& save) {
    ok_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && ok_;
    for (const Entry& e : save) set(e);
    ok_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok_;
  }
  void set(const Entry& e) {
    if (byKey_ && !known_.insert(e.key).second) {
      step(update_, e);
      if (sqlite3_changes(db_) > 0) return;
    }
    step(upsert_, e);
  }

 private:
  void step(sqlite3_stmt* st, const Entry& e) {
    sqlite3_bind_text(st, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, e.isString ? 3 : 0);
    if (e.isString)
      sqlite3_bind_text(st, 3, e.text.data(), static_cast<int>(e.text.size()), SQLITE_STATIC);
    else sqlite3_bind_int64(st, 3, e.number);
    ok_ = sqlite3_step(st) == SQLITE_DONE && ok_;
    sqlite3_reset(st);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  bool byKey_;
  std::set<std::string> known_;
  bool ok_ = false;
};

void write(eng::Store& s, const Entry& e) {
  if (e.isString) s.setString(e.key, e.text);
  else s.setInt(e.key, e.number);
}

// What play writes, in turn: money, a katana's record (worn down), a material, a quest counter,
// a gem record, the energy.
Entry playWrite(int i) {
  switch (i % 6) {
    case 0: return {"kcoin", false, 100000 + i, {}};
    case 1:
      return {"Kt" + std::to_string(1 + i % 200), true, 0,
              katanaRecord(1 + i % 200, 100 + i % 300)};
    case 2: return {"mat" + std::to_string(i % 15), false, i, {}};
    case 3: return {"q" + std::to_string(i % 12), false, i, {}};
    case 4: return {"Gem" + std::to_string(1 + i % 300), true, 0, gemRecord(1 + i % 300)};
    default: return {"kEnergy", false, i % 100, {}};
  }
}

void report(benchmark::State& state, const std::string& name, const std::vector<double>& us) {
  state.counters[name + "_median_us"] = percentile(us, 0.5);
  state.counters[name + "_p99_us"] = percentile(us, 0.99);
  state.counters[name + "_p999_us"] = percentile(us, 0.999);
  state.counters[name + "_max_us"] = *std::max_element(us.begin(), us.end());
}

constexpr int kBlock = 100;

// `writes` play writes to the store and the same to the floor, after both hold the save.
void compareWrites(benchmark::State& state, bool powerSafe) {
  eng::setLogQuiet(true);
  const int writes = static_cast<int>(state.range(0));
  const std::vector<Entry> save = realisticSave();
  for (auto _ : state) {
    const std::string dir = makeTempDir();
    RewriteFloor floor(dir, powerSafe);
    const eng::StoreOptions options{.path = dir + "/store.sqlite",
                                    .takeBackups = false,
                                    .syncEveryCommit = powerSafe};
    eng::Store s;
    s.open(options);
    s.batch([&] {
      for (const Entry& e : save) write(s, e);
    });
    s.close();
    s.open(options);
    for (const Entry& e : save) floor.set(e);
    const std::string plainFile = dir + "/plain.sqlite", byKeyFile = dir + "/bykey.sqlite";
    SqliteFloor(plainFile, powerSafe).setAll(save);
    SqliteFloor(byKeyFile, powerSafe, true).setAll(save);
    SqliteFloor plain(plainFile, powerSafe), byKey(byKeyFile, powerSafe, true);
    byKey.holds(save);  // as the store knows its keys from loading them

    std::vector<double> storeUs, floorUs, plainUs, byKeyUs;
    storeUs.reserve(writes);
    floorUs.reserve(writes);
    // Blocks of writes, the store's then the floor's, with the disk settled (untimed) after
    // each, so neither pays for the other's writing back.
    auto timed = [](std::vector<double>& out, auto&& fn) {
      auto t0 = Clock::now();
      fn();
      out.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    };
    for (int start = 0; start < writes; start += kBlock) {
      const int end = std::min(writes, start + kBlock);
      for (int i = start; i < end; ++i) {
        const Entry e = playWrite(i);
        timed(storeUs, [&] { write(s, e); });
      }
      ::sync();
      for (int i = start; i < end; ++i) {
        const Entry e = playWrite(i);
        timed(floorUs, [&] { floor.set(e); });
      }
      ::sync();
      for (int i = start; i < end; ++i) {
        const Entry e = playWrite(i);
        timed(plainUs, [&] { plain.set(e); });
      }
      ::sync();
      for (int i = start; i < end; ++i) {
        const Entry e = playWrite(i);
        timed(byKeyUs, [&] { byKey.set(e); });
      }
      ::sync();
    }
    s.close();
    if (!plain.ok() || !byKey.ok()) {
      state.SkipWithError("the plain SQLite floor failed");
      break;
    }
    fs::remove_all(dir);
    ::sync();

    report(state, "store", storeUs);
    report(state, "floor", floorUs);
    report(state, "sqlite", plainUs);
    report(state, "bykey", byKeyUs);
    state.counters["floor_over_store"] = percentile(floorUs, 0.5) / percentile(storeUs, 0.5);
    state.counters["sqlite_over_store"] = percentile(plainUs, 0.5) / percentile(storeUs, 0.5);
    state.counters["p999_over_sqlite"] = percentile(storeUs, 0.999) / percentile(plainUs, 0.999);
    state.counters["update_over_store"] = percentile(byKeyUs, 0.5) / percentile(storeUs, 0.5);
    state.counters["save_kb"] = static_cast<double>(floor.bytes()) / 1024;
  }
}

void BM_WriteCrashSafe(benchmark::State& state) { compareWrites(state, false); }
void BM_WritePowerSafe(benchmark::State& state) { compareWrites(state, true); }

BENCHMARK(BM_WriteCrashSafe)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });
BENCHMARK(BM_WritePowerSafe)
    ->Arg(300)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

constexpr int kKeys = 300;

std::vector<std::string> keys() {
  std::vector<std::string> k;
  for (int i = 0; i < kKeys; ++i) k.push_back("key" + std::to_string(i));
  return k;
}

void BM_StoreBatchOfFourVsFourSingles(benchmark::State& state) {
  eng::setLogQuiet(true);
  const std::string dir = makeTempDir();
  const auto k = keys();
  const int rounds = static_cast<int>(state.range(0));
  for (auto _ : state) {
    eng::Store s;
    s.open({.path = dir + "/store.sqlite", .takeBackups = false});
    for (int i = 0; i < kKeys; ++i) s.setInt(k[i], i);
    // Interleaved, so both see the same log size and checkpoints.
    std::vector<double> singles, batches;
    for (int i = 0; i < rounds; ++i) {
      const int base = (i * 4) % (kKeys - 4);
      auto t0 = Clock::now();
      for (int j = 0; j < 4; ++j) s.setInt(k[base + j], i + j);
      auto t1 = Clock::now();
      s.batch([&] {
        for (int j = 0; j < 4; ++j) s.setInt(k[base + j], i - j);
      });
      auto t2 = Clock::now();
      singles.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      batches.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    s.close();
    report(state, "single4", singles);
    report(state, "batch4", batches);
    state.counters["batch_cost_ratio"] = percentile(batches, 0.5) / percentile(singles, 0.5);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StoreBatchOfFourVsFourSingles)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

// A new katana in a collection of n: its record, the count and the id list one longer, in one
// batch, as the katana records make it (the list is one '|'-joined value). Goal: under 0.5 ms
// at 50,000.
void BM_AddToLongList(benchmark::State& state) {
  eng::setLogQuiet(true);
  const int n = static_cast<int>(state.range(0));
  const std::string dir = makeTempDir();
  eng::Store s;
  s.open({.path = dir + "/store.sqlite", .takeBackups = false});
  std::string list;
  for (int i = 1; i <= n; ++i) list += (i > 1 ? "|Kt" : "Kt") + std::to_string(i);
  s.setString("kListID", list);
  int next = n + 1;
  std::vector<double> us;
  for (auto _ : state) {
    const std::string key = "Kt" + std::to_string(next);
    auto t0 = Clock::now();
    s.batch([&] {
      s.setString(key, katanaRecord(next, 200));
      s.setInt("kTotalKata", next);
      const std::string old = s.getString("kListID");
      s.setString("kListID", old.empty() ? key : old + "|" + key);
    });
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    ++next;
  }
  s.close();
  fs::remove_all(dir);
  report(state, "add", us);
  state.counters["list_kb"] = static_cast<double>(list.size()) / 1024;
}
BENCHMARK(BM_AddToLongList)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond)
    ->Apply([](benchmark::internal::Benchmark* b) { benchspread::withSpread(b); });

void BM_StoreRead(benchmark::State& state) {
  eng::Store s;
  const auto k = keys();
  for (int i = 0; i < kKeys; ++i) {
    if (i % 2) s.setInt(k[i], i);
    else s.setDouble(k[i], i + 0.5);
  }
  size_t i = 0;
  int64_t sum = 0;
  for (auto _ : state) {
    sum += s.getInt(k[i]);
    i = i + 1 == k.size() ? 0 : i + 1;
  }
  benchmark::DoNotOptimize(sum);
  // Seconds per read (shown with an SI prefix: "25n" is 25 ns).
  state.counters["read_time"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreRead);

}  // namespace

int main(int argc, char** argv) {
  return benchspread::runWithSpread(argc, argv,
                                    {"sqlite_over_store", "p999_over_sqlite", "update_over_store",
                                     "store_median_us", "sqlite_median_us", "bykey_median_us",
                                     "store_p999_us", "sqlite_p999_us", "floor_over_store",
                                     "floor_median_us", "save_kb", "batch_cost_ratio",
                                     "add_median_us", "add_p99_us"});
}
