// The economy over the bot's rounds: the rows each round recorded (one CSV file a round, written
// by the scenario command `record`), put on one clock of minutes of play, turned into the curves
// the report plots, and the summary drawn from them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bot {

// A record CSV file: the rows under each header line, in order.
struct RecordTable {
  std::vector<std::string> header;  // "time", then the keys
  std::vector<std::vector<std::string>> rows;
};
// Reads one file written by `record` (a header line whenever the keys changed). False with
// `error` when it cannot be read or a row does not fit its header.
bool readRecordFile(const std::string& path, std::vector<RecordTable>& tables, std::string& error);

struct EconomyRow {
  double minute = 0;  // of play, since the first round began
  int day = 1;        // the play session (a day apart from the one before)
  int round = 0;
  std::string activity;
  long coins = 0, cash = 0;
  long bestDamage = 0;  // of the katanas owned, 0 with none
  long gateLevel = 1, towerFloor = 1, woodLevel = 1, mineLevel = 1;
  long questClaims = 0, katanas = 0, forged = 0, gems = 0, stock = 0;
  long gemmedKatanas = 0;  // katanas owned that carry a gem (known when their record was recorded)
  long gathered = 0, kills = 0, bosses = 0;
  long coinsEarned = 0;  // banked from battles and paid for katanas ("qTotalCoin")
  long cashEarned = 0;   // picked up in battles and paid by quests ("qTotalCash")
  long gemsMade = 0;     // mined, given or combined ("kTotalGem")
  long adverts = 0;      // rewarded adverts requested ("qTotalAdsWatched", 4 from the start)
};

// The rows of one round: `offsetSeconds` of play before it, `labels` the activity of each row.
// False with `error` when a needed column is missing.
bool economyRows(const std::vector<RecordTable>& tables, double offsetSeconds, int day, int round,
                 const std::vector<std::string>& labels, std::vector<EconomyRow>& out,
                 std::string& error);

bool writeEconomyCsv(const std::string& path, const std::vector<EconomyRow>& rows);
std::string economyCsvHeader();

// What the soak side of the run measured. The hub's own nodes are the live nodes less those of
// its shelf (a plank and a picture a katana, and a glow for a socketed gem): they are the same in
// every hub, so a round whose last hub has more than its first leaked them.
struct SoakFigures {
  long peakKiB = 0;
  int peakRound = 0;
  bool haveLive = false;                 // the rounds printed live node and body counts
  long nodesFirst = 0, bodiesFirst = 0;  // live in the hub at the start of the first round
  long shelfFirst = 0;                   // of them, the shelf's
  long nodesLast = 0, bodiesLast = 0;    // live in the hub at the end of the last round
  long shelfLast = 0;
  long worstNodeGrowth = 0, worstBodyGrowth = 0;  // the hub's own, last hub less first, in a round
  int worstRound = 0;
  int roundsMeasured = 0;
};
// The nodes a hub's shelf holds for what a row says the player owns.
long shelfNodes(const EconomyRow& row);
// Adds one round: live counts (nodes, bodies) in its first and last hub and its first and last row.
void addRoundToSoak(SoakFigures& soak, int round, std::pair<long, long> first,
                    const EconomyRow& firstRow, std::pair<long, long> last,
                    const EconomyRow& lastRow);

// Coins and cash earned a minute of play over the last `minutes` of the rows (0 for each before
// a tenth of that was played).
struct Income {
  double coins = 0, cash = 0;
};
Income recentIncome(const std::vector<EconomyRow>& rows, double minutes);
// The forges recorded since the best damage owned last rose (by a forge or a gem socketed).
int forgesSinceRecord(const std::vector<EconomyRow>& rows);

struct RunFacts {
  double hours = 0;
  int days = 0;  // sessions played
  int seed = 0;
  double sessionMinutes = 0;
  int rounds = 0;
  std::vector<std::string> failures;  // "round N: ..." for every round that did not end well
};

// The short text report: milestones, income by stage and by activity, the end state, the soak.
std::string summaryText(const std::vector<EconomyRow>& rows, const RunFacts& facts,
                        const SoakFigures& soak);

// The minute a column first reached a value; -1 never.
double firstMinute(const std::vector<EconomyRow>& rows, long EconomyRow::*column, long atLeast);

}  // namespace bot
