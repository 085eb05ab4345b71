#include "common/labels.h"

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
