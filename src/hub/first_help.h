// The first-run help ("laHelp") over the hub of a new player; a tap anywhere closes it.
#pragma once

#include "hub/hub_panel.h"

namespace hub {

class FirstHelp : public LayerPanel {
 public:
  using LayerPanel::LayerPanel;
  void open() override;
};

}  // namespace hub
