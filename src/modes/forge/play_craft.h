// The forge: the chosen materials become one katana. The units are taken as the scene opens and
// give the forge its power and pointer speed; then a pointer sweeps along a glowing bar and the
// player taps the bar (or presses Space or Enter) when the pointer is over the mark. Hits widen
// the bar, and once it spans 80% of the screen the result panel draws the katana's design,
// makes the katana and offers keep, sell or sell for double.
//
// Files: play_craft.* (the scene: its opening, its buttons and keys, pause and the end, the way
// out), forge_board.* (buttons, anvil, the units flying in), timing_bar.* (the timing game),
// pause_panel.*, help_panel.*, result_panel.* (the design draw, the katana, keep and sell),
// forge_rules.* (the numbers and the design draw), forge_names.h (node names).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "modes/forge/forge_names.h"
#include "modes/forge/forge_rules.h"
#include "modes/forge/pause_panel.h"
#include "modes/forge/result_panel.h"
#include "modes/forge/timing_bar.h"

class PlayCraft : public SceneLayer {
 public:
  // The buttons' tags.
  enum Tag {
    kTagReturn = 0,  // pause panel: back to the hub, the materials lost
    kTagBar = 1,     // a tap of the timing game
    kTagPause = 2,
    kTagKeep = 3,  // result panel
    kTagSell = 4,
    kTagSellX2 = 5,    // after a rewarded advert; disabled offline
    kTagContinue = 6,  // pause panel
    kTagHelp = 8,
    kTagHelpPicture = 9,
  };

  // One forge, one scene: a physics scene holding a new PlayCraft.
  static eng::ScenePtr createScene();
  static std::shared_ptr<PlayCraft> create();
  std::string typeName() const override { return "PlayCraft"; }

  // Every button of the forge and its panels; acts when the finger goes down.
  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

 protected:
  std::string backgroundPath() const override { return "img/bg/bg5.png"; }
  void firstCreate() override;
  void onKeyPressed(
      int keyCode) override;  // Space and Enter tap the bar; the back key does nothing
  void onKeyReleased(int keyCode) override;  // Start / Pause: the pause panel, and back from it
  bool takesActionKeys() const override { return boardTakesTaps(); }  // not under a panel

 private:
  // The bar, then pointer, mark and status, then the first sweep.
  void scheduleReveal();
  // A tap of the bar (or Space / Enter) while the game takes taps.
  void tapBar();
  // The timing game takes taps: the bar is shown, nothing covers it and the forge goes on.
  bool boardTakesTaps() const;
  void endGame();
  void pauseForge();
  void continueForge();
  // Stops (or restarts) the layer's timers and every board node's actions and effects; hides
  // (and shows again) what would stand over the panel that froze it.
  void freezeBoard(bool frozen);
  // The "img/icon/btBt1.png" button of the pause and result panels, 12% of H tall, bottom
  // centre at (x, 0.2 H), with `text` in white, size 20, centred on it.
  eng::ButtonPtr addPanelButton(eng::Node& panel, int tag, float x, const std::string& text);
  // Once: the hub slides in from the left in 1 s.
  void goHub();

  forge::ForgeState state_;
  TimingBar bar_;
  ForgePausePanel pausePanel_;
  ResultPanel result_;
  std::vector<std::weak_ptr<eng::Node>> hiddenWhileFrozen_;
  bool ended_ = false;    // the timing game is over: the result panel is up
  bool leaving_ = false;  // the hub is on its way; nothing acts any more
};
