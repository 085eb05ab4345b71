// What one `dump store` printed: every key with its value, as the bot reads the save between
// rounds. Lines are "KEY = KIND VALUE" (KIND int, bool, double or string; a string in quotes);
// anything else on the output (the game's log, `print` lines) is ignored.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace bot {

class StoreDump {
 public:
  // Reads a whole `dump store` listing.
  static StoreDump parse(const std::string& text);

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // Numbers convert as the store converts them on reading (a double truncates, a bool is 1 or 0,
  // a string that is not a number reads as the default).
  int32_t getInt(const std::string& key, int32_t fallback) const;
  // The whole 64-bit value of an int (a double's whole part, saturated).
  int64_t getInt64(const std::string& key, int64_t fallback) const;
  double getDouble(const std::string& key, double fallback) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  size_t size() const { return values_.size(); }

 private:
  struct Value {
    std::string kind;  // int, bool, double, string
    std::string text;  // the value, a string unquoted
  };
  std::map<std::string, Value> values_;
};

}  // namespace bot
