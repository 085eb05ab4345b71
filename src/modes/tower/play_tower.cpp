// The tower's field: the still dungeon, the double-speed button, the arena that holds the katana
// and the slimes, the contact rule, and the tower's settlement terms.
#include "modes/tower/play_tower.h"

#include <algorithm>

#include "app/panel_kit.h"
#include "common/codec.h"
#include "common/fast_code.h"
#include "common/numbers.h"
#include "data/records.h"
#include "data/store_keys.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/store.h"

namespace {

// The boss tag here is the constant onContactBegin tests, so the rules and the contact check agree
// on which slime is a boss.
const BattleRules kTowerRules{.levelKey = keys::lvTower,
                              .bossTag = PlayTower::kBossTag,
                              .coinFactor = 1.135,
                              .tipBand = false,
                              .cashText = "+%d",
                              .deadLinger = 0,
                              .backZ = 10,
                              .choiceZ = 9,
                              .endZ = 99,
                              .adReturnVideo = false,
                              .adContinueOverlay = false};

}  // namespace

eng::ScenePtr PlayTower::createScene() { return wrapInScene(create()); }

std::shared_ptr<PlayTower> PlayTower::create() { return std::make_shared<PlayTower>(); }

PlayTower::PlayTower() : BattleLayer(kTowerRules) {}

float PlayTower::timeFactorFor(double speedLevel, bool doubleSpeed) {
  // A garbled level of 10 or more would make every duration zero or negative; the blade then
  // moves at twenty times its base speed at most.
  float f = std::max(0.05f, static_cast<float>(1 - 0.1 * speedLevel));
  // Halved after the floor: level 3 gives 0.7 or 0.35, level 12 gives 0.05 or 0.025.
  return doubleSpeed ? 0.5f * f : f;
}

// Rest point of the katana, and the end of the moves built in actKataAtt and onSlimeKilled.
eng::Vec2 PlayTower::home() const { return {0.25f * visibleSize_.width, 0.5f * visibleSize_.height}; }

void PlayTower::firstCreate() {
  const float h = visibleSize_.height;
  arena_ = eng::Node::create();
  arena_->setName(kArenaName);
  addChild(arena_, 5);
  buildTopBar();

  auto x2 = kit::addButton(*this, *this, {.picture = "img/icon/btX2.png", .anchor = {0, 1}, .position = {5, 0.8f * h},
                                          .height = 0.12f * h, .name = kDoubleSpeedName, .z = 2,
                                          .tag = kTagDoubleSpeed});
  doubleSpeed_ = store_->getBool(keys::KisX2Speed, false);
  // The stored speed level is read once, here; later only buyDoubleSpeed changes the factor.
  timeFactor_ = timeFactorFor(store_->getDouble(keys::KKataSpeed, 0), doubleSpeed_);
  if (doubleSpeed_) x2->setVisible(false);
  createChoseKata();
}

void PlayTower::sceneButton(int tag, eng::Button& button) {
  if (tag == kTagDoubleSpeed) buyDoubleSpeed(button);
}

void PlayTower::buyDoubleSpeed(eng::Button& button) {
  // Without this a second press would halve the factor again, 0.7 to 0.35 to 0.175.
  if (doubleSpeed_) return;
  fast_->showRVideoAds();
  store_->batch([&] {
    store_->setBool(keys::KisX2Speed, true);
    store_->setDouble(keys::KX2SpeedTime, static_cast<double>(eng::wallClockNow()));
  });
  doubleSpeed_ = true;
  // Gives the same value timeFactorFor would, as the halving follows its floor. An attack already
  // running keeps its durations, because actKataAtt multiplies them in when it builds the steps.
  timeFactor_ *= 0.5f;
  button.setVisible(false);
}

bool PlayTower::onTouchBegan(const eng::Touch&) { return true; }

// The sweeps in actKataAtt end at 180 degrees and a kill turns the blade back to it, so a new rest
// angle must be changed there too.
BattleLayer::KatanaPlacement PlayTower::katanaPlacement() const {
  return {.width = 0.23f, .anchor = {0.85f, 0.5f}, .position = home(), .tag = kKatanaTag, .rotation = 180};
}

// KataAttc repeats and returns early while no slime is live. spamCreep runs once; onSlimeKilled
// schedules each later slime, which keeps them to one at a time.
void PlayTower::startBattle() {
  schedule([this](float dt) { KataAttc(dt); }, kAttackInterval, "KataAttc");
  scheduleOnce([this](float dt) { spamCreep(dt); }, kFirstSpawn, "spamCreep");
}

// The pair can come in either order; applyExchange gets the katana first. A contact between two
// slimes is ignored.
bool PlayTower::onContactBegin(eng::Node& a, eng::Node& b, eng::Vec2 point) {
  auto isSlime = [](int tag) { return tag == kSlimeTag || tag == kBossTag; };
  if (a.getTag() == kKatanaTag && isSlime(b.getTag())) applyExchange(a, b, point);
  else if (b.getTag() == kKatanaTag && isSlime(a.getTag())) applyExchange(b, a, point);
  return true;
}

// A slime of 200 HP at upgrade level 2 gives 0.27 + 6 = 6.27. A record too short to hold the full
// HP counts as 0 HP.
double PlayTower::cashChance(const std::vector<std::string>& slime) const {
  const int32_t maxHp = slime.size() > kMonsMaxHp ? codec::fieldToInt(slime[kMonsMaxHp]) : 0;
  return maxHp * 0.00135 + 3.0 * store_->getInt(keys::KupCashDrop, 0);
}

BattleLayer::RepairTerms PlayTower::repairTerms(int32_t kcoin) const {
  // The tower charges 85 % of the full HP, in single precision; it can be paid when the balance
  // and the battle's coins together reach the full HP.
  const float fullHp = static_cast<float>(fieldNumber(kKataMaxHp));
  // Negative when the battle's coins don't cover the charge: full HP 200 and 50 coins give 50 -
  // 170 = -120. With kcoin 150 the balance is then 30, and 150 + 50 just reaches 200, so it is
  // affordable.
  const float value = static_cast<float>(coinsEarned_) - 0.85f * fullHp;
  const float balance = static_cast<float>(coinsEarned_) - 0.85f * fullHp + static_cast<float>(kcoin);
  // The sum is taken in 64 bits so that two large coin counts can't overflow.
  return {.value = value,
          .affordable = !(int64_t{kcoin} + coinsEarned_ < fieldNumber(kKataMaxHp)),
          .balance = saturateToInt32(balance)};
}
