// Gem records and gem generation: one '|'-joined record per gem under "Gem<n>", fields id,
// picture, level, bonus percent, "0", kind. Remembers only the last draw and the combine bonus;
// everything else is read from the store on each call. Readers of a missing or short record
// log one line and answer 0 or "".
#pragma once

#include <string>
#include <vector>

class GemDAO {
 public:
  static constexpr int kKinds = 5;

  // The one instance, made on first use, never destroyed.
  static GemDAO* getInstance();

  // Makes one gem (kind, level, record, entry in "kListGemID"); returns its key.
  std::string getNewGems();
  // Consumes one listed free gem per name ("lb" + picture path, first match in list order; gems
  // socketed into katanas, in "klAddedGem", are never consumed), then
  // makes a gem whose level draw uses 39 x the consumed levels; returns the new key.
  std::string combineGems(const std::vector<std::string>& names);
  // Draws a kind and a level, remembers them, returns the picture path.
  std::string getRdGemSrc();
  // Draws a level for a gem of this kind (1 to the kind's maximum); resets "kGemBonuss".
  int getNewGemeRare(int kind);
  // The percentage roll.
  bool getranDomPer(float chance);

  int getBonusGem(int kind, int level) const;
  // level x 10 of the gem stored under id; 0 when it has no full record.
  int getBonusGem(const std::string& id) const;
  // Texts in the current language; "" for a kind outside 0 to 4.
  std::string getGemName(int kind, int level) const;
  std::string getGemString(int kind, int level) const;
  // The particle file of the stored gem's kind; "" when the record or kind is not valid.
  std::string getGemEffectSrc(const std::string& id) const;
  // The record under id split into its fields (records.h: GemField), as stored: a damaged record
  // may have fewer than kGemFieldCount; empty for none. Quiet.
  std::vector<std::string> fields(const std::string& id) const;

  // --- the per-kind tables ---
  static int maxLevel(int kind);                        // 0 for an unknown kind
  static std::string picturePath(int kind, int level);  // "" for an unknown kind
  static std::string effectFile(int kind);              // "" for an unknown kind
  static std::string nameKey(int kind);                 // "fireG"...; "" for an unknown kind
  static std::string descKey(int kind);                 // "fireD"...; "" for an unknown kind

  // The last draw of getRdGemSrc.
  int lastKind() const { return kind_; }
  int lastLevel() const { return level_; }
  float combineBonus() const { return combineBonus_; }

 private:
  GemDAO() = default;
  int kind_ = 0;
  int level_ = 1;
  float combineBonus_ = 0;
};
