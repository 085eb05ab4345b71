// Label fitting and the game's messages over pictures: the quick pop-up label, its rise, and the
// "Waiting ad" overlay. Texts and fonts come from the current language.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/node.h"

namespace labels {

// The dark rim of messages laid over pictures (pop-ups, lock messages, the ad overlay), so
// that they read on any background.
inline constexpr float kMessageOutline = 2.0f;
inline constexpr eng::Color3 kMessageOutlineColor{24, 14, 10};

// A scale at which the node's unscaled width times the scale fits maxWidth: its own x scale
// (5 when that is above 10 or below 0) shrunk by 0.95 steps; maxWidth < 0 returns its scale.
float fitScale(const eng::Node& label, float maxWidth);
// The same for a bare width, from `scale` by 0.98 steps; maxWidth < 0 returns scale.
float fitScale(float width, float scale, float maxWidth);

// A white label in the current language's font with the message rim, anchor (0.5, 0.5).
// Caller adds it.
eng::LabelPtr message(const std::string& text, float size);
// Moves to target over 1.5 s, then removes the node.
eng::ActionPtr riseTo(eng::Vec2 target);
// Moves a label, already placed at its start among its siblings, by `step` at a time until its
// box is clear of every sibling whose name is one of `kinds` (at most eight steps), so that
// several labels born in one moment (a boss cut by the blade and the splash at once) stack
// instead of covering one another; returns how far it moved, for its target to follow.
eng::Vec2 unstack(eng::Node& label, std::initializer_list<std::string_view> kinds, eng::Vec2 step);
// The same, looking only at `among` (the labels a layer keeps of those it made, in place of all
// its children: a crowd of slimes is many children to look through): those still its siblings
// count as above. Entries gone are dropped from the list.
eng::Vec2 unstack(eng::Node& label, std::initializer_list<std::string_view> kinds, eng::Vec2 step,
                  std::vector<std::weak_ptr<eng::Node>>& among);
// A layer with the "waitAd" text (yellow, rimmed, the language's font) at its origin that
// removes itself after 1.5 s.
eng::NodePtr advertWait();

}  // namespace labels
