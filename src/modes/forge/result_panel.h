// The forge's result: the design draw, the collection and the katana itself, settled together
// as the panel opens (leaving the game now keeps the katana), then the panel with its number,
// HP, damage and sale prices and the keep / sell / sell-for-double buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/button.h"
#include "modes/forge/forge_rules.h"

class SceneLayer;

class ResultPanel {
 public:
  using ButtonMaker = std::function<eng::ButtonPtr(eng::Node&, int, float, const std::string&)>;
  struct Tags {
    int keep, sell, sellX2;
  };

  // Draws the design for `state` (its newDesign set), makes the katana and shows the panel.
  void open(SceneLayer& layer, forge::ForgeState& state, const Tags& tags,
            const ButtonMaker& addButton);
  // The buttons act once the panel has stood for a moment (taps meant for the bar must not sell).
  bool armed() const { return armed_; }
  // Sells the katana this forge made, once (double after a rewarded advert); false when there
  // is nothing to sell or the buttons do not act yet.
  bool sell(SceneLayer& layer, bool doubled);

 private:
  std::string drawDesign(forge::ForgeState& state);

  std::string kataKey_;  // the katana this forge made; empty if none was made, or once sold
  bool armed_ = false;
};
