// The persistent key-value store: one value per key, of one of four kinds. Every write is
// committed to disk before it returns; reads come from memory. Backed by SQLite (WAL).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace eng {

enum class ValueKind { Int, Bool, Double, String };
using StoreValue = std::variant<int32_t, bool, double, std::string>;

struct StoreOptions {
  std::string path;           // the database file; empty = the default place in the data folder
  bool takeBackups = true;    // a checked copy at start (the newest three, at most one a day)
  bool lockFile = true;       // refuse a second running copy on the same file
};

class Store {
 public:
  // Reads with a default for a key never written. Numeric kinds convert on reading: doubles
  // truncate toward zero into integers (saturating at the int32 range), booleans read as 0 or 1.
  int32_t getInt(const std::string& key, int32_t def = 0) const;
  bool getBool(const std::string& key, bool def = false) const;
  double getDouble(const std::string& key, double def = 0.0) const;
  float getFloat(const std::string& key, float def = 0.0f) const;
  std::string getString(const std::string& key, const std::string& def = "") const;

  void setInt(const std::string& key, int32_t value);
  void setBool(const std::string& key, bool value);
  void setDouble(const std::string& key, double value);
  void setString(const std::string& key, const std::string& value);

  bool has(const std::string& key) const;
  std::optional<StoreValue> raw(const std::string& key) const;
  // Every key with its value, sorted by key.
  std::map<std::string, StoreValue> all() const;

  // ...opening, closing, checkpoints, backups: see the implementation header.
};

// The process's store. Opened by the desktop entry before the first scene; tests open their own.
Store& store();

}  // namespace eng
