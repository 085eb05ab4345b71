// The hub: the screen between the play modes, rebuilt from the store on every entry and keeping
// nothing between visits. MainMenu keeps the room (its background, menu buttons and money), the
// two trays (materials, katana shelf), the doors into the modes and the order of panels: which
// one is on top, which the back key closes, the ten slots' fixed closing order. Each panel is a
// class of its own in src/hub (hub_panel.h), opened by the entry points below and handed the
// presses of its own buttons; panels reach the hub only through HubPanelHost. Tests reach the
// hub as a player does, through node names, the store and the input, as the scenarios do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_layer.h"
#include "engine/button.h"
#include "engine/label.h"
#include "hub/hub_panel_host.h"
#include "i18n/language_manager.h"

namespace eng {
class ScrollView;
}
namespace hub {
struct PanelSet;
}

class MainMenu : public SceneLayer, private hub::HubPanelHost {
 public:
  // A new scene with a physics world holding one new hub (scenes::create builds it).
  static eng::ScenePtr createScene();
  static std::shared_ptr<MainMenu> create();
  MainMenu();
  ~MainMenu() override;
  std::string typeName() const override { return "MainMenu"; }

  // Every button of the hub and of its panels reports here (but the quest claims): acts when
  // the finger lifts over the button, by its tag (hub::Tag; upgrade buttons, named
  // hub::kUpgradeButtonName, by hub::UpgradeTag). A panel's own buttons go to that panel.
  void buttonPressed(eng::Node* sender, eng::TouchEventType type) override;

 protected:
  std::string backgroundPath() const override { return "img/bg/bg1.png"; }
  void firstCreate() override;
  void onKeyReleased(int keyCode) override;

 private:
  // --- the room and its trays (main_menu.cpp, shelf.cpp) ---
  void createMenuButtons();
  void createMoneyLabels();
  void createMateTray();
  void createKataTray();
  // Shows a balance on the coin or cash label, shrunk to end before the upgrades button.
  void setMoneyText(eng::Label& label, const LanguageManager::NumberTexts& text);
  // The balances as the labels show them (compact above seven digits) and in full.
  LanguageManager::NumberTexts coinText() const;
  LanguageManager::NumberTexts cashText() const;
  // The panels that may open by themselves as the hub is built, in their order.
  void showArrivalPanels();
  // The daily login reward and the expiry of the double-speed boost.
  void checkLoginTime();

  // --- the order of panels (panel_order.cpp) ---
  // The ten slots, made hidden and unfilled ("111") in the order and at the depths the hub
  // always had, each handed to its panel; the first-run checks come between them.
  void createSlots();
  // Closes the first open slot panel in the slots' fixed order (the buttons of tag 10).
  void HideLa();
  // The back key: closes the panel the player sees on top, slot or not.
  void closeTopPanel();
  bool isSlot(const eng::Node& node) const;
  // The panels that opened by themselves as the hub was built (the rating prompt, the update
  // bonus, the login reward, the store's notice) each bring a veil: only the one on top shows,
  // the others wait hidden and come up one by one, the next highest first, as it closes.
  void queueArrivals();
  void showNextArrival();

  // --- the doors and the panels' entry points (dispatch.cpp) ---
  // The mode doors (forest, mine, gem mining, gate, tower) and their locks; false for any
  // other tag.
  bool enterDoor(int tag);
  // The buttons that open a panel; false for any other.
  bool openPanelOf(const eng::Button& button);
  void createChoseMAte();
  void createlaDetails(const std::string& key);
  void createlaLibary();
  void createlaKataImg(const std::string& path);
  void createlaChoseGem(const std::string& unused);
  void createlaAddGemDetail(const std::string& kataKey, const std::string& gemId);
  void createLaCombineGem();
  void createlaUpdate();
  void createQuestLa();
  void createLALoginBouns();
  void createUpdateBonusLa();
  void createlaSetting();
  void createLaLang();
  void createLaHelp();
  void createlaRate();
  void createLaGiftCode();
  void createFirstHelp();
  void showStoreNotice();

  // --- what the panels may ask (HubPanelHost) ---
  SceneLayer& scene() override { return *this; }
  void refreshMoney() override;
  void rebuildShelf() override { createKataTray(); }
  void closeTopSlot() override { HideLa(); }
  void openDetails(const std::string& kataKey) override { createlaDetails(kataKey); }
  const std::string& selectedKata() const override { return selectedKata_; }
  void coverRoom(eng::Node& panel) override;
  void goToMode(int tag) override;

  std::unique_ptr<hub::PanelSet> panels_;
  std::shared_ptr<eng::ScrollView> kataShelf_;
  std::shared_ptr<eng::Label> lbCoin_, lbCash_;
  std::string selectedKata_;   // set when the shelf opens a katana's details, cleared by the bag
  eng::NodePtr arrivalShown_;  // the arrival panel in sight
  std::vector<std::weak_ptr<eng::Node>> arrivals_;  // those waiting, the next to show first
};
