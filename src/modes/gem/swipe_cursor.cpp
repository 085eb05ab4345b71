/*
 * Turns held keys or a pad into the finger calls a touch makes on SwipeRun. After build, step
 * takes the last input kind and the held direction each frame, moves the sprite and opens, extends
 * or lifts the swipe. drawing_ remembers an open swipe, so releasing the key, switching to a
 * pointer or the end of the run lifts it once.
 */
#include "modes/gem/swipe_cursor.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "engine/focus.h"
#include "engine/held_keys.h"
#include "i18n/language_manager.h"
#include "modes/gem/swipe_run.h"

namespace {
constexpr int kCursorZ = 60;  // over the stars
}  // namespace

void SwipeCursor::build(SceneLayer& layer) {
  area_ = layer.visibleSize();
  sprite_ = kit::addSprite(layer, {.picture = "img/icon/btPoint.png",
                                   .anchor = {0.5f, 0},  // the tip is the point that swipes
                                   .position = {area_.width / 2, area_.height / 2},
                                   .width = 0.05f * area_.width,
                                   .name = kName,
                                   .z = kCursorZ});
  sprite_->setVisible(false);
  hint_ = kit::addLabel(layer, {.text = "",
                                .size = 16,
                                .color = eng::colors::yellow,
                                .anchor = {0.5f, 0},
                                .position = {area_.width / 2, 4},
                                .name = kHint,
                                .z = kCursorZ});
  hint_->setVisible(false);
}

void SwipeCursor::showHint(bool pad) {
  // hintFor_ starts at -1, which matches neither device, so the first call writes the text;
  // repeats for the same device return here.
  if (!hint_ || hintFor_ == int(pad)) return;
  hintFor_ = int(pad);
  // The key's name as the player's hands know it: the pad's A, or the keyboard's Enter.
  std::string text = LanguageManager::getInstance()->getStringForKey("swipeKeys");
  const std::string key = pad ? "A" : "Enter";
  // 5 is the length of the placeholder; a translation without it is shown as it stands.
  if (size_t at = text.find("{key}"); at != std::string::npos) text.replace(at, 5, key);
  hint_->setScale(1);
  hint_->setString(text);
  kit::fitWidth(*hint_, 0.9f * area_.width);
}

void SwipeCursor::step(SwipeRun& run, float dt) {
  if (!sprite_) return;
  const bool keys = eng::focus().lastInput() != eng::InputKind::Pointer;
  sprite_->setVisible(keys && run.playing());
  if (hint_) hint_->setVisible(keys && run.playing());
  if (keys) showHint(eng::focus().lastInput() == eng::InputKind::Pad);
  // Without an open swipe the cursor just hides and keeps its place; an open one goes through
  // stop, which also recentres it.
  if (!keys || !run.playing()) {
    if (drawing_) stop(run);
    return;
  }
  eng::Vec2 d = eng::heldDirection();
  eng::Vec2 at = sprite_->getPosition();
  // Held fully right for 0.1 s, the cursor moves 300 * 0.1 = 30 units; the clamp stops it at the
  // area's edges.
  at = {std::clamp(at.x + d.x * kSpeed * dt, 0.0f, area_.width),
        std::clamp(at.y + d.y * kSpeed * dt, 0.0f, area_.height)};
  sprite_->setPosition(at);
  const bool held = eng::actionHeld();
  sprite_->setColor(held ? eng::Color3{255, 255, 255} : eng::Color3{190, 190, 190});
  if (held) {
    // Each frame, as a finger's moves leave their points; the path between them counts too.
    if (drawing_) run.touchAt(at);
    else run.fingerDown(at);
    drawing_ = true;
  } else if (drawing_) {
    drawing_ = false;
    run.liftFinger();
  }
}

void SwipeCursor::stop(SwipeRun& run) {
  if (drawing_) run.liftFinger();
  drawing_ = false;
  if (hint_) hint_->setVisible(false);
  if (!sprite_) return;
  sprite_->setVisible(false);
  sprite_->setPosition({area_.width / 2, area_.height / 2});
}
