// The settings panel (slot 9): music and sound on or off and their volumes, full screen, quit,
// the maker's other games, the help pages, the gift code and the rating, and the flag that
// opens the language list.
#pragma once

#include <memory>
#include <vector>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "hub/hub_panel.h"
#include "hub/tooltips.h"

class FastCode;

namespace hub {

class Settings : public SlotPanel {
 public:
  // A press of a volume's button (or Left / Right on its bar) moves it by this many percent.
  static constexpr int kVolumeStep = 10;

  Settings(HubPanelHost& host, eng::Store& store);
  // Built once a visit: later opens only show it, the icons as their own taps left them. The
  // icons tell their names by tooltips under a mouse and by captions on a touch screen.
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
  // An icon of the two rows, with its name as a tooltip and as a caption under it.
  eng::ButtonPtr addIcon(const std::string& picture, int tag, eng::Vec2 at, const char* name,
                         const char* tipKey);
  // Each caption under its icon, clear of what lies below and beside it, shrunk to that room.
  void placeIconCaptions();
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
  std::vector<Tooltips::Tip> tipKeys_;
  std::unique_ptr<Tooltips> tips_;
  // The icons' captions, shown on a touch screen only.
  struct IconCaption {
    eng::LabelPtr label;
    eng::ButtonPtr icon;
  };
  std::vector<IconCaption> iconCaptions_;
};

}  // namespace hub
