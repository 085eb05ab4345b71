// The rating prompt (slot 7), opened by itself on the hub build after every fifth katana, and
// rating the game from it or from the settings' like button: the store page opens, and a player
// who rates before the prompt ever showed gets coins.
#pragma once

#include "hub/hub_panel.h"

namespace hub {

class Rating : public SlotPanel {
 public:
  using SlotPanel::SlotPanel;
  // Rebuilt on every open.
  void open() override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void rateGame();
};

}  // namespace hub
