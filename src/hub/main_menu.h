// The hub: the screen between the play modes. Rebuilt from the store on every entry and keeping
// nothing between visits. One class; each panel lives in its own source file (the sections
// below). Panels are built from the shared panel kit (app/panel_kit.h); every hub button reports
// to buttonPressed, which decides by its tag (hub/hub_tags.h); records are read by field name
// (data/records.h) and their rules live in KataDAO and GemDAO. Everything but the scene's own
// surface is private: tests reach the hub as a player does, through node names, the store and
// the input, as the scenarios do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"

namespace eng {
class Label;
class ScrollView;
class EditBox;
}  // namespace eng
class FastCode;
class KataDAO;
class QuestDAO;
class GemDAO;
class LanguageManager;

class MainMenu : public SceneLayer {
 public:
  // A new scene with a physics world holding one new hub (scenes::create builds it).
  static eng::ScenePtr createScene();
  static std::shared_ptr<MainMenu> create();
  std::string typeName() const override { return "MainMenu"; }
  bool init() override;

  // Every button of the hub and its panels reports here (but the quest claims, onbtPress): acts
  // when the finger lifts over the button, by the button's tag (hub::Tag, hub::UpgradeTag).
  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

  // The designs the collection walks, in its order: wood 1 to 28, then metal 1 to 115.
  static std::vector<std::string> libraryCatalogue();

 protected:
  std::string backgroundPath() const override { return "img/bg/bg1.png"; }
  void firstCreate() override;
  void onKeyReleased(int keyCode) override;

 private:
  // --- the hub itself (main_menu.cpp) ---
  void createMateTray();
  // Shows a balance on the coin or cash label, shrunk to end before the upgrades button.
  void setMoneyText(eng::Label& label, const std::string& text);
  // Closes the first open slot panel in its fixed order (the buttons of tag 10).
  void HideLa();
  // Hides one slot panel, with what closing it undoes (the material choice's picks, the
  // details' rename caption).
  void hideSlot(eng::Node& slot);
  // The back key: closes the panel the player sees on top, slot or not (see main_menu.cpp).
  void closeTopPanel();
  // The first-run help over the hub.
  void createFirstHelp();
  // A damaged save file was repaired at start: say so once a run (tap to close).
  void showStoreNotice();
  // The hub's room stretched under a panel's veil, for a panel that opens over another one:
  // what lies below stays hidden instead of showing through the veil.
  void coverPanelsBelow(eng::Node& panel);

  // --- the buttons' names under the mouse pointer (tooltips.cpp) ---
  void startTooltips();
  void updateTooltip(float dt);
  void showTooltip(const eng::Node& button);

  // --- dispatch (dispatch.cpp) ---
  // Opens the play mode of that mode button's tag (scenes::go).
  void goToMode(int tag);

  // --- katana shelf, details, selling (shelf.cpp) ---
  void createKataTray();
  void createlaDetails(const std::string& key);
  void sellKatas(float dt);
  void startRename(eng::Button* button);
  void confirmRename(eng::Button* button);
  void sellKata(const std::string& key, bool doubled);

  // --- forging material choice (material_choice.cpp) ---
  void createChoseMAte();
  void addMateUnit(eng::Button* icon);
  void goForge();
  // The name of the counter of the material at `index` (materials.h): "lb<index>".
  static std::string materialCounterName(int index);

  // --- collection (collection.cpp) ---
  void createlaLibary();
  void createlaKataImg(const std::string& path);

  // --- gem panels (gem_panels.cpp) ---
  void createlaChoseGem(const std::string& unused);
  void createlaAddGemDetail(const std::string& kataKey, const std::string& gemId);
  void socketGem(const std::string& gemId);

  // --- upgrades (upgrades.cpp) ---
  void createlaUpdate();
  void buyUpgrade(int tag);

  // --- quests (quests.cpp) ---
  void createQuestLa();
  // The callback of the quest claim buttons (their tag is the quest).
  void onbtPress(eng::Node* sender, eng::TouchEventType type);

  // --- daily login, update bonus, boost expiry (login_bonus.cpp) ---
  void checkLoginTime();
  void createLALoginBouns();
  void createUpdateBonusLa();
  int loginReward() const;
  void collectLoginReward();

  // --- settings, language, help, rating, gift codes (side_panels.cpp) ---
  void createlaSetting();
  void createLaLang();
  void createLaHelp();
  void createlaRate();
  void createLaGiftCode();
  void toggleMusic(eng::Button* button);
  void toggleSound(eng::Button* button);
  void rateGame();
  void moreGames();
  void switchLanguage(eng::Button* button);
  void redeemGiftCode();
  void nextHelpPage(eng::Button* page);

  // --- gem combining (gem_combine.cpp) ---
  void createLaCombineGem();
  void createLaNewGem(const std::string& gemId);
  void pickCombineGem(eng::Button* gem);
  void combinePickedGems(eng::Button* combine);

  // Hub state (one visit).
  std::vector<std::string> addedGems_;     // socketed gem ids ("klAddedGem")
  eng::NodePtr laChoseMate_, laSlot2_, laUpdate_, laDetail_, laLibary_, laChoseGem_, laRate_,
      laGiftCode_, laSetting_, laLang_;    // the ten panel slots
  int choseMateCount_ = 0;
  int helpPage_ = 1;
  int cashShown_ = 0;
  int pickCount_ = 0;
  std::shared_ptr<eng::ScrollView> kataShelf_;
  std::shared_ptr<eng::ScrollView> updateList_;
  float updateListY_ = 0;
  std::shared_ptr<eng::Label> lbCoin_, lbCash_;
  std::shared_ptr<eng::EditBox> renameBox_;
  std::string selectedKata_;
  std::vector<eng::Vec2> pickSpots_;
  std::vector<eng::NodePtr> pickList_;
  std::weak_ptr<eng::Node> tipButton_;  // the hub button the pointer rests on
  float tipRest_ = 0;                   // for how long
  eng::NodePtr tip_;                    // its name, once shown

  FastCode* fast_ = nullptr;
  KataDAO* kata_ = nullptr;
  QuestDAO* quest_ = nullptr;
  GemDAO* gem_ = nullptr;
  LanguageManager* lang_ = nullptr;

  // The panel slots, which no node name tells apart while they are unfilled ("111"): tests only.
  friend class MainMenuTestAccess;
};
