// A slime on a battlefield: a picture whose name carries its record ("key|power|HP|max HP", see
// records.h) and whose circle body meets the blades. What an exchange does to it: the hit
// flash, or the death that takes it off the field. Blades and slimes share one body material.
#pragma once

#include <string>
#include <vector>

#include "engine/node.h"

namespace battleslime {

inline constexpr const char* kDead = "dead";  // the name of a slime that died or left

// The record a slime carries; fewer than four fields for a dead slime or another node.
std::vector<std::string> record(const eng::Node& slime);

// A slime's circle (0.45 x its picture width) and a blade's or the gate's box (shares of its
// picture). Every pair reports its contacts except two slimes, which never meet.
void giveCircleBody(eng::Node& node);
void giveBoxBody(eng::Node& node, float widthShare, float heightShare);
void disableBody(eng::Node& node);
void enableBody(eng::Node& node);

// The death: no body, no actions, named "dead"; shrinks in 0.5 f s, stays hidden `linger` s
// (none for 0) and is removed.
void kill(eng::Node& slime, float f, float linger);

// A hit: the record takes the new HP; the body is off while the slime flashes (0.5 f s) and
// comes back after.
void flash(eng::Node& slime, const std::vector<std::string>& fields, int64_t newHp, float f);

}  // namespace battleslime
