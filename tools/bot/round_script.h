// A round's scenario, composed from the scene templates of tools/bot/scenes/ and the round's
// plan. A template is a scenario file with {{NAME}} holes that the bot fills (a katana's key,
// the strikes of a forge, the record line). Every `record` of a round is numbered here, so each
// row of its CSV file is known by the activity that wrote it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "planner.h"

namespace bot {

class SceneBook {
 public:
  // Reads every *.scn file of the folder; false with `error` when it cannot.
  bool load(const std::string& folder, std::string& error);
  // The template with each {{NAME}} filled; "" with `error` for an unknown template or a hole
  // without a value.
  std::string render(const std::string& name, const std::map<std::string, std::string>& values,
                     std::string& error) const;
  // For tests: a template given as text.
  void add(const std::string& name, const std::string& text) { texts_[name] = text; }

 private:
  std::map<std::string, std::string> texts_;
};

struct RoundScript {
  std::string text;
  std::vector<std::string> rowLabels;  // the activity of each row the script records, in order
  std::string error;                   // the script could not be made (a template's fault)
};

// The keys every row records, before the round's katana keys.
std::vector<std::string> baseRecordKeys();

RoundScript composeRound(const RoundPlan& plan, const SceneBook& book, int maxMaterials);

// The rows a scenario records when it runs: `record` lines times the repeats around them.
// -1 with `error` for a script that does not parse, or a record inside `repeat N until`,
// whose count is not known before the run.
int recordedRows(const std::string& text, std::string& error);

}  // namespace bot
