// Gate defence's field: the drifting background, the gate and its counter, the help, "go" with
// the spinning katana, steering, the contact rules and the settlement terms of the gate.
#include "modes/gate/play_out.h"

#include <algorithm>
#include <cmath>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/kata_dao.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/held_keys.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "i18n/language_manager.h"

namespace {

const BattleRules kGateRules{.levelKey = keys::lvOut,
                             .bossTag = PlayOut::kBossTag,
                             .coinFactor = 0.85,
                             .tipBand = true,
                             .cashText = "+%d $",
                             .deadLinger = 5,
                             // Over the katana choice (99), as the help button is, so that
                             // back works while choosing; under the end panel (101).
                             .backZ = 100,
                             .choiceZ = 99,
                             .endZ = 101,
                             .adReturnVideo = true,
                             .adContinueOverlay = true};

}  // namespace

eng::ScenePtr PlayOut::createScene() { return wrapInScene(create()); }

std::shared_ptr<PlayOut> PlayOut::create() { return std::make_shared<PlayOut>(); }

PlayOut::PlayOut()
    : BattleLayer(kGateRules),
      slimes_(*this, [this](eng::Vec2 from) { return katana() ? katana()->getPosition() : from; }) {
}

void PlayOut::spamCreep(float) {
  if (fighting()) slimes_.spawnTick(earnings_.level());
}

void PlayOut::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  kit::place(*background_, {.anchor = {0, 0}, .position = {0, 0}, .width = 1.5f * w, .height = h});
  // The field drifts a quarter of a pixel a second: on whole pixels it changes the picture once
  // every few seconds instead of every frame, as the software renderer has always shown it.
  background_->setOnWholePixels(true);
  background_->runAction(eng::moveTo(2000, {-0.5f * w, 0}));

  buildTopBar();
  // The gate's HP stands on the gate's planks, between its middle iron band and the one above,
  // on a dark plate of its own that reads over the wood.
  lbGate_ = kit::addLabel(*this, {.text = " ",
                                  .size = 20,
                                  .anchor = {0, 0.5f},
                                  .position = {0.05f * w, 0.6f * h},
                                  .name = kGateLabel,
                                  .z = 13});
  auto gate = kit::addButton(*this, *this,
                             {.picture = "img/icon/btfence.png",
                              .anchor = {0, 0.5f},
                              .position = {5, 0.5f * h},
                              .width = 0.1f * w,
                              .height = 1.35f * h,
                              .name = kGateName,
                              .z = 10,
                              .tag = kGateTag});
  gate->setTouchEnabled(false);  // steering reaches the field in front of the gate
  battleslime::giveBoxBody(*gate, 0.85f, 0.85f);
  kit::addButton(*this, *this,
                 {.picture = "img/icon/bthow.png",
                  .anchor = {0, 1},
                  .position = {0.158f * w, 0.985f * h},
                  .width = 0.1f * w,
                  .name = kHelpButton,
                  .z = 100,
                  .tag = kTagHelp});
  createChoseKata();
  if (store_->getInt(keys::kfirstH2, 0) == 0) {
    createLaHelp();
    store_->setInt(keys::kfirstH2, 1);
  }
}

void PlayOut::createLaHelp() {
  auto help = eng::Node::create();
  help->setName(kHelpName);
  addChild(help, 999);
  auto page =
      kit::addButton(*this, *help,
                     {.picture = "img/help/h4.jpg", .name = kHelpName, .tag = kTagCloseHelp});
  kit::stretchOver(*page, visibleSize_);
  // The picture shows how; the words on its plaque in the sky say what for.
  const float w = visibleSize_.width, h = visibleSize_.height;
  kit::addLabel(*help, {.text = LanguageManager::getInstance()->getStringForKey("3h"),
                        .size = 35,
                        .color = eng::colors::yellow,
                        .position = {0.5625f * w, 0.853f * h},
                        .fitWidth = 0.75f * w,
                        .fitHeight = kit::kGatePlaqueWordsHeight * h,
                        .name = kHelpWords,
                        .z = 3});
  // The coin counter stands above every panel: over the help it would lie on the picture.
  setCoinsVisible(false);
}

void PlayOut::sceneButton(int tag, eng::Button& button) {
  if (tag == kTagCloseHelp) {
    if (eng::Node* help = button.getParent()) help->removeFromParent();
    setCoinsVisible(true);
  } else if (tag == kTagHelp) {
    createLaHelp();
  }
}

BattleKatana::Placement PlayOut::katanaPlacement() const {
  return {.width = 0.2f,
          .anchor = {0.9f, 0.5f},
          .position = {0.5f * visibleSize_.width, 0.1f * visibleSize_.height},
          .tag = kBladeTag,
          .rotation = 0};
}

void PlayOut::startBattle() {
  katana()->runAction(eng::repeatForever(eng::rotateBy(1.5f, 360)));
  if (KataDAO::hasGem(katana_.copy())) {
    const auto gem = codec::splitString(store_->getString(katana_.field(kKataGemKey), ""), '|');
    if (gem.size() > kGemLevel)
      skillPower_ = saturateToInt32(5.0 * codec::fieldToInt(gem[kGemLevel]));
    if (gem.size() > kGemKind) splash_.setKind(codec::fieldToInt(gem[kGemKind]));
  }
  showGateHp();
  schedule([this](float dt) { spamCreep(dt); }, gate::spawnInterval(earnings_.level()),
           "spamCreep");
  schedule([this](float dt) { steerByHeld(dt); }, 0, "steerByHeld");
}

void PlayOut::showGateHp() {
  lbGate_->setString(kit::format("%d/10", gateHp_));
  // The plate follows the words' size (the font's digits differ from language to language).
  lbGate_->removeChildByName(kGatePlate);
  kit::addPlate(*lbGate_, kGatePlate);
}

bool PlayOut::battleLost() const { return BattleLayer::battleLost() || gateHp_ <= 0; }

bool PlayOut::onTouchBegan(const eng::Touch& t) {
  steerTo(t.location);
  return true;
}

void PlayOut::onTouchMoved(const eng::Touch& t) { steerTo(t.location); }

void PlayOut::steerTo(eng::Vec2 point) {
  eng::Button* blade = katana();
  if (!fighting() || !blade) return;
  blade->stopAllActions();
  const double v = gate::steeringSpeed(store_->getDouble(keys::KKataSpeed, 0));
  const eng::Vec2 from = blade->getPosition();
  const float seconds = static_cast<float>(std::hypot(point.x - from.x, point.y - from.y) / v);
  auto move = eng::moveTo(seconds, point);
  move->setTag(kMoveTag);
  blade->runAction(move);
  blade->runAction(eng::repeatForever(eng::rotateBy(1.5f, 360)));
}

void PlayOut::steerByHeld(float dt) {
  eng::Button* blade = katana();
  const eng::Vec2 d = eng::heldDirection();
  if (!fighting() || !blade || (d.x == 0 && d.y == 0)) return;
  // The held direction wins over a point the pointer sent it to.
  blade->stopActionByTag(kMoveTag);
  const float v = static_cast<float>(gate::steeringSpeed(store_->getDouble(keys::KKataSpeed, 0)));
  const eng::Vec2 at = blade->getPosition();
  blade->setPosition(std::clamp(at.x + d.x * v * dt, 0.0f, visibleSize_.width),
                     std::clamp(at.y + d.y * v * dt, 0.0f, visibleSize_.height));
}

// The two nodes can come in either order, so each pair is tested both ways round, and the blade is
// handed to applyExchange first as the attacker. Only ordinary slimes cost the gate HP; a boss
// touching it matches no branch.
bool PlayOut::onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) {
  if (leaving() || !battleStarted()) return true;
  const int ta = a.getTag(), tb = b.getTag();
  auto isSlime = [](int tag) { return tag == kSlimeTag || tag == kBossTag; };
  if (ta == kSlimeTag && tb == kGateTag) gateHit(a);
  else if (tb == kSlimeTag && ta == kGateTag) gateHit(b);
  else if (ta == kBladeTag && isSlime(tb)) applyExchange(a, b, point);
  else if (tb == kBladeTag && isSlime(ta)) applyExchange(b, a, point);
  return true;
}

void PlayOut::gateHit(eng::Node& slime) {
  const auto fields = battleslime::record(slime);
  if (fields.size() < kMonsFieldCount) return;
  auto keep = slime.shared_from_this();
  --gateHp_;
  showGateHp();
  slime.stopAllActions();
  const float w = visibleSize_.width;
  slime.runAction(eng::sequence(eng::jumpTo(1, {-0.2f * w, slime.getPositionY()}, 10, 3),
                                eng::hide(), eng::delayTime(5), eng::removeSelf()));
  if (const auto& body = slime.getPhysicsBody()) body->setEnabled(false);
  slimes_.cancelStep(fields);
  slime.setName(kDead);
  if (gateHp_ == 0) createEndGame();
}

double PlayOut::cashChance(const std::vector<std::string>&) const {
  return gate::cashChance(earnings_.level(), store_->getInt(keys::KupCashDrop, 0));
}

void PlayOut::onSlimeKilled(eng::Node&, const std::vector<std::string>& fields) {
  slimes_.cancelStep(fields);
}

void PlayOut::afterExchange(eng::Node& attacker, eng::Vec2 worldPoint) {
  if (attacker.getName() != kKatanaName) return;
  if (FastCode::getInstance()->getranDom(static_cast<float>(skillPower_)))
    splash_.release(*this, worldPoint, skillPower_, kBladeTag);
}

battle::RepairTerms PlayOut::repairTerms(int64_t kcoin) const {
  return gate::repairTerms(earnings_.coins(), katana_.fieldNumber(kKataHp),
                           katana_.fieldNumber(kKataMaxHp), kcoin);
}

// Without the refill battleLost would still be true after a loss at the gate.
void PlayOut::onContinueAfterAd() {
  gateHp_ = kGateFull;
  showGateHp();
}
