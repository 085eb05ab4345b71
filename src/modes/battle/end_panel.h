// The pause and end panel of a battle. Paused: return, continue, and a return after an advert
// that keeps the katana's HP. Ended (the katana broken, or the gate fallen): repair, sell, and a
// continue after an advert. Its buttons report to the scene, which settles.
#pragma once

#include <cstdint>
#include <string>

#include "engine/node.h"
#include "modes/battle/battle_rules.h"

class SceneLayer;

class EndPanel {
 public:
  static constexpr const char* kLayer = "laEnd";
  static constexpr const char* kTitle = "lbEndTitle";
  static constexpr const char* kLeft = "btEndLeft";
  static constexpr const char* kLeftValue = "lbEndLeftValue";
  static constexpr const char* kMiddle = "btEndMiddle";
  static constexpr const char* kMiddleValue = "lbEndMiddleValue";
  static constexpr const char* kRight = "btEndRight";
  static constexpr const char* kStats = "lbEndStats";
  static constexpr const char* kNoAd = "NoAd";  // pause mode's continue
  static constexpr const char* kAd = "ad";      // pause mode's return after an advert

  // The buttons' tags, the scene's.
  struct Tags {
    int returnTag, sellTag, repairTag, continueTag;
  };
  // What the panel shows.
  struct Content {
    bool endMode = false;        // the end panel, else the pause panel
    int64_t coinsEarned = 0;     // the pause panel's return value
    battle::RepairTerms repair;  // the end panel's left value
    int64_t sale = 0;            // what a sale pays, shown in end mode
    std::string picture;         // the katana's
    int64_t hp = 0, damage = 0;
    bool online = true;  // the advert button takes presses
    float titleEnd = 0;  // the x the centred title must end before (0: none)
  };

  // The empty layer, named "111" until it is first filled, in `layer` at z `z`.
  void attach(eng::Node& layer, int z);
  // Fills the layer anew and shows it.
  void open(SceneLayer& layer, const Tags& tags, const Content& content);
  void close();
  bool isOpen() const { return open_; }
  // The open panel is the end panel.
  bool endMode() const { return endMode_; }

 private:
  eng::NodePtr layer_;
  bool open_ = false;
  bool endMode_ = false;
};
