/*
 * Forwards each call to the unit that does the work, so callers need only this one object. Its
 * single piece of state is the gift table, filled by the constructor, replaced by loadGiftCodes
 * and read by getCoinGift; the other members hand their arguments straight on.
 */
#include "common/fast_code.h"

#include "common/codec.h"
#include "common/host_calls.h"
#include "common/percent_roll.h"
#include "common/store_add.h"
#include "common/time_text.h"

// The result of load is dropped: after a failure the table is empty and getCoinGift returns 0 for
// every code until loadGiftCodes succeeds.
FastCode::FastCode() { gifts_.load(); }

FastCode* FastCode::getInstance() {
  // Held by a pointer that is never deleted, so the instance still exists while other statics are
  // destroyed at exit.
  static FastCode* instance = new FastCode();
  return instance;
}

void FastCode::PlaybgMusic() { sound::playMusic(); }
void FastCode::MusicOnOff() { sound::switchMusic(); }
void FastCode::soundOnOff() { sound::switchEffects(); }
void FastCode::PlaySoundEffec(const std::string& file) { sound::playEffect(file); }
int FastCode::musicVolume() const { return sound::musicVolume(); }
int FastCode::soundVolume() const { return sound::effectsVolume(); }
void FastCode::setMusicVolume(int percent) { sound::setMusicVolume(percent); }
void FastCode::setSoundVolume(int percent) { sound::setEffectsVolume(percent); }

void FastCode::showRVideoAds() { host_calls::requestAdvert(); }
void FastCode::ShareApp() { host_calls::share(); }
bool FastCode::IsInternetConnect() { return host_calls::online(); }
void FastCode::RateGame() { host_calls::openGamePage(); }
void FastCode::MoreGames() { host_calls::openDeveloperPage(); }
std::string FastCode::rateUrl() { return host_calls::gamePageUrl(); }
std::string FastCode::moreGamesUrl() { return host_calls::developerPageUrl(); }

// Only computes a scale; the label keeps its own until the caller sets the result. This overload
// shrinks by 0.95 and the next by 0.98, so they can differ: width 100, scale 1, limit 97 gives
// 0.95 here and about 0.96 there.
float FastCode::scaleText(const eng::Node& label, float maxWidth) {
  return labels::fitScale(label, maxWidth);
}
float FastCode::scaleText(float width, float scale, float maxWidth) {
  return labels::fitScale(width, scale, maxWidth);
}
eng::LabelPtr FastCode::fastLB(const std::string& text, float size) {
  return labels::message(text, size);
}
eng::ActionPtr FastCode::LBup(eng::Vec2 target) { return labels::riseTo(target); }
eng::NodePtr FastCode::showloadAdsLa() { return labels::advertWait(); }

std::string FastCode::getTimeStr(int64_t seconds) {
  return time_text::hoursMinutesSeconds(seconds);
}
bool FastCode::checkTime(int64_t start, int64_t seconds) {
  return time_text::moreThanPassed(start, seconds);
}

bool FastCode::getranDom(float percent) { return percentRoll(percent); }
// Empties the table before reading, so a failed reload also loses the codes loaded earlier.
bool FastCode::loadGiftCodes() { return gifts_.load(); }
int FastCode::getCoinGift(const std::string& code) { return gifts_.redeem(code); }

std::vector<std::string> FastCode::splitString(const std::string& text, char separator) {
  return codec::splitString(text, separator);
}
std::string FastCode::dataToString(const std::vector<std::string>& items) {
  return codec::dataToString(items);
}
void FastCode::savelistData(const std::string& key, const std::string& item) {
  appendToStoredList(key, item);
}
