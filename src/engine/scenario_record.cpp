/*
 * Appends rows of stored values to a CSV file, opening and closing it for each row. The first
 * append scans the existing file for its last header and ending; later ones rely on that
 * remembered state, so a header is written just when the keys change.
 */
#include "engine/scenario_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/scenario_values.h"
#include "engine/store.h"

namespace eng {

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool ScenarioRecorder::readExisting(std::string& error) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return true;  // a new file
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("time,", 0) == 0) lastHeader_ = line;
    // A line ended by a newline leaves `eof` unset, so this stays true only for an unterminated
    // last line.
    needsNewline_ = in.eof() && !line.empty();  // the last line has no line break
  }
  if (in.bad()) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool ScenarioRecorder::append(double seconds, const std::vector<std::string>& keys,
                              std::string& error) {
  if (!read_) {
    if (!readExisting(error)) return false;
    read_ = true;
  }
  std::string header = "time";
  for (const auto& key : keys) header += "," + csvField(key);
  char time[64];
  std::snprintf(time, sizeof time, "%.3f", seconds);
  std::string row = time;
  for (const auto& key : keys) {
    row += ",";
    auto v = store().raw(key);
    // The comma is already added, so a missing key still keeps its column.
    if (!v) continue;
    if (auto* b = std::get_if<bool>(&*v)) row += *b ? "1" : "0";
    else row += csvField(storeValuePlain(*v));
  }
  std::string text = needsNewline_ ? "\n" : "";
  if (header != lastHeader_) text += header + "\n";
  text += row + "\n";

  std::FILE* f = std::fopen(path_.c_str(), "ab");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  int writeErrno = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    error = std::strerror(writeErrno ? writeErrno : errno);
    return false;
  }
  // Updated after a successful close, so a failed append leaves the header due again.
  lastHeader_ = header;
  needsNewline_ = false;
  return true;
}

}  // namespace eng
