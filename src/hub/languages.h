// The language list (slot 10): the flags of the other languages below the settings' own flag;
// a tap switches the language and makes the hub again in it, a tap outside closes the list.
#pragma once

#include "hub/hub_panel.h"

namespace hub {

class Languages : public SlotPanel {
 public:
  // Every flag, the settings' one too, stretched to these shares of the visible width and
  // height, its left edge at kFlagLeft of the width; the list hangs from kFlagTop of the height.
  static constexpr float kFlagWidth = 0.15f, kFlagHeight = 0.085f, kFlagLeft = 0.058f,
                         kFlagTop = 0.85f;

  using SlotPanel::SlotPanel;
  // Built once a visit.
  void open() override;
  bool handles(const eng::Button& button) const override;
  void buttonPressed(eng::Button& button) override;

 private:
  void switchLanguage(const eng::Button& button);
};

}  // namespace hub
