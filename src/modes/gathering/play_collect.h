// Gathering: materials pop up at random places in the forest (woods) or the mine (minerals) and
// the player taps them before they vanish. Each pick goes to the store at once: the kind's
// stock, the skill's experience and level, and the quest counter "qTotalMaterial". A bonus
// button now and then starts a quick burst of spawns.
//
// Files: play_collect.* (the screen, the timers, the bonus and its burst, the buttons, the level
// label, leaving), material_pops.* (spawning and picking a material), help_panel.* (the help),
// gathering_rules.* (the rules that need no screen).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"
#include "modes/gathering/gathering_rules.h"
#include "modes/gathering/help_panel.h"
#include "modes/gathering/material_pops.h"

class PlayCollect : public SceneLayer {
 public:
  // The buttons' tags.
  enum Tag {
    kTagBack = 0,
    kTagMate = 1,
    kTagBonus = 2,
    kTagHelpPicture = 3,
    kTagHelp = 4,
  };
  // Node names scenarios and tests find (a material's button is named after its kind).
  static constexpr const char* kLevelLabel = "lbLevel";
  static constexpr const char* kHint = "lbHow";
  static constexpr const char* kHelpPanel = gatherhelp::kPanel;
  static constexpr const char* kBonusButton = "btBonus";
  static constexpr const char* kHelpButton = "btHow";
  static constexpr const char* kBackButton = "btBack";
  static constexpr const char* kPickLabel = MaterialPops::kPickLabel;
  // The bonus burst's spawn interval, seconds.
  static constexpr float kBurstInterval = 0.5f;

  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayCollect> create();
  std::string typeName() const override { return "PlayCollect"; }

  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

 protected:
  std::string backgroundPath() const override;
  void firstCreate() override;
  void onKeyReleased(int keyCode) override;

 private:
  // Timer callback: spawns one material and sets the next interval.
  void createMate(float dt);
  // Timer callback: spawns the bonus button.
  void showAdBt(float dt);
  // Shows the skill from the store; drops the hint on the third pick of the visit.
  void updateLB();
  // Opens the help panel over everything.
  void createLaHelp();
  void startBonus(eng::Button& bonus);
  // (Re)starts the spawn timer: the next spawn comes `seconds` from now.
  void restartSpawnTimer(float seconds);
  void goBack();
  std::string levelText() const;

  gathering::Ground ground_ = gathering::Ground::Forest;
  MaterialPops mates_;
  eng::LabelPtr lbLevel_;
  int bonusCount_ = 0;  // quick spawns left in the running bonus burst
  int pickCount_ = 0;
};
