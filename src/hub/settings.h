// The settings panel (slot 9): music and sound on or off, the maker's other games, the help
// pages, the gift code and the rating, and the flag that opens the language list.
#pragma once

#include "hub/hub_panel.h"

class FastCode;

namespace hub {

class Settings : public SlotPanel {
 public:
  Settings(HubPanelHost& host, eng::Store& store);
  // Built once a visit: later opens only show it, the icons as their own taps left them.
  void open() override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void build();
  void toggleMusic(eng::Button& button);
  void toggleSound(eng::Button& button);
  void moreGames();

  FastCode& fast_;
};

}  // namespace hub
