// The daily login reward ("laLoginB"): a new day counted at the hub's build offers the day's
// cash, which stays due until its one button (or the back key) collects it.
#pragma once

#include "hub/hub_panel.h"

namespace hub {

class LoginReward : public LayerPanel {
 public:
  using LayerPanel::LayerPanel;
  // At every hub build: counts a new day (the streak, the total) and makes its reward due.
  // True when a reward is due, a new day's or one an earlier start left uncollected: the hub
  // then opens the panel.
  bool countDay();
  // Shows the reward due.
  void open() override;
  // The back key collects, as the panel's one button does.
  void back(eng::Node& layer) override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  int64_t loginReward() const;
  // The one place the panel pays: what was offered, once.
  void collectLoginReward();
};

}  // namespace hub
