// Buttons say their names: with a mouse, a button the pointer rests on (shut or not) shows a
// short tooltip (from the language files) after a moment, and it goes when the pointer moves off,
// a panel covers the button or a finger presses. On a touch screen there is no pointer, so none
// (panels caption their icons there instead). The hub watches its own buttons; a panel whose
// icons carry no words watches its own.
#pragma once

#include <memory>
#include <vector>

#include "engine/node.h"

namespace hub {

class Tooltips {
 public:
  // A button's tag and the language key of its name.
  struct Tip {
    int tag;
    const char* key;
  };
  // The hub's own buttons and their names.
  static std::vector<Tip> hubTips();

  // For the buttons that are `parent`'s own children with a tag in `tips`; the tooltip is shown
  // in `parent`, over its buttons. `parent` owns this or outlives it (its timer calls this).
  Tooltips(eng::Node& parent, std::vector<Tip> tips) : parent_(parent), tips_(std::move(tips)) {}
  // Stops the watch: the parent may outlive this (a panel's layer, released after its panel).
  ~Tooltips();
  Tooltips(const Tooltips&) = delete;
  Tooltips& operator=(const Tooltips&) = delete;
  // Starts watching the pointer, every frame.
  void start();

 private:
  void update(float dt);
  void show(const eng::Node& button);
  const char* tipKeyOf(const eng::Node& button) const;

  eng::Node& parent_;
  std::vector<Tip> tips_;
  std::weak_ptr<eng::Node> tipButton_;  // the button the pointer rests on
  float tipRest_ = 0;                   // for how long
  eng::NodePtr tip_;                    // its name, once shown
};

}  // namespace hub
