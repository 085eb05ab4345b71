// Katana records: one '|'-joined record per katana under "Kt<id>", fields id, name, picture,
// damage, HP, full HP, gem key, gem effect. Keeps nothing of its own: every call reads the store
// and writes its change back at once. A call whose record is missing or too short does nothing
// and logs one line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KataDAO {
 public:
  // The one instance, made on first use, never destroyed.
  static KataDAO* getInstance();

  // A new katana from a forge's power and design picture; returns its key ("Kt<id>").
  std::string AddKata(int power, const std::string& picture);
  // Writes a whole record under "Kt" + fields[0] (a decimal id); '|' is removed from every field
  // and the name (field 1) kept to 24 code points.
  void EditKAta(const std::vector<std::string>& fields);
  // Replaces field `index` of the record under key (same cleaning as above).
  void EditKAta(const std::string& key, const std::string& value, int index);
  // Sets field 6 (the socketed gem's key); a six-field record grows a field.
  void addGemToKata(const std::string& key, const std::string& gem);
  // Sets field 7 (the gem's effect file); a seven-field record grows a field.
  void addGemEffectToKata(const std::string& key, const std::string& effect);
  // Sells the katana: pays HP x 0.8 + damage x 1.85 coins (doubled on request) into "kcoin" and
  // "qTotalCoin", empties the record and takes the key out of "kListID".
  void deleteKAta(const std::string& key, bool doubled);

  // Sockets the gem stored under gemId into the katana under key: the gem field takes its id,
  // the damage rises by the gem's bonus percent (d + d x bonus / 100, truncated, kept in the
  // int32 range), the effect field takes the gem kind's particle file, and "klAddedGem" lists
  // the gem once. False, with nothing written and one log line, when key holds no katana.
  bool socketGem(const std::string& key, const std::string& gemId);

  // The record under key split into its fields (records.h: KataField); empty for none.
  std::vector<std::string> fields(const std::string& key) const;

  // --- rules on a record's fields ---
  // The coins a sale of this record pays: HP x 0.8 + damage x 1.85 in double (negative fields
  // read 0); 0 for a record of fewer than five fields.
  static double salePrice(const std::vector<std::string>& fields, bool doubled);
  // The whole coins that sale puts in the purse (wholeCoins of salePrice): what every label
  // promising a sale shows. The second form is for a katana's damage and HP as numbers.
  static int64_t saleCoins(const std::vector<std::string>& fields, bool doubled);
  static int64_t saleCoins(int64_t damage, int64_t hp, bool doubled);
  // Whether a gem is socketed: the gem field is there and is not "0". A katana takes one gem.
  static bool hasGem(const std::vector<std::string>& fields);
  // The damage after socketing a gem of bonusPercent: damage + damage x bonusPercent / 100 in
  // integer arithmetic (the division truncates toward zero), saturated at the int64 range.
  static int64_t socketedDamage(int64_t damage, int32_t bonusPercent);

  // --- wear and repair after a battle ---
  // Writes the HP a battle left the katana with into field 4 (as "%d" of the HP read by the
  // text-to-number rule). Nothing, with one log line, for a record of fewer than six fields.
  void wearKata(const std::string& key, const std::string& hp);
  // Restores field 4 to the full HP of field 5. Nothing, with one log line, for a record of
  // fewer than six fields.
  void repairKata(const std::string& key);

 private:
  KataDAO() = default;
};
