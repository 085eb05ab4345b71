/*
 * Turns a dump of the save into a Player and answers questions about it. readPlayer takes the
 * plain values first, then follows the id lists of katanas and gems to one '|'-separated record
 * per id, keeping list order. Ranking and energy are worked out on request from those fields, so
 * the stored energy is not yet the current one.
 */
#include "player.h"

#include <algorithm>
#include <cmath>

#include "common/codec.h"
#include "data/records.h"
#include "data/store_keys.h"

namespace bot {
namespace {

constexpr double kEnergyPeriod = 18000;  // seconds per point of gem-mining energy

std::vector<std::string> split(const std::string& text) { return codec::splitString(text, '|'); }

// A field beyond the record's end reads as 0, so a short katana record still gives a katana.
int64_t field(const std::vector<std::string>& f, size_t i) {
  return i < f.size() ? codec::fieldToInt64(f[i]) : 0;
}

}  // namespace

int Player::stockTotal() const {
  int total = 0;
  for (int n : stock) total += std::max(n, 0);
  return total;
}

bool stronger(const Katana& a, const Katana& b) {
  // Later fields only break ties; the higher id wins last.
  if (a.damage != b.damage) return a.damage > b.damage;
  if (a.maxHp != b.maxHp) return a.maxHp > b.maxHp;
  return a.id > b.id;
}

std::vector<Katana> Player::byStrength() const {
  std::vector<Katana> sorted = katanas;
  std::stable_sort(sorted.begin(), sorted.end(), stronger);
  return sorted;
}

Player readPlayer(const StoreDump& d) {
  Player p;
  p.coins = d.getInt64(keys::kcoin, 0);
  p.cash = d.getInt64(keys::kcash, 0);
  p.woodLevel = d.getInt(keys::lvWood, 1);
  p.mineLevel = d.getInt(keys::lvMine, 1);
  p.gateLevel = d.getInt(keys::lvOut, 1);
  p.towerFloor = d.getInt(keys::lvTower, 1);
  p.katanasForged = d.getInt(keys::kTotalKata, 0);
  p.maxMaterials = d.getInt(keys::kMaxMate, 1);
  for (size_t i = 0; i < p.stock.size(); ++i) p.stock[i] = d.getInt(keys::kMaterialNames[i], 0);

  for (const std::string& key : split(d.getString(keys::kListID))) {
    if (key.empty()) continue;
    std::vector<std::string> f = split(d.getString(key));
    Katana k;
    k.key = key;
    k.id = field(f, kKataId);
    k.damage = field(f, kKataDamage);
    k.hp = field(f, kKataHp);
    k.maxHp = field(f, kKataMaxHp);
    // Both a record too short for the field and a stored "0" mean no gem.
    k.hasGem = f.size() > kKataGemKey && f[kKataGemKey] != "0";
    p.katanas.push_back(k);
  }

  std::vector<std::string> socketed = split(d.getString(keys::klAddedGem));
  for (const std::string& id : split(d.getString(keys::kListGemID))) {
    if (id.empty()) continue;
    std::vector<std::string> f = split(d.getString(id));
    if (f.size() < kGemFieldCount) continue;  // the gem panels show no such gem either
    Gem g;
    g.id = id;
    g.picture = f[kGemPicture];
    g.level = field(f, kGemLevel);
    g.kind = field(f, kGemKind);
    // Matched by the id inside the record, not by the key it was listed under.
    g.socketed = std::find(socketed.begin(), socketed.end(), f[kGemId]) != socketed.end();
    p.gems.push_back(g);
  }

  p.energy = d.getInt(keys::kCurEnergy, 3);
  p.maxEnergy = d.getInt(keys::kMaxEnergy, 3);
  p.energyDue = d.getDouble(keys::ktimeCdEnergy, 0);
  for (const char* level : keys::kQuestLevels) p.questClaims += d.getInt(level, 0);
  p.totalGems = std::max(d.getInt(keys::kTotalGem, 0), 0);
  return p;
}

int energyAt(const Player& p, int64_t now) {
  if (p.energy >= p.maxEnergy) return p.maxEnergy;
  auto away = static_cast<int64_t>(std::floor(static_cast<double>(now) - p.energyDue));
  if (away < 0) return std::max(p.energy, 0);
  // The point due at energyDue counts at once, hence the + 1: with 1 stored and a maximum of 3, it
  // gives 2 at that moment and 3 from 18000 seconds later.
  int64_t n = p.energy + away / static_cast<int64_t>(kEnergyPeriod) + 1;
  return static_cast<int>(std::min<int64_t>(n, p.maxEnergy));
}

}  // namespace bot
