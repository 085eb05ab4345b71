// What gate defence and the tower share: the top bar, the katana choice panel, the battle's copy
// of the chosen katana, the exchange between a blade and a slime with its rewards and labels,
// and the pause / end panel that settles the battle. A scene derives from BattleLayer, passes
// its BattleRules (the values in which the two modes differ) and overrides the few hooks where
// a difference is behaviour rather than a value.
//
// Files: battle_layer.* (the scene: its buttons, "go", the exchange, the panel's opening and
// its settlements, leaving), top_bar.*, kata_choice_panel.*, end_panel.*, battle_katana.*,
// battle_slime.*, earnings.* (every store write of a battle), battle_rules.* (the arithmetic).
//
// Once the scene starts leaving (a settlement or the back key), or while the panel is open, no
// exchange, kill or settlement happens any more: each press settles at most once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "modes/battle/battle_katana.h"
#include "modes/battle/battle_rules.h"
#include "modes/battle/battle_slime.h"
#include "modes/battle/earnings.h"
#include "modes/battle/end_panel.h"
#include "modes/battle/kata_choice_panel.h"
#include "modes/battle/top_bar.h"

class BattleLayer : public SceneLayer {
 public:
  // Button tags both scenes use (the choice panel, the back button and the end panel).
  enum Tag {
    kTagReturn = 0,
    kTagChoose = 3,
    kTagGo = 4,
    kTagSell = 5,
    kTagRepair = 6,
    kTagContinue = 7,
    kTagBack = 8,
  };

  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

  // Node names the scenarios read.
  static constexpr const char* kKatanaName = BattleKatana::kName;
  static constexpr const char* kHpLabel = TopBar::kHpLabel;
  static constexpr const char* kCoinLabel = TopBar::kCoinLabel;
  static constexpr const char* kLevelLabel = TopBar::kLevelLabel;
  static constexpr const char* kKataDetails = KataChoicePanel::kDetails;
  static constexpr const char* kChoicePanel = KataChoicePanel::kPanel;
  static constexpr const char* kKataList = KataChoicePanel::kList;
  static constexpr const char* kSelectFrame = KataChoicePanel::kSelectFrame;
  static constexpr const char* kGoButton = KataChoicePanel::kGoButton;
  static constexpr const char* kEndLayer = EndPanel::kLayer;
  static constexpr const char* kEndTitle = EndPanel::kTitle;
  static constexpr const char* kEndLeft = EndPanel::kLeft;
  static constexpr const char* kEndLeftValue = EndPanel::kLeftValue;
  static constexpr const char* kEndMiddle = EndPanel::kMiddle;
  static constexpr const char* kEndMiddleValue = EndPanel::kMiddleValue;
  static constexpr const char* kEndRight = EndPanel::kRight;
  static constexpr const char* kEndStats = EndPanel::kStats;
  static constexpr const char* kNoAd = EndPanel::kNoAd;
  static constexpr const char* kAd = EndPanel::kAd;
  static constexpr const char* kDead = battleslime::kDead;
  static constexpr const char* kDamageLabel = "lbHit";
  static constexpr const char* kWearLabel = "lbWear";
  static constexpr const char* kCoinUpLabel = "lbCoinUp";
  static constexpr const char* kCashUpLabel = "lbCashUp";

 protected:
  explicit BattleLayer(BattleRules rules) : rules_(rules), earnings_(rules_) {}
  // The top bar's coin counter shows or waits out of sight (under a full-screen help).
  void setCoinsVisible(bool visible) { topBar_.setCoinsVisible(visible); }

  // --- what a scene adds ---
  // The scene's own buttons (tags the shared ones do not use).
  virtual void sceneButton(int tag, eng::Button& button) {
    (void)tag;
    (void)button;
  }
  // Where the scene puts its katana on "go".
  virtual BattleKatana::Placement katanaPlacement() const = 0;
  // Called when "go" has made the katana: the scene starts its clock (spawning, attacks).
  virtual void startBattle() = 0;
  // The cash chance of a kill, in percent, for the slime's record.
  virtual double cashChance(const std::vector<std::string>& slime) const = 0;
  // A slime was killed (its body is off, its actions stopped, its name "dead"); `fields` is the
  // record it carried.
  virtual void onSlimeKilled(eng::Node& slime, const std::vector<std::string>& fields) {
    (void)slime;
    (void)fields;
  }
  // After an exchange that did not end the battle.
  virtual void afterExchange(eng::Node& attacker, eng::Vec2 worldPoint) {
    (void)attacker;
    (void)worldPoint;
  }
  // The repair offer of the end panel for this balance.
  virtual battle::RepairTerms repairTerms(int64_t kcoin) const = 0;
  // A continue after an advert: the scene restores what it keeps beside the katana.
  virtual void onContinueAfterAd() {}
  // The multiplier of the katana's, the flash's and the death's durations (the tower's f).
  virtual float timeFactor() const { return 1; }
  // The node slimes and the katana live in.
  virtual eng::Node& arena() { return *this; }

  // --- shared building blocks for the scenes ---
  // The pause or end panel: pauses the layer and the katana and builds the panel in the mode
  // the battle is in. Nothing once the scene is leaving.
  void createEndGame();
  // End mode (rather than pause) when the panel opens now.
  virtual bool battleLost() const;
  // The katana once "go" has made it; null before.
  eng::Button* katana() const { return katana_.node(); }
  bool battleStarted() const { return started_; }
  bool leaving() const { return leaving_; }
  // The top bar, the end layer, and the level and the critical values read from the store.
  void buildTopBar();
  // The katana choice panel (from firstCreate).
  void createChoseKata();
  // One exchange between a blade (the katana or a splash) and a slime, at a world point.
  void applyExchange(eng::Node& attacker, eng::Node& slime, eng::Vec2 worldPoint);
  // Leaves for the hub (slide in from the right, 1 s); nothing is saved here.
  void leaveToHub();
  // True while the battle runs: started, the panel closed, not leaving.
  bool fighting() const { return started_ && !endPanel_.isOpen() && !leaving_; }

  BattleRules rules_;
  BattleKatana katana_;
  BattleEarnings earnings_;
  int32_t skillPower_ = 0;  // 5 x the socketed gem's level (gate defence); 0: no splash

 private:
  void onKeyReleased(int keyCode) override;
  void goBattle();
  void killSlime(eng::Node& slime, const std::vector<std::string>& fields);
  void hitSlime(eng::Node& slime, const std::vector<std::string>& fields, int64_t damage,
                int64_t newHp, bool critical);
  // The wear, rising from under the HP label.
  void showWear(int64_t wear);
  // A label at `scale` that rises from `from` to `to` in the arena (FastCode::LBup), both moved
  // up past the rising labels it would cover.
  eng::LabelPtr riseLabel(const std::string& text, float size, eng::Color3 color, eng::Vec2 from,
                          eng::Vec2 to, const std::string& name, float scale = 1.0f);
  // The panel's buttons.
  void settleReturn(bool afterAd);
  void settleSell();
  void settleRepair();
  void continueBattle(bool afterAd);
  void pauseBattle();
  void resumeBattle();

  TopBar topBar_;
  KataChoicePanel choice_;
  EndPanel endPanel_;
  float critChance_ = 0;  // percent
  float critBonus_ = 0;
  bool started_ = false;
  bool leaving_ = false;
  // The rising labels made so far (gone ones dropped as new ones come), which a new label keeps
  // clear of: looking through every child of the arena would mean a crowd of slimes each time.
  std::vector<std::weak_ptr<eng::Node>> risingLabels_;
};
