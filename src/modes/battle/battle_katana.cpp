/*
 * Keeps the battle's own text copy of the chosen record and builds the blade from it. Reading past
 * the end of a short record gives "" and writing HP to one does nothing. The record must be loaded
 * before make, which takes the picture and gem from it; until then pause and resume have no node
 * to act on.
 */
#include "modes/battle/battle_katana.h"

#include "app/panel_kit.h"
#include "app/scene_layer.h"
#include "common/codec.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "modes/battle/battle_slime.h"

std::string BattleKatana::field(size_t index) const {
  return index < copy_.size() ? copy_[index] : std::string();
}

int64_t BattleKatana::fieldNumber(size_t index) const { return codec::fieldToInt64(field(index)); }

void BattleKatana::setHp(const std::string& hp) {
  if (copy_.size() > kKataHp) copy_[kKataHp] = hp;
}

bool BattleKatana::broken() const { return fieldNumber(kKataHp) < 1; }

void BattleKatana::make(SceneLayer& layer, eng::Node& arena, const Placement& at) {
  node_ = layer.makeButton(field(kKataPicture), at.tag);
  // Steering and the scene's touches pass through the blade.
  node_->setTouchEnabled(false);
  // The width is a share: 0.25 of an 800 wide view gives 200.
  kit::scaleToWidth(*node_, at.width * layer.visibleSize().width);
  node_->setAnchorPoint(at.anchor);
  node_->setPosition(at.position);
  node_->setRotation(at.rotation);
  node_->setName(kName);
  battleslime::giveBoxBody(*node_, 0.95f, 0.58f);
  const std::string effect = field(kKataGemEffect);
  if (KataDAO::hasGem(copy_) && !effect.empty() && effect != "0")
    kit::attachGemEffect(*node_, effect);
  arena.addChild(node_, 55);
}

void BattleKatana::pause() {
  if (node_) node_->pause();
}

void BattleKatana::resume() {
  if (node_) node_->resume();
}
