// Gem mining: a 30-second swipe game. Rows of stars appear one after another; stars swiped in
// row order build a combo; at the end the hits and the best combo give a chance of one gem.
// Each run costs a point of energy, which refills by one every five hours up to the maximum, or
// at once for a rewarded advert. Hits and the best combo add up over the runs of one visit.
//
// Files: play_gem.* (the scene: the start button, the mine, the buttons, touches and contacts),
// energy_meter.* (the energy and its countdown), swipe_run.* (a run), mine_bodies.* (stars and
// touch points), end_panel.*, ad_offer.*, help_panel.*, gem_rules.* (the numbers and the row
// draw), gem_names.h (tags and node names).
#pragma once

#include <memory>
#include <string>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "modes/gem/energy_meter.h"
#include "modes/gem/gem_names.h"
#include "modes/gem/swipe_cursor.h"
#include "modes/gem/swipe_run.h"

class PlayGem : public SceneLayer {
 public:
  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayGem> create();
  std::string typeName() const override { return "PlayGem"; }
  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

 protected:
  std::string backgroundPath() const override { return "img/bg/bgGem.jpg"; }
  void firstCreate() override;
  bool wantsTouches() const override { return true; }
  bool onTouchBegan(const eng::Touch& t) override;
  void onTouchMoved(const eng::Touch& t) override;
  void onTouchEnded(const eng::Touch& t) override;
  void onTouchCancelled(const eng::Touch& t) override;
  bool onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) override;
  // During a run the arrows and Enter / A draw with the swipe cursor instead of the focus.
  bool takesArrows() const override { return run_.playing(); }
  bool takesActionKeys() const override { return run_.playing(); }

 private:
  void createStartButton();
  // A start press: one point of energy for a 30-second run, or "Out of energy".
  void startRun();
  // The advert offer's confirm: requests the advert and grants a point at once (once per offer).
  void grantAdEnergy();
  void endRun();
  // The start button back in sight, when the end panel closes.
  void showStart();
  void goHub();

  EnergyMeter energy_;
  SwipeRun run_;
  SwipeCursor cursor_;
  eng::ButtonPtr btStart_;
  bool leaving_ = false;
};
