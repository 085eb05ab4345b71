// What every benchmark here reports: a ratio against a floor measured in the same run, given with
// its minimum, median and maximum over the repetitions (--benchmark_repetitions=N). withSpread()
// adds the min and max statistics to a benchmark (the library gives mean, median and deviation);
// SpreadReporter prints the usual table and then one line per benchmark and named counter:
//
//   BM_Contacts/800  floor_over_world  min 4.91  median 5.36  max 5.60  (5 runs)
//
// Without repetitions the single run's value stands for all three.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchspread {

inline benchmark::internal::Benchmark* withSpread(benchmark::internal::Benchmark* b) {
  return b
      ->ComputeStatistics("min",
                          [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                          })
      ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
      });
}

class SpreadReporter : public benchmark::ConsoleReporter {
 public:
  // The counters to summarise, in the order printed.
  explicit SpreadReporter(std::vector<std::string> counters) : counters_(std::move(counters)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      std::string base = r.run_name.function_name;
      if (!r.run_name.args.empty()) base += "/" + r.run_name.args;
      if (r.run_type == Run::RT_Iteration) {
        Row& row = rows_[base];
        if (row.order == 0) row.order = ++seen_;
        ++row.runs;
        for (const auto& c : counters_)
          if (auto it = r.counters.find(c); it != r.counters.end()) row.single[c] = it->second;
        continue;
      }
      Row& row = rows_[base];
      for (const auto& c : counters_) {
        auto it = r.counters.find(c);
        if (it == r.counters.end()) continue;
        if (r.aggregate_name == "min") row.min[c] = it->second;
        else if (r.aggregate_name == "median") row.median[c] = it->second;
        else if (r.aggregate_name == "max") row.max[c] = it->second;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [name, row] : rows_) order.push_back({row.order, name});
    std::sort(order.begin(), order.end());
    std::printf("\nmin / median / max over the runs of each benchmark\n");
    for (const auto& [_, name] : order) {
      const Row& row = rows_.at(name);
      for (const auto& c : counters_) {
        auto pick = [&](const std::map<std::string, double>& m) {
          auto it = m.find(c);
          if (it != m.end()) return it->second;
          auto s = row.single.find(c);
          return s != row.single.end() ? s->second : -1.0;
        };
        if (!row.single.count(c) && !row.median.count(c)) continue;
        std::printf("%-40s %-22s min %10.3f  median %10.3f  max %10.3f  (%d runs)\n", name.c_str(),
                    c.c_str(), pick(row.min), pick(row.median), pick(row.max), row.runs);
      }
    }
    std::fflush(stdout);
  }

 private:
  struct Row {
    int order = 0;
    int runs = 0;
    std::map<std::string, double> single, min, median, max;
  };
  std::vector<std::string> counters_;
  std::map<std::string, Row> rows_;
  int seen_ = 0;
};

// main() for a benchmark file: runs everything with a SpreadReporter over these counters.
inline int runWithSpread(int argc, char** argv, std::vector<std::string> counters) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SpreadReporter reporter(std::move(counters));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchspread
