// The settings panel (slot 9): music and sound on or off and their volumes, full screen, quit,
// the maker's other games, the help pages, the gift code and the rating, and the flag that
// opens the language list.
#pragma once

#include <vector>
#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "hub/hub_panel.h"

class FastCode;

namespace hub {

class Settings : public SlotPanel {
 public:
  // A press of a volume's button (or Left / Right on its bar) moves it by this many percent.
  static constexpr int kVolumeStep = 10;

  Settings(HubPanelHost& host, eng::Store& store);
  // Built once a visit: later opens only show it, the icons as their own taps left them.
  void open() override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  // One volume: its bar (which takes Left and Right while focused), its cells and its number.
  struct VolumeRow {
    eng::ButtonPtr bar;
    std::vector<eng::SpritePtr> cells;
    eng::LabelPtr number;
  };
  void build();
  void buildVolume(VolumeRow& row, bool music, float y);
  void buildWindowButtons();
  void stepVolume(bool music, int steps);
  void showVolume(const VolumeRow& row, int percent);
  void showFullScreen();
  void toggleMusic(eng::Button& button);
  void toggleSound(eng::Button& button);
  void moreGames();

  FastCode& fast_;
  VolumeRow music_, sound_;
  eng::LabelPtr fullScreenCaption_;
};

}  // namespace hub
