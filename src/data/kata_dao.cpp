#include "data/kata_dao.h"

#include <limits>

#include "common/codec.h"
#include "common/numbers.h"
#include "data/store_keys.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {

constexpr const char* kLog = "kata";
constexpr int kHpField = 4;
constexpr size_t kFullHpField = 5;

// A field as stored: no '|', and the name no longer than a name may be.
std::string cleanFieldAt(const std::string& value, size_t index) {
  std::string v = codec::cleanField(value);
  if (index == 1) v = codec::clampCodePoints(v, codec::kMaxNameLength);
  return v;
}

bool isDecimalId(const std::string& s) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::vector<std::string> readRecord(const std::string& key) {
  return codec::splitString(eng::store().getString(key), '|');
}

}  // namespace

KataDAO* KataDAO::getInstance() {
  static KataDAO* instance = new KataDAO();
  return instance;
}

std::string KataDAO::AddKata(int power, const std::string& picture) {
  auto& st = eng::store();
  int32_t total = st.getInt(keys::kTotalKata, 0);
  if (total == std::numeric_limits<int32_t>::max() || total < 0) {
    // A new id would wrap onto an old katana's key.
    eng::logWarn(kLog, "katana ids are used up (kTotalKata " + std::to_string(total) +
                           "); no katana made");
    return {};
  }
  const int n = total + 1;
  // The power x level products are integer products in the record's rules; 64-bit so a large
  // level cannot wrap.
  const int64_t dameLevel = st.getInt(keys::kUpDame, 0), hpLevel = st.getInt(keys::kUpHp, 0);
  const double damage = power * 0.35 + double(int64_t{power} * dameLevel) * 0.05;
  const double hp = power * 1.85 + double(int64_t{power} * hpLevel) * 0.05;

  const std::string key = keys::kataKey(n);
  std::vector<std::string> fields = {
      codec::formatInt(n),         "Katana " + codec::formatInt(n), codec::cleanField(picture),
      codec::formatRounded(damage), codec::formatRounded(hp),       codec::formatRounded(hp),
      "0",                          "0"};
  st.setString(key, codec::dataToString(fields));
  st.setInt(keys::kTotalKata, n);

  const std::string list = st.getString(keys::kListID);
  st.setString(keys::kListID, list.empty() ? key : list + "|" + key);
  return key;
}

void KataDAO::EditKAta(const std::vector<std::string>& fields) {
  if (fields.empty() || !isDecimalId(fields[0])) {
    eng::logWarn(kLog, "a katana record needs a decimal id as its first field; nothing written");
    return;
  }
  std::vector<std::string> clean;
  clean.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) clean.push_back(cleanFieldAt(fields[i], i));
  eng::store().setString(keys::kKataKeyPrefix + clean[0], codec::dataToString(clean));
}

void KataDAO::EditKAta(const std::string& key, const std::string& value, int index) {
  auto fields = readRecord(key);
  if (index < 0 || size_t(index) >= fields.size()) {
    eng::logWarn(kLog, "field " + std::to_string(index) + " of \"" + key + "\" does not exist (" +
                           std::to_string(fields.size()) + " fields); nothing written");
    return;
  }
  fields[size_t(index)] = cleanFieldAt(value, size_t(index));
  eng::store().setString(key, codec::dataToString(fields));
}

void KataDAO::addGemToKata(const std::string& key, const std::string& gem) {
  auto fields = readRecord(key);
  if (fields.size() < 6) {
    eng::logWarn(kLog, "\"" + key + "\" has no katana record to take a gem; nothing written");
    return;
  }
  if (fields.size() == 6)
    fields.push_back(codec::cleanField(gem));
  else
    fields[6] = codec::cleanField(gem);
  // Written under its own key rather than "Kt" + field 0, so a record whose id field went
  // wrong cannot overwrite another katana.
  eng::store().setString(key, codec::dataToString(fields));
}

void KataDAO::addGemEffectToKata(const std::string& key, const std::string& effect) {
  auto fields = readRecord(key);
  if (fields.size() < 7) {
    eng::logWarn(kLog, "\"" + key + "\" has no gem field for an effect; nothing written");
    return;
  }
  if (fields.size() == 7)
    fields.push_back(codec::cleanField(effect));
  else
    fields[7] = codec::cleanField(effect);
  eng::store().setString(key, codec::dataToString(fields));
}

double KataDAO::salePrice(const std::vector<std::string>& fields, bool doubled) {
  if (fields.size() < 5) return 0;
  const int32_t hp = codec::fieldToInt(fields[4]);
  const int32_t damage = codec::fieldToInt(fields[3]);
  double price = hp * 0.8 + damage * 1.85;
  if (doubled) price *= 2;
  return price;
}

void KataDAO::deleteKAta(const std::string& key, bool doubled) {
  auto& st = eng::store();
  const auto fields = readRecord(key);
  if (fields.size() < 5) {
    eng::logWarn(kLog, "\"" + key + "\" holds no katana to sell; nothing paid or written");
    return;
  }
  const double price = salePrice(fields, doubled);
  addToStoreInt(keys::qTotalCoin, price);
  addToStoreInt(keys::kcoin, price);
  st.setString(key, "");

  auto list = codec::splitString(st.getString(keys::kListID), '|');
  for (auto& item : list) {
    if (item == key) {
      item.clear();
      break;
    }
  }
  std::vector<std::string> kept;
  for (auto& item : list)
    if (!item.empty()) kept.push_back(item);
  st.setString(keys::kListID, codec::dataToString(kept));
}

// --- wear and repair after a battle ---

void KataDAO::wearKata(const std::string& key, const std::string& hp) {
  if (readRecord(key).size() <= kFullHpField) {
    eng::logWarn(kLog, "\"" + key + "\" has no full katana record to wear; nothing written");
    return;
  }
  EditKAta(key, codec::formatInt(codec::fieldToInt(hp)), kHpField);
}

void KataDAO::repairKata(const std::string& key) {
  const auto fields = readRecord(key);
  if (fields.size() <= kFullHpField) {
    eng::logWarn(kLog, "\"" + key + "\" has no full katana record to repair; nothing written");
    return;
  }
  EditKAta(key, codec::formatInt(codec::fieldToInt(fields[kFullHpField])), kHpField);
}
