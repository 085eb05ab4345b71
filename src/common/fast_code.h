// The game's one door to its small services, under the names the game uses. Each concern is a
// unit of its own that the rest of the game may also use alone: common/sound (the music and
// sound switches), common/host_calls (adverts, sharing, connectivity, the store pages),
// common/labels (label fitting, pop-ups, the ad overlay), common/time_text, common/percent_roll,
// common/gift_codes and common/codec with common/store_add (the '|' lists). FastCode forwards
// to them and keeps only the gift-code table, read from "data/giftcodes.json" when the instance
// is made; what the services remember lives in the store.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/gift_codes.h"
#include "common/labels.h"
#include "common/sound.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/node.h"

class FastCode {
 public:
  static constexpr const char* kMusicFile = sound::kMusicFile;
  static constexpr const char* kGiftCodeFile = GiftCodes::kFile;
  static constexpr float kMessageOutline = labels::kMessageOutline;
  static constexpr eng::Color3 kMessageOutlineColor = labels::kMessageOutlineColor;

  // The one instance, made on first use, never destroyed.
  static FastCode* getInstance();

  // Each member forwards to its unit, whose header says what it does.
  // --- audio: common/sound ---
  void PlaybgMusic();                            // sound::playMusic
  void MusicOnOff();                             // sound::switchMusic
  void soundOnOff();                             // sound::switchEffects
  void PlaySoundEffec(const std::string& file);  // sound::playEffect
  int musicVolume() const;                       // sound::musicVolume
  int soundVolume() const;                       // sound::effectsVolume
  void setMusicVolume(int percent);              // sound::setMusicVolume
  void setSoundVolume(int percent);              // sound::setEffectsVolume

  // --- host: common/host_calls ---
  // Counts the request in "qTotalAdsWatched" and asks for an advert; callers grant their
  // reward at once.
  void showRVideoAds();
  void ShareApp();
  bool IsInternetConnect();           // false when the host cannot tell
  void RateGame();                    // the game's page in the store
  void MoreGames();                   // the developer's page in the store
  static std::string rateUrl();       // host_calls::gamePageUrl
  static std::string moreGamesUrl();  // host_calls::developerPageUrl

  // --- labels: common/labels ---
  float scaleText(const eng::Node& label, float maxWidth);    // labels::fitScale
  float scaleText(float width, float scale, float maxWidth);  // labels::fitScale
  eng::LabelPtr fastLB(const std::string& text, float size);  // labels::message; caller adds it
  eng::ActionPtr LBup(eng::Vec2 target);                      // labels::riseTo
  eng::NodePtr showloadAdsLa();                               // labels::advertWait

  // --- time: common/time_text ---
  std::string getTimeStr(int64_t seconds);         // "hh:mm:ss"
  bool checkTime(int64_t start, int64_t seconds);  // more than `seconds` since start

  // --- chance: common/percent_roll; gifts: common/gift_codes ---
  bool getranDom(float percent);             // percentRoll
  int getCoinGift(const std::string& code);  // coins, 0 unknown, -1 already redeemed
  bool loadGiftCodes();                      // reads the table again; false when it is bad
  const std::vector<std::pair<std::string, int>>& giftCodes() const { return gifts_.codes(); }

  // --- the '|' codec: common/codec, common/store_add ---
  std::vector<std::string> splitString(const std::string& text, char separator);
  std::string dataToString(const std::vector<std::string>& items);
  void savelistData(const std::string& key, const std::string& item);  // appendToStoredList

 private:
  FastCode();
  GiftCodes gifts_;
};
