// The katana details (slot 4): the katana's picture and record, renaming it, its gem slot, and
// selling it (for double after a rewarded advert, whose overlay waits a moment over the panel).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/hub_panel.h"

namespace eng {
class EditBox;
class Label;
}  // namespace eng

namespace hub {

class KataDetails : public SlotPanel {
 public:
  using SlotPanel::SlotPanel;
  // The details of the selected katana.
  void open() override;
  // Rebuilt on every open, for the katana stored under `key`.
  void open(const std::string& key);
  // Also drops the rename caption.
  void close() override;
  // The advert's overlay goes by itself: the back key leaves it.
  void back(eng::Node& layer) override;
  bool owns(const eng::Node& node) const override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void addSaleButtons(const std::vector<std::string>& record, const std::string& kataKey);
  eng::ButtonPtr addRename(const eng::Label& stats, const std::string& kataKey);
  void startRename(eng::Button& button);
  void confirmRename(eng::Button& button);
  void setRenameCaption(const char* key, const eng::Button& button);
  void sellKata(const std::string& key, bool doubled);
  void showAdvertOverlay();
  void afterSale();

  std::shared_ptr<eng::EditBox> renameBox_;
  std::weak_ptr<eng::Node> advertOverlay_;  // the hub owns it
};

}  // namespace hub
