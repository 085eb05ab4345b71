// The materials of a ground: they pop up at random places, grow, wait and vanish; a tap picks
// one, which pays at once (its stock, the skill, "qTotalMaterial") and shrinks away. The bonus
// button pops up the same way.
#pragma once

#include <string>
#include <vector>

#include "engine/button.h"
#include "modes/gathering/gathering_rules.h"

class SceneLayer;

class MaterialPops {
 public:
  static constexpr const char* kPickLabel = "lbPick";
  static constexpr int kMaterialGroup = 1;  // the focus group of the materials on screen

  void setGround(gathering::Ground ground);
  // The kinds that pop up here, in table order.
  const std::vector<const Material*>& kinds() const { return kinds_; }

  // One material of a kind drawn by rarity, tagged `tag` and named after its kind.
  void spawn(SceneLayer& layer, int tag);
  // A picture button that grows from 0.01 to `width` wide in 0.5 s at a random place, waits 1 to
  // 3 s and removes itself.
  static eng::ButtonPtr popUp(SceneLayer& layer, const std::string& picture, int tag,
                              const std::string& name, float width);
  // A tap on a material: true when it paid (once; touches pass through it from then on). Its
  // "+1" rises no higher than the foot of the `overhead` nodes above it (the top row).
  bool pick(SceneLayer& layer, eng::Button& mate,
            const std::vector<const eng::Node*>& overhead = {});

 private:
  gathering::Ground ground_ = gathering::Ground::Forest;
  std::vector<const Material*> kinds_;
};
