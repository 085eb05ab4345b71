// The two kinds of body in the mine: the stars of a row and the invisible touch points a finger
// leaves behind. Both are btStar pictures with a static circle of 0.85 x the picture's width (in
// the picture's own units, so it grows with the star) that tests contacts on mask 1.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/sprite.h"

namespace minebody {

inline constexpr const char* kStarPicture = "img/icon/btStar.png";
inline constexpr int kStarTag = 11;
inline constexpr int kTouchTag = 22;
inline constexpr float kTouchLife = 0.11f;  // seconds a touch point lasts

// Star i of a row at `at`: named "i", tag 11, from scale 0.01 growing to `shownWidth` across
// over 0.5 + 0.15 i seconds, turning slowly for ever.
eng::SpritePtr makeStar(int index, eng::Vec2 at, float shownWidth);
// The star's index from its name; -1 for a name that is not one.
int starIndex(const eng::Node& star);
// A star hit in order: bursts (grows to 2.5 while fading in 0.5 s) and leaves after 1 s.
void burstStar(eng::Node& star);
// A star hit out of order: vanishes at once and leaves after 1 s.
void dropStar(eng::Node& star);

// A touch point at `at`: invisible (scale 0.01, opacity 0), tag 22, gone after 0.11 s.
eng::SpritePtr makeTouchPoint(eng::Vec2 at);

// How near a touch point's centre must come to the star's centre to touch it: the star's circle
// at its scale now (a growing star reaches further) and a touch point's circle, edges meeting.
float touchReach(const eng::Node& star);

// Stops the body of `node` touching anything more.
void disableBody(eng::Node& node);

}  // namespace minebody
