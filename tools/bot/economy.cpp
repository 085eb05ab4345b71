/*
 * Turns the CSV files recorded during a bot's rounds into one time-ordered list of economy rows,
 * then draws rates, milestones and a text report from that list. Control runs one way: a file is
 * split into tables, the tables become rows on a shared clock in minutes, and the calculations
 * read the finished list without changing it. Rounds have to be appended in playing order, because
 * the later steps scan from the front for the first match, subtract neighbouring rows and take the
 * last row as the end state. Earnings are differences between running totals, so no row is
 * meaningful as income by itself. The soak figures are gathered separately, one round at a time,
 * and meet the rows only in the report.
 */
#include "economy.h"

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "common/codec.h"
#include "common/numbers.h"
#include "data/records.h"
#include "data/store_keys.h"

namespace bot {
namespace {

// One CSV line into fields: commas outside quotes split, "" inside quotes is a quote.
std::vector<std::string> csvFields(const std::string& line) {
  // Starting with one empty field keeps back() valid from the first character, and means the
  // result is never empty: an empty line gives one empty field. For example, a,"b,""c""" gives the
  // two fields a and b,"c".
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // The doubled quote has to be tested before the closing one, and the extra ++i steps over
      // its second half; otherwise that half would be read as the end of the quoted field.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') fields.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else fields.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Reads logical lines: a quoted field may hold line breaks.
bool nextRecordLine(std::istream& in, std::string& line) {
  line.clear();
  std::string part;
  bool any = false;
  while (std::getline(in, part)) {
    any = true;
    line += part;
    // An even number of quotes means no field is still open. A doubled quote inside a field adds
    // two, so it does not disturb the parity.
    if (std::count(line.begin(), line.end(), '"') % 2 == 0) return true;
    // getline dropped the line break, but here it belongs to an open quoted field, so it is put
    // back before the next part is joined.
    line += '\n';
  }
  // Reached at the end of the input. Text whose quote was never closed is still handed over as a
  // last record; false means nothing was left to read.
  return any;
}

// A recorded value in 64 bits: a whole number exactly (money passes 2^53), else a double's
// whole part, saturated.
long number(const std::string& text) {
  // Empty text counts as 0 here; a caller that needs another default has to test for emptiness
  // first, as getOr does.
  if (text.empty()) return 0;
  char* end = nullptr;
  errno = 0;
  long long whole = std::strtoll(text.c_str(), &end, 10);
  // Only text consumed to its end counts as a whole number. "1e5" stops strtoll at the e, so it
  // falls through to strtod and becomes 100000.
  if (*end == '\0') return static_cast<long>(whole);  // strtoll saturates past the range
  double d = std::strtod(text.c_str(), &end);
  // This leaves out only NaN, which has no whole part. Infinities go on to the saturating
  // conversion.
  if (!std::isfinite(d) && !std::isinf(d)) return 0;
  return static_cast<long>(saturateToInt64(d));
}

// A negative minute is the "never" result of firstMinute, so it is put into words instead of being
// printed as a time.
std::string minutesText(double m) {
  if (m < 0) return "not reached";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f min", m);
  return buf;
}

// With no time passed there is no rate, so a dash stands in for the division. An amount of 90 over
// 4 minutes gives "22.5".
std::string perMinute(double amount, double minutes) {
  char buf[48];
  if (minutes <= 0) return "-";
  std::snprintf(buf, sizeof buf, "%.1f", amount / minutes);
  return buf;
}

}  // namespace

// Appends to `tables` without clearing it, so on failure the tables and rows read before the bad
// one are still there. The row width checked here is what lets economyRows index a row by its
// header's positions without checking again.
bool readRecordFile(const std::string& path, std::vector<RecordTable>& tables, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  // Counts logical records, blank ones included, so a field with a line break inside it adds one
  // and not two.
  int lineNo = 0;
  while (nextRecordLine(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    std::vector<std::string> f = csvFields(line);
    // A first field of "time" marks a header, and each header opens a new table even in the middle
    // of a file, so the rows after it are matched against the new set of columns.
    if (f[0] == "time") {
      tables.push_back({f, {}});
      continue;
    }
    if (tables.empty() || f.size() != tables.back().header.size()) {
      error = path + ":" + std::to_string(lineNo) + ": a row that does not fit its header";
      return false;
    }
    tables.back().rows.push_back(f);
  }
  return true;
}

// Appends to `out`, so calling it round after round builds the whole run. A missing column is
// found before any row of its table is converted, but rows from earlier tables of the same call
// stay in `out`.
bool economyRows(const std::vector<RecordTable>& tables, double offsetSeconds, int day, int round,
                 const std::vector<std::string>& labels, std::vector<EconomyRow>& out,
                 std::string& error) {
  // Declared outside the table loop because the labels run on through all the tables of the round,
  // whatever header changes lie between them.
  size_t labelIndex = 0;
  for (const RecordTable& t : tables) {
    // Column positions are looked up again for each table, since the same key may stand elsewhere
    // under another header.
    std::map<std::string, size_t> col;
    for (size_t i = 0; i < t.header.size(); ++i) col[t.header[i]] = i;
    for (const char* needed : {keys::kcoin, keys::kcash, keys::kListID, keys::kTotalKata})
      if (!col.count(needed)) {
        error = std::string("the record has no column ") + needed;
        return false;
      }
    for (const auto& r : t.rows) {
      auto get = [&](const std::string& key) -> const std::string& {
        // The lambda returns a reference, so the empty string for an absent column has to outlive
        // the call; a local one would dangle.
        static const std::string none;
        auto it = col.find(key);
        return it == col.end() ? none : r[it->second];
      };
      // An absent column and an empty cell both give the fallback. That is why levels pass 1 and
      // counters pass 0: something not yet recorded reads as its starting value.
      auto getOr = [&](const std::string& key, long fallback) {
        const std::string& v = get(key);
        return v.empty() ? fallback : number(v);
      };
      EconomyRow e;
      // Both parts are seconds: a round that began after 600 seconds of play and a row at time 90
      // give minute 11.5.
      e.minute = (offsetSeconds + std::strtod(r[0].c_str(), nullptr)) / 60;
      e.day = day;
      e.round = round;
      e.activity = labelIndex < labels.size() ? labels[labelIndex] : "?";
      // Advances for every recorded row, including one that is merged into its predecessor below,
      // so that the later labels stay in step with their rows.
      ++labelIndex;
      e.coins = getOr(keys::kcoin, 0);
      e.cash = getOr(keys::kcash, 0);
      e.gateLevel = getOr(keys::lvOut, 1);
      e.towerFloor = getOr(keys::lvTower, 1);
      e.woodLevel = getOr(keys::lvWood, 1);
      e.mineLevel = getOr(keys::lvMine, 1);
      e.forged = getOr(keys::kTotalKata, 0);
      e.gathered = getOr(keys::qTotalMaterial, 0);
      e.kills = getOr(keys::qTotalKill, 0);
      e.bosses = getOr(keys::qTotalLever, 0);
      e.coinsEarned = getOr(keys::qTotalCoin, 0);
      e.cashEarned = getOr(keys::qTotalCash, 0);
      e.gemsMade = getOr(keys::kTotalGem, 0);
      e.adverts = getOr(keys::qTotalAdsWatched, 0);
      for (const char* level : keys::kQuestLevels) e.questClaims += getOr(level, 0);
      // Each material is clamped on its own before adding, so a negative amount of one cannot
      // cancel stock of another.
      for (const char* material : keys::kMaterialNames) e.stock += std::max(getOr(material, 0), 0L);
      // The list holds column names: each entry is the key of another column, whose text is again
      // split at '|' to reach that katana's own fields.
      for (const std::string& key : codec::splitString(get(keys::kListID), '|')) {
        if (key.empty()) continue;
        ++e.katanas;
        // A listed katana without a recorded column still counts as owned. The size checks before
        // each field access keep a short record from being indexed past its end.
        std::vector<std::string> f = codec::splitString(get(key), '|');
        if (f.size() > kKataDamage)
          e.bestDamage = std::max<long>(e.bestDamage, codec::fieldToInt64(f[kKataDamage]));
        if (f.size() > kKataGemKey && f[kKataGemKey] != "0") ++e.gemmedKatanas;
      }
      // Free gems are the listed ids that do not also appear among the socketed ones, so ids 1, 2
      // and 3 with 2 socketed count as two.
      std::vector<std::string> socketed = codec::splitString(get(keys::klAddedGem), '|');
      for (const std::string& id : codec::splitString(get(keys::kListGemID), '|'))
        if (!id.empty() && std::find(socketed.begin(), socketed.end(), id) == socketed.end())
          ++e.gems;
      // A battle that ended early records its remaining blocks at the same moment: one row.
      if (!out.empty() && out.back().round == round && out.back().activity == e.activity &&
          out.back().minute == e.minute)
        out.back() = e;
      else out.push_back(e);
    }
  }
  return true;
}

// For example, 5 katanas of which 2 carry a gem hold 2 * 5 + 2 = 12 nodes.
long shelfNodes(const EconomyRow& row) { return 2 * row.katanas + row.gemmedKatanas; }

// Call it once a round, in order: the first call fixes the starting figures and each later one
// overwrites the closing figures.
void addRoundToSoak(SoakFigures& soak, int round, std::pair<long, long> first,
                    const EconomyRow& firstRow, std::pair<long, long> last,
                    const EconomyRow& lastRow) {
  // haveLive doubles as the mark of the first call, so it has to be tested before it is set below.
  if (!soak.haveLive) {
    soak.nodesFirst = first.first;
    soak.bodiesFirst = first.second;
    soak.shelfFirst = shelfNodes(firstRow);
  }
  soak.haveLive = true;
  soak.nodesLast = last.first;
  soak.bodiesLast = last.second;
  soak.shelfLast = shelfNodes(lastRow);
  // The shelf's share is taken off both ends, so that new katanas do not look like growth. Going
  // from 100 nodes with 5 plain katanas to 104 with 7 gives (104 - 14) - (100 - 10) = 0.
  long nodes = (last.first - shelfNodes(lastRow)) - (first.first - shelfNodes(firstRow));
  long bodies = last.second - first.second;
  // The first round is taken whatever its figures, so a run in which every hub shrank reports a
  // negative worst instead of the initial 0. Equal node growth is decided by the bodies.
  if (soak.roundsMeasured == 0 || nodes > soak.worstNodeGrowth ||
      (nodes == soak.worstNodeGrowth && bodies > soak.worstBodyGrowth)) {
    soak.worstNodeGrowth = nodes;
    soak.worstBodyGrowth = bodies;
    soak.worstRound = round;
  }
  ++soak.roundsMeasured;
}

// The names stand in the order in which writeEconomyCsv streams the fields; a column added or
// moved in one has to change in the other too.
std::string economyCsvHeader() {
  return "minute,day,round,activity,coins,cash,best_damage,gate_level,tower_floor,wood_level,"
         "mine_level,quest_claims,katanas,katanas_forged,free_gems,stock,materials_gathered,"
         "kills,bosses,coins_earned,cash_earned,gems_made,adverts";
}

// Replaces any earlier file at the path. gemmedKatanas is not among the columns written.
bool writeEconomyCsv(const std::string& path, const std::vector<EconomyRow>& rows) {
  std::ofstream out(path, std::ios::trunc);
  out << economyCsvHeader() << "\n";
  char minute[32];
  for (const EconomyRow& e : rows) {
    std::snprintf(minute, sizeof minute, "%.3f", e.minute);
    out << minute << ',' << e.day << ',' << e.round << ',' << e.activity << ',' << e.coins << ','
        << e.cash << ',' << e.bestDamage << ',' << e.gateLevel << ',' << e.towerFloor << ','
        << e.woodLevel << ',' << e.mineLevel << ',' << e.questClaims << ',' << e.katanas << ','
        << e.forged << ',' << e.gems << ',' << e.stock << ',' << e.gathered << ',' << e.kills << ','
        << e.bosses << ',' << e.coinsEarned << ',' << e.cashEarned << ',' << e.gemsMade << ','
        << e.adverts << "\n";
  }
  // Flushing before the stream is tested brings buffered write errors to light. A failed open also
  // ends here as false, since it leaves the stream in a failed state.
  return static_cast<bool>(out.flush());
}

// The column is a pointer to member, so one scan serves every `long` field. Rows are tested in
// list order, and the minute returned is that of the row that shows the value, not the exact
// moment between rows.
double firstMinute(const std::vector<EconomyRow>& rows, long EconomyRow::*column, long atLeast) {
  for (const EconomyRow& e : rows)
    if (e.*column >= atLeast) return e.minute;
  return -1;
}

// Earnings are the difference between two running totals, divided by the time actually covered.
// For a window of 60 minutes ending at minute 100, the base is the first row at minute 40 or
// later; if that is at 42, the divisor is 58.
Income recentIncome(const std::vector<EconomyRow>& rows, double minutes) {
  if (rows.empty()) return {};
  const EconomyRow& last = rows.back();
  const EconomyRow* from = &rows.front();
  for (const EconomyRow& e : rows)
    if (e.minute >= last.minute - minutes) {
      from = &e;
      break;
    }
  const double span = last.minute - from->minute;
  // A very short span would turn one payment into a huge rate, so less than a tenth of the window,
  // 6 minutes out of 60, gives zeros.
  if (span < minutes / 10) return {};
  return {static_cast<double>(last.coinsEarned - from->coinsEarned) / span,
          static_cast<double>(last.cashEarned - from->cashEarned) / span};
}

int forgesSinceRecord(const std::vector<EconomyRow>& rows) {
  int forges = 0;
  long best = 0;
  for (const EconomyRow& e : rows) {
    // The reset comes before the count below, so a forge row that itself raises the best leaves
    // the count at 1. Three forge rows with best damage 10, 10 and 15 count 1, 2, then 1.
    if (e.bestDamage > best) best = e.bestDamage, forges = 0;
    if (e.activity == "forge") ++forges;
  }
  return forges;
}

namespace {

// What one activity did over some rows: each row's change since the row before belongs to the
// activity that recorded it.
struct Share {
  double minutes = 0;
  long coins = 0, cash = 0, materials = 0, katanas = 0, gems = 0, adverts = 0;
  long damageRise = 0;  // the best damage owned, where it rose
};

// Covers the rows from `from` up to but not including `to`. The row just before `from` is still
// read as the baseline, so a slice that starts mid-run keeps its first row's change.
std::map<std::string, Share> sharesOf(const std::vector<EconomyRow>& rows, size_t from, size_t to) {
  std::map<std::string, Share> shares;
  // Row 0 has no predecessor, so it serves only as a baseline and its own values are credited to
  // no activity.
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
    const EconomyRow &a = rows[i - 1], &b = rows[i];
    Share& sh = shares[b.activity];
    // With a row at minute 10 labelled "mine" and the next at 14 labelled "forge", the 4 minutes
    // go to "forge".
    sh.minutes += b.minute - a.minute;
    // These are running totals; one that has reached its ceiling no longer rises and adds 0 from
    // then on.
    sh.coins += b.coinsEarned - a.coinsEarned;
    sh.cash += b.cashEarned - a.cashEarned;
    sh.materials += b.gathered - a.gathered;
    sh.katanas += b.forged - a.forged;
    sh.gems += b.gemsMade - a.gemsMade;
    sh.adverts += b.adverts - a.adverts;
    // The best damage owned can fall when a katana leaves the list, and a fall must not cancel
    // rises credited to the same activity.
    sh.damageRise += std::max(0L, b.bestDamage - a.bestDamage);
  }
  return shares;
}

// A count in a few characters: 1234 -> "1234", 12345678 -> "12.3M".
std::string shortNumber(double v) {
  char buf[32];
  const double a = std::fabs(v);
  // The unit is chosen by size without the sign, so negative values scale alike. There is no step
  // for thousands: 250000 prints as "0.25M".
  if (a < 1e5) std::snprintf(buf, sizeof buf, "%.0f", v);
  else if (a < 1e9) std::snprintf(buf, sizeof buf, "%.3gM", v / 1e6);
  else if (a < 1e12) std::snprintf(buf, sizeof buf, "%.3gG", v / 1e9);
  else std::snprintf(buf, sizeof buf, "%.3gT", v / 1e12);
  return buf;
}

// What each activity makes besides money, a minute.
std::string productText(const std::string& activity, const Share& sh) {
  char buf[96];
  // The tiny lower bound keeps the divisions below from dividing by zero.
  const double m = std::max(sh.minutes, 1e-9);
  // Activities are told apart by their exact label, so renaming a label where it is recorded
  // silently drops its text here; an unlisted one gives an empty string.
  if (activity == "forest" || activity == "mine")
    std::snprintf(buf, sizeof buf, "%.1f materials", static_cast<double>(sh.materials) / m);
  else if (activity == "forge")
    std::snprintf(buf, sizeof buf, "%.2f katanas, best damage +%s",
                  static_cast<double>(sh.katanas) / m,
                  shortNumber(static_cast<double>(sh.damageRise) / m).c_str());
  else if (activity == "gem mining" || activity == "combine")
    std::snprintf(buf, sizeof buf, "%.2f gems", static_cast<double>(sh.gems) / m);
  else if (activity == "socket")
    std::snprintf(buf, sizeof buf, "best damage +%s",
                  shortNumber(static_cast<double>(sh.damageRise) / m).c_str());
  else return "";
  return buf;
}

// Takes the day of the first row at or after the minute. Milestone minutes come from the rows
// themselves, so they land on the row that reached them.
std::string dayText(const std::vector<EconomyRow>& rows, double minute) {
  for (const EconomyRow& e : rows)
    if (e.minute >= minute) return " (day " + std::to_string(e.day) + ")";
  return "";
}

}  // namespace

std::string summaryText(const std::vector<EconomyRow>& rows, const RunFacts& facts,
                        const SoakFigures& soak) {
  std::ostringstream s;
  // One buffer serves the whole report, so each formatted text has to be streamed into `s` before
  // the next snprintf overwrites it.
  char line[1024];
  // The last row's day stands for the number of sessions, which makes 3.5 hours over 7 days an
  // average of 30.0 minutes. Without rows it is 0, and the average is then printed as 0.0 instead
  // of dividing.
  const int sessions = rows.empty() ? 0 : rows.back().day;
  if (facts.days > 0) {
    std::snprintf(
        line, sizeof line,
        "Tessavor bot: %d daily sessions of %.0f minutes (%.2f hours of play, %.1f minutes a session on\n"
        "average), seed %d, %d rounds\n",
        facts.days, facts.sessionMinutes, facts.hours,
        sessions > 0 ? facts.hours * 60 / sessions : 0.0, facts.seed, facts.rounds);
  } else {
    std::snprintf(
        line, sizeof line,
        "Tessavor bot: %.2f simulated hours of play, sessions of %.0f minutes a day apart, "
        "seed %d, %d rounds\n",
        facts.hours, facts.sessionMinutes, facts.seed, facts.rounds);
  }
  s << line;
  if (rows.empty()) {
    s << "No rows were recorded.\n";
  } else {
    const double end = rows.back().minute;
    // Each milestone is read off the level that unlocks it: the mine off the forest's level, gem
    // mining off the mine's. Gate and tower start at 1, so 2 is their first step.
    const double mine = firstMinute(rows, &EconomyRow::woodLevel, 8);
    const double gems = firstMinute(rows, &EconomyRow::mineLevel, 8);
    const double boss = firstMinute(rows, &EconomyRow::gateLevel, 2);
    const double floor = firstMinute(rows, &EconomyRow::towerFloor, 2);
    auto milestone = [&](const char* what, double minute) {
      s << what << minutesText(minute) << (minute >= 0 ? dayText(rows, minute) : "") << "\n";
    };
    s << "\nMilestones (minutes of play):\n";
    milestone("  the mine opens (forest level 8):      ", mine);
    milestone("  gem mining opens (mine level 8):      ", gems);
    milestone("  the first boss (gate level 2):        ", boss);
    milestone("  the first tower floor (floor 2):      ", floor);
    // Money and every counter are 64-bit and saturate there.
    milestone("  coins reach the 64-bit ceiling:       ",
              firstMinute(rows, &EconomyRow::coins, INT64_MAX));
    milestone("  coins earned (the coin quest's count) reach it: ",
              firstMinute(rows, &EconomyRow::coinsEarned, INT64_MAX));

    // The largest value of every amount and counter, and whether one stopped at a ceiling: the
    // 64-bit one, or the 32-bit one where a value is still read in 32 bits (a level).
    struct Column {
      const char* name;
      long EconomyRow::*field;
    };
    const Column columns[] = {{"coins", &EconomyRow::coins},
                              {"cash", &EconomyRow::cash},
                              {"coins earned", &EconomyRow::coinsEarned},
                              {"cash earned", &EconomyRow::cashEarned},
                              {"best damage", &EconomyRow::bestDamage},
                              {"gate level", &EconomyRow::gateLevel},
                              {"tower floor", &EconomyRow::towerFloor},
                              {"slimes slain", &EconomyRow::kills},
                              {"materials gathered", &EconomyRow::gathered},
                              {"quest claims", &EconomyRow::questClaims},
                              {"adverts", &EconomyRow::adverts}};
    s << "\nCeilings (the largest value of each, against 9,223,372,036,854,775,807):\n ";
    std::vector<std::string> stuck;
    for (const Column& c : columns) {
      long top = 0;
      for (const EconomyRow& e : rows) top = std::max(top, e.*(c.field));
      std::snprintf(line, sizeof line, " %s %s (%.0e of it);", c.name,
                    shortNumber(static_cast<double>(top)).c_str(),
                    static_cast<double>(top) / 9.223372036854775807e18);
      s << line;
      // Equality is enough, because a saturated value rests exactly on its limit. It also means
      // that a value merely passing close to either limit is not listed.
      if (top == INT64_MAX || top == 2147483647) stuck.push_back(c.name);
    }
    s << "\n  "
      << (stuck.empty() ? std::string("none stops at a ceiling (nor at 2,147,483,647)")
                        : "at a ceiling:");
    for (const std::string& n : stuck) s << " " << n;
    s << "\n";

    // Stages between the milestones that were reached, in time order.
    std::vector<std::pair<double, std::string>> marks = {{0, "start"}};
    if (mine >= 0) marks.push_back({mine, "mine open"});
    if (gems >= 0) marks.push_back({gems, "gem mining open"});
    if (boss >= 0) marks.push_back({boss, "first boss"});
    if (floor >= 0) marks.push_back({floor, "first tower floor"});
    std::stable_sort(marks.begin(), marks.end());
    // Added after the sort, so the end closes the list even when a milestone falls on the same
    // minute.
    marks.push_back({end, "end"});
    // Turns a mark into the first row at or after it, falling back to the last row, so every stage
    // has real totals at both ends.
    auto at = [&](double minute) -> const EconomyRow& {
      for (const EconomyRow& e : rows)
        if (e.minute >= minute) return e;
      return rows.back();
    };
    s << "\nIncome by stage (per minute of play: coins earned from battles and sales, coin\n"
         "balance, cash earned from battles and quests):\n";
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
      const EconomyRow& a = at(marks[i].first);
      const EconomyRow& b = at(marks[i + 1].first);
      double minutes = b.minute - a.minute;
      // Marks that share a row form a stage of no length, which has no rate to show.
      if (minutes <= 0) continue;
      std::snprintf(line, sizeof line,
                    "  %-18s -> %-18s %6.1f min  %10s coins  %10s balance  %8s cash\n",
                    marks[i].second.c_str(), marks[i + 1].second.c_str(), minutes,
                    perMinute(static_cast<double>(b.coinsEarned - a.coinsEarned), minutes).c_str(),
                    perMinute(static_cast<double>(b.coins - a.coins), minutes).c_str(),
                    perMinute(static_cast<double>(b.cashEarned - a.cashEarned), minutes).c_str());
      s << line;
    }

    s << "\nTime and earnings by activity:\n";
    for (const auto& [name, sh] : sharesOf(rows, 0, rows.size())) {
      std::snprintf(line, sizeof line,
                    "  %-11s %6.1f min  %14ld coins (%s a minute)  %7ld cash  %ld adverts\n",
                    name.c_str(), sh.minutes, sh.coins,
                    perMinute(static_cast<double>(sh.coins), sh.minutes).c_str(), sh.cash,
                    sh.adverts);
      s << line;
    }

    // Week by week, what each activity gave for a minute of it, and which paid best.
    s << "\nWhat each activity gives a minute of it, week by week (coins, cash, and what it\n"
         "makes besides; a forge's sale counts as forging), and the one that pays best in coins\n"
         "and in cash (of the battles, forging, gathering and gem mining: the quests pay for\n"
         "what those did):\n";
    const int lastDay = rows.back().day;
    // Weeks are counted from day 1 and the last may be short: with 10 days they are 1-7 and 8-10.
    for (int first = 1; first <= lastDay; first += 7) {
      const int last = std::min(first + 6, lastDay);
      // Finds the half-open row range [a, b) of the week. Both scans stop at the first row that
      // fails, so they need days that never go down along the list.
      size_t a = 0, b = 0;
      while (a < rows.size() && rows[a].day < first) ++a;
      b = a;
      while (b < rows.size() && rows[b].day <= last) ++b;
      if (b <= a) continue;
      auto shares = sharesOf(rows, a, b);
      // A katana forged is paid when it is sold: the sales' coins and minutes are the forge's.
      if (shares.count("sale")) {
        // References into a std::map survive insertions, so `forge` stays valid while "sale" is
        // looked up. The entry is created when the week had sales but no forging.
        Share& forge = shares["forge"];
        // Copied because the entry is erased once its figures have been moved; leaving it in would
        // count the same minutes and coins twice.
        const Share sale = shares["sale"];
        forge.minutes += sale.minutes, forge.coins += sale.coins, forge.adverts += sale.adverts;
        shares.erase("sale");
      }
      std::string bestCoins, bestCash;
      // Starting from 0 with a strict comparison means an activity that earned nothing never wins,
      // and the empty name is then printed as a dash. On a tie the alphabetically first name
      // stays.
      double coinRate = 0, cashRate = 0;
      for (const auto& [name, sh] : shares) {
        // The quests pay for what the other activities did; the hub's visits earn nothing.
        if (sh.minutes < 0.5 || name == "quests" || name == "hub" || name == "upgrades" ||
            name == "combine" || name == "socket")
          continue;
        const double c = static_cast<double>(sh.coins) / sh.minutes,
                     k = static_cast<double>(sh.cash) / sh.minutes;
        if (c > coinRate) coinRate = c, bestCoins = name;
        if (k > cashRate) cashRate = k, bestCash = name;
      }
      std::snprintf(
          line, sizeof line,
          "  days %d-%d: coins best from %s (%s a minute), cash from %s (%.1f a minute)\n", first,
          last, bestCoins.empty() ? "-" : bestCoins.c_str(), shortNumber(coinRate).c_str(),
          bestCash.empty() ? "-" : bestCash.c_str(), cashRate);
      s << line;
      for (const auto& [name, sh] : shares) {
        // Less than 0.05 minutes would print as 0.0, and dividing by so little would blow up the
        // rates.
        if (sh.minutes < 0.05) continue;
        std::snprintf(line, sizeof line, "    %-11s %6.1f min  %8s coins  %6.1f cash  %s\n",
                      name.c_str(), sh.minutes,
                      shortNumber(static_cast<double>(sh.coins) / sh.minutes).c_str(),
                      static_cast<double>(sh.cash) / sh.minutes, productText(name, sh).c_str());
        s << line;
      }
    }

    // The last week against the one before: does the game still move?
    const EconomyRow& last = rows.back();
    if (lastDay > 7) {
      // The loop runs on without a break to keep the latest matching row: with 10 days that is the
      // last row of day 3. The first row stands in when no row is that early.
      const EconomyRow* weekAgo = &rows.front();
      for (const EconomyRow& e : rows)
        if (e.day <= lastDay - 7) weekAgo = &e;
      std::snprintf(line, sizeof line,
                    "\nThe last week (the end of day %d to the end of day %d):\n"
                    "  gate level %ld -> %ld, tower floor %ld -> %ld, best damage %s -> %s,\n"
                    "  coins earned %s -> %s, quest claims %ld -> %ld\n",
                    weekAgo->day, last.day, weekAgo->gateLevel, last.gateLevel, weekAgo->towerFloor,
                    last.towerFloor, shortNumber(static_cast<double>(weekAgo->bestDamage)).c_str(),
                    shortNumber(static_cast<double>(last.bestDamage)).c_str(),
                    shortNumber(static_cast<double>(weekAgo->coinsEarned)).c_str(),
                    shortNumber(static_cast<double>(last.coinsEarned)).c_str(),
                    weekAgo->questClaims, last.questClaims);
      s << line;
    }

    s << "\nAt the end (" << minutesText(end) << ", day " << last.day << "):\n";
    std::snprintf(
        line, sizeof line,
        "  %ld coins, %ld cash; best katana damage %ld; gate level %ld, tower floor %ld;\n"
        "  forest level %ld, mine level %ld; %ld quest claims; %ld katanas forged, %ld owned;\n"
        "  %ld gems made, %ld free; %ld slimes slain, %ld bosses; %ld materials gathered, %ld in stock;\n"
        "  %ld adverts\n",
        last.coins, last.cash, last.bestDamage, last.gateLevel, last.towerFloor, last.woodLevel,
        last.mineLevel, last.questClaims, last.forged, last.katanas, last.gemsMade, last.gems,
        last.kills, last.bosses, last.gathered, last.stock, last.adverts);
    s << line;
  }

  // Outside the branch on rows, so a run that recorded nothing still reports its memory, live
  // counts and failed rounds.
  s << "\nSoak:\n";
  std::snprintf(line, sizeof line, "  peak memory of a game process: %.1f MiB (round %d)\n",
                static_cast<double>(soak.peakKiB) / 1024, soak.peakRound);
  s << line;
  if (soak.haveLive) {
    // The growth is printed with its sign, so a hub that shrank shows as a minus and is not
    // mistaken for a leak.
    std::snprintf(
        line, sizeof line,
        "  live nodes / bodies in the hub: %ld / %ld at the start of the first round (%ld of\n"
        "  the nodes on the shelf), %ld / %ld at the end of the last (%ld on the shelf)\n"
        "  the hub's own nodes, last hub of a round less its first, over %d rounds: at most\n"
        "  %+ld nodes and %+ld bodies (round %d)\n",
        soak.nodesFirst, soak.bodiesFirst, soak.shelfFirst, soak.nodesLast, soak.bodiesLast,
        soak.shelfLast, soak.roundsMeasured, soak.worstNodeGrowth, soak.worstBodyGrowth,
        soak.worstRound);
    s << line;
  } else {
    s << "  live node and body counts: not printed by this game\n";
  }
  if (!facts.failures.empty()) {
    s << "\nRounds that did not end well (" << facts.failures.size() << "):\n";
    for (const std::string& f : facts.failures) s << "  " << f << "\n";
  }
  return s.str();
}

}  // namespace bot
