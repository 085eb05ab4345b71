// What gate defence and the tower share: the top bar, the katana choice panel, the battle's copy
// of the chosen katana, the exchange between a blade and a slime with its rewards and labels,
// and the pause / end panel that settles the battle. A scene derives from BattleLayer, passes
// its BattleRules (the values in which the two modes differ) and overrides the few hooks where
// a difference is behaviour rather than a value.
//
// Once the scene starts leaving (a settlement or the back key), or while the panel is open, no
// exchange, kill or settlement happens any more: each press settles at most once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "modes/battle/battle_rules.h"

class FastCode;
class LanguageManager;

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

  bool init() override;
  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

  // The katana choice panel (from firstCreate).
  void createChoseKata();
  // The pause or end panel: pauses the layer and the katana and builds the panel in the mode
  // the battle is in. Nothing once the scene is leaving.
  void createEndGame();
  // End of a slime's hit flash: its body touches again.
  void enablePhysic(eng::Node& node);

  // --- the battle's state, read by tests and tools ---
  const std::vector<std::string>& kataCopy() const { return kata_; }
  const std::string& chosenKey() const { return chosenKey_; }
  int32_t coinsEarned() const { return coinsEarned_; }
  int32_t level() const { return level_; }
  bool battleStarted() const { return started_; }
  bool panelOpen() const { return panelOpen_; }
  bool leaving() const { return leaving_; }
  // End mode (rather than pause) when the panel opens now.
  virtual bool battleLost() const;
  eng::Node* katana() const { return katana_.get(); }

  // Node names the scenarios read.
  static constexpr const char* kKatanaName = "btMainKata";
  static constexpr const char* kHpLabel = "lbHp";
  static constexpr const char* kCoinLabel = "lbCoinEarned";
  static constexpr const char* kLevelLabel = "lbLevel";
  static constexpr const char* kKataDetails = "lbKata";
  static constexpr const char* kChoicePanel = "laChoseKata";
  static constexpr const char* kKataList = "111";
  static constexpr const char* kSelectFrame = "btSelect";
  static constexpr const char* kGoButton = "btGo";
  static constexpr const char* kEndLayer = "laEnd";
  static constexpr const char* kEndTitle = "lbEndTitle";
  static constexpr const char* kEndLeft = "btEndLeft";
  static constexpr const char* kEndLeftValue = "lbEndLeftValue";
  static constexpr const char* kEndMiddle = "btEndMiddle";
  static constexpr const char* kEndMiddleValue = "lbEndMiddleValue";
  static constexpr const char* kEndRight = "btEndRight";
  static constexpr const char* kEndStats = "lbEndStats";
  static constexpr const char* kNoAd = "NoAd";  // pause mode's continue
  static constexpr const char* kAd = "ad";      // pause mode's return after an advert
  static constexpr const char* kDead = "dead";  // a slime that died or left
  static constexpr const char* kDamageLabel = "lbHit";
  static constexpr const char* kWearLabel = "lbWear";
  static constexpr const char* kCoinUpLabel = "lbCoinUp";
  static constexpr const char* kCashUpLabel = "lbCashUp";

 protected:
  explicit BattleLayer(BattleRules rules) : rules_(rules) {}

  // --- what a scene adds ---
  // The scene's own buttons (tags the shared ones do not use).
  virtual void sceneButton(int tag, eng::Button& button) { (void)tag; (void)button; }
  // Where the scene puts its katana on "go".
  struct KatanaPlacement {
    float width;      // displayed width as a share of the visible width
    eng::Vec2 anchor;
    eng::Vec2 position;
    int tag;
    float rotation;   // degrees clockwise
  };
  virtual KatanaPlacement katanaPlacement() const = 0;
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
  virtual void afterExchange(eng::Node& attacker, eng::Vec2 worldPoint) { (void)attacker; (void)worldPoint; }
  // The repair offer of the end panel for this balance.
  struct RepairTerms {
    double value = 0;      // the left value shown: coins gained (>= 0) or paid (< 0)
    bool affordable = true;
    int32_t balance = 0;   // "kcoin" after the repair
  };
  virtual RepairTerms repairTerms(int32_t kcoin) const = 0;
  // A continue after an advert: the scene restores what it keeps beside the katana.
  virtual void onContinueAfterAd() {}
  // The multiplier of the katana's, the flash's and the death's durations (the tower's f).
  virtual float timeFactor() const { return 1; }
  // The node slimes and the katana live in.
  virtual eng::Node& arena() { return *this; }

  // --- shared building blocks for the scenes ---
  // The back button and its caption, the HP label, the coin counter with its coin, the level
  // label; the end layer; the level and the critical values read from the store.
  void buildTopBar();
  // A slime's physics circle (0.45 x its picture width) and the attacker's box shape share one
  // material; both report every contact.
  static void giveCircleBody(eng::Node& node);
  static void giveBoxBody(eng::Node& node, float widthShare, float heightShare);
  // One exchange between a blade (the katana or a splash) and a slime, at a world point.
  void applyExchange(eng::Node& attacker, eng::Node& slime, eng::Vec2 worldPoint);
  // Leaves for the hub (slide in from the right, 1 s); nothing is saved here.
  void leaveToHub();
  // True while the battle runs: started, the panel closed, not leaving.
  bool fighting() const { return started_ && !panelOpen_ && !leaving_; }
  // "%s : %d" with "level", or the language's "lvN" ("Level : %d") after a boss.
  void showLevel(bool afterBoss);
  // The battle copy's field as text ("" when the record is short) and as a number.
  std::string field(size_t index) const;
  int32_t fieldNumber(size_t index) const;
  // A label that rises from `from` to `to` in the arena (FastCode::LBup).
  eng::LabelPtr riseLabel(const std::string& text, float size, eng::Color3 color, eng::Vec2 from,
                          eng::Vec2 to, const std::string& name);

  BattleRules rules_;
  FastCode* fast_ = nullptr;
  LanguageManager* lang_ = nullptr;

  std::vector<std::string> kata_;  // the battle's copy of the katana record
  std::string chosenKey_;
  int32_t level_ = 1;
  int32_t coinsEarned_ = 0;
  float critChance_ = 0;  // percent
  float critBonus_ = 0;
  int32_t skillPower_ = 0;  // 5 x the socketed gem's level (gate defence); 0: no splash

  eng::ButtonPtr katana_;
  eng::LabelPtr lbHp_, lbCoin_, lbLevel_, lbKata_;
  eng::SpritePtr coinIcon_;
  eng::NodePtr choicePanel_, endLayer_;
  eng::ButtonPtr backButton_;
  eng::SpritePtr selectFrame_;

 private:
  void onKeyReleased(int keyCode) override;
  void chooseKata(const std::string& key, const eng::Node& row);
  void showKataDetails(const std::string& key);
  void goBattle();
  void makeKatana(const KatanaPlacement& at);
  void showKataHp();
  void fitHpLabel();
  // The coin counter shows `coins`, shrunk to the room between it and the screen's right edge.
  void showCoins(int32_t coins);
  void killSlime(eng::Node& slime, const std::vector<std::string>& fields);
  void hitSlime(eng::Node& slime, const std::vector<std::string>& fields, int32_t damage,
                int32_t newHp, bool critical);
  // The panel's buttons.
  void settleReturn(bool afterAd);
  void settleSell();
  void settleRepair();
  void continueBattle(bool afterAd);
  void pauseBattle();
  void resumeBattle();
  void buildEndPanel(bool endMode);

  bool started_ = false;
  bool panelOpen_ = false;
  bool endMode_ = false;  // the open panel is the end panel (not the pause panel)
  bool leaving_ = false;
};
