// The CSV file of the scenario command `record`: one row per call, the simulated time and then
// each key's stored value; a header line first whenever the keys differ from the file's last one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class ScenarioRecorder {
 public:
  explicit ScenarioRecorder(std::string path) : path_(std::move(path)) {}

  // Appends "time,values..." (time in seconds to the millisecond; a key never written is an
  // empty field, a bool 1 or 0), with "time,KEY1,KEY2..." before it when the keys are not those
  // of the file's last header. The file is flushed and closed after each row. False, with the
  // reason in `error`, when the file cannot be written.
  bool append(double seconds, const std::vector<std::string>& keys, std::string& error);

 private:
  // Reads what the file already holds on the first call: its last header, its last byte.
  bool readExisting(std::string& error);

  std::string path_;
  bool read_ = false;
  std::string lastHeader_;     // without its newline; "" when the file has none
  bool needsNewline_ = false;  // the file ends in a line cut short
};

// One CSV field: quoted, with doubled quotes, when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace eng
