// Gem mining: a 30-second swipe game. Rows of stars appear one after another; stars swiped in
// row order build a combo; at the end the hits and the best combo give a chance of one gem.
// Each run costs a point of energy, which refills by one every five hours up to the maximum, or
// at once for a rewarded advert. Hits and the best combo add up over the runs of one visit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"

class FastCode;
class GemDAO;
class LanguageManager;

// Button tags of the scene and its layers.
enum GemTag : int {
  kGemBack = 0,        // to the hub
  kGemAdConfirm = 1,   // the advert offer's confirm
  kGemAddEnergy = 2,   // opens the advert offer
  kGemNothing = 3,
  kGemStart = 4,       // starts a run
  kGemClose = 5,       // closes the layer named like the button
  kGemHelp = 6,        // opens the help layer
};

// Node names scenarios and tests find.
namespace gemnames {
inline constexpr const char* kStart = "btStartt";
inline constexpr const char* kAddEnergy = "rf";
inline constexpr const char* kEnergy = "lbEnergy";
inline constexpr const char* kCountdown = "lbCountdown";
inline constexpr const char* kCombo = "lbCombo";
inline constexpr const char* kTimer = "lbTimer";
inline constexpr const char* kGemResult = "lbGemResult";
inline constexpr const char* kEndStats = "lbEndStats";
inline constexpr const char* kGemPicture = "spGemResult";
inline constexpr const char* kHelp = "laHelp";
inline constexpr const char* kEnd = "laEnd";
inline constexpr const char* kAdOffer = "laAdCf";
}  // namespace gemnames

class PlayGem : public SceneLayer {
 public:
  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayGem> create();
  std::string typeName() const override { return "PlayGem"; }
  bool init() override;
  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

  // --- energy (energy.cpp) ---
  // Recounts the energy from the store and the clock, shows it, and starts or stops the
  // countdown.
  void GetEcount();
  // One second of the countdown; a point at its end.
  void cdEnergy(float dt);
  // The advert offer's confirm: requests the advert and grants a point at once.
  void grantAdEnergy();

  // --- the run (run.cpp) ---
  // A start press: one point of energy for a 30-second run, or "Out of energy".
  void startRun();
  // One second of the run; the end of the run at 0.
  void startTimer(float dt);
  // Replaces the row by a new one.
  void createSpLine();

  // --- layers over the scene (help_layer.cpp, end_panel.cpp, ad_offer.cpp) ---
  void createLaHelp();
  void createLaEnd();
  void createLaAdCf();

  // What this visit has counted, for tests.
  bool playing() const { return playing_; }
  int combo() const { return combo_; }
  int hits() const { return hits_; }
  int bestCombo() const { return bestCombo_; }
  int energyShown() const { return energyShown_; }
  int64_t countdown() const { return countdown_; }
  int timeLeft() const { return timeLeft_; }
  const std::vector<eng::SpritePtr>& row() const { return row_; }

 protected:
  std::string backgroundPath() const override { return "img/bg/bgGem.jpg"; }
  void firstCreate() override;
  bool wantsTouches() const override { return true; }
  bool onTouchBegan(const eng::Touch& t) override;
  void onTouchMoved(const eng::Touch& t) override;
  void onTouchEnded(const eng::Touch& t) override;
  void onTouchCancelled(const eng::Touch& t) override;
  bool onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) override;

 private:
  void createStartButton();
  void createEnergyLabels();
  void showEnergyLabel();
  void showCountdown(bool shown);
  void showCountdownTime();
  void stopCountdown();
  void endRun();
  void addTouchPoint(eng::Vec2 at);
  void liftFinger();
  void settleLift();
  void clearRow();
  void hitStar(eng::Node& star);
  void showCombo();
  void goHub();

  FastCode* fast_ = nullptr;
  GemDAO* gem_ = nullptr;
  LanguageManager* lang_ = nullptr;

  eng::ButtonPtr btStart_, btAdd_;
  eng::LabelPtr lbEnergy_, lbCountdown_, lbCombo_, lbTimer_;

  int energyShown_ = 0;
  int64_t countdown_ = 0;  // seconds until the next point while below the maximum
  int timeLeft_ = 0;
  bool playing_ = false;
  int combo_ = 0;
  int hits_ = 0;        // over every run of this visit
  int bestCombo_ = 0;   // over every run of this visit
  int lastIndex_ = 0;   // the star hit last in this row
  std::vector<eng::SpritePtr> row_;
  uint64_t liftFrame_ = 0;  // the frame a finger was lifted in, until its rule is applied
  bool liftPending_ = false;
  bool leaving_ = false;
};
