/*
 * Builds the mine's stars and touch points from one shared sprite and circle, and runs their lives
 * through actions: growth, burst, and removal after a delay. Ending a star's life does not switch
 * off its body; disableBody is a separate call.
 */
#include "modes/gem/mine_bodies.h"

#include <charconv>
#include <cmath>

#include "engine/actions.h"
#include "engine/physics.h"

namespace minebody {

namespace {

constexpr float kStartScale = 0.01f;
constexpr int kGrowTag = 1;

void attachBody(eng::Sprite& sprite) {
  auto body = eng::PhysicsBody::createCircle(0.85f * sprite.getContentSize().width);
  body->setDynamic(false);
  body->setContactTestBitmask(1);
  sprite.setPhysicsBody(body);
}

eng::SpritePtr makeBodySprite(eng::Vec2 at, int tag) {
  auto sprite = eng::Sprite::create(kStarPicture);
  sprite->setAnchorPoint({0.5f, 0.5f});
  sprite->setPosition(at);
  sprite->setScale(kStartScale);
  sprite->setTag(tag);
  attachBody(*sprite);
  return sprite;
}

void leaveAfter(eng::Node& node, float seconds) {
  node.runAction(eng::sequence(eng::delayTime(seconds), eng::removeSelf()));
}

}  // namespace

eng::SpritePtr makeStar(int index, eng::Vec2 at, float shownWidth) {
  auto star = makeBodySprite(at, kStarTag);
  star->setName(std::to_string(index));
  star->runAction(eng::repeatForever(eng::rotateBy(180, 2)));
  const float width = star->getContentSize().width;
  // A picture without width would divide by zero; such a star stays at the start scale. A 100-wide
  // picture shown 35 wide grows to scale 0.35.
  if (width > 0) {
    auto grow = eng::scaleTo(0.5f + 0.15f * static_cast<float>(index), shownWidth / width);
    grow->setTag(kGrowTag);
    star->runAction(grow);
  }
  return star;
}

// The whole name must be a number: "3" gives 3, while "3a" and an empty name give -1.
int starIndex(const eng::Node& star) {
  const std::string& name = star.getName();
  int index = -1;
  auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (err != std::errc() || end != name.data() + name.size()) return -1;
  return index;
}

// Fade and growth run side by side, and both end before the removal at 1 s.
void burstStar(eng::Node& star) {
  star.stopActionByTag(kGrowTag);  // the burst, not the growth, sets the scale from now on
  star.runAction(eng::fadeOut(0.5f));
  star.runAction(eng::scaleTo(0.8f, 2.5f));
  leaveAfter(star, 1);
}

void dropStar(eng::Node& star) {
  star.setVisible(false);
  leaveAfter(star, 1);
}

eng::SpritePtr makeTouchPoint(eng::Vec2 at) {
  auto point = makeBodySprite(at, kTouchTag);
  point->setOpacity(0);
  leaveAfter(*point, kTouchLife);
  return point;
}

float touchReach(const eng::Node& star) {
  // A touch point is the same picture and circle at the start scale.
  const auto& body = star.getPhysicsBody();
  // The radius is in picture units, so each circle is scaled first: radius 85 at scale 0.35
  // reaches 85 x 0.36 = 30.6. A star without a body reaches 0.
  return body ? body->radius() * (std::abs(star.getScaleX()) + kStartScale) : 0;
}

void disableBody(eng::Node& node) {
  if (const auto& body = node.getPhysicsBody()) body->setEnabled(false);
}

}  // namespace minebody
