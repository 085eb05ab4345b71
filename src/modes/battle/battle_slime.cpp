#include "modes/battle/battle_slime.h"

#include "app/panel_kit.h"
#include "common/codec.h"
#include "data/records.h"
#include "engine/actions.h"
#include "engine/physics.h"

namespace battleslime {

namespace {

eng::PhysicsMaterial bodyMaterial() {
  return {.density = 0.1f, .restitution = 0.5f, .friction = 0.5f};
}

// Every body of a battle is moved by actions. No rule of either battle acts on two slimes
// meeting, so slimes do not test for one another: a crowd of a thousand then costs the contact
// search its thousand bodies, not the half million pairs it would hold. Every other pair (a slime
// and a blade or the gate, a blade and the gate) still reports as before.
constexpr uint32_t kFieldCategory = 1, kSlimeCategory = 2;

void setUpBody(eng::Node& node, const eng::PhysicsBodyPtr& body, uint32_t category, uint32_t test) {
  body->setDynamic(false);
  body->setCategoryBitmask(category);
  body->setContactTestBitmask(test);
  node.setPhysicsBody(body);
}

}  // namespace

std::vector<std::string> record(const eng::Node& slime) {
  return codec::splitString(slime.getName(), '|');
}

void giveCircleBody(eng::Node& node) {
  setUpBody(node,
            eng::PhysicsBody::createCircle(0.45f * node.getContentSize().width, bodyMaterial()),
            kSlimeCategory, kFieldCategory);
}

void giveBoxBody(eng::Node& node, float widthShare, float heightShare) {
  eng::Size cs = node.getContentSize();
  setUpBody(node,
            eng::PhysicsBody::createBox({widthShare * cs.width, heightShare * cs.height},
                                        bodyMaterial()),
            kFieldCategory, kFieldCategory | kSlimeCategory);
}

void disableBody(eng::Node& node) {
  if (const auto& body = node.getPhysicsBody()) body->setEnabled(false);
}

void enableBody(eng::Node& node) {
  if (const auto& body = node.getPhysicsBody())
    if (!body->isEnabled()) body->setEnabled(true);
}

void kill(eng::Node& slime, float f, float linger) {
  disableBody(slime);
  slime.stopAllActions();
  slime.setName(kDead);
  std::vector<eng::ActionPtr> death{eng::scaleTo(0.5f * f, 0.01f)};
  if (linger > 0) {
    death.push_back(eng::hide());
    death.push_back(eng::delayTime(linger));
  }
  death.push_back(eng::removeSelf());
  slime.runAction(eng::sequence(death));
}

void flash(eng::Node& slime, const std::vector<std::string>& fields, int64_t newHp, float f) {
  slime.setName(kit::format("%s|%s|%lld|%s", fields[kMonsKey].c_str(), fields[kMonsPower].c_str(),
                            static_cast<long long>(newHp), fields[kMonsMaxHp].c_str()));
  disableBody(slime);
  std::weak_ptr<eng::Node> weak = slime.shared_from_this();
  slime.runAction(eng::sequence(eng::fadeTo(0.3f * f, 100), eng::fadeTo(0.1f * f, 255),
                                eng::delayTime(0.1f * f), eng::callFunc([weak] {
                                  if (auto node = weak.lock()) enableBody(*node);
                                })));
}

}  // namespace battleslime
