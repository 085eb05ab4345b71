// The battle's katana: the copy of the chosen record that the battle wears down (the stored
// record keeps its values until a settlement writes them) and the blade on the field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/geometry.h"

class SceneLayer;

class BattleKatana {
 public:
  // Where a scene puts its blade.
  struct Placement {
    float width;  // displayed width as a share of the visible width
    eng::Vec2 anchor;
    eng::Vec2 position;
    int tag;
    float rotation;  // degrees clockwise
  };

  // The battle's copy of the record (read from the store at "go").
  void load(std::vector<std::string> record) { copy_ = std::move(record); }
  const std::vector<std::string>& copy() const { return copy_; }
  // A field as text ("" when the record is short) and as a number.
  std::string field(size_t index) const;
  int64_t fieldNumber(size_t index) const;
  void setHp(const std::string& hp);
  // Below 1 HP: the battle is lost.
  bool broken() const;

  // The blade: a button of the record's picture named "btMainKata" that touches pass through,
  // with its box body and the gem's glow, put into `arena` at z 55.
  void make(SceneLayer& layer, eng::Node& arena, const Placement& at);
  eng::Button* node() const { return node_.get(); }
  // The blade's actions stop and go with the battle.
  void pause();
  void resume();

  static constexpr const char* kName = "btMainKata";

 private:
  std::vector<std::string> copy_;
  eng::ButtonPtr node_;
};
