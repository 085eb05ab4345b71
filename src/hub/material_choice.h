// The material choice before a forge (slot 1): the owned kinds in a grid, one unit a tap up to
// the material-slot upgrade, handed to the forge in "klistCraftMate" (the stock is the forge's
// to take).
#pragma once

#include <string>

#include "hub/hub_panel.h"

namespace hub {

class MaterialChoice : public SlotPanel {
 public:
  using SlotPanel::SlotPanel;
  // Built once a visit; later opens show it with the units chosen so far.
  void open() override;
  // Forgets the units chosen: the counters show 0 and "klistCraftMate" is emptied.
  void close() override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

  // The name of the counter of the material at `index` (materials.h): "lb<index>".
  static std::string materialCounterName(int index);

 private:
  void build();
  // The owned kinds, each with its counter.
  void addMaterials();
  void addMateUnit(const eng::Button& icon);
  void goForge();
  void popup(const std::string& message);

  int choseMateCount_ = 0;
};

}  // namespace hub
