// The help pages ("laHelp", opened from the settings): five pictures, a tap turns to the next
// and the last one closes them.
#pragma once

#include "hub/hub_panel.h"

namespace hub {

class HelpPages : public LayerPanel {
 public:
  using LayerPanel::LayerPanel;
  // From the first page.
  void open() override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void nextHelpPage(eng::Button& page);
  // The words that go in the box of this page's picture, if it has one.
  void showNote(eng::Node& layer);

  int helpPage_ = 1;
};

}  // namespace hub
