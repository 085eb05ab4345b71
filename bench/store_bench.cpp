// Store write and read latency against a floor measured in the same run: a store that rewrites
// its whole file of 300 keys on every write (write a temporary file, fsync, rename).
// Counters: *_median_us, *_p99_us, *_p999_us, *_max_us per write; read_time per read;
// speedup_median = floor median / store median. Goals: speedup >= 30, store p99.9 <= 2000 us,
// reads under 100 ns.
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
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "engine/store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 300;
using Clock = std::chrono::steady_clock;

std::string makeTempDir() {
  char tmpl[] = "/tmp/tessavor-store-bench-XXXXXX";
  return mkdtemp(tmpl) ? tmpl : "/tmp";
}

std::vector<std::string> keys() {
  std::vector<std::string> k;
  for (int i = 0; i < kKeys; ++i) k.push_back("key" + std::to_string(i));
  return k;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

// The floor: the whole table as text, rewritten durably on every write.
class RewriteFileStore {
 public:
  explicit RewriteFileStore(std::string path) : path_(std::move(path)) {}
  void setInt(const std::string& key, int value) {
    values_[key] = value;
    std::string text;
    for (const auto& [k, v] : values_) text += k + "\t" + std::to_string(v) + "\n";
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    ssize_t w = ::write(fd, text.data(), text.size());
    benchmark::DoNotOptimize(w);
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path_.c_str());
  }

 private:
  std::string path_;
  std::map<std::string, int> values_;
};

template <class Write>
std::vector<double> timeWrites(int count, Write&& write) {
  std::vector<double> us;
  us.reserve(count);
  for (int i = 0; i < count; ++i) {
    auto t0 = Clock::now();
    write(i);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  return us;
}

void report(benchmark::State& state, const char* name, const std::vector<double>& us) {
  std::string n = name;
  state.counters[n + "_median_us"] = percentile(us, 0.5);
  state.counters[n + "_p99_us"] = percentile(us, 0.99);
  state.counters[n + "_p999_us"] = percentile(us, 0.999);
  state.counters[n + "_max_us"] = *std::max_element(us.begin(), us.end());
}

void BM_StoreWriteVsFloor(benchmark::State& state) {
  eng::setLogQuiet(true);
  const std::string dir = makeTempDir();
  const auto k = keys();
  const int writes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RewriteFileStore floor(dir + "/floor.txt");
    for (int i = 0; i < kKeys; ++i) floor.setInt(k[i], i);
    auto floorUs = timeWrites(kKeys, [&](int i) { floor.setInt(k[i % kKeys], i); });

    eng::Store s;
    s.open({.path = dir + "/store.sqlite", .takeBackups = false});
    for (int i = 0; i < kKeys; ++i) s.setInt(k[i], i);
    auto storeUs = timeWrites(writes, [&](int i) {
      if (i % 3 == 2) s.setString(k[i % kKeys], "Kt" + std::to_string(i) + "|1|2|3|4|5|6|7");
      else s.setInt(k[i % kKeys], i);
    });
    s.close();

    report(state, "floor", floorUs);
    report(state, "store", storeUs);
    state.counters["speedup_median"] = percentile(floorUs, 0.5) / percentile(storeUs, 0.5);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StoreWriteVsFloor)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_StoreBatchOfFourVsFourSingles)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
  state.counters["read_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreRead);

}  // namespace

BENCHMARK_MAIN();
