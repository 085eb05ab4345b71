// A key's value as the file holds it at this moment: what a game killed now would find. The
// running game holds its save alone, so no second connection can read the file itself; the
// database and its log are copied aside and the copy read (SQLite replays the log's commits).
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace filetest {

inline std::optional<std::string> valueOnDisk(const std::string& file, const std::string& key) {
  namespace fs = std::filesystem;
  const std::string copy = file + ".peek";
  std::error_code ec;
  fs::remove(copy + "-wal", ec);
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return std::nullopt;
  if (fs::exists(file + "-wal"))
    fs::copy_file(file + "-wal", copy + "-wal", fs::copy_options::overwrite_existing, ec);
  sqlite3* db = nullptr;
  std::optional<std::string> out;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy + suffix, ec);
  return out;
}

}  // namespace filetest
