// The one-time update bonus ("laBonus"), for a save from before the update: cash, coins and
// gems by the katanas forged and the adverts watched, paid in full as the panel shows.
#pragma once

#include "hub/hub_panel.h"

namespace hub {

class UpdateBonus : public LayerPanel {
 public:
  using LayerPanel::LayerPanel;
  // Shows the panel and pays the bonus (the hub writes that it was paid in the same batch).
  void open() override;

 private:
  // The one place the panel pays: the cash and the coins.
  void payMoney();
  void drawGems(int katanaShare, int advertShare);
};

}  // namespace hub
