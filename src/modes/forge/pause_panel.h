// The forge's pause panel: the board stands still under it; it offers return (the materials
// lost) or continue. Filled on its first opening and kept for the next.
#pragma once

#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/node.h"

class SceneLayer;

class ForgePausePanel {
 public:
  // Makes the panel's button: (panel, tag, x, caption).
  using ButtonMaker = std::function<eng::ButtonPtr(eng::Node&, int, float, const std::string&)>;

  // The empty, hidden panel in `layer` at z 99.
  void attach(eng::Node& layer);
  void open(SceneLayer& layer, int returnTag, int continueTag, const ButtonMaker& addButton);
  void close();
  bool isOpen() const { return panel_->isVisible(); }
  const eng::Node* node() const { return panel_.get(); }

 private:
  eng::NodePtr panel_;
};
