#include "common/fast_code.h"

#include <algorithm>
#include <cstdio>
#include <rapidjson/document.h>

#include "common/codec.h"
#include "common/numbers.h"
#include "common/percent_roll.h"
#include "data/store_keys.h"
#include "engine/assets.h"
#include "engine/audio/audio.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "host/host.h"
#include "i18n/language_manager.h"

namespace {
constexpr const char* kLog = "fastcode";
constexpr const char* kAppId = "com.orvalle.tessavor";
constexpr const char* kDeveloperId = "OrvalleHan";
}  // namespace

FastCode::FastCode() { loadGiftCodes(); }

FastCode* FastCode::getInstance() {
  static FastCode* instance = new FastCode();
  return instance;
}

// --- audio ---

namespace {
int percentStored(const char* key) { return std::clamp(eng::store().getInt(key, 100), 0, 100); }
}  // namespace

int FastCode::musicVolume() const { return percentStored(keys::kMusicVolume); }
int FastCode::soundVolume() const { return percentStored(keys::kSoundVolume); }

void FastCode::setMusicVolume(int percent) {
  eng::store().setInt(keys::kMusicVolume, std::clamp(percent, 0, 100));
  eng::audio().setMusicVolume(static_cast<float>(musicVolume()) / 100);
}

void FastCode::setSoundVolume(int percent) { eng::store().setInt(keys::kSoundVolume, std::clamp(percent, 0, 100)); }

void FastCode::PlaybgMusic() {
  eng::audio().setMusicVolume(static_cast<float>(musicVolume()) / 100);
  if (eng::store().getInt(keys::kmusic, 0) == 0) eng::audio().playMusic(kMusicFile, true);
}

void FastCode::MusicOnOff() {
  if (eng::store().getInt(keys::kmusic, 0) != 0) {
    eng::audio().playMusic(kMusicFile, true);
    eng::store().setInt(keys::kmusic, 0);
  } else {
    eng::audio().stopMusic();
    eng::store().setInt(keys::kmusic, 1);
  }
}

void FastCode::soundOnOff() {
  eng::store().setInt(keys::ksound, eng::store().getInt(keys::ksound, 0) == 0 ? 1 : 0);
}

void FastCode::PlaySoundEffec(const std::string& file) {
  const int volume = soundVolume();
  if (eng::store().getInt(keys::ksound, 0) == 0 && volume > 0)
    eng::audio().playEffect(file, static_cast<float>(volume) / 100, 1.0f, 0.0f);
}

// --- host ---

void FastCode::showRVideoAds() {
  addToStoreInt(keys::qTotalAdsWatched, int64_t{1});
  const int n = eng::randomInt(1, 5);
  host::callVoid(n == 5 ? "showRewardedAdmobVideo" : "showAdPopup");
}

void FastCode::ShareApp() { host::callVoid("share"); }

bool FastCode::IsInternetConnect() {
  return host::callBool("getConnectivityStatus").value_or(false);
}

std::string FastCode::rateUrl() {
  return "https://" + host::settings().storeHost + "/store/apps/details?id=" + kAppId;
}

std::string FastCode::moreGamesUrl() {
  return "https://" + host::settings().storeHost + "/store/apps/developer?id=" + kDeveloperId;
}

void FastCode::RateGame() { host::openUrl(rateUrl()); }
void FastCode::MoreGames() { host::openUrl(moreGamesUrl()); }

// --- labels ---

float FastCode::scaleText(const eng::Node& label, float maxWidth) {
  float s = label.getScaleX();
  if (maxWidth < 0) return s;
  if (s > 10 || s < 0) s = 5;
  const float width = label.getContentSize().width;
  // A limit of 0 is never met by a positive scale, and the steps stall at the smallest float:
  // stop when a step no longer changes the scale.
  while (width * s > maxWidth) {
    const float next = s * 0.95f;
    if (next == s) break;
    s = next;
  }
  return s;
}

float FastCode::scaleText(float width, float scale, float maxWidth) {
  float s = scale;
  // Below zero nothing positive fits: shrinking would never end.
  if (maxWidth < 0) return s;
  while (width * s > maxWidth) {
    const float next = s * 0.98f;
    if (next == s) break;  // stalled at the smallest float (a limit of 0)
    s = next;
  }
  return s;
}

eng::LabelPtr FastCode::fastLB(const std::string& text, float size) {
  auto label = eng::Label::create(text, LanguageManager::getInstance()->getFontPath(), size,
                                  eng::colors::white);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setOutline(kMessageOutlineColor, kMessageOutline);
  return label;
}

eng::ActionPtr FastCode::LBup(eng::Vec2 target) {
  return eng::sequence(eng::moveTo(1.5f, target), eng::removeSelf());
}

eng::NodePtr FastCode::showloadAdsLa() {
  auto layer = eng::Node::create();
  LanguageManager* lang = LanguageManager::getInstance();
  auto label = eng::Label::create(lang->getStringForKey("waitAd"), lang->getFontPath(), 35,
                                  eng::colors::yellow);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setOutline(kMessageOutlineColor, kMessageOutline);
  label->setPosition(0, 0);
  layer->addChild(label);
  layer->runAction(eng::sequence(eng::delayTime(1.5f), eng::removeSelf()));
  return layer;
}

// --- time ---

std::string FastCode::getTimeStr(int64_t seconds) {
  // A clock set back must not print "0-5".
  if (seconds < 0) seconds = 0;
  const int64_t hours = seconds / 3600, minutes = (seconds % 3600) / 60, secs = seconds % 60;
  auto part = [](int64_t value, bool pad) {
    char buf[40];
    std::snprintf(buf, sizeof buf, pad ? "0%.0f" : "%.0f", double(value));
    return std::string(buf);
  };
  return part(hours, seconds <= 35999) + ":" + part(minutes, seconds % 3600 <= 599) + ":" +
         part(secs, secs <= 9);
}

bool FastCode::checkTime(int64_t start, int64_t seconds) {
  // In 128 bits so no pair of times can overflow the difference.
  const __int128 elapsed = __int128{eng::wallClockNow()} - __int128{start};
  return __int128{seconds} < elapsed;
}

// --- chance and gifts ---

bool FastCode::getranDom(float percent) { return percentRoll(percent); }

bool FastCode::loadGiftCodes() {
  giftCodes_.clear();
  auto text = eng::readAsset(kGiftCodeFile);
  if (!text) {
    eng::logWarn(kLog, std::string("gift codes: ") + kGiftCodeFile +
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
    eng::logWarn(kLog, std::string("gift codes: ") + kGiftCodeFile +
                           " is not a list of {code, coins}; every code reads as unknown");
    return false;
  }
  giftCodes_ = std::move(codes);
  return true;
}

int FastCode::getCoinGift(const std::string& code) {
  const std::string redeemed = eng::store().getString(keys::reCode);
  const auto list = codec::splitString(redeemed, '|');
  const std::pair<std::string, int>* entry = nullptr;
  for (const auto& c : giftCodes_) {
    if (c.first == code) {
      entry = &c;
      break;
    }
  }
  if (!entry) return 0;
  if (list.empty()) {
    eng::store().setString(keys::reCode, code);
    return entry->second;
  }
  for (const auto& r : list)
    if (r == code) return -1;
  eng::store().setString(keys::reCode, redeemed + "|" + code);
  return entry->second;
}

// --- codec ---

std::vector<std::string> FastCode::splitString(const std::string& text, char separator) {
  return codec::splitString(text, separator);
}

std::string FastCode::dataToString(const std::vector<std::string>& items) {
  return codec::dataToString(items);
}

void FastCode::savelistData(const std::string& key, const std::string& item) {
  const std::string clean = codec::cleanField(item);
  const std::string old = eng::store().getString(key);
  eng::store().setString(key, old.empty() ? clean : old + "|" + clean);
}
