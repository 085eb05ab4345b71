// Gate defence: the player steers a spinning katana across the field while slimes hop from the
// right towards the gate on the left. Ten slimes at the gate, or the katana's HP gone, end the
// battle. The choice panel, the exchange and the end panel are the battle core's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modes/battle/battle_layer.h"

class PlayOut : public BattleLayer {
 public:
  // The scene's own buttons.
  enum GateTag { kTagCloseHelp = 9, kTagHelp = 10 };
  // Tags the contact rules read.
  static constexpr int kSlimeTag = 0, kBossTag = 1, kBladeTag = 2, kGateTag = 3;
  static constexpr int kMoveTag = 11;  // the katana's steering move
  static constexpr const char* kGateLabel = "lbGate";
  static constexpr const char* kGateName = "btfence";
  static constexpr const char* kHelpName = "laHelp";
  static constexpr const char* kHelpButton = "bthow";
  static constexpr const char* kSplashName = "ssSkill";
  static constexpr int kGateFull = 10;

  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayOut> create();
  PlayOut();
  std::string typeName() const override { return "PlayOut"; }

  void createLaHelp();
  // Spawns one slime, and more by the level's extra-spawn chance.
  void spamCreep(float dt);
  // One hop of an ordinary slime toward the gate / of a boss toward the katana.
  void creepMove(eng::Node& slime);
  void bossMove(eng::Node& slime);

  int gateHp() const { return gateHp_; }
  int spawned() const { return spawned_; }
  int skillPower() const { return skillPower_; }
  // Seconds between spawns for a gate level.
  static float spawnInterval(int level);
  bool battleLost() const override;

 private:
  std::string backgroundPath() const override { return "img/bg/bg6.png"; }
  void firstCreate() override;
  bool wantsTouches() const override { return true; }
  bool onTouchBegan(const eng::Touch& t) override;
  void onTouchMoved(const eng::Touch& t) override;
  bool onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) override;
  void sceneButton(int tag, eng::Button& button) override;
  KatanaPlacement katanaPlacement() const override;
  void startBattle() override;
  double cashChance(const std::vector<std::string>& slime) const override;
  void onSlimeKilled(eng::Node& slime, const std::vector<std::string>& fields) override;
  void afterExchange(eng::Node& attacker, eng::Vec2 worldPoint) override;
  RepairTerms repairTerms(int32_t kcoin) const override;
  void onContinueAfterAd() override;

  void spawnOne();
  void steerTo(eng::Vec2 point);
  void gateHit(eng::Node& slime);
  void showGateHp();
  // The next step of a slime, run by the layer after `delay` under the slime's key.
  void scheduleStep(eng::Node& slime, float delay, bool boss);
  void cancelStep(const std::vector<std::string>& fields);
  void releaseSplash(eng::Vec2 worldPoint);

  int gateHp_ = kGateFull;
  int spawned_ = 0;
  int nextKey_ = 0;
  int skillColour_ = 0;
  eng::LabelPtr lbGate_;
};
