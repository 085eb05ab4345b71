// settings.ini: the host's two settings, in the settings folder.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "host/host.h"

namespace host {
namespace {
constexpr const char* kModule = "host";
constexpr size_t kMaxFileSize = 64 * 1024;

// Created on first use, so settings() called before loadSettings() already returns the defaults.
// settings() hands out a reference to this same object, so a later load changes what earlier
// holders of the reference see.
HostSettings& current() {
  static HostSettings s;
  return s;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A host name with an optional port: it goes into web addresses, so only these characters.
bool validHost(const std::string& v) {
  size_t colon = v.find(':');
  // Without a colon, find gives npos and substr(0, npos) takes the whole text as the name.
  std::string name = v.substr(0, colon);
  if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-' ||
      name.back() == '.' || name.back() == '-' || name.find("..") != std::string::npos)
    return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  if (colon == std::string::npos) return true;
  std::string port = v.substr(colon + 1);
  // Five digits at most keep std::stoi below from overflowing: "99999" still converts and is then
  // refused by the range check, as is "0". A second colon, as in "a:1:2", fails the digit test.
  if (port.empty() || port.size() > 5) return false;
  for (unsigned char c : port)
    if (!std::isdigit(c)) return false;
  return std::stoi(port) > 0 && std::stoi(port) < 65536;
}

// A class path such as "com/orvalle/tessavor/HostActivity": identifiers joined by "/".
bool validClassPath(const std::string& v) {
  if (v.empty() || v.front() == '/' || v.back() == '/' || v.find("//") != std::string::npos)
    return false;
  for (unsigned char c : v)
    if (!std::isalnum(c) && c != '_' && c != '$' && c != '/') return false;
  return true;
}
}  // namespace

std::optional<HostSettings> parseSettings(const std::string& text, std::string* error) {
  auto fail = [&](int line, const std::string& why) -> std::optional<HostSettings> {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  HostSettings s;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // loadSettings reads the file in binary mode and getline splits at "\n", so a CRLF file leaves
    // a "\r" that trim would not remove.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // A UTF-8 byte order mark would otherwise become part of the first key or hide a leading "#"
    // or "[".
    if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail(number, "a section line must end with \"]\"");
      continue;
    }
    // The first "=" splits the line, so a value may contain more of them.
    size_t eq = line.find('=');
    if (eq == std::string::npos)
      return fail(number, "expected \"key = value\", got \"" + line + "\"");
    std::string key = trim(line.substr(0, eq));
    std::string value = trim(line.substr(eq + 1));
    // The size check keeps a single quote character from counting as both ends. Spaces inside the
    // quotes survive, because trimming came before.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (key.empty()) return fail(number, "a value without a key");
    if (key == "hostClassPath") {
      if (!validClassPath(value))
        return fail(number,
                    "hostClassPath must look like \"com/example/App\", got \"" + value + "\"");
      // A repeated key takes its last value, but each occurrence is checked, so one bad line
      // rejects the whole text.
      s.hostClassPath = value;
    } else if (key == "storeHost") {
      if (!validHost(value))
        return fail(number, "storeHost must be a host name, got \"" + value + "\"");
      s.storeHost = value;
    } else {
      eng::logWarn(kModule, "settings.ini line " + std::to_string(number) + ": unknown key \"" +
                                key + "\" skipped");
    }
  }
  if (error) error->clear();
  return s;
}

void loadSettings(const std::string& folder) {
  const std::string path = folder + "/settings.ini";
  // Reset before anything can fail: every early return below then leaves the defaults, not the
  // values of a previous load.
  current() = HostSettings{};
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // no file: the defaults
  std::string error;
  std::optional<HostSettings> parsed;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "not a file";
  } else if (std::filesystem::file_size(path, ec) > kMaxFileSize) {
    error = "larger than 64 KiB";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file sets the fail state of "text", not of "in", so it is parsed as an empty text
    // and gives the defaults.
    if (in) text << in.rdbuf();
    if (!in) error = "cannot be read";
    else parsed = parseSettings(text.str(), &error);
  }
  if (!parsed) {
    eng::logWarn(kModule, "\"" + path + "\" is malformed (" + error + "); using the defaults");
    return;
  }
  current() = *parsed;
}

const HostSettings& settings() { return current(); }

}  // namespace host
