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
#include "engine/physics.h"
#include "engine/store.h"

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

PlayOut::PlayOut() : BattleLayer(kGateRules) {}

float PlayOut::spawnInterval(int level) {
  const int k = level / 100;
  return k > 1.58 ? 0.92f : 2.5f - static_cast<float>(k);
}

void PlayOut::firstCreate() {
  const float w = visibleSize_.width, h = visibleSize_.height;
  kit::place(*background_, {.anchor = {0, 0}, .position = {0, 0}, .width = 1.5f * w, .height = h});
  background_->runAction(eng::moveTo(2000, {-0.5f * w, 0}));

  buildTopBar();
  lbGate_ = kit::addLabel(*this, {.text = " ", .size = 20, .anchor = {0, 0.5f}, .position = {0.05f * w, 0.5f * h},
                                  .name = kGateLabel, .z = 13});
  auto gate = kit::addButton(*this, *this, {.picture = "img/icon/btfence.png", .anchor = {0, 0.5f},
                                            .position = {5, 0.5f * h}, .width = 0.1f * w, .height = 1.35f * h,
                                            .name = kGateName, .z = 10, .tag = kGateTag});
  gate->setTouchEnabled(false);  // steering reaches the field in front of the gate
  giveBoxBody(*gate, 0.85f, 0.85f);
  kit::addButton(*this, *this, {.picture = "img/icon/bthow.png", .anchor = {0, 1}, .position = {0.158f * w, 0.985f * h},
                                .width = 0.1f * w, .name = kHelpButton, .z = 100, .tag = kTagHelp});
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
  auto page = kit::addButton(*this, *help, {.picture = "img/help/h4.jpg", .name = kHelpName, .tag = kTagCloseHelp});
  kit::stretchOver(*page, visibleSize_);
}

void PlayOut::sceneButton(int tag, eng::Button& button) {
  if (tag == kTagCloseHelp) {
    if (eng::Node* help = button.getParent()) help->removeFromParent();
  } else if (tag == kTagHelp) {
    createLaHelp();
  }
}

BattleLayer::KatanaPlacement PlayOut::katanaPlacement() const {
  return {.width = 0.2f, .anchor = {0.9f, 0.5f}, .position = {0.5f * visibleSize_.width, 0.1f * visibleSize_.height},
          .tag = kBladeTag, .rotation = 0};
}

void PlayOut::startBattle() {
  katana_->runAction(eng::repeatForever(eng::rotateBy(1.5f, 360)));
  if (KataDAO::hasGem(kata_)) {
    const auto gem = codec::splitString(store_->getString(field(kKataGemKey), ""), '|');
    if (gem.size() > kGemLevel) skillPower_ = saturateToInt32(5.0 * codec::fieldToInt(gem[kGemLevel]));
    if (gem.size() > kGemKind) skillColour_ = codec::fieldToInt(gem[kGemKind]);
  }
  showGateHp();
  schedule([this](float dt) { spamCreep(dt); }, spawnInterval(level_), "spamCreep");
}

void PlayOut::showGateHp() { lbGate_->setString(kit::format("%d/10", gateHp_)); }

bool PlayOut::battleLost() const { return BattleLayer::battleLost() || gateHp_ <= 0; }

bool PlayOut::onTouchBegan(const eng::Touch& t) {
  steerTo(t.location);
  return true;
}

void PlayOut::onTouchMoved(const eng::Touch& t) { steerTo(t.location); }

void PlayOut::steerTo(eng::Vec2 point) {
  if (!fighting() || !katana_) return;
  katana_->stopAllActions();
  // A garbled negative speed level must not stop the blade or send it backwards in time.
  const double v = std::max(10.0, 100 + 10 * store_->getDouble(keys::KKataSpeed, 0));
  const eng::Vec2 from = katana_->getPosition();
  const float seconds = static_cast<float>(std::hypot(point.x - from.x, point.y - from.y) / v);
  auto move = eng::moveTo(seconds, point);
  move->setTag(kMoveTag);
  katana_->runAction(move);
  katana_->runAction(eng::repeatForever(eng::rotateBy(1.5f, 360)));
}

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
  const auto fields = codec::splitString(slime.getName(), '|');
  if (fields.size() < kMonsFieldCount) return;
  auto keep = slime.shared_from_this();
  --gateHp_;
  showGateHp();
  slime.stopAllActions();
  const float w = visibleSize_.width;
  slime.runAction(eng::sequence(eng::jumpTo(1, {-0.2f * w, slime.getPositionY()}, 10, 3), eng::hide(),
                                eng::delayTime(5), eng::removeSelf()));
  if (const auto& body = slime.getPhysicsBody()) body->setEnabled(false);
  cancelStep(fields);
  slime.setName(kDead);
  if (gateHp_ == 0) createEndGame();
}

double PlayOut::cashChance(const std::vector<std::string>&) const {
  return level_ * 1.3 + 3.0 * store_->getInt(keys::KupCashDrop, 0);
}

void PlayOut::onSlimeKilled(eng::Node&, const std::vector<std::string>& fields) { cancelStep(fields); }

void PlayOut::afterExchange(eng::Node& attacker, eng::Vec2 worldPoint) {
  if (attacker.getName() != kKatanaName) return;
  if (fast_->getranDom(static_cast<float>(skillPower_))) releaseSplash(worldPoint);
}

BattleLayer::RepairTerms PlayOut::repairTerms(int32_t kcoin) const {
  // Repair pays the HP the katana lost out of the battle's coins.
  const int64_t value = int64_t{coinsEarned_} + fieldNumber(kKataHp) - fieldNumber(kKataMaxHp);
  return {.value = double(value),
          .affordable = !(value < 0 && kcoin < -value),
          .balance = saturatingAdd(kcoin, value)};
}

void PlayOut::onContinueAfterAd() {
  gateHp_ = kGateFull;
  showGateHp();
}
