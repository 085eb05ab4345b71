#include "data/kata_dao.h"

#include <algorithm>
#include <limits>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/gem_dao.h"
#include "data/purse.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {

constexpr const char* kLog = "kata";
// Current HP and full HP are separate fields: wear changes the first, and repair copies the second
// over it.
constexpr int kHpField = 4;
constexpr size_t kFullHpField = 5;

// A field as stored: no '|', and the name no longer than a name may be.
std::string cleanFieldAt(const std::string& value, size_t index) {
  // Cleaning comes before the length limit, so removed separators do not use up the name's
  // allowance.
  std::string v = codec::cleanField(value);
  if (index == 1) v = codec::clampCodePoints(v, codec::kMaxNameLength);
  return v;
}

// Digits only, with no sign or space, because the text becomes part of a store key. Ten characters
// is the length of the largest int32, 2147483647; the value itself is not compared.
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
  // level cannot wrap. A negative level (a garbled save) means nothing: it reads 0.
  const int64_t dameLevel = std::max(0, st.getInt(keys::kUpDame, 0));
  const int64_t hpLevel = std::max(0, st.getInt(keys::kUpHp, 0));
  const double damage = power * 0.35 + double(int64_t{power} * dameLevel) * 0.05;
  const double hp = power * 1.85 + double(int64_t{power} * hpLevel) * 0.05;

  const std::string key = keys::kataKey(n);
  std::vector<std::string> fields = {codec::formatInt(n),
                                     "Katana " + codec::formatInt(n),
                                     codec::cleanField(picture),
                                     codec::formatRounded(damage),
                                     codec::formatRounded(hp),
                                     codec::formatRounded(hp),
                                     "0",
                                     "0"};
  // Record, count and list together: a katana is never half made.
  st.batch([&] {
    st.setString(key, codec::dataToString(fields));
    st.setInt(keys::kTotalKata, n);
    const std::string list = st.getString(keys::kListID);
    st.setString(keys::kListID, list.empty() ? key : list + "|" + key);
  });
  return key;
}

void KataDAO::EditKAta(const std::vector<std::string>& fields) {
  if (fields.empty() || !isDecimalId(fields[kKataId])) {
    eng::logWarn(kLog, "a katana record needs a decimal id as its first field; nothing written");
    return;
  }
  std::vector<std::string> clean;
  clean.reserve(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) clean.push_back(cleanFieldAt(fields[i], i));
  // The key comes from the record's own id, so a changed id writes to a different key. The count
  // and the list of owned katanas are not updated here.
  eng::store().setString(keys::kKataKeyPrefix + clean[0], codec::dataToString(clean));
}

// Replaces existing fields only; a record too short for its gem fields has to grow through
// addGemToKata and then addGemEffectToKata.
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
  if (fields.size() < kKataGemKey) {
    eng::logWarn(kLog, "\"" + key + "\" has no katana record to take a gem; nothing written");
    return;
  }
  if (fields.size() == kKataGemKey) fields.push_back(codec::cleanField(gem));
  else fields[kKataGemKey] = codec::cleanField(gem);
  // Written under its own key rather than "Kt" + field 0, so a record whose id field went
  // wrong cannot overwrite another katana.
  eng::store().setString(key, codec::dataToString(fields));
}

void KataDAO::addGemEffectToKata(const std::string& key, const std::string& effect) {
  auto fields = readRecord(key);
  if (fields.size() < kKataGemEffect) {
    eng::logWarn(kLog, "\"" + key + "\" has no gem field for an effect; nothing written");
    return;
  }
  if (fields.size() == kKataGemEffect) fields.push_back(codec::cleanField(effect));
  else fields[kKataGemEffect] = codec::cleanField(effect);
  eng::store().setString(key, codec::dataToString(fields));
}

bool KataDAO::socketGem(const std::string& key, const std::string& gemId) {
  auto& st = eng::store();
  if (readRecord(key).size() <= kKataDamage) {
    eng::logWarn(kLog, "\"" + key + "\" holds no katana to take a gem; nothing written");
    return false;
  }
  // The gem, the list of socketed gems, the damage and the effect together.
  st.batch([&] {
    addGemToKata(key, gemId);
    // Each socketed gem is listed once: it stays hidden for ever, whatever happens to the katana.
    const auto socketed = codec::splitString(st.getString(keys::klAddedGem), '|');
    if (std::find(socketed.begin(), socketed.end(), gemId) == socketed.end()) {
      const std::string list = st.getString(keys::klAddedGem);
      st.setString(keys::klAddedGem, list.empty() ? gemId : list + "|" + gemId);
    }
    GemDAO* gems = GemDAO::getInstance();
    const auto f = readRecord(key);
    const int64_t raised = socketedDamage(codec::fieldToInt64(f[kKataDamage]),
                                          gems->getBonusGem(gemId));
    EditKAta(key, codec::formatInt(raised), kKataDamage);
    addGemEffectToKata(key, gems->getGemEffectSrc(gemId));
  });
  return true;
}

std::vector<std::string> KataDAO::fields(const std::string& key) const { return readRecord(key); }

bool KataDAO::hasGem(const std::vector<std::string>& fields) {
  return fields.size() > kKataGemKey && fields[kKataGemKey] != "0";
}

int64_t KataDAO::socketedDamage(int64_t damage, int32_t bonusPercent) {
  // d x bonus / 100 without overflow: the whole hundreds and the rest apart.
  const int64_t raise = saturatingAdd64(saturatingMul64(damage / 100, bonusPercent),
                                        (damage % 100) * bonusPercent / 100);
  return saturatingAdd64(damage, raise);
}

namespace {

double priceOf(int64_t damage, int64_t hp, bool doubled) {
  // A negative HP or damage (a garbled record, a forge gone below zero) is worth nothing: a sale
  // never takes coins.
  double price = double(std::max<int64_t>(0, hp)) * 0.8 +
                 double(std::max<int64_t>(0, damage)) * 1.85;
  if (doubled) price *= 2;
  return price;
}

}  // namespace

double KataDAO::salePrice(const std::vector<std::string>& fields, bool doubled) {
  if (fields.size() <= kKataHp) return 0;
  return priceOf(codec::fieldToInt64(fields[kKataDamage]), codec::fieldToInt64(fields[kKataHp]),
                 doubled);
}

int64_t KataDAO::saleCoins(const std::vector<std::string>& fields, bool doubled) {
  return wholeCoins(salePrice(fields, doubled));
}

int64_t KataDAO::saleCoins(int64_t damage, int64_t hp, bool doubled) {
  return wholeCoins(priceOf(damage, hp, doubled));
}

void KataDAO::deleteKAta(const std::string& key, bool doubled) {
  auto& st = eng::store();
  const auto fields = readRecord(key);
  if (fields.size() <= kKataHp) {
    eng::logWarn(kLog, "\"" + key + "\" holds no katana to sell; nothing paid or written");
    return;
  }
  // Paid, counted, emptied and unlisted together: a sale is never half done.
  st.batch([&] {
    Purse::get().earn(Currency::Coins, saleCoins(fields, doubled), EarnReason::Sale);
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
  });
}

// --- wear and repair after a battle ---

void KataDAO::wearKata(const std::string& key, const std::string& hp) {
  if (readRecord(key).size() <= kFullHpField) {
    eng::logWarn(kLog, "\"" + key + "\" has no full katana record to wear; nothing written");
    return;
  }
  EditKAta(key, codec::formatInt(codec::fieldToInt64(hp)), kHpField);
}

void KataDAO::repairKata(const std::string& key) {
  const auto fields = readRecord(key);
  if (fields.size() <= kFullHpField) {
    eng::logWarn(kLog, "\"" + key + "\" has no full katana record to repair; nothing written");
    return;
  }
  EditKAta(key, codec::formatInt(codec::fieldToInt64(fields[kFullHpField])), kHpField);
}
