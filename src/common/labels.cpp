#include "common/labels.h"

#include <algorithm>
#include <vector>

#include "i18n/language_manager.h"

namespace labels {

float fitScale(const eng::Node& label, float maxWidth) {
  float s = label.getScaleX();
  if (maxWidth < 0) return s;
  if (s > 10 || s < 0) s = 5;
  const float width = label.getContentSize().width;
  // A limit of 0 is never met by a positive scale, and the steps stall at the smallest float:
  // stop when a step no longer changes the scale.
  while (width * s > maxWidth) {
    const float next = s * 0.95f;
    if (next == s) break;
    s = next;
  }
  return s;
}

float fitScale(float width, float scale, float maxWidth) {
  float s = scale;
  // Below zero nothing positive fits: shrinking would never end.
  if (maxWidth < 0) return s;
  while (width * s > maxWidth) {
    const float next = s * 0.98f;
    if (next == s) break;  // stalled at the smallest float (a limit of 0)
    s = next;
  }
  return s;
}

eng::LabelPtr message(const std::string& text, float size) {
  auto label = eng::Label::create(text, LanguageManager::getInstance()->getFontPath(), size,
                                  eng::colors::white);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setOutline(kMessageOutlineColor, kMessageOutline);
  return label;
}

eng::ActionPtr riseTo(eng::Vec2 target) {
  return eng::sequence(eng::moveTo(1.5f, target), eng::removeSelf());
}

namespace {

bool isKin(const eng::Node& other, const eng::Node& label,
           std::initializer_list<std::string_view> kinds) {
  if (&other == &label || other.getParent() != label.getParent() || !other.isVisible())
    return false;
  const std::string& name = other.getName();
  return std::any_of(kinds.begin(), kinds.end(), [&name](std::string_view k) { return name == k; });
}

// Moves the label by `step` until its box is clear of the kin's boxes (at most eight steps).
eng::Vec2 stepClear(eng::Node& label, const std::vector<eng::Rect>& kin, eng::Vec2 step) {
  auto covers = [](const eng::Rect& a, const eng::Rect& b) {
    // Side by side they must not touch; one above the other they may share a sliver, so that a
    // label of the next cut, half a second after the last, is not pushed over its elders.
    constexpr float kSlack = 0.5f;
    const float shared = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return a.minX() + kSlack < b.maxX() && b.minX() + kSlack < a.maxX() &&
           shared > 0.25f * std::min(a.size.height, b.size.height);
  };
  eng::Vec2 moved{0, 0};
  for (int i = 0; i < 8; ++i) {
    const eng::Rect a = label.getBoundingBox();
    if (std::none_of(kin.begin(), kin.end(), [&](const eng::Rect& b) { return covers(a, b); }))
      break;
    label.setPosition(label.getPositionX() + step.x, label.getPositionY() + step.y);
    moved = {moved.x + step.x, moved.y + step.y};
  }
  return moved;
}

}  // namespace

eng::Vec2 unstack(eng::Node& label, std::initializer_list<std::string_view> kinds, eng::Vec2 step) {
  if (!label.getParent()) return {0, 0};
  // The kin's boxes, once: nothing but the label moves meanwhile.
  std::vector<eng::Rect> kin;
  for (const eng::NodePtr& other : label.getParent()->getChildren())
    if (isKin(*other, label, kinds)) kin.push_back(other->getBoundingBox());
  return stepClear(label, kin, step);
}

eng::Vec2 unstack(eng::Node& label, std::initializer_list<std::string_view> kinds, eng::Vec2 step,
                  std::vector<std::weak_ptr<eng::Node>>& among) {
  if (!label.getParent()) return {0, 0};
  std::vector<eng::Rect> kin;
  std::erase_if(among, [&](const std::weak_ptr<eng::Node>& entry) {
    const eng::NodePtr other = entry.lock();
    if (!other) return true;
    if (isKin(*other, label, kinds)) kin.push_back(other->getBoundingBox());
    return false;
  });
  return stepClear(label, kin, step);
}

eng::NodePtr advertWait() {
  auto layer = eng::Node::create();
  LanguageManager* lang = LanguageManager::getInstance();
  auto label = eng::Label::create(lang->getStringForKey("waitAd"), lang->getFontPath(), 35,
                                  eng::colors::yellow);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setOutline(kMessageOutlineColor, kMessageOutline);
  label->setPosition(0, 0);
  layer->addChild(label);
  layer->runAction(eng::sequence(eng::delayTime(1.5f), eng::removeSelf()));
  return layer;
}

}  // namespace labels
