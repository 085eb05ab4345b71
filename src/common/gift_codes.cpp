/*
 * Keeps the table of paying codes in memory and the redeemed ones in the store. load swaps in a
 * new table only when the whole asset is valid; redeem looks a code up there first, then in the
 * stored '|' list, and records it before returning its coins.
 */
#include "common/gift_codes.h"

#include <rapidjson/document.h>

#include "common/codec.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {
constexpr const char* kLog = "fastcode";
}  // namespace

bool GiftCodes::load() {
  // Cleared first, so each failing return below leaves no codes.
  codes_.clear();
  auto text = eng::readAsset(kFile);
  if (!text) {
    eng::logWarn(kLog, std::string("gift codes: ") + kFile +
                           " cannot be read; every code reads as unknown");
    return false;
  }
  rapidjson::Document doc;
  doc.Parse(text->data(), text->size());
  std::vector<std::pair<std::string, int>> codes;
  bool ok = !doc.HasParseError() && doc.IsObject() && doc.HasMember("codes") &&
            doc["codes"].IsArray();
  if (ok) {
    for (const auto& entry : doc["codes"].GetArray()) {
      // One bad entry rejects the whole table. A '|' in a code would split it in the stored list,
      // and coins must be above zero because redeem returns 0 and -1 as answers of their own.
      if (!entry.IsObject() || !entry.HasMember("code") || !entry["code"].IsString() ||
          entry["code"].GetStringLength() == 0 ||
          std::string(entry["code"].GetString()).find('|') != std::string::npos ||
          !entry.HasMember("coins") || !entry["coins"].IsInt() || entry["coins"].GetInt() <= 0) {
        ok = false;
        break;
      }
      codes.emplace_back(std::string(entry["code"].GetString(), entry["code"].GetStringLength()),
                         entry["coins"].GetInt());
    }
  }
  if (!ok) {
    eng::logWarn(kLog, std::string("gift codes: ") + kFile +
                           " is not a list of {code, coins}; every code reads as unknown");
    return false;
  }
  codes_ = std::move(codes);
  return true;
}

int GiftCodes::redeem(const std::string& code) {
  const std::string redeemed = eng::store().getString(keys::reCode);
  const auto list = codec::splitString(redeemed, '|');
  const std::pair<std::string, int>* entry = nullptr;
  for (const auto& c : codes_) {
    if (c.first == code) {
      entry = &c;
      break;
    }
  }
  // Tested before the redeemed list, so a redeemed code no longer in the table gives 0, not -1.
  if (!entry) return 0;
  // The first code is stored bare; the append below would put an empty item before it.
  if (list.empty()) {
    eng::store().setString(keys::reCode, code);
    return entry->second;
  }
  // Whole items are compared, so a redeemed "AB" does not block "A".
  for (const auto& r : list)
    if (r == code) return -1;
  eng::store().setString(keys::reCode, redeemed + "|" + code);
  return entry->second;
}
