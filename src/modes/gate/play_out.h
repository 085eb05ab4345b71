// Gate defence: the player steers a spinning katana across the field while slimes hop from the
// right towards the gate on the left. Ten slimes at the gate, or the katana's HP gone, end the
// battle. The choice panel, the exchange and the end panel are the battle core's.
//
// Files: play_out.* (the field, the gate, the help, steering, the contact rules),
// gate_slimes.* (spawning and hops), gem_splash.* (the gem's skill), gate_rules.* (the numbers).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modes/battle/battle_layer.h"
#include "modes/gate/gate_rules.h"
#include "modes/gate/gate_slimes.h"
#include "modes/gate/gem_splash.h"

class PlayOut : public BattleLayer {
 public:
  // The scene's own buttons.
  enum GateTag { kTagCloseHelp = 9, kTagHelp = 10 };
  // Tags the contact rules read.
  static constexpr int kSlimeTag = GateSlimes::kSlimeTag, kBossTag = GateSlimes::kBossTag,
                       kBladeTag = 2, kGateTag = 3;
  static constexpr int kMoveTag = 11;  // the katana's steering move
  static constexpr const char* kGateLabel = "lbGate";
  static constexpr const char* kGatePlate = "spGatePlate";
  static constexpr const char* kHelpWords = "lbHelp";
  static constexpr const char* kGateName = "btfence";
  static constexpr const char* kHelpName = "laHelp";
  static constexpr const char* kHelpButton = "bthow";
  static constexpr const char* kSplashName = GemSplash::kName;
  static constexpr int kGateFull = gate::kGateFull;

  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayOut> create();
  PlayOut();
  std::string typeName() const override { return "PlayOut"; }

  // The spawn timer: one slime, and more by the level's extra-spawn chance, while fighting.
  // (The frame benchmark keeps its crowd of slimes by calling it.)
  void spamCreep(float dt);

 private:
  void createLaHelp();
  bool battleLost() const override;
  std::string backgroundPath() const override { return "img/bg/bg6.png"; }
  void firstCreate() override;
  bool wantsTouches() const override { return true; }
  bool onTouchBegan(const eng::Touch& t) override;
  void onTouchMoved(const eng::Touch& t) override;
  bool onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) override;
  void sceneButton(int tag, eng::Button& button) override;
  BattleKatana::Placement katanaPlacement() const override;
  void startBattle() override;
  double cashChance(const std::vector<std::string>& slime) const override;
  void onSlimeKilled(eng::Node& slime, const std::vector<std::string>& fields) override;
  void afterExchange(eng::Node& attacker, eng::Vec2 worldPoint) override;
  battle::RepairTerms repairTerms(int64_t kcoin) const override;
  void onContinueAfterAd() override;

  void steerTo(eng::Vec2 point);
  // The arrows, the D-pad or the stick held: the katana moves that way at its steering speed.
  void steerByHeld(float dt);
  bool takesArrows() const override { return fighting(); }
  void gateHit(eng::Node& slime);
  void showGateHp();

  GateSlimes slimes_;
  GemSplash splash_;
  int gateHp_ = kGateFull;
  eng::LabelPtr lbGate_;
};
