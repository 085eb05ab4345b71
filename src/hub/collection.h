// The collection (slot 5): every katana design ever forged, two to a shelf row in catalogue
// order, and one design shown full size ("laShow", a layer of its own over it). It only reads
// "kListUnlock".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/hub_panel.h"

namespace hub {

class Collection : public SlotPanel {
 public:
  using SlotPanel::SlotPanel;
  // The designs the collection walks, in its order: wood 1 to 28, then metal 1 to 115.
  static std::vector<std::string> libraryCatalogue();

  // Built once a visit.
  void open() override;
  // The design at that picture path full size over the collection; a tap anywhere closes it.
  void openDesign(const std::string& path);
  bool owns(const eng::Node& node) const override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void build();
  void addList(const std::vector<std::string>& unlocked);

  std::weak_ptr<eng::Node> design_;  // the full-size view; the hub owns it
};

}  // namespace hub
