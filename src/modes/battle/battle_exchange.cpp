// One exchange on the battlefield: the slash, the critical roll, damage and wear by where the
// blade met the slime, the kill with its rewards or the hit flash, the wear on the katana and
// the end of the battle when its HP is gone.
#include <cmath>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "common/store_add.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "i18n/language_manager.h"
#include "modes/battle/battle_layer.h"
#include "modes/battle/exchange.h"

namespace {

// In applyExchange this node name is what tells a splash from the blade itself.
constexpr const char* kSplashName = "ssSkill";

// The body is switched off rather than removed, so enablePhysic can bring the same one back after
// a hit.
void disableBody(eng::Node& node) {
  if (const auto& body = node.getPhysicsBody()) body->setEnabled(false);
}

}  // namespace

// The end of the hit flash calls this to let the slime be struck again; a node without a body is
// left alone.
void BattleLayer::enablePhysic(eng::Node& node) {
  if (const auto& body = node.getPhysicsBody())
    if (!body->isEnabled()) body->setEnabled(true);
}

void BattleLayer::applyExchange(eng::Node& attacker, eng::Node& slime, eng::Vec2 worldPoint) {
  if (!fighting()) return;
  const auto fields = codec::splitString(slime.getName(), '|');
  if (fields.size() < kMonsFieldCount) return;  // a dead slime, or not a slime
  // Both nodes are held to the end of the exchange, so the references stay valid even if a step
  // below, such as a scene's hook, takes one out of the tree.
  auto keepAttacker = attacker.shared_from_this();
  auto keepSlime = slime.shared_from_this();
  eng::Node& ground = arena();

  auto slash = eng::ParticleSystem::create("img/effect/Slash.plist");
  slash->setPosition(ground.convertToNodeSpace(worldPoint));
  slash->setScale(0.2f);
  ground.addChild(slash, 999);

  const float multiplier = battle::criticalMultiplier(fast_->getranDom(critChance_), critBonus_);
  const bool splash = attacker.getName() == kSplashName;
  // A tenth of the blade's displayed width; abs because a mirrored blade has a negative scale. A
  // width of 400 at scale -0.5 gives 0.1 * 400 * 0.5 = 20.
  const float tenth = 0.1f * attacker.getContentSize().width * std::abs(attacker.getScaleX());
  // The position is in the parent's space while the contact is in world space, so it is converted
  // before the two are compared.
  const eng::Vec2 anchor = attacker.getParent() ? attacker.getParent()->convertToWorldSpace(attacker.getPosition())
                                                : attacker.getPosition();
  // Distance from the blade's position to the contact: offsets of 30 and 40 give 50, which is 2.5
  // tenths when a tenth is 20.
  const float g = std::hypot(worldPoint.x - anchor.x, worldPoint.y - anchor.y);

  battle::ExchangeIn in;
  in.bladeDamage = fieldNumber(kKataDamage);
  in.bladeHp = fieldNumber(kKataHp);
  in.slimePower = codec::fieldToInt(fields[kMonsPower]);
  in.slimeHp = codec::fieldToInt(fields[kMonsHp]);
  in.multiplier = multiplier;
  in.splash = splash;
  in.skillPower = skillPower_;
  in.band = battle::bandFor(g, tenth, rules_.tipBand);
  const battle::ExchangeOut out = battle::exchange(in);

  // Both calls get the fields split earlier, because each of them renames the slime.
  if (out.kill) killSlime(slime, fields);
  else hitSlime(slime, fields, out.damage, out.slimeHp, multiplier > 1);

  // The wear, shown under the HP label.
  const eng::Vec2 hpAt = lbHp_->getPosition();
  auto wear = fast_->fastLB(kit::format("-%d", out.wear), 16);
  wear->setName(kWearLabel);
  wear->setPosition(hpAt.x, hpAt.y - kit::displayedSize(*lbHp_).height);
  addChild(wear, 60);
  wear->runAction(fast_->LBup({hpAt.x, hpAt.y - 50}));

  kata_[kKataHp] = codec::formatInt(out.bladeHp);
  showKataHp();
  fast_->PlaySoundEffec("sound/owww.wav");

  // A last blow can leave less than zero, so the copy is set to "0" before the end panel opens; -3
  // is kept and shown as 0.
  if (out.bladeHp <= 0) {
    kata_[kKataHp] = std::string("0");  // (a const char* here trips a false GCC 12 -Wrestrict)
    lbHp_->setString(kit::format("%s: 0/%s", lang_->getStringForKey("Hp").c_str(), field(kKataMaxHp).c_str()));
    fast_->PlaySoundEffec("sound/level-completed.wav");
    createEndGame();
  } else {
    afterExchange(attacker, worldPoint);
  }
  fitHpLabel();
}

void BattleLayer::killSlime(eng::Node& slime, const std::vector<std::string>& fields) {
  const float f = timeFactor();
  disableBody(slime);
  // This must stop a running hit flash too: its last step would switch the dead slime's body on
  // again.
  slime.stopAllActions();
  // The new name has too few fields to pass for a record, so applyExchange turns away later
  // contacts.
  slime.setName(kDead);
  const bool boss = slime.getTag() == rules_.bossTag;
  std::vector<eng::ActionPtr> death{eng::scaleTo(0.5f * f, 0.01f)};
  // With a linger the shrunken node stays hidden for that many seconds before removal; this wait
  // is not scaled by the time factor.
  if (rules_.deadLinger > 0) {
    death.push_back(eng::hide());
    death.push_back(eng::delayTime(rules_.deadLinger));
  }
  death.push_back(eng::removeSelf());
  slime.runAction(eng::sequence(death));

  const eng::Vec2 at = slime.getPosition();
  const double coins = battle::coinReward(codec::fieldToInt(fields[kMonsPower]), rules_.coinFactor,
                                          store_->getInt(keys::KupCoinDrop, 0));
  // The sum is clamped to the int32 range instead of wrapping: 2147483000 plus 1000 stays at
  // 2147483647.
  coinsEarned_ = saturateToInt32(coins + coinsEarned_);
  riseLabel(kit::format("+%.0f", coins), 15, eng::colors::yellow, at, {at.x, at.y + 50}, kCoinUpLabel);
  showCoins(coinsEarned_);

  const int32_t cash = battle::cashRoll(cashChance(fields), [this](float q) { return fast_->getranDom(q); });
  if (cash > 0)
    riseLabel(kit::format(rules_.cashText, cash), 20, eng::colors::yellow, {at.x, at.y + 30}, {at.x, at.y + 80},
              kCashUpLabel);
  if (boss) level_ = saturatingAdd(level_, 1);

  // The kill's counters are written as one batch; cash goes to both the balance and the running
  // total, and a roll of 0 writes neither.
  store_->batch([&] {
    addToStoreInt(keys::qTotalKill, int64_t{1});
    if (cash > 0) {
      addToStoreInt(keys::kcash, int64_t{cash});
      addToStoreInt(keys::qTotalCash, int64_t{cash});
    }
    if (boss) addToStoreInt(keys::qTotalLever, int64_t{1});
  });
  if (boss) showLevel(true);
  onSlimeKilled(slime, fields);
}

void BattleLayer::hitSlime(eng::Node& slime, const std::vector<std::string>& fields, int32_t damage, int32_t newHp,
                           bool critical) {
  const float f = timeFactor();
  // The name is the slime's record, so the new HP goes back in the same order for the next
  // exchange to split: "a|5|20|20" with newHp 12 becomes "a|5|12|20".
  slime.setName(kit::format("%s|%s|%d|%s", fields[kMonsKey].c_str(), fields[kMonsPower].c_str(), newHp,
                            fields[kMonsMaxHp].c_str()));
  // The slime cannot be struck during its flash, (0.3 + 0.1 + 0.1) * f seconds, half a second at a
  // factor of 1.
  disableBody(slime);
  // Weak pointers, because the slime or the layer may be gone when the flash ends, and strong ones
  // would keep them alive as long as the action exists.
  std::weak_ptr<eng::Node> weak = slime.shared_from_this();
  std::weak_ptr<eng::Node> self = shared_from_this();
  slime.runAction(eng::sequence(eng::fadeTo(0.3f * f, 100), eng::fadeTo(0.1f * f, 255), eng::delayTime(0.1f * f),
                                eng::callFunc([weak, self] {
                                  auto node = weak.lock();
                                  auto layer = std::static_pointer_cast<BattleLayer>(self.lock());
                                  if (node && layer) layer->enablePhysic(*node);
                                })));
  const eng::Vec2 at = slime.getPosition();
  auto label = riseLabel(kit::format("-%d", damage), 15, critical ? eng::colors::red : eng::colors::white, at,
                         {at.x, at.y + 50}, kDamageLabel);
  if (critical) label->setScale(1.35f);
}
