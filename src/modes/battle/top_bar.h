// The battle's top bar: the back button with its caption, the katana's HP, the coin counter with
// its coin and the level.
#pragma once

#include <cstdint>
#include <string>

#include "engine/label.h"
#include "engine/sprite.h"

class SceneLayer;
class BattleKatana;

class TopBar {
 public:
  static constexpr const char* kHpLabel = "lbHp";
  static constexpr const char* kCoinLabel = "lbCoinEarned";
  static constexpr const char* kLevelLabel = "lbLevel";

  // Builds the bar in `layer`: the back button (tag `backTag`, z `backZ`, its caption above it),
  // the HP label (hidden until the battle starts), the counter and the level label.
  void build(SceneLayer& layer, int backTag, int backZ, int32_t level);

  // "HP: <hp>/<max>" from the battle copy, as its fields read.
  void showHp(const BattleKatana& katana);
  // The HP label once the katana is broken: "HP: 0/<max>".
  void showBroken(const BattleKatana& katana);
  // The HP label takes the scale that fits `details` (the choice panel's details, if any) into
  // 0.3 w, and shrinks further when its own numbers are longer, so it never runs into the coin
  // counter.
  void fitHp(const eng::Label* details);
  // The counter shows `coins`, shrunk to the room between it and the screen's right edge.
  void showCoins(int64_t coins);
  // "level : N", or the language's "lvN" ("Level : %d") after a boss.
  void showLevel(int32_t level, bool afterBoss);
  void setLevelVisible(bool visible);
  // The counter and its coin, out of sight while a full-screen help lies under them.
  void setCoinsVisible(bool visible);
  // The HP and level labels show once the battle starts.
  void showFight();

  eng::Label& hp() const { return *hp_; }
  // Where the coin and the level on the right begin: a title centred on the screen must end
  // before this x.
  float rightColumnLeft() const;

 private:
  float visibleWidth_ = 0;
  eng::LabelPtr hp_, coin_, level_;
  eng::SpritePtr coinIcon_;
};
