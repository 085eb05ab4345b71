// Gem combining ("laCombineGem", a layer over the gem choice): the grid of free gems, up to
// five picks shown on the pyramid of spots, the combination with its short animation, and then
// the panel of the new gem ("laNewGem").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/hub_panel.h"

class GemDAO;

namespace hub {

struct GemGroup;

class GemCombine : public LayerPanel {
 public:
  // `choice` is the gem choice it opens over, closed once a combination is done.
  GemCombine(HubPanelHost& host, eng::Store& store, HubPanel& choice);
  // A new panel with nothing picked.
  void open() override;
  // The panel of the gem that a combination made.
  void openNewGem(const std::string& gemId);
  bool owns(const eng::Node& node) const override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void addGrid(eng::Node& layer, const std::vector<std::string>& ids,
               const std::vector<GemGroup>& groups);
  void addForge(eng::Node& layer);
  void pickCombineGem(eng::Button& gem);
  void combinePickedGems(eng::Button& combine);

  GemDAO& gems_;
  HubPanel& choice_;
  int pickCount_ = 0;
  std::vector<eng::NodePtr> pickList_;  // the markers on the spots, in picking order
  std::weak_ptr<eng::Node> newGem_;     // the hub owns it
};

}  // namespace hub
