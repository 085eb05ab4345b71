#include "round_script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/materials.h"
#include "data/store_keys.h"
#include "engine/scenario.h"
#include "upgrades.h"

namespace bot {
namespace {

std::string indent(const std::string& lines, const std::string& by) {
  std::istringstream in(lines);
  std::string line, out;
  while (std::getline(in, line)) out += (line.empty() ? "" : by) + line + "\n";
  return out;
}

// The units the plan chose, a tap each (the icon of a kind is named by its index). Units the
// stock was not known to hold yet (it grows while gathering) come from a sweep down the kinds,
// strongest first, each tapped as often as units are missing: a tap on a kind that has run out,
// or past the limit, is refused by the panel and changes nothing.
std::string materialTaps(const std::vector<int>& chosen, int maxMaterials) {
  std::string out;
  for (int index : chosen) out += "tap? name " + std::to_string(index) + "\n";
  const int missing = std::max(maxMaterials, 1) - static_cast<int>(chosen.size());
  if (missing <= 0) return out;
  std::vector<Material> byPower(kMaterials.begin(), kMaterials.end());
  std::stable_sort(byPower.begin(), byPower.end(), [](const Material& a, const Material& b) {
    return a.forgePower > b.forgePower;
  });
  for (const Material& m : byPower)
    out += "repeat " + std::to_string(missing) + "\n  tap? name " + std::to_string(m.index) +
           "\nend\n";
  return out;
}

// A perfect strike lands on the mark, a good one as the pointer comes near it, a miss a moment
// after the mark went by. A fast pointer can step over the narrow window from one frame to the
// next (a player's finger would miss it as well): then the strike takes the good window, and
// failing that it falls where the pointer is. Each stops once the result panel is up.
std::string strikeLines(const std::vector<Strike>& strikes) {
  std::string out;
  for (Strike s : strikes) {
    out += "repeat 1 until node laResult exists\n";
    if (s != Strike::Good) out += "  wait? until aligned spPointer spMark 0.1 within 3\n";
    if (s == Strike::Miss) out += "  wait 0.5\n";
    else out += "  wait? until aligned spPointer spMark 0.4 within 3\n";
    out += "  tap name btBar\nend\n";
  }
  return out;
}

// A run: every row of stars swiped from its first star to its last in one stroke; a slip stops
// one star short (the lift with one star left breaks the combo and brings the next row). A run
// on refilled energy first takes the advert the energy button offers.
std::string gemRunLines(const std::vector<bool>& slips, bool refill) {
  std::string rows;
  for (bool slip : slips) {
    for (int stars = 6; stars >= 3; --stars) {
      int last = slip ? stars - 2 : stars - 1;
      rows += "repeat 1 until count tag 11 != " + std::to_string(stars) + "\n";
      rows += "  drag? name 0 name " + std::to_string(last) + " 0.3\n";
      rows += "  wait 1.3\nend\n";
    }
    rows += "wait 0.1\n";
  }
  std::string out;
  if (refill)
    out +=
        "tap? name rf\nwait 0.3\nrepeat 1 until node laAdCf absent\n  tap tag 1\n  wait 0.3\nend\n";
  out += "tap name btStartt\nwait 1.5\nrepeat 1 until node btStartt visible\n";
  out += indent(rows, "  ");
  out += "  repeat 100 until node laEnd visible\n    wait 0.5\n  end\n";
  out += "  wait 0.5\n  tap? name laEnd\n  wait 0.3\nend\n";
  return out;
}

void countRows(const std::vector<eng::ScenarioCommand>& commands, long times, long& rows,
               std::string& error) {
  for (const auto& c : commands) {
    if (c.words[0] == "record") rows += times;
    if (c.words[0] != "repeat") continue;
    if (c.condition) {
      long inside = 0;
      countRows(c.body, 1, inside, error);
      if (inside > 0 && error.empty())
        error = "line " + std::to_string(c.line) + ": a record inside repeat N until";
      continue;
    }
    countRows(c.body, times * c.count, rows, error);
  }
}

}  // namespace

bool SceneBook::load(const std::string& folder, std::string& error) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".scn") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      error = "cannot read " + entry.path().string();
      return false;
    }
    texts_[entry.path().stem().string()] = text.str();
  }
  if (ec) {
    error = "cannot read the scenes folder " + folder + ": " + ec.message();
    return false;
  }
  if (texts_.empty()) {
    error = "no scene templates (*.scn) in " + folder;
    return false;
  }
  return true;
}

std::string SceneBook::render(const std::string& name,
                              const std::map<std::string, std::string>& values,
                              std::string& error) const {
  auto it = texts_.find(name);
  if (it == texts_.end()) {
    error = "no scene template \"" + name + "\"";
    return "";
  }
  std::string out;
  const std::string& t = it->second;
  size_t pos = 0;
  while (true) {
    size_t open = t.find("{{", pos);
    if (open == std::string::npos) break;
    size_t close = t.find("}}", open);
    if (close == std::string::npos) {
      error = name + ": an unclosed {{";
      return "";
    }
    std::string hole = t.substr(open + 2, close - open - 2);
    auto v = values.find(hole);
    if (v == values.end()) {
      error = name + ": no value for {{" + hole + "}}";
      return "";
    }
    // A value of several lines takes the indentation of the line its hole stands on.
    size_t lineStart = t.rfind('\n', open);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::string lead = t.substr(lineStart, open - lineStart);
    bool alone = lead.find_first_not_of(' ') == std::string::npos;
    std::string value = v->second;
    if (alone && value.find('\n') != std::string::npos) {
      value = indent(value, lead);
      if (!value.empty() && value.back() == '\n') value.pop_back();
      value = value.substr(lead.size());
    }
    out += t.substr(pos, open - pos) + value;
    pos = close + 2;
  }
  return out + t.substr(pos);
}

std::vector<std::string> baseRecordKeys() {
  std::vector<std::string> k = {keys::kcoin,      keys::kcash,          keys::lvOut,
                                keys::lvTower,    keys::lvWood,         keys::lvMine,
                                keys::kTotalKata, keys::kListID,        keys::kListGemID,
                                keys::klAddedGem, keys::qTotalMaterial, keys::qTotalKill,
                                keys::qTotalCoin, keys::qTotalCash,     keys::qTotalLever,
                                keys::kCurEnergy, keys::kTotalGem,      keys::qTotalAdsWatched};
  for (const char* level : keys::kQuestLevels) k.push_back(level);
  for (const char* material : keys::kMaterialNames) k.push_back(material);
  return k;
}

int recordedRows(const std::string& text, std::string& error) {
  eng::ScenarioScript script = eng::parseScenario(text);
  if (!script.error.empty()) {
    error = script.error;
    return -1;
  }
  long rows = 0;
  countRows(script.commands, 1, rows, error);
  return error.empty() ? static_cast<int>(rows) : -1;
}

RoundScript composeRound(const RoundPlan& plan, const SceneBook& book, int maxMaterials) {
  RoundScript out;
  std::string record = "record";
  for (const std::string& k : baseRecordKeys()) record += " " + k;
  for (const std::string& k : plan.katanaColumns) record += " " + k;

  auto add = [&](const std::string& scene, const std::string& label,
                 std::map<std::string, std::string> values) {
    if (!out.error.empty()) return;
    values["RECORD"] = record;
    std::string text = book.render(scene, values, out.error);
    if (!out.error.empty()) return;
    int rows = recordedRows(text, out.error);
    if (rows < 0) {
      out.error = scene + ": " + out.error;
      return;
    }
    out.text += text;
    if (!text.empty() && text.back() != '\n') out.text += "\n";
    out.rowLabels.insert(out.rowLabels.end(), static_cast<size_t>(rows), label);
  };

  add("start", "hub", {});
  add("quests", "quests", {});
  const std::string sellTag = plan.sellDouble ? "13" : "12";
  for (const std::string& key : plan.sales)
    add("sell", "sale", {{"KATANA", key}, {"SELL", sellTag}});
  for (const Socketing& s : plan.sockets)
    add("socket", "socket", {{"KATANA", s.katana}, {"GEM", s.gem}});
  for (const auto& presses : plan.combines) {
    std::string picks;
    for (const std::string& button : presses) picks += "tap? name " + button + "\nwait 0.2\n";
    add("combine", "combine", {{"PICKS", picks}});
  }
  if (!plan.upgradeTags.empty()) {
    std::string lower, upper;
    for (int tag : plan.upgradeTags) {
      // The list opens on its lower rows; the four upper ones need it dragged down.
      bool top = upgradeRowIndex(*upgradeRowOfTag(tag)) <= 3;
      (top ? upper : lower) += "tap tag " + std::to_string(tag) + "\nwait 0.3\n";
    }
    add("upgrades", "upgrades", {{"LOWER", lower}, {"UPPER", upper}});
  }
  // The first visit runs on the energy there is; each visit then takes the refill it is offered.
  size_t run = 0;
  for (int visit = 0; visit < plan.gemVisits; ++visit) {
    std::string runs;
    const int own = visit == 0 ? plan.gemRuns : 0;
    for (int i = 0; i < own && run < plan.gemSlips.size(); ++i)
      runs += gemRunLines(plan.gemSlips[run++], false);
    if (plan.gemRefill && run < plan.gemSlips.size())
      runs += gemRunLines(plan.gemSlips[run++], true);
    add("gem_mining", "gem mining", {{"RUNS", runs}});
  }
  if (!plan.battleKatana.empty()) {
    // The blocks are shared by the stretches between two continues.
    const int segments = plan.continues + 1;
    std::map<std::string, std::string> battle = {
        {"KATANA", plan.battleKatana},
        {"SEGMENTS", std::to_string(segments)},
        {"BLOCKS", std::to_string(std::max(1, plan.battleBlocks / segments))},
        {"CONTINUE", plan.continues > 0 ? "tap? name btEndRight\nwait 0.5" : ""},
        {"LEAVE", plan.freeReturn ? "tap? name ad\nwait 0.3" : ""}};
    add("gate", "gate", battle);
    battle["BOOST"] = plan.doubleSpeed ? "tap? name btSellx\nwait 0.3" : "";
    add("tower", "tower", battle);
  }
  if (plan.gatherBlocks > 0) {
    const bool mine = plan.ground == Ground::Mine;
    add(mine ? "mine" : "forest", mine ? "mine" : "forest",
        {{"BLOCKS", std::to_string(plan.gatherBlocks)},
         {"BONUS", plan.gatherBonus ? "tap? name btBonus" : ""}});
  }
  for (size_t i = 0; i < plan.forges.size(); ++i) {
    const std::vector<int> chosen = i < plan.forgeMaterials.size() ? plan.forgeMaterials[i]
                                                                   : std::vector<int>{};
    add("forge", "forge",
        {{"MATERIALS", materialTaps(chosen, maxMaterials)},
         {"STRIKES", strikeLines(plan.forges[i])}});
  }
  add("end", "hub", {});

  if (out.error.empty()) {
    std::string why;
    if (recordedRows(out.text, why) != static_cast<int>(out.rowLabels.size()))
      out.error = "the round's script does not add up: " + why;
  }
  return out;
}

}  // namespace bot
