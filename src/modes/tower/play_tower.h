// The dungeon tower: a duel mode on the battle core. The katana is not steered: every 0.35 s,
// when it stands idle, it leaps at the first live slime with one of five attack patterns and
// returns home. Every tenth slime after the first is a boss whose kill climbs a floor. Only the
// katana's HP ends a run. A rewarded advert doubles the speed for ten minutes.
//
// Files: play_tower.* (the field, the double speed, the attack clock, the contact rule),
// tower_slimes.* (the slimes and the live list), tower_attack.* (the attack patterns),
// tower_rules.* (the numbers).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modes/battle/battle_layer.h"
#include "modes/tower/tower_slimes.h"

class PlayTower : public BattleLayer {
 public:
  enum TowerTag { kTagDoubleSpeed = 9 };
  static constexpr int kKatanaTag = 55, kSlimeTag = 33, kBossTag = 333;
  static constexpr const char* kDoubleSpeedName = "btSellx";
  static constexpr const char* kArenaName = "111";
  static constexpr float kAttackInterval = 0.35f;  // not scaled by the time factor
  static constexpr float kFirstSpawn = 0.5f;

  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayTower> create();
  PlayTower();
  std::string typeName() const override { return "PlayTower"; }

 protected:
  eng::Node& arena() override { return *arena_; }
  // f: 1 - 0.1 x "KKataSpeed", halved with double speed.
  float timeFactor() const override { return timeFactor_; }

 private:
  // Starts an attack on the first live slime when the katana is idle.
  void KataAttc(float dt);
  // The attack of `pattern` (1 to 5) against the strike point, with this run's time factor.
  eng::ActionPtr actKataAtt(int pattern, eng::Vec2 strike);
  // One slime of the tower's rows, bouncing on the spot.
  void spamCreep(float dt);
  // Where the katana stands between attacks.
  eng::Vec2 home() const;

  std::string backgroundPath() const override { return "img/bg/bgDungeon.png"; }
  void firstCreate() override;
  bool wantsTouches() const override { return true; }
  bool onTouchBegan(const eng::Touch& t) override;
  bool onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) override;
  void sceneButton(int tag, eng::Button& button) override;
  BattleKatana::Placement katanaPlacement() const override;
  void startBattle() override;
  double cashChance(const std::vector<std::string>& slime) const override;
  void onSlimeKilled(eng::Node& slime, const std::vector<std::string>& fields) override;
  battle::RepairTerms repairTerms(int64_t kcoin) const override;

  void buyDoubleSpeed(eng::Button& button);

  eng::NodePtr arena_;
  TowerSlimes slimes_;
  float timeFactor_ = 1;
  bool doubleSpeed_ = false;
};
