// The battle core's construction: the top bar, "go" and the katana, the back button and key,
// the labels the exchange shows.
#include "modes/battle/battle_layer.h"

#include "app/panel_kit.h"
#include "app/scenes.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace {

constexpr const char* kLog = "battle";

eng::PhysicsMaterial bodyMaterial() { return {.density = 0.1f, .restitution = 0.5f, .friction = 0.5f}; }

// Every body of a battle is moved by actions and reports every pair it meets.
void setUpBody(eng::Node& node, const eng::PhysicsBodyPtr& body) {
  body->setDynamic(false);
  body->setContactTestBitmask(1);
  node.setPhysicsBody(body);
}

}  // namespace

bool BattleLayer::init() {
  fast_ = FastCode::getInstance();
  lang_ = LanguageManager::getInstance();
  return SceneLayer::init();
}

void BattleLayer::giveCircleBody(eng::Node& node) {
  setUpBody(node, eng::PhysicsBody::createCircle(0.45f * node.getContentSize().width, bodyMaterial()));
}

void BattleLayer::giveBoxBody(eng::Node& node, float widthShare, float heightShare) {
  eng::Size cs = node.getContentSize();
  setUpBody(node, eng::PhysicsBody::createBox({widthShare * cs.width, heightShare * cs.height}, bodyMaterial()));
}

void BattleLayer::buildTopBar() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  level_ = store_->getInt(rules_.levelKey, 1);
  critChance_ = 5.0f * static_cast<float>(store_->getInt(keys::kUpCrit, 0));
  critBonus_ = 0.1f * static_cast<float>(store_->getInt(keys::kUpCritDame, 0));

  backButton_ = kit::addBackButton(*this, *this, 0.12f, kTagBack, "btBack", rules_.backZ);
  kit::addBackCaption(*this, *backButton_, 15, rules_.backZ + 1);

  lbHp_ = kit::addLabel(*this, {.text = "", .size = 23, .anchor = {0.5f, 1}, .position = {0.5f * w, h - 3},
                                .name = kHpLabel, .z = 5});
  lbHp_->setVisible(false);

  lbCoin_ = kit::addLabel(*this, {.text = " 0", .size = 20, .anchor = {0, 0.5f}, .name = kCoinLabel, .z = 9999});
  const float coinY = h - 0.5f * kit::displayedSize(*lbCoin_).height;
  lbCoin_->setPosition(0.8f * w, coinY);
  coinIcon_ = kit::addSprite(*this, {.picture = "img/icon/coin.png",
                                     .anchor = {1, 0.5f},
                                     .position = {0.8f * w - kit::displayedSize(*lbCoin_).width, coinY},
                                     .height = 0.058f * h,
                                     .z = 9999});

  lbLevel_ = kit::addLabel(*this, {.text = " ", .size = 20, .anchor = {1, 0.5f}, .name = kLevelLabel, .z = 9999});
  showLevel(false);
  lbLevel_->setPosition(0.95f * w, coinY - kit::displayedSize(*lbLevel_).height);

  endLayer_ = eng::Node::create();
  endLayer_->setName("111");
  addChild(endLayer_, rules_.endZ);
}

void BattleLayer::showLevel(bool afterBoss) {
  if (!lbLevel_) return;
  // After a boss the language's own "lvN" ("Level : %d"); its one %d is put in by hand, so a
  // translation's text never goes through printf.
  if (afterBoss) {
    std::string text = lang_->getStringForKey("lvN");
    size_t at = text.find("%d");
    lbLevel_->setString(at == std::string::npos ? text + " " + std::to_string(level_)
                                                : text.replace(at, 2, std::to_string(level_)));
    return;
  }
  lbLevel_->setString(kit::format("%s : %d", lang_->getStringForKey("level").c_str(), level_));
}

std::string BattleLayer::field(size_t index) const { return index < kata_.size() ? kata_[index] : std::string(); }

int32_t BattleLayer::fieldNumber(size_t index) const { return codec::fieldToInt(field(index)); }

void BattleLayer::goBattle() {
  const auto record = codec::splitString(store_->getString(chosenKey_, ""), '|');
  if (chosenKey_.empty() || record.size() <= kKataMaxHp) {
    // Nothing that can fight: the choice stays open.
    eng::logInfo(kLog, "no katana that can fight (\"" + chosenKey_ + "\" holds " +
                           std::to_string(record.size()) + " fields); the choice stays open");
    return;
  }
  choicePanel_->setVisible(false);
  kata_ = record;
  started_ = true;
  makeKatana(katanaPlacement());
  showKataHp();
  lbHp_->setVisible(true);
  lbLevel_->setVisible(true);
  fitHpLabel();
  startBattle();
}

void BattleLayer::makeKatana(const KatanaPlacement& at) {
  katana_ = makeButton(field(kKataPicture), at.tag);
  // Steering and the scene's touches pass through the blade.
  katana_->setTouchEnabled(false);
  kit::scaleToWidth(*katana_, at.width * visibleSize_.width);
  katana_->setAnchorPoint(at.anchor);
  katana_->setPosition(at.position);
  katana_->setRotation(at.rotation);
  katana_->setName(kKatanaName);
  giveBoxBody(*katana_, 0.95f, 0.58f);
  const std::string effect = field(kKataGemEffect);
  if (KataDAO::hasGem(kata_) && !effect.empty() && effect != "0")
    kit::attachGemEffect(*katana_, effect);
  arena().addChild(katana_, 55);
}

void BattleLayer::showKataHp() {
  lbHp_->setString(kit::format("%s: %s/%s", lang_->getStringForKey("Hp").c_str(), field(kKataHp).c_str(),
                               field(kKataMaxHp).c_str()));
}

void BattleLayer::fitHpLabel() {
  // The HP label takes the scale that fits the details label into 0.3 w, and shrinks further
  // when its own numbers are longer, so it never runs into the coin counter.
  const float width = 0.3f * visibleSize_.width;
  if (lbKata_) lbHp_->setScale(fast_->scaleText(*lbKata_, width));
  if (kit::displayedSize(*lbHp_).width > width) lbHp_->setScale(fast_->scaleText(*lbHp_, width));
}

eng::LabelPtr BattleLayer::riseLabel(const std::string& text, float size, eng::Color3 color, eng::Vec2 from,
                                     eng::Vec2 to, const std::string& name) {
  auto label = fast_->fastLB(text, size);
  label->setColor(color);
  label->setPosition(from);
  label->setName(name);
  arena().addChild(label, 60);
  label->runAction(fast_->LBup(to));
  return label;
}

void BattleLayer::leaveToHub() {
  if (leaving_) return;
  leaving_ = true;
  pauseBattle();
  scenes::go(scenes::Id::Hub, eng::Transition::slideInRight(1));
}

void BattleLayer::pauseBattle() {
  pause();
  if (katana_) katana_->pause();
}

void BattleLayer::resumeBattle() {
  resume();
  if (katana_) katana_->resume();
}

void BattleLayer::onKeyReleased(int keyCode) {
  if (keyCode == eng::kKeyBack) leaveToHub();
}

void BattleLayer::buttonPressed(eng::Node* sender, eng::TouchEventType type) {
  auto* button = dynamic_cast<eng::Button*>(sender);
  if (!button || type != eng::TouchEventType::Ended || leaving_) return;
  auto keep = button->shared_from_this();
  const bool choosing = choicePanel_ && choicePanel_->isVisible();
  switch (button->getTag()) {
    case kTagChoose:
      if (choosing) chooseKata(button->getName(), *button);
      break;
    case kTagGo:
      if (choosing && !started_) goBattle();
      break;
    case kTagBack:
      if (choosing) leaveToHub();
      else if (fighting()) createEndGame();
      break;
    case kTagReturn:
      if (panelOpen_ && !endMode_) settleReturn(button->getName() == kAd);
      break;
    case kTagSell:
      if (panelOpen_ && endMode_) settleSell();
      break;
    case kTagRepair:
      if (panelOpen_ && endMode_) settleRepair();
      break;
    case kTagContinue:
      if (panelOpen_) continueBattle(button->getName() != kNoAd);
      break;
    default: sceneButton(button->getTag(), *button); break;
  }
}

void BattleLayer::showCoins(int32_t coins) {
  lbCoin_->setString(kit::format("%d", coins));
  lbCoin_->setScale(1);
  kit::fitWidth(*lbCoin_, visibleSize_.width - lbCoin_->getPositionX() - 3);
}
