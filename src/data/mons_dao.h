// Slime pictures for the combat modes: a tinted body with a face, and the winged kind with a
// physics circle. A slime's record ("key|power|hp|maxHp") travels in its sprite's name; the
// combat modes fill it. Keeps only the visible size, refreshed on every call.
#pragma once

#include <array>
#include <string>

#include "engine/geometry.h"
#include "engine/sprite.h"

class MonsDAO {
 public:
  // The one instance, made on first use, never destroyed (and never shown).
  static MonsDAO* getInstance();

  // A new slime for this level (negative levels draw as level 0): a tinted body, anchor at its
  // centre, at (0.835 w, 0.8 h), its face at z 1. No physics body. Not yet in any tree.
  eng::SpritePtr getRdSlime(int level);
  // A winged slime: a wing sprite (1.35 x the slime's width) holding the slime at scale 0.58,
  // with a centred circle body of radius 0.45 x the wing picture's width.
  eng::SpritePtr getRdESlime(int level);
  // The percentage roll.
  bool getranDomPer(float percent);

  // The body numbers a level draws from (closed range), and its tint indices.
  static std::pair<int, int> bodyRange(int level);
  static std::pair<int, int> tintRange(int level);
  static constexpr std::array<eng::Color3, 6> kTints = {
      {{255, 0, 0}, {0, 255, 0}, {89, 112, 255}, {166, 166, 166}, {255, 0, 255}, {255, 127, 0}}};

 private:
  MonsDAO() = default;
  eng::Size visible_{480, 320};
};
