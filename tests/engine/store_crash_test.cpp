// Killing the game at any moment loses no acknowledged write and never leaves a damaged file.
// A forked writer writes numbered values and reports each one on a pipe once the store call has
// returned; the parent kills it with SIGKILL at a random moment, then checks the file.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/store.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 40;
// A thousand kills in a plain build (about half a minute); the sanitizer build, three times as
// slow a round, does fewer so the suite stays quick.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 300;
#else
constexpr int kRounds = 1000;
#endif

// The writer's value for write number n: the number, in a kind that depends on the key, with a
// padded string so a torn value would show.
std::string keyFor(uint32_t n) { return "key" + std::to_string(n % kKeys); }
std::string textFor(uint32_t n) {
  return std::to_string(n) + "|" + std::string(300 + n % 700, 'v');
}

// Which write number a stored value says it came from; -1 when the value is not one we wrote.
int64_t numberIn(const eng::Store& s, const std::string& key) {
  auto v = s.raw(key);
  if (!v) return -1;
  switch (key.back() % 3) {
    case 0: return v->index() == 0 ? std::get<int64_t>(*v) : -1;
    case 1: return v->index() == 2 ? static_cast<int64_t>(std::get<double>(*v) - 0.5) : -1;
    default: {
      if (v->index() != 3) return -1;
      const std::string& text = std::get<std::string>(*v);
      uint32_t n = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
      return text == textFor(n) ? n : -1;
    }
  }
}

[[noreturn]] void runWriter(const std::string& file, uint32_t start, bool backups, int out) {
  eng::setLogQuiet(true);
  eng::Store s;
  // With backups the writer may also be killed while taking its start's copy (one round in
  // eight: each copy is flushed to disk, which is most of a round's time).
  if (!s.open({.path = file, .takeBackups = backups})) _exit(3);
  for (uint32_t n = start;; ++n) {
    std::string key = keyFor(n);
    switch (key.back() % 3) {
      case 0: s.setInt(key, static_cast<int32_t>(n)); break;
      case 1: s.setDouble(key, n + 0.5); break;
      default: s.setString(key, textFor(n));
    }
    if (write(out, &n, sizeof n) != sizeof n) _exit(4);
  }
}

bool integrityOk(const std::string& file) {
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      ok = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return ok;
}

TEST(StoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
  testsupport::TempFolder tmp;
  const std::string dir = tmp.str(), file = dir + "/store.sqlite";
  eng::setLogQuiet(true);
  std::mt19937 rng(20261223);
  std::map<std::string, uint32_t> acked;  // the last acknowledged write number per key
  uint32_t next = 1;
  int killedMidRun = 0;
  size_t checkedValues = 0;
  const auto started = std::chrono::steady_clock::now();

  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      runWriter(file, next, round % 8 == 0, fds[1]);
    }
    close(fds[1]);
    uint32_t n = 0;
    int got = 0;
    auto drain = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      ssize_t r = read(fds[0], &n, sizeof n);
      if (r != sizeof n) return false;
      acked[keyFor(n)] = n;
      next = std::max(next, n + 1);
      ++got;
      return true;
    };
    // One round in four kills at a random moment from the start (opening included); the others
    // at a random moment after the first acknowledged write, however slowly the writer starts
    // (sanitizers, a loaded machine), so most kills land in the middle of writing.
    if (round % 4 != 0) {
      auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (got == 0 && std::chrono::steady_clock::now() < limit) drain(10);
    }
    auto until = std::chrono::steady_clock::now() +
                 std::chrono::microseconds(std::uniform_int_distribution<int>(200, 12000)(rng));
    while (std::chrono::steady_clock::now() < until) drain(1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (drain(0)) {
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
    if (got > 0) ++killedMidRun;
    // A write may have reached the file unacknowledged; numbers never repeat across rounds.
    next += 1000;

    // A writer killed while still starting up (slow under sanitizers) may not have made the
    // file yet; that is fine as long as it acknowledged nothing.
    if (!fs::exists(file)) {
      ASSERT_TRUE(acked.empty()) << "round " << round << ": acknowledged writes but no file";
      continue;
    }
    ASSERT_TRUE(integrityOk(file)) << "round " << round;
    eng::Store s;
    ASSERT_TRUE(s.open({.path = file, .takeBackups = false})) << s.lastError();
    ASSERT_TRUE(s.startupNotice().empty()) << "round " << round << ": " << s.startupNotice();
    for (const auto& [key, number] : acked) {
      int64_t stored = numberIn(s, key);
      ASSERT_GE(stored, static_cast<int64_t>(number))
          << "round " << round << ": " << key << " lost write " << number;
    }
    for (const auto& [key, value] : s.all()) ASSERT_GE(numberIn(s, key), 0) << key << " torn";
    checkedValues += acked.size();
  }
  // A backup is only ever seen complete (a killed copy stays under its temporary name).
  ASSERT_TRUE(fs::is_directory(dir + "/backups")) << "no backup was ever taken";
  for (const auto& entry : fs::directory_iterator(dir + "/backups")) {
    if (entry.path().extension() == ".sqlite") {
      EXPECT_TRUE(integrityOk(entry.path().string())) << entry.path();
    }
  }
  // Most rounds must have killed a writer in the middle of writing, not before its first write.
  EXPECT_GT(killedMidRun, kRounds / 2);
  // Any corrupt file or lost write stops the test above; reaching here means none.
  std::printf(
      "[ figures  ] %d kills (%d in the middle of writing), 0 corrupt files, 0 lost of %zu"
      " acknowledged values checked, %.1f s\n",
      kRounds, killedMidRun, checkedValues,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  eng::setLogQuiet(false);
}

}  // namespace
