// The upgrades panel (slot 3): ten permanent levels bought with coins or cash. Each purchase
// pays, raises its level by one and rebuilds the list where the player left it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "hub/hub_panel.h"

namespace eng {
class ScrollView;
}

namespace hub {

class Upgrades : public SlotPanel {
 public:
  using SlotPanel::SlotPanel;
  // Rebuilt on every open from the stored levels and balance.
  void open() override;
  // The list made again, scrolled where it was.
  void refresh() override;
  // The buy buttons, all named kUpgradeButtonName, whatever their tag.
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void addRow(eng::Node& content, size_t row, float y);
  // Pays the next level from the purse, in the row's currency, and raises it.
  void buyUpgrade(int tag);

  std::shared_ptr<eng::ScrollView> updateList_;
  // Where the list was scrolled at the last purchase, kept through its rebuilds; none before.
  std::optional<float> updateListY_;
};

}  // namespace hub
