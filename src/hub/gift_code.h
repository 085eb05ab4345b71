// The gift-code panel (slot 8, opened from the settings): a code typed in and redeemed once
// for coins; the result takes the title's place.
#pragma once

#include <string>

#include "hub/hub_panel.h"

namespace hub {

class GiftCode : public SlotPanel {
 public:
  using SlotPanel::SlotPanel;
  // Rebuilt on every open, which clears an earlier result.
  void open() override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void redeemGiftCode();
  // The one place the panel pays: the code's coins, the code marked used with them. Returns
  // the coins (0: no such code, below 0: used already).
  int payCode(const std::string& code);
};

}  // namespace hub
