// Small services every scene uses: the music and sound switches, the host's adverts, sharing
// and connectivity, the store pages, label fitting and pop-ups, time strings, the percentage
// roll, gift codes and the '|' codec. What it remembers lives in the store; the gift-code table
// is read from "data/giftcodes.json" when the instance is made.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/node.h"

class FastCode {
 public:
  static constexpr const char* kMusicFile = "sound/Eternal-Love.ogg";
  static constexpr const char* kGiftCodeFile = "data/giftcodes.json";
  // The dark rim of messages laid over pictures (pop-ups, lock messages, the ad overlay), so
  // that they read on any background.
  static constexpr float kMessageOutline = 2.0f;
  static constexpr eng::Color3 kMessageOutlineColor{24, 14, 10};

  // The one instance, made on first use, never destroyed.
  static FastCode* getInstance();

  // --- audio ---
  void PlaybgMusic();                            // plays the looped music while "kmusic" is 0
  void MusicOnOff();                             // flips "kmusic" and starts or stops the music
  void soundOnOff();                             // flips "ksound"
  void PlaySoundEffec(const std::string& file);  // one shot while "ksound" is 0

  // --- host ---
  // Counts the request in "qTotalAdsWatched" and asks the host for an advert (one in five
  // from the rewarded source). Callers grant their reward at once.
  void showRVideoAds();
  void ShareApp();
  // False when the host cannot tell.
  bool IsInternetConnect();
  void RateGame();   // the game's page in the store
  void MoreGames();  // the developer's page in the store
  // The two addresses those open.
  static std::string rateUrl();
  static std::string moreGamesUrl();

  // --- labels ---
  // A scale at which the node's unscaled width times the scale fits maxWidth: its own x scale
  // (5 when that is above 10 or below 0) shrunk by 0.95 steps; maxWidth < 0 returns its scale.
  float scaleText(const eng::Node& label, float maxWidth);
  // The same for a bare width, from `scale` by 0.98 steps; maxWidth < 0 returns scale.
  float scaleText(float width, float scale, float maxWidth);
  // A white label in the current language's font with the message rim, anchor (0.5, 0.5).
  // Caller adds it.
  eng::LabelPtr fastLB(const std::string& text, float size);
  // Moves to target over 1.5 s, then removes the node.
  eng::ActionPtr LBup(eng::Vec2 target);
  // A layer with the "waitAd" text (yellow, rimmed, the language's font) at its origin that
  // removes itself after 1.5 s.
  eng::NodePtr showloadAdsLa();

  // --- time ---
  // "hh:mm:ss" (hours grow past two digits); a negative time shows as 00:00:00.
  std::string getTimeStr(int64_t seconds);
  // True when more than `seconds` have passed since start (seconds since 1970).
  bool checkTime(int64_t start, int64_t seconds);

  // --- chance and gifts ---
  bool getranDom(float percent);
  // Coins of the code (exact match); 0 for an unknown code, -1 for one already redeemed.
  int getCoinGift(const std::string& code);
  // Reads the gift-code table again; false (one log line, no codes) when it is missing or bad.
  bool loadGiftCodes();
  const std::vector<std::pair<std::string, int>>& giftCodes() const { return giftCodes_; }

  // --- the '|' codec (see common/codec.h) ---
  std::vector<std::string> splitString(const std::string& text, char separator);
  std::string dataToString(const std::vector<std::string>& items);
  // Appends an item ('|' removed) to the list stored under key.
  void savelistData(const std::string& key, const std::string& item);

 private:
  FastCode();
  std::vector<std::pair<std::string, int>> giftCodes_;
};
