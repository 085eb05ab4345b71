// The forge: the chosen materials become one katana. The units are taken as the scene opens and
// give the forge its power and pointer speed; then a pointer sweeps along a glowing bar and the
// player taps the bar (or presses Space or Enter) when the pointer is over the mark. Hits widen
// the bar, and once it spans 80% of the screen the result panel draws the katana's design,
// makes the katana and offers keep, sell or sell for double.
//
// Files: play_craft.cpp (the scene, its buttons and keys), board.cpp (the board and the opening),
// timing_game.cpp (the sweep, the judgement, the end), pause_panel.cpp (pause and help),
// result_panel.cpp (the design draw, the katana, keep and sell).
#pragma once

#include <memory>
#include <string>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "modes/forge/forge_rules.h"

// Node names the scenarios and tests find the forge's parts by.
namespace forge::names {
inline constexpr const char* kBar = "btBar";
inline constexpr const char* kPointer = "spPointer";
inline constexpr const char* kMark = "spMark";
inline constexpr const char* kStatus = "lbStatus";
inline constexpr const char* kPauseButton = "btPause";
inline constexpr const char* kHelpButton = "btHelp";
inline constexpr const char* kAnvil = "spAnvil";
inline constexpr const char* kSun = "fxSun";
inline constexpr const char* kFlyingUnit = "spUnit";  // a unit flying into the bar
inline constexpr const char* kPauseUnfilled = "aa";   // the pause panel before its first use
inline constexpr const char* kPause = "wqe";          // and after
inline constexpr const char* kPauseTitle = "lbPause";
inline constexpr const char* kPauseWarning = "lbReturnW";
inline constexpr const char* kHelp = "laHelp";        // the help panel and its picture
inline constexpr const char* kResult = "laResult";
inline constexpr const char* kDesign = "spKata";      // the design on the result panel
inline constexpr const char* kKatanaText = "lbKata";  // its number, HP and damage
inline constexpr const char* kNew = "lbNew";
inline constexpr const char* kPrice = "lbPrice";
inline constexpr const char* kPriceX2 = "lbPriceX2";
inline constexpr const char* kSellX2 = "btSellX2";
}  // namespace forge::names

class PlayCraft : public SceneLayer {
 public:
  // The buttons' tags.
  enum Tag {
    kTagReturn = 0,    // pause panel: back to the hub, the materials lost
    kTagBar = 1,       // a tap of the timing game
    kTagPause = 2,
    kTagKeep = 3,      // result panel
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

  // One forge's numbers: the power (the final power once the game has ended), the speed and
  // the counts. Read-only.
  struct ForgeState {
    float power = 0;
    float rarity = 0;
    bool metal = false;
    int speed = 100;
    int perfect = 0, good = 0, miss = 0;
    bool newDesign = false;
  };
  const ForgeState& forgeState() const { return state_; }

 protected:
  std::string backgroundPath() const override { return "img/bg/bg5.png"; }
  void firstCreate() override;
  void onKeyPressed(int keyCode) override;  // Space and Enter tap the bar; the back key does nothing
  bool takesActionKeys() const override { return boardTakesTaps(); }  // not under a panel

 private:
  // --- board.cpp ---
  void buildBoard();
  // A unit's picture flying from the top of the screen into the bar.
  void flyIn(const Material& unit, int position);
  // The sun over the bar, the bar, then pointer, mark and status, then the first sweep.
  void scheduleReveal();

  // --- timing_game.cpp ---
  void StartMove(float dt);
  void setPointPos();
  // A tap of the bar (or Space / Enter): the spark and the clang, the judgement, a new mark.
  void tapBar();
  void checkMiss();
  void endGame();
  // The timing game takes taps: the bar is shown, nothing covers it and the forge goes on.
  bool boardTakesTaps() const;
  float barWidth() const;
  float barLeft() const;
  float barRight() const;
  eng::Vec2 barCentre() const;

  // --- pause_panel.cpp ---
  void pauseForge();
  void continueForge();
  void createPauseLA();
  void createLaHelp();

  // --- result_panel.cpp ---
  void createEndLA();
  std::string getRdKata();
  void sellKatana(bool doubled);

  // --- play_craft.cpp ---
  // Stops (or restarts) the layer's timers and every board node's actions and effects.
  void freezeBoard(bool frozen);
  // The "img/icon/btBt1.png" button of the pause and result panels, 12% of H tall, bottom
  // centre at (x, 0.2 H), with `text` in white, size 20, centred on it.
  eng::ButtonPtr addPanelButton(eng::Node& panel, int tag, float x, const std::string& text);
  // Once: the hub slides in from the left in 1 s.
  void goHub();

  ForgeState state_;
  eng::ButtonPtr bar_;
  eng::SpritePtr pointer_, mark_;
  eng::LabelPtr status_;
  eng::NodePtr pausePanel_;
  std::string kataKey_;  // the katana this forge made; empty before the end or if none was made
  bool ended_ = false;    // the timing game is over: the result panel is up
  bool resultArmed_ = false;  // the result's buttons act (not in the first moments of the panel)
  bool leaving_ = false;  // the hub is on its way; nothing acts any more
};
