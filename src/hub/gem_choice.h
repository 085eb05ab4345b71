// The gem panels: the gem choice (slot 6) of the free gems, browsed from the bag or opened from
// a katana's gem slot to socket one, and the detail of one gem ("laGemDetail", a layer of its
// own over the choice) with the socket button in the second case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/gem_grid.h"
#include "hub/hub_panel.h"

class GemDAO;

namespace hub {

class GemChoice : public SlotPanel {
 public:
  GemChoice(HubPanelHost& host, eng::Store& store);
  // Rebuilt on every open: for the selected katana, or browsing when none is selected.
  void open() override;
  // The detail of that gem; `kataKey` empty: browsing, no socket button.
  void openDetail(const std::string& kataKey, const std::string& gemId);
  bool owns(const eng::Node& node) const override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void addTop(bool browse);
  void addGrid(const std::vector<std::string>& ids, const std::vector<GemGroup>& groups);
  void addNoGem();
  void socketGem(const std::string& gemId);

  GemDAO& gems_;
  std::weak_ptr<eng::Node> detail_;  // the hub owns it
};

}  // namespace hub
