#include "data/gem_dao.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/percent_roll.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace {

constexpr const char* kLog = "gem";

struct GemKind {
  const char* picture;  // printf pattern with the level
  int maxLevel;
  const char* nameKey;
  const char* descKey;
  const char* effect;
};

constexpr std::array<GemKind, GemDAO::kKinds> kKindTable = {{
    {"img/gem/red/r%d.png", 10, "fireG", "fireD", "img/effect/fireS.plist"},
    {"img/gem/blue/b%d.png", 8, "waterG", "waterD", "img/effect/waterS.plist"},
    {"img/gem/diamond/d%d.png", 8, "airG", "airD", "img/effect/airS.plist"},
    {"img/gem/orange/or%d.png", 10, "earthG", "earthD", "img/effect/earthS.plist"},
    {"img/gem/pp/pp%d.png", 8, "darkG", "darkD", "img/effect/darkS.plist"},
}};

bool validKind(int kind) { return kind >= 0 && kind < GemDAO::kKinds; }

// The fields of a full gem record, or nothing (logged) when it has fewer than six.
std::vector<std::string> readGem(const std::string& id) {
  auto fields = codec::splitString(eng::store().getString(id), '|');
  if (fields.size() < kGemFieldCount) {
    eng::logWarn(kLog, "\"" + id + "\" holds no gem record");
    fields.clear();
  }
  return fields;
}

}  // namespace

GemDAO* GemDAO::getInstance() {
  static GemDAO* instance = new GemDAO();
  return instance;
}

int GemDAO::maxLevel(int kind) { return validKind(kind) ? kKindTable[size_t(kind)].maxLevel : 0; }

std::string GemDAO::picturePath(int kind, int level) {
  if (!validKind(kind)) return {};
  char buf[64];
  std::snprintf(buf, sizeof buf, kKindTable[size_t(kind)].picture, level);
  return buf;
}

std::string GemDAO::effectFile(int kind) {
  return validKind(kind) ? kKindTable[size_t(kind)].effect : "";
}

std::string GemDAO::nameKey(int kind) {
  return validKind(kind) ? kKindTable[size_t(kind)].nameKey : "";
}

std::string GemDAO::descKey(int kind) {
  return validKind(kind) ? kKindTable[size_t(kind)].descKey : "";
}

bool GemDAO::getranDomPer(float chance) { return percentRoll(chance); }

int GemDAO::getNewGemeRare(int kind) {
  if (!validKind(kind)) {
    eng::logWarn(kLog, "no gem kind " + std::to_string(kind) + "; level 1, nothing written");
    return 1;
  }
  auto& st = eng::store();
  int level = 1;
  // The combine bonus counts only for the draw of the combination that set "kisCb".
  if (st.getBool(keys::kisCb, false)) st.setBool(keys::kisCb, false);
  else combineBonus_ = 0;

  float chance = combineBonus_ + float(st.getInt(keys::kGemBonuss, 0)) +
                 float(st.getInt(keys::kTotalGem, 0) / 2);
  const int top = kKindTable[size_t(kind)].maxLevel;
  while (level < top) {
    if (!getranDomPer(chance)) break;
    ++level;
    chance = static_cast<float>(double(chance) * 0.35);
  }
  st.setInt(keys::kGemBonuss, 0);
  return level;
}

std::string GemDAO::getRdGemSrc() {
  kind_ = eng::randomInt(0, kKinds - 1);
  level_ = getNewGemeRare(kind_);
  return picturePath(kind_, level_);
}

std::string GemDAO::getNewGems() {
  auto& st = eng::store();
  if (st.getInt(keys::kTotalGem, 0) == std::numeric_limits<int32_t>::max()) {
    eng::logWarn(kLog, "gem numbers are used up; no gem made");
    return {};
  }
  std::string id;
  // The draw's own keys, the count, the record and the list together: a gem is never half made.
  st.batch([&] {
    const std::string picture = getRdGemSrc();
    const int n = st.getInt(keys::kTotalGem, 0) + 1;
    id = keys::gemKey(n);
    st.setInt(keys::kTotalGem, n);

    char buf[160];
    std::snprintf(buf, sizeof buf, "%s|%s|%d|%d|%d|%d", id.c_str(), picture.c_str(), level_,
                  level_ * 10, 0, kind_);
    st.setString(id, buf);

    const std::string list = st.getString(keys::kListGemID);
    st.setString(keys::kListGemID, list.empty() ? id : list + "|" + id);
  });
  return id;
}

std::string GemDAO::combineGems(const std::vector<std::string>& names) {
  auto& st = eng::store();
  std::string made;
  // The consumed gems and the new one together: a kill never loses the gems without the result.
  st.batch([&] {
    combineBonus_ = 0;
    st.setBool(keys::kisCb, true);

    auto ids = codec::splitString(st.getString(keys::kListGemID), '|');
    // A socketed gem stays listed but belongs to its katana: only free gems are consumed.
    const auto socketedList = codec::splitString(st.getString(keys::klAddedGem), '|');
    const std::unordered_set<std::string> socketed(socketedList.begin(), socketedList.end());
    // Each name takes the first free gem of its picture still listed: for a picture asked for k
    // times, the first k free gems of it in list order, found in one pass.
    std::unordered_map<std::string, int> wanted;
    for (const auto& name : names) ++wanted[name];
    size_t left = names.size();
    std::vector<bool> consumed(ids.size(), false);
    for (size_t i = 0; i < ids.size() && left > 0; ++i) {
      if (socketed.count(ids[i])) continue;
      auto fields = codec::splitString(st.getString(ids[i]), '|');
      if (fields.size() < kGemFieldCount) {
        eng::logOnce(eng::LogLevel::Warning, kLog, "\"" + ids[i] + "\" holds no gem record");
        continue;
      }
      auto want = wanted.find("lb" + fields[kGemPicture]);
      if (want == wanted.end() || want->second == 0) continue;
      --want->second;
      --left;
      combineBonus_ += 39.0f * float(codec::fieldToInt(fields[kGemLevel]));
      consumed[i] = true;
    }
    std::vector<std::string> remaining;
    remaining.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
      if (!consumed[i]) remaining.push_back(std::move(ids[i]));
    ids.swap(remaining);
    st.setString(keys::kListGemID, codec::dataToString(ids));
    made = getNewGems();
  });
  return made;
}

int GemDAO::getBonusGem(int /*kind*/, int level) const { return saturateToInt32(level * 10.0); }

int GemDAO::getBonusGem(const std::string& id) const {
  auto fields = readGem(id);
  if (fields.empty()) return 0;
  // Levels are 1 to 10; a bigger number in a damaged record must not overflow.
  return saturateToInt32(codec::fieldToInt(fields[kGemLevel]) * 10.0);
}

std::string GemDAO::getGemName(int kind, int /*level*/) const {
  if (!validKind(kind)) return {};
  return LanguageManager::getInstance()->getStringForKey(kKindTable[size_t(kind)].nameKey);
}

std::string GemDAO::getGemString(int kind, int level) const {
  if (!validKind(kind)) return {};
  auto* lang = LanguageManager::getInstance();
  const std::string levelText = lang->getStringForKey("level");
  const std::string desc = lang->getStringForKey(kKindTable[size_t(kind)].descKey);
  return levelText + ": " + std::to_string(level) + "\n" + desc + ": " +
         std::to_string(int64_t{level} * 10) + " %";
}

std::vector<std::string> GemDAO::fields(const std::string& id) const {
  return codec::splitString(eng::store().getString(id), '|');
}

std::string GemDAO::getGemEffectSrc(const std::string& id) const {
  auto fields = readGem(id);
  if (fields.empty()) return {};
  return effectFile(codec::fieldToInt(fields[kGemKind]));
}
