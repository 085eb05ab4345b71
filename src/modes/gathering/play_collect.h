// Gathering: materials pop up at random places in the forest (woods) or the mine (minerals) and
// the player taps them before they vanish. Each pick goes to the store at once: the kind's
// stock, the skill's experience and level, and the quest counter "qTotalMaterial". A bonus
// button now and then starts a quick burst of spawns.
//
// Files: play_collect.cpp (the screen, the buttons, the level label, leaving), material.cpp
// (spawning and picking a material), bonus.cpp (the bonus button and its burst),
// help_panel.cpp (the help), gathering_rules.h (the rules that need no screen).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"
#include "modes/gathering/gathering_rules.h"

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
  static constexpr const char* kHelpPanel = "laHelp";
  static constexpr const char* kBonusButton = "btBonus";
  static constexpr const char* kHelpButton = "btHow";
  static constexpr const char* kBackButton = "btBack";
  static constexpr const char* kPickLabel = "lbPick";
  // The bonus burst's spawn interval, seconds.
  static constexpr float kBurstInterval = 0.5f;

  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayCollect> create();
  std::string typeName() const override { return "PlayCollect"; }

  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

  // Timer callback: spawns one material and sets the next interval.
  void createMate(float dt);
  // The index in this ground's list of the kind to spawn: the rarest kind is tested first.
  int getRandomMate();
  // True when a uniform real in [0, 100) is below percent.
  bool getranDom(float percent);
  // Timer callback: spawns the bonus button.
  void showAdBt(float dt);
  // Shows the skill from the store; drops the hint on the third pick of the visit.
  void updateLB();
  // Opens the help panel over everything.
  void createLaHelp();

  gathering::Ground ground() const { return ground_; }
  // Quick spawns left in the running bonus burst.
  int bonusCount() const { return bonusCount_; }

 protected:
  std::string backgroundPath() const override;
  void firstCreate() override;
  void onKeyReleased(int keyCode) override;

 private:
  void pickMate(eng::Button& mate);
  void startBonus(eng::Button& bonus);
  // (Re)starts the spawn timer: the next spawn comes `seconds` from now.
  void restartSpawnTimer(float seconds);
  void goBack();
  // A picture button of this scene that grows from 0.01 to `width` wide in 0.5 s at a random
  // place, waits 1 to 3 s and removes itself.
  eng::ButtonPtr popUp(const std::string& picture, int tag, const std::string& name, float width);
  std::string levelText() const;

  gathering::Ground ground_ = gathering::Ground::Forest;
  std::vector<const Material*> mates_;  // the kinds that pop up here, in table order
  eng::LabelPtr lbLevel_;
  int bonusCount_ = 0;
  int pickCount_ = 0;
};
