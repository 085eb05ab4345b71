// The notice of a damaged save repaired at start ("laNotice"): what was moved aside and which
// backup came back, once a run; a tap closes it.
#pragma once

#include <string>

#include "hub/hub_panel.h"

namespace hub {

class StoreNotice : public LayerPanel {
 public:
  using LayerPanel::LayerPanel;
  // Shows the store's start-up notice, if it has one not shown yet.
  void open() override;
};

}  // namespace hub
