// The katana choice panel both battles open with: the owned katanas on shelf planks (made as
// they scroll into view), a frame on the chosen one, its name, HP and damage, and "go". Its
// buttons report to the scene, which asks the panel what was chosen.
#pragma once

#include <string>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"

class SceneLayer;

class KataChoicePanel {
 public:
  static constexpr const char* kPanel = "laChoseKata";
  static constexpr const char* kList = "111";
  static constexpr const char* kSelectFrame = "btSelect";
  static constexpr const char* kGoButton = "btGo";
  static constexpr const char* kDetails = "lbKata";

  // Builds the panel in `layer` at z `z`: rows of tag `chooseTag` named by their katana's key,
  // "go" of tag `goTag`. The first katana starts chosen.
  void open(SceneLayer& layer, int z, int chooseTag, int goTag);
  bool isOpen() const { return panel_ && panel_->isVisible(); }
  void close();

  // A row was pressed: the frame moves onto it and the details show its katana.
  void choose(const std::string& key, const eng::Node& row);
  // "" while nothing is owned.
  const std::string& chosenKey() const { return chosenKey_; }
  // The details label (the HP label of the battle takes its scale); null before open.
  const eng::Label* details() const { return details_.get(); }

 private:
  void showDetails(const std::string& key);

  float visibleWidth_ = 0;
  eng::NodePtr panel_;
  eng::SpritePtr selectFrame_;
  eng::LabelPtr details_;
  std::string chosenKey_;
};
